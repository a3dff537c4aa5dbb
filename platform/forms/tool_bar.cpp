/*
 * A tool bar and its buttons on Qt's classes. The bar keeps no button list of its own: counting
 * and lookup walk Qt's actions and pick out the TToolButton widgets. A button finds its bar
 * through its parent widget and its icon through the bar's image list, so a new index, a new list
 * and being added to a bar all end in UpdateImage. Clicks come from Qt's signal through the
 * virtual Click to OnClick.
 */
#include "platform/forms/tool_bar.h"

#include "platform/components/application_errors.h"
#include "platform/images/image_list.h"
#include "platform/menus/action_list.h"
#include "platform/menus/menus.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>

// TToolButton

TToolButton::TToolButton(TComponent* AOwner, QWidget* Parent) : QToolButton(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TToolButton"));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::clicked, this, [this] { RunGuarded([this] { Click(); }); });
}

TToolButton::~TToolButton() = default;

void TToolButton::SetCaption(const QString& Value)
{
    fCaption = Value;
    setText(Value);
}

void TToolButton::SetStyle(TToolButtonStyle Value)
{
    fStyle = Value;
    // Qt drops the checked state when a button's checkable setting changes, so a button that is
    // down stays checkable under the new style and keeps its look until SetDown(false).
    setCheckable(Value == tbsCheck || isChecked());
    setToolButtonStyle(Value == tbsTextButton ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    setPopupMode(Value == tbsDropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    if (Value == tbsSeparator)
        setEnabled(false);
}

void TToolButton::SetImageIndex(int32_t Value)
{
    fImageIndex = Value;
    UpdateImage();
}

void TToolButton::SetDown(bool Value)
{
    // Any button can be shown pressed by code; only a toggle is pressed by a click.
    if (Value)
        setCheckable(true);
    // Qt ignores setChecked on a button that is not checkable, so checkable is switched on before
    // this call and off after it. Switching it off again keeps clicks from toggling a plain
    // button.
    setChecked(Value);
    if (!Value && fStyle != tbsCheck)
        setCheckable(false);
}

void TToolButton::SetMarked(bool Value)
{
    fMarked = Value;
    setAutoRaise(!Value);
    setBackgroundRole(Value ? QPalette::Highlight : QPalette::Button);
    setAutoFillBackground(Value);
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value)
{
    fDropdownMenu = Value;
    setMenu(Value ? Value->Menu() : nullptr);
}

TAction* TToolButton::Action() const
{
    return fAction;
}

void TToolButton::SetAction(TAction* Value)
{
    // The old action leaves first, or its shortcut would stay on the button beside the new one.
    if (TAction* old = fAction)
        removeAction(old);
    fAction = Value;
    if (Value)
        addAction(Value);
}

TToolBar* TToolButton::ToolBar() const
{
    return dynamic_cast<TToolBar*>(parentWidget());
}

void TToolButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TToolButton::UpdateImage()
{
    TToolBar* bar = ToolBar();
    TCustomImageList* images = bar ? bar->Images() : nullptr;
    QImage image = images ? images->Item(fImageIndex) : QImage();
    // With no bar, no list or a null image the icon is emptied, so an earlier picture does not
    // linger.
    setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    if (images)
        setIconSize(QSize(images->Width(), images->Height()));
}

// TToolBar

TToolBar::TToolBar(TComponent* AOwner, QWidget* Parent) : QToolBar(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TToolBar"));
    setMovable(false);
    setFloatable(false);
}

TToolBar::~TToolBar() = default;

void TToolBar::SetImages(TCustomImageList* Value)
{
    // Stored before the loop, because each button reads the list back through Images().
    fImages = Value;
    if (Value)
        setIconSize(QSize(Value->Width(), Value->Height()));
    for (int32_t i = 0; i < ButtonCount(); ++i)
        Buttons(i)->UpdateImage();
}

void TToolBar::AddButton(TToolButton* Button)
{
    if (!Button)
        return;
    // Must come before UpdateImage: addWidget makes the bar the button's parent, which is how the
    // button finds the image list.
    addWidget(Button);
    Button->UpdateImage();
}

int32_t TToolBar::ButtonCount() const
{
    int32_t count = 0;
    // Qt makes its own widgets for plain actions and separators; the cast fails on those and they
    // are not counted. A TToolButton with the separator style does count.
    for (QAction* action : actions())
        if (dynamic_cast<TToolButton*>(widgetForAction(action)))
            ++count;
    return count;
}

TToolButton* TToolBar::Buttons(int32_t Index) const
{
    // Counts matching buttons, not actions, so indexes agree with ButtonCount: in button, Qt
    // separator, button, index 1 is the second button. A negative or too large index ends in null.
    int32_t i = 0;
    for (QAction* action : actions())
        if (auto* button = dynamic_cast<TToolButton*>(widgetForAction(action)))
            if (i++ == Index)
                return button;
    return nullptr;
}
