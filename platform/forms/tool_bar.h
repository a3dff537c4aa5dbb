#pragma once

#include "platform/controls/win_control.h"

#include <QString>
#include <QToolBar>
#include <QToolButton>
#include <cstdint>
#include <functional>

class TAction;
class TCustomImageList;
class TPopupMenu;
class TToolBar;

// How a tool button behaves: a plain button, a toggle, a button with a drop-down arrow
// for its menu, a separator gap, or a button that shows its caption.
enum TToolButtonStyle : uint8_t { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsTextButton };

// A button of the kit's tool bar, on Qt's. A click calls OnClick with the button; what
// it raises goes to the application's error handler. Down is the pressed look of a
// toggle (set by code too), Marked a highlight the bar draws behind the button.
//
// The button is its own widget and its own control: Widget() is the button.
class TToolButton : public QToolButton, public TWinControl
{
public:
    explicit TToolButton(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TToolButton() override;

    QString Caption() const { return fCaption; }
    void SetCaption(const QString& Value);
    TToolButtonStyle Style() const { return fStyle; }
    void SetStyle(TToolButtonStyle Value);
    // The index of the button's image in its bar's image list; -1 for none.
    int32_t ImageIndex() const { return fImageIndex; }
    void SetImageIndex(int32_t Value);
    bool Down() const { return isChecked(); }
    void SetDown(bool Value);
    bool Marked() const { return fMarked; }
    void SetMarked(bool Value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool Value) { setEnabled(Value); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool Value) { setVisible(Value); }
    // The menu the button's arrow opens (not owned); null for none.
    TPopupMenu* DropdownMenu() const { return fDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* Value);

    // The tip the button shows when the mouse rests on it.
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& Value) { setToolTip(Value); }
    // The action the button stands for (not owned; null for none): the button carries
    // it, so its shortcut works while the button is shown and enabled.
    TAction* Action() const;
    void SetAction(TAction* Value);

    // The bar the button sits on; null when it is on none.
    TToolBar* ToolBar() const;

    std::function<void(TObjectBase* Sender)> OnClick;
    // What a click does: a toggle flips Down, then OnClick.
    virtual void Click();

    // Refreshes the icon from the bar's image list (the bar calls it when that changes).
    void UpdateImage();

private:
    QString fCaption;
    TToolButtonStyle fStyle = tbsButton;
    int32_t fImageIndex = -1;
    bool fMarked = false;
    TPopupMenu* fDropdownMenu = nullptr;
    TComponentRef<TAction> fAction;
};

// The kit's tool bar: a row of tool buttons over Qt's tool bar. Buttons made on it are
// appended at its right end in the order they are added; the bar shows their images
// from its image list (not owned).
//
// The bar is its own widget and its own control: Widget() is the bar.
class TToolBar : public QToolBar, public TWinControl
{
public:
    explicit TToolBar(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TToolBar() override;

    TCustomImageList* Images() const { return fImages; }
    void SetImages(TCustomImageList* Value);
    // Appends Button at the right end of the bar.
    void AddButton(TToolButton* Button);
    // The buttons on the bar, left to right.
    int32_t ButtonCount() const;
    TToolButton* Buttons(int32_t Index) const;

private:
    TCustomImageList* fImages = nullptr;
};
