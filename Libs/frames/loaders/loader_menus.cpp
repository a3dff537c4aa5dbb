/*
 * Builds the popup menus that the loaders share and brings click handlers from a plain sender to a
 * menu item. A loader gets a control's popup, appends items to it, and later reads the clicked
 * item's hint, which carries the class name in the frame class menu.
 */
#include "Libs/frames/loaders/loader_menus.h"

#include "Libs/model/frame_classes.h"
#include "Libs/model/views.h"
#include "platform/controls/win_control.h"
#include "platform/menus/menus.h"

#include <QGuiApplication>

namespace framework {

bool ShiftHeld()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

TPopupMenu* ComponentPopupMenu(TComponent* Component)
{
    auto* control = dynamic_cast<TWinControl*>(Component);
    if (!control)
        return nullptr;
    if (TPopupMenu* menu = control->PopupMenu())
        return menu;
    // The control owns the new menu, so callers do not delete it.
    auto* menu = new TPopupMenu(control);
    control->SetPopupMenu(menu);
    return menu;
}

TMenuItem* AddMenuItem(TMenuItem* Parent, const QString& Caption, const QString& Hint,
                       std::function<void(TMenuItem* Item)> OnClick)
{
    auto* item = new TMenuItem;
    item->SetCaption(Caption);
    if (!Hint.isEmpty())
        item->SetHint(Hint);
    // Without a handler OnClick stays unset; otherwise the wrapper hands over the item in place of
    // the sender.
    if (OnClick)
        item->OnClick = [OnClick = std::move(OnClick)](QObject* Sender) { OnClick(MenuItemOf(Sender)); };
    Parent->Add(item);
    return item;
}

TMenuItem* MenuItemOf(QObject* Sender)
{
    // Sender must be a QAction or null, as the static cast does not check it; an action that is no
    // menu item gives null.
    return dynamic_cast<TMenuItem*>(static_cast<QAction*>(Sender));
}

QString MenuItemHint(QObject* Sender)
{
    const TMenuItem* item = MenuItemOf(Sender);
    return item ? item->Hint() : QString();
}

void AddDesignerCommands(TComponentLoader& Loader, TPopupMenu* Menu, const TLoaderLife& Life)
{
    Loader.AddStardartCommands(Menu);
    // The loader is captured by reference, so Life must be that loader's own.
    AddMenuItem(Menu->Items(), QStringLiteral("Дизайнер"), QString(),
                Bind(Life, std::function<void(TMenuItem*)>([&Loader](TMenuItem* Item) { Loader.DesignerClick(Item); })));
}

void LoadFrameClassesMenu(TMenuItem* Menu, TXView* View, const std::function<void(TMenuItem* Item)>& OnClick)
{
    if (!Menu || !View)
        return;
    for (const auto& [name, frameClass] : View->FrameClasses)
        if (frameClass->ID != 0)
            AddMenuItem(Menu, frameClass->Caption, frameClass->Name, OnClick);
}

} // namespace framework
