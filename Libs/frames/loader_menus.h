#pragma once

#include "Libs/gui/gui_messages.h"
#include "platform/controls/application_errors.h"
#include "platform/runtime/exception.h"

#include <QString>
#include <functional>
#include <memory>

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

// The popup menu of Component (a control): its own, or a new one owned by the
// component; null for a component that is no control.
TPopupMenu* ComponentPopupMenu(TComponent* Component);

// Appends an item to Parent: a caption ("-" for a line), a hint and a click handler
// (none: the item only opens its sub-items).
TMenuItem* AddMenuItem(TMenuItem* Parent, const QString& Caption, const QString& Hint = QString(),
                       std::function<void(TMenuItem* Item)> OnClick = nullptr);

// One sub-item of Menu per frame class of View that has settings of its own (ID not 0):
// its caption, its name as hint, a click that calls OnClick with the item.
void LoadFrameClassesMenu(TMenuItem* Menu, TXView* View, const std::function<void(TMenuItem* Item)>& OnClick);

} // namespace framework
