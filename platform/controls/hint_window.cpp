/*
 * Measures, places and paints a hint text. CalcHintRect and paintEvent share Flags and Margin, so
 * a change to either affects both the measured size and the drawing. ActivateHint stores the text
 * that paintEvent draws later.
 */
#include "platform/controls/hint_window.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int32_t Margin = 2;
constexpr int Flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

QColor QtColor(TColor Color, const QWidget* Widget)
{
    // Red sits in the lowest byte: 0x0000FF gives red 255, green 0 and blue 0.
    const uint32_t bgr = ColorToRGB(Color, ControlPalette(Widget));
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace

THintWindow::THintWindow(TComponent* AOwner, QWidget* Parent)
    : QWidget(Parent, Qt::ToolTip | Qt::FramelessWindowHint), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("THintWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
}

THintWindow::~THintWindow() = default;

void THintWindow::SetColor(TColor Value)
{
    fColor = Value;
    update();
}

TRect THintWindow::CalcHintRect(int32_t MaxWidth, const QString& Text) const
{
    const QRect bounds = QFontMetrics(font()).boundingRect(QRect(0, 0, std::max(MaxWidth, 1), 1 << 20), Flags, Text);
    // A text 100 wide gives 108; paintEvent insets it by 4 on the left and 2 on the right, which
    // leaves 102.
    return Rect(0, 0, bounds.width() + 2 * Margin + 4, bounds.height() + 2 * Margin);
}

void THintWindow::ActivateHint(const TRect& Rect, const QString& Text)
{
    fCaption = Text;
    SetBounds(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
    show();
    raise();
    // A hint that is already visible needs this to show its new text.
    update();
}

void THintWindow::ReleaseHandle()
{
    hide();
}

void THintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QtColor(fColor, this));
    painter.setPen(palette().color(QPalette::ToolTipText));
    // The outline reaches one pixel past the rectangle's width and height, so both shrink by 1 to
    // keep it inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect().adjusted(Margin + 2, Margin, -Margin, -Margin), Flags, fCaption);
}
