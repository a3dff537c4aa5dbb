#pragma once

#include "Libs/frames/frame/component_loader.h"
#include "Libs/frames/loaders/loader_menus.h"

#include <QString>

class TPanel;
class THtTemplatePanel;

namespace framework {

// The loader of a panel: its size (WIDTH, HEIGHT) and docking (ALIGN, "alClient") from
// the description, the size the user left it at (stored as settings when the frame
// saves outside design mode) winning over the description's. The popup adds frames on
// the panel.
class TPanelLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;
    // Keeps the panel and hooks its popup menu.
    void PrepareComponent(TComponent* C, TXFrame* Frame) override;
    // A WIDTH or HEIGHT that is no integer, or an ALIGN that names no alignment, raises
    // an error naming the value.
    void LoadComponent(TXMLNode* AData) override;

    // Fills the popup menu when it is empty: the design commands, "Добавить форму" with
    // the view's frame classes that have settings, "Добавить базовую форму" with the base
    // frame classes.
    void BuildPopup();
    // A new frame of FrameClassName, as the user describes it (nothing when they
    // cancel), made under this frame, rendered on the panel with the rights the server
    // grants for its data class, and the frame saved.
    void AddFrame(const QString& FrameClassName);

    TComponentRef<TPanel> Panel;

private:
    TLoaderLife fLife = NewLoaderLife();
};

// The loader of an HTML template panel: its HTML lines from the HTML child, its text
// from the SQL child, both written back by SaveComponent. The popup offers the design
// commands and the designer while Shift is held.
class THtPanelLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;

    // Asks the application server's designer for the panel; on a change, SaveComponent.
    void DesignerClick(QObject* Sender) override;
    // Keeps the panel and gives it a new popup menu.
    void PrepareComponent(TComponent* C, TXFrame* Frame) override;
    void LoadComponent(TXMLNode* AData) override;
    // The panel's HTML and text back into the HTML and SQL children; the frame is saved.
    void SaveComponent() override;

    // Rebuilds the popup: empty, or with Shift the design commands and "Дизайнер".
    void BuildPopup(bool Shift);

    TComponentRef<THtTemplatePanel> Ht;

private:
    TLoaderLife fLife = NewLoaderLife();
};

} // namespace framework
