/*
 * Ties a kit component to a Qt widget: the component holds a guarded pointer to the widget, and
 * the widget carries the component's address in a dynamic property. Parent, child controls and
 * bounds are read from the widget tree at each call, while alignment, hint and tab order are kept
 * in the component. Docking and the popup menu share a helper object, made on first need, that
 * filters the events of the widget and its parent. A property given as text goes from
 * SetPropertyText through WriteProperty to the name, the font, the kit's own properties or Qt's
 * published ones, in that order.
 */
#include "platform/controls/win_control.h"

#include "platform/components/published_properties.h"
#include "platform/graphics/color_names.h"
#include "platform/graphics/system_colors.h"
#include "platform/menus/menus.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {

// The widget's dynamic property that names the control standing for it.
constexpr char ControlProperty[] = "_htControl";

} // namespace

// QPointer turns null when the widget is destroyed, for instance by its Qt parent, so the
// component may outlive its widget. That is why the methods test Widget() before using it.
struct TWinControl::TGuard
{
    QPointer<QWidget> Widget;
};

TWinControl::TWinControl(QWidget* Widget, TComponent* AOwner, bool OwnsWidget)
    : TComponent(AOwner), fWidget(std::make_unique<TGuard>()), fOwnsWidget(OwnsWidget)
{
    fWidget->Widget = Widget;
    // Stores the address of the TWinControl part. ControlOf casts the void pointer straight back
    // to TWinControl, so the address of another base class would be wrong here.
    if (Widget)
        Widget->setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(this)));
}

// Watches the parent of an aligned control, to dock it again when the parent's size
// changes, and the control's widget, to follow it to another parent and to pop up its
// menu.
struct TWinControl::TDocking : QObject
{
    explicit TDocking(TWinControl& AControl) : Control(AControl) {}
    ~TDocking() override
    {
        // Null when the parent widget was destroyed first.
        if (Parent)
            Parent->removeEventFilter(this);
    }

    // Watches the widget's present parent (only while the control is aligned).
    void WatchParent()
    {
        QWidget* widget = Control.Widget();
        // With alNone this is null, which takes the filter off the old parent and watches nothing.
        QWidget* parent = widget && Control.Align() != alNone ? widget->parentWidget() : nullptr;
        if (parent == Parent)
            return;
        if (Parent)
            Parent->removeEventFilter(this);
        Parent = parent;
        if (parent)
            parent->installEventFilter(this);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == Parent && (Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutRequest))
            AlignControls(Parent);
        else if (Watched == Control.Widget() && Event->type() == QEvent::ParentChange) {
            // Qt sends ParentChange after the move, so parentWidget() is already the new parent
            // and the filter moves there before the docking.
            WatchParent();
            AlignControls(Parent);
        }
        // The filter only listens; the event goes on to its target.
        return false;
    }

    TWinControl& Control;
    QPointer<QWidget> Parent;
    bool WatchesWidget = false;
    TComponentRef<TPopupMenu> Menu;
    // Holds once the menu signal is connected; SetPopupMenu tests it so that a second menu does
    // not connect again.
    QMetaObject::Connection MenuRequest;
};

TWinControl::TDocking& TWinControl::Docking()
{
    // A control that never asks for alignment or a menu carries no filter. The widget's filter has
    // its own flag, as the helper can be made while there is no widget.
    if (!fDocking)
        fDocking = std::make_unique<TDocking>(*this);
    if (QWidget* widget = Widget(); widget && !fDocking->WatchesWidget) {
        widget->installEventFilter(fDocking.get());
        fDocking->WatchesWidget = true;
    }
    return *fDocking;
}

void TWinControl::SetAlign(TAlign Value)
{
    if (Value == fAlign)
        return;
    fAlign = Value;
    TDocking& docking = Docking();
    QWidget* widget = Widget();
    // Read before WatchParent, which replaces the watched parent.
    QWidget* oldParent = docking.Parent;
    docking.WatchParent();
    // The parent is aligned for alNone too, since the siblings may now have different room.
    if (QWidget* parent = widget ? widget->parentWidget() : nullptr)
        AlignControls(parent);
    else if (oldParent)
        AlignControls(oldParent);
}

TPopupMenu* TWinControl::PopupMenu() const
{
    return fDocking ? fDocking->Menu.get() : nullptr;
}

void TWinControl::SetPopupMenu(TPopupMenu* Value)
{
    TDocking& docking = Docking();
    // The connected handler reads this reference at each request, so another menu or null takes
    // effect without connecting anew.
    docking.Menu = Value;
    QWidget* widget = Widget();
    if (!widget || docking.MenuRequest)
        return;
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The helper is the connection's context object: destroying it ends the connection, so the
    // captured reference is not used after it is gone.
    docking.MenuRequest = QObject::connect(widget, &QWidget::customContextMenuRequested, &docking,
                                           [&docking, widget](const QPoint& Pos) {
                                               // A scrolling view reports the point on its viewport.
                                               auto* area = qobject_cast<QAbstractScrollArea*>(widget);
                                               QWidget* from = area ? area->viewport() : widget;
                                               if (TPopupMenu* menu = docking.Menu)
                                                   menu->Popup(from->mapToGlobal(Pos));
                                           });
}

TWinControl::~TWinControl()
{
    // Goes first, so that the filter no longer sees the events sent when the widget is deleted or
    // its property is changed below.
    fDocking.reset();
    QWidget* widget = fWidget->Widget;
    if (!widget)
        return;
    // A widget that lives on loses its property instead, or ControlOf would return a pointer to a
    // destroyed control.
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
    // A widget without the property yields an invalid variant, whose void pointer is null.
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
    // Looks at the direct parent widget alone: if that stands for no control the result is null,
    // even when a wider ancestor does.
    return widget ? ControlOf(widget->parentWidget()) : nullptr;
}

void TWinControl::SetParent(TWinControl* Value)
{
    QWidget* widget = Widget();
    if (!widget)
        return;
    // Qt's setParent moves the widget to the new parent's origin and hides it, so the bounds are
    // put back and the widget is shown again. Without a parent it stays hidden.
    const QRect bounds = widget->geometry();
    QWidget* parent = Value ? Value->Widget() : nullptr;
    widget->setParent(parent);
    widget->setGeometry(bounds);
    if (parent)
        widget->show();
}

std::vector<TWinControl*> TWinControl::Controls() const
{
    // Follows Qt's order of direct children. Widgets that stand for no control, such as a panel's
    // viewport and scroll bars, are left out.
    std::vector<TWinControl*> controls;
    if (const QWidget* widget = Widget())
        for (const QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (TWinControl* control = ControlOf(child))
                controls.push_back(control);
    return controls;
}

namespace {

// A window's frame around its client area: zero for a child and for a window that the
// window system has not framed yet.
QMargins FrameMargins(const QWidget* Widget, bool Outer)
{
    if (!Outer || !Widget->isWindow())
        return {};
    const QRect frame = Widget->frameGeometry();
    const QRect client = Widget->geometry();
    // A frame starting at x = 100 around a client area starting at x = 108 has a left edge of 8.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace

void TWinControl::SetVisible(bool Value)
{
    QWidget* widget = Widget();
    // isHidden() is the widget's own setting, whereas isVisible() also depends on its ancestors. A
    // child not hidden itself in a hidden window therefore needs no call to be made visible: it
    // appears with the window.
    if (widget && widget->isHidden() == Value)
        widget->setVisible(Value);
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
    if (!widget)
        return 0;
    const QMargins frame = FrameMargins(widget, OuterBounds());
    return widget->width() + frame.left() + frame.right();
}

int32_t TWinControl::Height() const
{
    const QWidget* widget = Widget();
    if (!widget)
        return 0;
    const QMargins frame = FrameMargins(widget, OuterBounds());
    return widget->height() + frame.top() + frame.bottom();
}

TRect TWinControl::BoundsRect() const
{
    return Bounds(Left(), Top(), Width(), Height());
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    QWidget* widget = Widget();
    if (!widget)
        return;
    if (OuterBounds() && widget->isWindow()) {
        // The place is the frame's (QWidget::move), the size the frame's less its edges.
        const QMargins frame = FrameMargins(widget, OuterBounds());
        widget->move(ALeft, ATop);
        // With edges of 8 on both sides a width of 300 leaves 284 for the client area, and Width()
        // adds the edges back to give 300.
        widget->resize(std::max(AWidth - frame.left() - frame.right(), 0),
                       std::max(AHeight - frame.top() - frame.bottom(), 0));
        return;
    }
    widget->setGeometry(ALeft, ATop, std::max(AWidth, 0), std::max(AHeight, 0));
    // A docked control keeps to its edge: its new size moves its siblings.
    if (fAlign != alNone)
        AlignControls(widget->parentWidget());
}

void TWinControl::SetFont(const QString& Name, int32_t Height)
{
    QWidget* widget = Widget();
    if (!widget)
        return;
    // Starts from the present font, so an empty name or a height of 0 or less leaves that part as
    // it was.
    QFont font = widget->font();
    if (!Name.isEmpty())
        font.setFamily(Name);
    if (Height > 0)
        font.setPixelSize(Height);
    widget->setFont(font);
    FontChanged();
}

void TWinControl::SetHint(const QString& Value)
{
    fHint = Value;
    if (QWidget* widget = Widget())
        widget->setToolTip(Value);
}

void TWinControl::SetTabOrder(int32_t Value)
{
    // Negative values become 0, so a control given an order here always takes part in the chain
    // below, which skips negative orders.
    fTabOrder = std::max(Value, 0);
    TWinControl* parent = Parent();
    if (!parent)
        return;
    // The siblings with an order, in that order (equal orders keep their places), are
    // chained for the focus.
    std::vector<TWinControl*> ordered;
    for (TWinControl* sibling : parent->Controls())
        if (sibling->fTabOrder >= 0 && sibling->Widget())
            ordered.push_back(sibling);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->fTabOrder < b->fTabOrder; });
    // Links neighbours pairwise: orders 0, 2 and 5 give first to second, then second to third.
    // Gaps in the numbers do not matter.
    for (size_t i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1]->Widget(), ordered[i]->Widget());
}

namespace {

const QStringList& FontStyleIdents()
{
    // The place in this list is the bit that SetFontPart tests: fsBold is 1, fsItalic 2,
    // fsUnderline 4 and fsStrikeOut 8.
    static const QStringList idents{QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                                    QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")};
    return idents;
}

QColor QtColor(TColor Color, const QWidget* Widget)
{
    const uint32_t bgr = ColorToRGB(Color, ControlPalette(Widget));
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// One part of a widget's font from text; false for a part the font has not.
bool SetFontPart(QWidget* Widget, const QString& Part, const QString& Text)
{
    QFont font = Widget->font();
    if (SameText(Part, u"Name")) {
        font.setFamily(Text);
    } else if (SameText(Part, u"Size")) {
        const int32_t size = PropertyInteger(Text);
        // A size of 0 or less is ignored, yet the part counts as known and the result is true.
        if (size > 0)
            font.setPointSize(size);
    } else if (SameText(Part, u"Height")) {
        // The platform's height: negative for the characters' height in pixels,
        // positive for the cell's; both become the pixel size here.
        const int32_t height = PropertyInteger(Text);
        if (height != 0)
            font.setPixelSize(std::abs(height));
    } else if (SameText(Part, u"Style")) {
        const uint32_t style = PropertySet(Text, FontStyleIdents());
        // All four styles are written, so the text replaces the old set: bits 1 and 4 give bold
        // and underline and switch the other two off.
        font.setBold(style & 1u);
        font.setItalic(style & 2u);
        font.setUnderline(style & 4u);
        font.setStrikeOut(style & 8u);
    } else if (SameText(Part, u"Color")) {
        const TColor color = StringToColor(Text.trimmed());
        QPalette palette = Widget->palette();
        const QColor qcolor = QtColor(color, Widget);
        // Widgets draw their text from different palette roles, so all three get the colour. The
        // colour belongs to the palette, not the font, hence the early return past setFont.
        palette.setColor(QPalette::WindowText, qcolor);
        palette.setColor(QPalette::Text, qcolor);
        palette.setColor(QPalette::ButtonText, qcolor);
        Widget->setPalette(palette);
        return true;
    } else {
        return false;
    }
    Widget->setFont(font);
    return true;
}

} // namespace

QStringList TWinControl::KitProperties() const
{
    return {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"), QStringLiteral("Height"),
            QStringLiteral("Hint"), QStringLiteral("Color"), QStringLiteral("TabOrder")};
}

void TWinControl::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Left"))
        SetLeft(PropertyInteger(Text));
    else if (SameText(PropName, u"Top"))
        SetTop(PropertyInteger(Text));
    else if (SameText(PropName, u"Width"))
        SetWidth(PropertyInteger(Text));
    else if (SameText(PropName, u"Height"))
        SetHeight(PropertyInteger(Text));
    else if (SameText(PropName, u"Hint"))
        SetHint(Text);
    else if (SameText(PropName, u"TabOrder"))
        SetTabOrder(PropertyInteger(Text));
    else if (SameText(PropName, u"Color")) {
        const TColor color = StringToColor(Text.trimmed());
        QWidget* widget = Widget();
        if (!widget || color == 0x1FFFFFFF) // clNone: no colour of its own
            return;
        QPalette palette = widget->palette();
        // Window is the usual background role and Base that of entry fields. Auto-fill is needed
        // because a child widget otherwise lets its parent's background show through.
        palette.setColor(QPalette::Window, QtColor(color, widget));
        palette.setColor(QPalette::Base, QtColor(color, widget));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
}

bool TWinControl::HasProperty(const QString& PropName) const
{
    if (SameText(PropName, u"Name"))
        return true;
    const qsizetype dot = PropName.indexOf(u'.');
    // A dotted name is settled here and never reaches the lists below; "Font.Size" is known and
    // "Font.Width" is not.
    if (dot >= 0)
        return SameText(PropName.left(dot), u"Font")
               && QStringList{u"Name"_qs, u"Size"_qs, u"Height"_qs, u"Style"_qs, u"Color"_qs}.contains(
                   PropName.mid(dot + 1), Qt::CaseInsensitive);
    // KitProperties is virtual, so a descendant's own names are found here before Qt's published
    // ones. WriteProperty searches in the same order, and the two have to agree.
    for (const QString& name : KitProperties())
        if (SameText(name, PropName))
            return true;
    return HasPublishedProperty(Widget(), PropName);
}

bool TWinControl::WriteProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Name")) {
        SetName(Text);
        return true;
    }
    const qsizetype dot = PropName.indexOf(u'.');
    if (dot >= 0) {
        QWidget* widget = Widget();
        if (!widget || !SameText(PropName.left(dot), u"Font") || !SetFontPart(widget, PropName.mid(dot + 1), Text))
            return false;
        // Runs for each part written, the colour included, although that changes the palette.
        FontChanged();
        return true;
    }
    for (const QString& name : KitProperties())
        if (SameText(name, PropName)) {
            // Passes the listed spelling rather than the caller's, so "caption" arrives as
            // "Caption".
            SetKitProperty(name, Text);
            return true;
        }
    return WritePublishedProperty(Widget(), PropName, Text);
}

bool TWinControl::SetPropertyText(const QString& PropName, const QString& Text)
{
    // Handled outside the try block: an Exception thrown while naming reaches the caller, while
    // one thrown by any other property becomes false.
    if (SameText(PropName, u"Name")) {
        SetName(Text);
        return true;
    }
    try {
        return WriteProperty(PropName, Text);
    } catch (const Exception&) {
        return false;
    }
}
