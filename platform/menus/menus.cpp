/*
 * Keeps a tree of menu items in step with the Qt menus that show it: Add and Remove change the
 * item list, the parent link and the QMenu together. The sub-items of a popup's root go straight
 * on the popup's own menu, while another item gets a submenu with its first sub-item. Clicks pass
 * from Qt's signal through RunGuarded to OnClick.
 */
#include "platform/menus/menus.h"

#include "platform/components/application_errors.h"

#include <QMenu>
#include <algorithm>

// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : QAction(nullptr), TComponent(AOwner)
{
    QObject::connect(this, &QAction::triggered, this, [this] { RunGuarded([this] { Click(); }); });
}

TMenuItem::~TMenuItem()
{
    // Each sub-item takes itself out of the list as it goes.
    while (!fItems.empty())
        delete fItems.back();
    if (fParent)
        fParent->Remove(this);
    // Freed last, because the sub-items deleted above still take their actions off this menu;
    // setMenu does not pass ownership to Qt.
    delete fSubMenu;
}

void TMenuItem::SetCaption(const QString& Value)
{
    // Stored first, since IsLine reads fCaption.
    fCaption = Value;
    setText(Value);
    setSeparator(IsLine());
}

void TMenuItem::SetHint(const QString& Value)
{
    fHint = Value;
    setStatusTip(Value);
    setToolTip(Value);
}

QMenu* TMenuItem::MenuForItems()
{
    if (fRootMenu)
        return fRootMenu;
    if (!fSubMenu) {
        fSubMenu = new QMenu;
        setMenu(fSubMenu);
    }
    return fSubMenu;
}

void TMenuItem::Add(TMenuItem* Item)
{
    if (!Item || Item == this)
        return;
    if (Item->fParent)
        Item->fParent->Remove(Item);
    Item->fParent = this;
    fItems.push_back(Item);
    MenuForItems()->addAction(Item);
}

void TMenuItem::Remove(TMenuItem* Item)
{
    const auto found = std::find(fItems.begin(), fItems.end(), Item);
    if (found == fItems.end())
        return;
    fItems.erase(found);
    Item->fParent = nullptr;
    if (QMenu* menu = fRootMenu ? fRootMenu : fSubMenu)
        menu->removeAction(Item);
}

void TMenuItem::Clear()
{
    while (!fItems.empty())
        delete fItems.back();
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

TMenuItem* AddNamedMenuItem(TMenuItem* Parent, TComponent* Owner, const QString& Name, const QString& Caption)
{
    auto* item = new TMenuItem(Owner);
    item->SetName(Name);
    item->SetCaption(Caption);
    Parent->Add(item);
    return item;
}

// TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), fMenu(new QMenu), fItems(new TMenuItem)
{
    fItems->fRootMenu = fMenu;
}

TPopupMenu::~TPopupMenu()
{
    // The root goes first: its sub-items call removeAction on fMenu as they are freed.
    delete fItems;
    delete fMenu;
}

void TPopupMenu::Popup(const QPoint& ScreenPos)
{
    if (OnPopup)
        RunGuarded([this] { OnPopup(this); });
    // Counted after OnPopup, so a handler that empties the menu keeps it from showing.
    if (fItems->Count() > 0)
        fMenu->popup(ScreenPos);
}
