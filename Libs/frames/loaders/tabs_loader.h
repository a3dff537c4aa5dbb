#pragma once

#include "Libs/frames/frame/component_loader.h"
#include "Libs/frames/loaders/loader_menus.h"

#include <QString>
#include <cstdint>
#include <memory>

class TrkSmartTabs;

namespace framework {

class TParser;

// The loader of a smart tab strip: docks the strip as ALIGN says ("Top" is alTop), and
// when the active tab changes hands the record of that tab (the tab's child of the
// frame's ComponentData) to the SCRIPT's "tabschanged" and to the detail frames. The
// tabs themselves come from the host or a script.
class TTabsLoader : public TComponentLoader
{
public:
    explicit TTabsLoader(TXView* AView);
    ~TTabsLoader() override;

    // Keeps the strip, gives its popup the item "Дизайнер" and hooks its tab change.
    void PrepareComponent(TComponent* C, TXFrame* Frame) override;
    // The alignment, then the script, compiled anew only when its text changed. An
    // ALIGN that names no alignment raises.
    void LoadComponent(TXMLNode* AData) override;
    // Saves the frame and compiles the script again.
    void SaveComponent() override;

    // The active tab changed: unless it is the one handled last, its record goes to
    // "tabschanged" (errors to the error box) and to the detail frames with the master
    // period. Without tabs the index is -1 and the record null.
    void TabChange();

    TComponentRef<TrkSmartTabs> Tabs;
    std::unique_ptr<TParser> Parser;
    QString lastScript;
    int32_t LastTab = -1;
    TXMLNode* TabsXML = nullptr;

private:
    // A parser of the script text with the server's objects, when the text differs from
    // the last one compiled; a script that does not compile gives none.
    void CompileScript(const QString& Script);
    void Unhook();

    TLoaderLife fLife = NewLoaderLife();
};

} // namespace framework
