/*
 * Keeps the panels of a status bar, paints them and passes mouse events to virtual handlers.
 * Changing the panels or the colour only schedules a paint through Invalidate; paintEvent then
 * walks the panels from left to right, drawing text itself and leaving owner-drawn panels to
 * DrawPanel. fCanvas is set just for that walk, so it also tells Repaint and paintEvent that a
 * paint is running.
 */
#include "platform/widgets/status_bar.h"

#include "platform/components/application_errors.h"
#include "platform/controls/mouse_events.h"
#include "platform/graphics/canvas.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The lowest byte is red: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor ColorOf(uint32_t BGR)
{
    return QColor(int(BGR & 0xFF), int((BGR >> 8) & 0xFF), int((BGR >> 16) & 0xFF));
}

} // namespace

TStatusBar::TStatusBar(TComponent* AOwner, QWidget* Parent) : QWidget(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TStatusBar"));
    // Qt reports moves with no button pressed only to a widget that tracks the mouse.
    setMouseTracking(true);
    resize(200, 19);
}

TStatusBar::~TStatusBar()
{
    fComponentState.set(csDestroying);
    fPanels.clear();
}

TStatusPanel* TStatusBar::Panels(int32_t Index) const
{
    return Index >= 0 && Index < PanelCount() ? fPanels[size_t(Index)].get() : nullptr;
}

TStatusPanel* TStatusBar::AddPanel()
{
    fPanels.push_back(CreatePanel());
    Invalidate();
    return fPanels.back().get();
}

void TStatusBar::DeletePanel(int32_t Index)
{
    if (Index < 0 || Index >= PanelCount())
        return;
    // Erasing destroys the panel and moves the later ones down by one index.
    fPanels.erase(fPanels.begin() + Index);
    Invalidate();
}

void TStatusBar::ClearPanels()
{
    fPanels.clear();
    Invalidate();
}

std::unique_ptr<TStatusPanel> TStatusBar::CreatePanel()
{
    return std::make_unique<TStatusPanel>(*this);
}

void TStatusBar::SetColor(TColor Value)
{
    fColor = Value;
    Invalidate();
}

QString TStatusBar::FontName() const
{
    return font().family();
}

int32_t TStatusBar::FontHeight() const
{
    // pixelSize is -1 for a font set in points; QFontInfo then gives the size in use.
    return font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
}

void TStatusBar::Repaint()
{
    if (!fCanvas)
        repaint();
}

void TStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect)
{
    if (OnDrawPanel)
        OnDrawPanel(this, Panel, Rect);
}

// The bar's colour, then each panel in its slot: a text panel's text a little in from
// its left edge, an owner-drawn one through DrawPanel.
void TStatusBar::paintEvent(QPaintEvent*)
{
    if (fCanvas)
        return; // never a paint inside a paint
    QPainter painter(this);
    painter.fillRect(rect(), ColorOf(ColorToRGB(fColor, ControlPalette(this))));
    TCanvas canvas(&painter);
    fCanvas = &canvas;
    RunGuarded([&] {
        int32_t left = 0;
        for (size_t i = 0; i < fPanels.size(); ++i) {
            TStatusPanel* panel = fPanels[i].get();
            const TRect R = Rect(left, 0, left + panel->Width(), height());
            // The next slot starts where this one ends: widths 50 and 80 give 0 to 50 and 50 to
            // 130.
            left = R.Right;
            if (panel->Style() == psOwnerDraw) {
                DrawPanel(panel, R);
                continue;
            }
            // An owner's drawing may have left a transform, clip, font or pen on the shared
            // painter, so text sets its own and restores the rest afterwards.
            painter.save();
            painter.resetTransform();
            painter.setClipping(false);
            painter.setFont(font());
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(R.Left + 2, R.Top, R.Width() - 4, R.Height()), Qt::AlignLeft | Qt::AlignVCenter,
                             panel->Text());
            painter.restore();
        }
    });
    // The canvas is a local of this call, so the pointer must not outlast it.
    fCanvas = nullptr;
}

void TStatusBar::mousePressEvent(QMouseEvent* E)
{
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseDown(ButtonOf(E->button()), ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

void TStatusBar::mouseReleaseEvent(QMouseEvent* E)
{
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseUp(ButtonOf(E->button()), ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

void TStatusBar::mouseMoveEvent(QMouseEvent* E)
{
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseMove(ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

void TStatusBar::leaveEvent(QEvent*)
{
    RunGuarded([&] { MouseLeave(); });
}
