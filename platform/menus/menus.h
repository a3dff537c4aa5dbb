#pragma once

#include "platform/components/component.h"

#include <QAction>
#include <QObject>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QMenu;
class QPoint;

// The handler of a menu item's click; Sender is the item.
using TMenuClickEvent = std::function<void(QObject* Sender)>;

// One item of a menu, on a Qt action: a caption ("-" makes it a separator line), a
// hint, the component's Tag, and sub-items. An item holds its sub-items and frees them
// with itself; an item freed on its own leaves its parent. An item with sub-items opens
// them as a submenu. A click (triggered) calls OnClick with the item; anything it
// raises goes to the application's error handler.
class TMenuItem : public QAction, public TComponent
{
public:
    explicit TMenuItem(TComponent* AOwner = nullptr);
    ~TMenuItem() override;

    QString Caption() const { return fCaption; }
    void SetCaption(const QString& Value);
    // Whether the item is a separator line (its caption is "-").
    bool IsLine() const { return fCaption == QStringLiteral("-"); }
    QString Hint() const { return fHint; }
    void SetHint(const QString& Value);
    // The index of the item's image in its menu's image list; -1 for none.
    int32_t ImageIndex() const { return fImageIndex; }
    void SetImageIndex(int32_t Value) { fImageIndex = Value; }

    TMenuItem* Parent() const { return fParent; }
    int32_t Count() const { return int32_t(fItems.size()); }
    TMenuItem* Items(int32_t Index) const { return fItems.at(size_t(Index)); }
    // Appends Item (taken from its former parent) as the last sub-item; it is freed with
    // this item from now on.
    void Add(TMenuItem* Item);
    // Takes Item out of the sub-items without freeing it.
    void Remove(TMenuItem* Item);
    // Frees every sub-item.
    void Clear();

    // Calls OnClick as a click does.
    void Click();
    TMenuClickEvent OnClick;

    // The submenu of the sub-items; null while there are none.
    QMenu* SubMenu() const { return fSubMenu; }

private:
    friend class TPopupMenu;
    QMenu* MenuForItems();

    QString fCaption;
    QString fHint;
    int32_t fImageIndex = -1;
    TMenuItem* fParent = nullptr;
    std::vector<TMenuItem*> fItems;
    QMenu* fSubMenu = nullptr;
    // The popup menu whose root this item is: its items go on the popup's own menu.
    QMenu* fRootMenu = nullptr;
};

// Appends an item named Name with Caption to Parent's sub-items; Owner owns the item as
// a component (a form that finds it by name), Parent frees it.
TMenuItem* AddNamedMenuItem(TMenuItem* Parent, TComponent* Owner, const QString& Name, const QString& Caption);

// A context menu: its root item holds the items shown, on a Qt menu that Popup shows.
class TPopupMenu : public TComponent
{
public:
    explicit TPopupMenu(TComponent* AOwner = nullptr);
    ~TPopupMenu() override;

    TMenuItem* Items() const { return fItems; }
    QMenu* Menu() const { return fMenu; }

    // Fires OnPopup (what it raises goes to the application's error handler), then shows
    // the menu at the screen point without waiting for a choice.
    void Popup(const QPoint& ScreenPos);
    // Before the menu is shown: a handler may fill or change the items. Sender is the menu.
    std::function<void(TPopupMenu* Sender)> OnPopup;

private:
    QMenu* fMenu;
    TMenuItem* fItems;
};
