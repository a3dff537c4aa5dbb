#pragma once

#include "platform/components/component.h"
#include "platform/lists/object_base.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TMenuItem;
class TPopupMenu;
class TXMLNode;
template <class T>
class THtPropertyTable;

namespace framework {

class TGUIFrame;
class TXFrame;
class TXView;

// The Tag of the design commands that AddStardartCommands puts on a menu: menu builders
// that take out their tagged items take these out too.
constexpr intptr_t StandardCommandTag = 1;

// Hooks of the design commands, filled by the libraries that provide them (empty: the
// command does nothing).
struct TFrameDesignHooks
{
    // Opens the frame editor on Root and returns when it is closed.
    std::function<void(TXFrame* Root)> EditFrames;
    // Makes Frame, a frame owned by OwnerFrame, a page of it.
    std::function<void(TGUIFrame* OwnerFrame, TGUIFrame* Frame)> ConvertToPages;
};
TFrameDesignHooks& FrameDesignHooks();

// A marker object, one per frame: scripts call methods on it to run the frame's current
// server action.
class TGUIServer : public TObjectBase
{
public:
    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TGUIServer>& PropertyTable();
};

// Drives one component of a GUI frame from the component's element in the frame's
// description: the frame makes a loader of the kind that fits the component's class
// (LoadComponent), prepares it with the component and loads it from the element; the
// loader reads the description into the component, hooks its events, and writes
// changes back. The frame owns its loaders.
//
// The component and the element belong to others (the host frame, the frame's
// description); the loader only refers to them, and the component reads as null once
// it is freed.
class TComponentLoader : public TObjectBase
{
public:
    explicit TComponentLoader(TXView* AView);
    ~TComponentLoader() override;
    TComponentLoader(const TComponentLoader&) = delete;
    TComponentLoader& operator=(const TComponentLoader&) = delete;

    // The designer's command: the application server's EditComponent on the component
    // and its element; when it reports a change, SaveComponent.
    virtual void DesignerClick(QObject* Sender);
    // Keeps the component and the frame it belongs to.
    virtual void PrepareComponent(TComponent* C, TXFrame* Frame);
    // Keeps the description element and loads the component from it.
    virtual void LoadComponent(TXMLNode* AData);
    // Writes the component's state back into the description and saves the frame. A
    // loader that has nothing of its own to store saves nothing.
    virtual void SaveComponent() {}
    // The frame's data was changed (or saved, Changed false).
    virtual void DataChanged(bool Changed) {}
    // Puts the element's XML text on the clipboard.
    virtual void CopyComponent(QObject* Sender);
    // Replaces the element by the one on the clipboard after the user confirms it, loads
    // the component again and saves the frame. Text that is no XML, or an element of
    // another name, is refused with a notification and changes nothing.
    virtual void PasteComponent(QObject* Sender);

    // In design mode appends the design commands to Menu: a line, "Редактор форм",
    // "Преобразовать во вкладку", "Копировать компонент <TYPE>", "Вставить компонент
    // вместо <TYPE>", a line, each tagged StandardCommandTag. Outside design mode it adds
    // nothing.
    void AddStardartCommands(TPopupMenu* Menu);
    // A click on a menu item that a loader handles: the loader and the item.
    using TLoaderMenuEvent = std::function<void(TComponentLoader* Loader, QObject* Sender)>;
    // One sub-item of Menu per registered base frame class, in the registry's order:
    // the class's caption, its class name as hint, and a click that calls OnClick with
    // Loader and the item (nothing once Loader is freed).
    static void LoadBaseFramesMenu(TMenuItem* Menu, const TLoaderMenuEvent& OnClick, TComponentLoader* Loader);

    TXView* View = nullptr;
    TGUIFrame* XFrame = nullptr;
    TComponentRef<TComponent> Component;
    TXMLNode* Data = nullptr;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TComponentLoader>& PropertyTable();

private:
    // Shared with the menu commands made for the loader; it ends with the loader.
    std::shared_ptr<TComponentLoader* const> fSelf = std::make_shared<TComponentLoader* const>(this);
};

} // namespace framework
