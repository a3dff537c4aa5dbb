#pragma once

#include "Libs/frames/frame/component_loader.h"
#include "Libs/gui/gui_messages.h"
#include "platform/components/application_errors.h"
#include "platform/runtime/exception.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;
class TComponent;
class TMenuItem;
class TPopupMenu;

namespace framework {

class TXView;

// Runs Work; an error it raises is shown in the error box, so that a loader's event
// handler leaves nothing for the event loop and the frame stays usable.
template <class F>
void ShowingErrors(F&& Work)
{
    try {
        Work();
    } catch (const Exception& E) {
        ShowErrorMessage(E.Message());
    } catch (...) {
        HandleApplicationException();
    }
}

// Ties event handlers to a loader's life: the loader keeps Life, a handler made by
// Bind does nothing once the loader is gone (the component and its menus may outlive
// it), and what a handler raises goes to the error box.
using TLoaderLife = std::shared_ptr<const char>;
inline TLoaderLife NewLoaderLife()
{
    return std::make_shared<const char>('\0');
}
template <class... A>
std::function<void(A...)> Bind(const TLoaderLife& Life, std::function<void(A...)> Work)
{
    return [life = std::weak_ptr<const char>(Life), Work = std::move(Work)](A... Args) {
        if (life.lock())
            ShowingErrors([&] { Work(Args...); });
    };
}

// Whether Shift is held now: a popup opened with it adds the design commands.
bool ShiftHeld();

// The popup menu of Component (a control): its own, or a new one owned by the
// component; null for a component that is no control.
TPopupMenu* ComponentPopupMenu(TComponent* Component);

// Appends an item to Parent: a caption ("-" for a line), a hint and a click handler
// (none: the item only opens its sub-items).
TMenuItem* AddMenuItem(TMenuItem* Parent, const QString& Caption, const QString& Hint = QString(),
                       std::function<void(TMenuItem* Item)> OnClick = nullptr);

// The menu item a click handler was given as Sender, and its hint.
TMenuItem* MenuItemOf(QObject* Sender);
QString MenuItemHint(QObject* Sender);

// A handler for LoadBaseFramesMenu that calls Method of the loader (of class L) with the
// clicked item's hint; what it raises goes to the error box.
template <class L>
TComponentLoader::TLoaderMenuEvent HintCommand(void (L::*Method)(const QString&))
{
    return [Method](TComponentLoader* Loader, QObject* Sender) {
        ShowingErrors([&] { (static_cast<L*>(Loader)->*Method)(MenuItemHint(Sender)); });
    };
}

// Appends the design commands of Loader and "Дизайнер", which opens Loader's designer
// while Life lasts.
void AddDesignerCommands(TComponentLoader& Loader, TPopupMenu* Menu, const TLoaderLife& Life);

// One sub-item of Menu per frame class of View that has settings of its own (ID not 0):
// its caption, its name as hint, a click that calls OnClick with the item.
void LoadFrameClassesMenu(TMenuItem* Menu, TXView* View, const std::function<void(TMenuItem* Item)>& OnClick);

} // namespace framework
