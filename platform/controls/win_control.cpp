#include "platform/controls/win_control.h"

#include "platform/controls/published_properties.h"
#include "platform/runtime/text_compare.h"

#include <QFont>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {

// The widget's dynamic property that names the control standing for it.
constexpr char ControlProperty[] = "_htControl";

} // namespace

struct TWinControl::TGuard
{
    QPointer<QWidget> Widget;
};

TWinControl::TWinControl(QWidget* Widget, TComponent* AOwner, bool OwnsWidget)
    : TComponent(AOwner), fWidget(std::make_unique<TGuard>()), fOwnsWidget(OwnsWidget)
{
    fWidget->Widget = Widget;
    if (Widget)
        Widget->setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(this)));
}

TWinControl::~TWinControl()
{
    QWidget* widget = fWidget->Widget;
    if (!widget)
        return;
    if (fOwnsWidget)
        delete widget;
    else
        widget->setProperty(ControlProperty, QVariant());
}

QWidget* TWinControl::Widget() const
{
    return fWidget->Widget;
}

TWinControl* TWinControl::ControlOf(const QWidget* Widget)
{
    return Widget ? static_cast<TWinControl*>(Widget->property(ControlProperty).value<void*>()) : nullptr;
}

void TWinControl::SetName(const QString& Value)
{
    TComponent::SetName(Value);
    if (QWidget* widget = Widget())
        widget->setObjectName(Value);
}

TWinControl* TWinControl::Parent() const
{
    const QWidget* widget = Widget();
    return widget ? ControlOf(widget->parentWidget()) : nullptr;
}

void TWinControl::SetParent(TWinControl* Value)
{
    QWidget* widget = Widget();
    if (!widget)
        return;
    const QRect bounds = widget->geometry();
    QWidget* parent = Value ? Value->Widget() : nullptr;
    widget->setParent(parent);
    widget->setGeometry(bounds);
    if (parent)
        widget->show();
}

std::vector<TWinControl*> TWinControl::Controls() const
{
    std::vector<TWinControl*> controls;
    if (const QWidget* widget = Widget())
        for (const QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (TWinControl* control = ControlOf(child))
                controls.push_back(control);
    return controls;
}

int32_t TWinControl::Left() const
{
    const QWidget* widget = Widget();
    return widget ? widget->x() : 0;
}

int32_t TWinControl::Top() const
{
    const QWidget* widget = Widget();
    return widget ? widget->y() : 0;
}

int32_t TWinControl::Width() const
{
    const QWidget* widget = Widget();
    return widget ? widget->width() : 0;
}

int32_t TWinControl::Height() const
{
    const QWidget* widget = Widget();
    return widget ? widget->height() : 0;
}

TRect TWinControl::BoundsRect() const
{
    return Bounds(Left(), Top(), Width(), Height());
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    if (QWidget* widget = Widget())
        widget->setGeometry(ALeft, ATop, std::max(AWidth, 0), std::max(AHeight, 0));
}

void TWinControl::SetFont(const QString& Name, int32_t Height)
{
    QWidget* widget = Widget();
    if (!widget)
        return;
    QFont font = widget->font();
    if (!Name.isEmpty())
        font.setFamily(Name);
    if (Height > 0)
        font.setPixelSize(Height);
    widget->setFont(font);
    FontChanged();
}

bool TWinControl::HasProperty(const QString& PropName) const
{
    return SameText(PropName, u"Name") || HasPublishedProperty(Widget(), PropName);
}

bool TWinControl::SetPropertyText(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Name")) {
        SetName(Text);
        return true;
    }
    return SetPublishedProperty(Widget(), PropName, Text);
}
