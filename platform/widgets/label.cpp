/*
 * Shows a caption and sizes itself to it. Measuring and drawing share the virtual DoDrawText:
 * AdjustBounds and heightForWidth call it with DT_CALCRECT, and Paint calls it without, on the
 * canvas paintEvent lends in fCanvas for one paint. Setters that can change the caption's size run
 * AdjustBounds, which ends by telling the layout to ask sizeHint again; those for colour and
 * transparency only repaint. Mouse events are turned into the virtual mouse methods under
 * RunGuarded.
 */
#include "platform/widgets/label.h"

#include "platform/components/application_errors.h"
#include "platform/components/published_properties.h"
#include "platform/controls/mouse_events.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/color_names.h"
#include "platform/runtime/text_compare.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Red is the low byte and blue the third: 0xC08040 gives red 64, green 128, blue 192. Anything
// above the low 24 bits is ignored.
QColor ColorOf(uint32_t BGR)
{
    return QColor(int(BGR & 0xFF), int((BGR >> 8) & 0xFF), int((BGR >> 16) & 0xFF));
}

// Only wrapping and tabs have a counterpart here. Qt's mnemonic flag is not set, so an ampersand
// in the caption is drawn as typed, with or without DT_NOPREFIX.
int TextFlagsOf(uint32_t Flags)
{
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (Flags & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (Flags & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    return flags;
}

} // namespace

TLabel::TLabel(TComponent* AOwner, QWidget* Parent) : QWidget(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TLabel"));
    setMouseTracking(true);
    resize(65, 17);
}

TLabel::~TLabel()
{
    fComponentState.set(csDestroying);
}

void TLabel::SetCaption(const QString& Value)
{
    if (Value == fCaption)
        return;
    fCaption = Value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetWordWrap(bool Value)
{
    if (Value == fWordWrap)
        return;
    fWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAutoSize(bool Value)
{
    if (Value == fAutoSize)
        return;
    fAutoSize = Value;
    AdjustBounds();
}

void TLabel::SetTransparent(bool Value)
{
    fTransparent = Value;
    Invalidate();
}

void TLabel::SetColor(TColor Value)
{
    fColor = Value;
    Invalidate();
}

QString TLabel::FontName() const
{
    return font().family();
}

int32_t TLabel::FontHeight() const
{
    return font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
}

void TLabel::FontChanged()
{
    AdjustBounds();
    Invalidate();
}

void TLabel::Repaint()
{
    // A repaint() from within Paint would enter paintEvent again at once, so the call is dropped
    // while a canvas is set.
    if (!fCanvas)
        repaint();
}

void TLabel::AdjustBounds()
{
    // While the component is loading, nothing is measured and the bounds stay as they are.
    if (fComponentState[csLoading])
        return;
    if (!fAutoSize) {
        // The height a layout asks for a width may have changed.
        updateGeometry();
        return;
    }
    // With WordWrap the present width is the limit for the lines; otherwise it plays no part. The
    // size is stored before updateGeometry, because sizeHint answers from it when the layout asks.
    TRect R = ClientRect();
    DoDrawText(R, DT_EXPANDTABS | DT_CALCRECT | (fWordWrap ? DT_WORDBREAK : 0));
    SetBounds(Left(), Top(), R.Right, R.Bottom);
    fMeasuredSize = QSize(R.Right, R.Bottom);
    updateGeometry();
}

QSize TLabel::sizeHint() const
{
    // A measured size may remain from before AutoSize was turned off, so the flag is tested too.
    if (fAutoSize && fMeasuredSize.isValid())
        return fMeasuredSize;
    const QSize bounds = fBoundsHint.SizeHint(*this);
    return hasHeightForWidth() ? QSize(bounds.width(), heightForWidth(bounds.width())) : bounds;
}

int TLabel::heightForWidth(int Width) const
{
    if (!hasHeightForWidth())
        return QWidget::heightForWidth(Width);
    // Measuring draws nothing; it lays the caption out at that width.
    TRect R = Rect(0, 0, std::max(Width, 1), height());
    const_cast<TLabel*>(this)->DoDrawText(R, DT_EXPANDTABS | DT_CALCRECT | DT_WORDBREAK);
    return R.Height();
}

void TLabel::DoDrawText(TRect& R, uint32_t Flags)
{
    QString text = fCaption;
    // An empty caption is measured as one space, so an auto-sized label keeps the height of a line
    // instead of collapsing to nothing.
    if ((Flags & DT_CALCRECT) && text.isEmpty())
        text = QStringLiteral(" ");
    if (Flags & DT_CALCRECT) {
        const QFontMetrics metrics(font());
        // Without wrapping the limit is 1 << 20, about a million pixels, so width never breaks a
        // line. The measured size is laid off from R's left and top: a need of 40 by 16 at (0, 0)
        // sets Right to 40 and Bottom to 16.
        const int limit = (Flags & DT_WORDBREAK) ? std::max(R.Width(), 1) : 1 << 20;
        const QRect need = metrics.boundingRect(QRect(0, 0, limit, 1 << 20), TextFlagsOf(Flags), text);
        R.Right = R.Left + need.width();
        R.Bottom = R.Top + need.height();
        return;
    }
    // Only drawing needs the canvas; measuring has returned by now and so works outside a paint as
    // well.
    QPainter* painter = fCanvas ? fCanvas->Painter() : nullptr;
    if (!painter)
        return;
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::WindowText));
    painter->drawText(QRect(R.Left, R.Top, R.Width(), R.Height()), TextFlagsOf(Flags), text);
}

void TLabel::Paint()
{
    if (!fTransparent)
        if (QPainter* painter = fCanvas ? fCanvas->Painter() : nullptr)
            painter->fillRect(rect(), ColorOf(ColorToRGB(fColor, ControlPalette(this))));
    TRect R = ClientRect();
    // Apart from DT_CALCRECT these flags must match those in AdjustBounds, or the drawn lines
    // would not fit the size measured for them.
    DoDrawText(R, DT_EXPANDTABS | (fWordWrap ? DT_WORDBREAK : 0));
}

void TLabel::paintEvent(QPaintEvent*)
{
    if (fCanvas)
        return; // never a paint inside a paint
    QPainter painter(this);
    TCanvas canvas(&painter);
    fCanvas = &canvas;
    RunGuarded([&] { Paint(); });
    // Cleared before the local canvas goes, so Canvas() is null outside a paint and the next paint
    // is let in.
    fCanvas = nullptr;
}

// QWidget's own handler is not called: it would ignore the press and pass it on to the parent.
// Left accepted, the press stays with the label, which then also gets the moves and the release.
void TLabel::mousePressEvent(QMouseEvent* E)
{
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseDown(ButtonOf(E->button()), ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

void TLabel::mouseReleaseEvent(QMouseEvent* E)
{
    const QPoint P = E->position().toPoint();
    // On a release, buttons() no longer holds the button that went up; it is known only from the
    // first argument.
    RunGuarded([&] { MouseUp(ButtonOf(E->button()), ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

void TLabel::mouseMoveEvent(QMouseEvent* E)
{
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseMove(ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

void TLabel::enterEvent(QEnterEvent*)
{
    RunGuarded([&] { MouseEnter(); });
}

void TLabel::leaveEvent(QEvent*)
{
    RunGuarded([&] { MouseLeave(); });
}

QStringList TLabel::KitProperties() const
{
    return TWinControl::KitProperties() << QStringLiteral("Caption") << QStringLiteral("WordWrap")
                                        << QStringLiteral("AutoSize") << QStringLiteral("Transparent");
}

void TLabel::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Caption"))
        SetCaption(Text);
    else if (SameText(PropName, u"Color"))
        SetColor(StringToColor(Text.trimmed()));
    else if (SameText(PropName, u"WordWrap"))
        SetWordWrap(PropertyBoolean(Text));
    else if (SameText(PropName, u"AutoSize"))
        SetAutoSize(PropertyBoolean(Text));
    else if (SameText(PropName, u"Transparent"))
        SetTransparent(PropertyBoolean(Text));
    else
        TWinControl::SetKitProperty(PropName, Text);
}
