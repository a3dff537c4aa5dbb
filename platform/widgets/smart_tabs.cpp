/*
 * Draws a strip of tabs and tracks which one is active and which one is under the mouse. No tab
 * positions are stored: painting, TabRect and TabAt each add up TabWidth from the left edge, so
 * they agree only while TabWidth gives the same result for the same index. Mouse events turn a
 * point into an index through TabAt and hand it to SetActiveTab or SetHotTab.
 */
#include "platform/widgets/smart_tabs.h"

#include "platform/components/application_errors.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text_measurer.h"
#include "platform/runtime/on_exit.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

TrkSmartTabs::TrkSmartTabs(TComponent* AOwner, QWidget* Parent) : QWidget(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TrkSmartTabs"));
    // Without tracking, Qt sends move events only while a button is held, and no tab would turn
    // hot under a passing mouse.
    setMouseTracking(true);
    resize(400, 30);
    // An active index past the end moves to the new last tab: with tab 4 active and three lines
    // left it becomes 2, with none left -1. An index that still fits stays, even if another line
    // now stands there, and is not reported as a change.
    fTabs.OnChange = [this] {
        const int32_t old = fActiveTab;
        if (fActiveTab >= fTabs.Count())
            fActiveTab = fTabs.Count() - 1;
        if (fHotTab >= fTabs.Count())
            fHotTab = -1;
        update();
        ActiveTabChanged(old);
    };
}

TrkSmartTabs::~TrkSmartTabs()
{
    fComponentState.set(csDestroying);
    // From here on a change of the lines no longer runs the handler on a strip being destroyed.
    fTabs.OnChange = nullptr;
}

void TrkSmartTabs::SetActiveTab(int32_t Value)
{
    const int32_t old = fActiveTab;
    fActiveTab = Value >= 0 && Value < fTabs.Count() ? Value : -1;
    update();
    ActiveTabChanged(old);
}

void TrkSmartTabs::ActiveTabChanged(int32_t Old)
{
    if (fActiveTab != Old && OnChange && !fComponentState.test(csDestroying))
        OnChange(this);
}

QString TrkSmartTabs::FontName() const
{
    return font().family();
}

int32_t TrkSmartTabs::FontHeight() const
{
    // A font sized in points reports a pixelSize of -1; QFontInfo then supplies the pixels.
    return font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
}

QString TrkSmartTabs::GetTabName(int32_t AIndex)
{
    return AIndex >= 0 && AIndex < fTabs.Count() ? fTabs.Lines()[AIndex] : QString();
}

// Measured through the library's text measurer, in the control's font.
int32_t TrkSmartTabs::TabWidth(int32_t AIndex)
{
    // Rounding up leaves room for a fraction of a pixel: a name 40.2 wide gives 41 + 15 + 20 = 76.
    // An empty name gives the margins alone, 35.
    const TGPFont gpFont(FontName(), float(FontHeight()), font().bold() ? FontStyleBold : FontStyleRegular);
    const QString name = GetTabName(AIndex);
    const float width = name.isEmpty() ? 0 : TextMeasurer()->TextWidth(name, gpFont);
    return int32_t(std::ceil(width)) + LeftMargin + RightMargin;
}

TRect TrkSmartTabs::TabRect(int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= fTabs.Count())
        return TRect();
    int32_t left = 0;
    for (int32_t i = 0; i < AIndex; ++i)
        left += TabWidth(i);
    return Rect(left, 0, left + TabWidth(AIndex), height());
}

int32_t TrkSmartTabs::TabAt(int32_t X, int32_t Y)
{
    if (Y < 0 || Y >= height())
        return -1;
    int32_t left = 0;
    // A tab includes its left edge but not its right: with widths 76 and 60, X = 76 belongs to tab
    // 1. A negative X fails the loop's condition at once.
    for (int32_t i = 0; i < fTabs.Count() && left <= X; ++i) {
        const int32_t right = left + TabWidth(i);
        if (X >= left && X < right)
            return i;
        left = right;
    }
    return -1;
}

TabState TrkSmartTabs::StateOf(int32_t AIndex) const
{
    return AIndex == fActiveTab ? stSelected : AIndex == fHotTab ? stHot : stNormal;
}

// Each tab's shape, a rounded-top box on a colour for its state, then its content: the
// name by default, or OnCustomDraw's on a canvas of its own for that tab.
void TrkSmartTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    RunGuarded([&] {
        int32_t left = 0;
        for (int32_t i = 0; i < fTabs.Count() && left < width(); ++i) {
            const TRect R = Rect(left, 0, left + TabWidth(i), height());
            left = R.Right;
            const TabState state = StateOf(i);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            // The box reaches below the strip, so its lower corners are cut off: at height 30 it
            // runs from 2.5 to 36.5 and rounds only from 31.5 down.
            shape.addRoundedRect(QRectF(R.Left + 1.5, R.Top + 2.5, R.Width() - 3, R.Height() + 4), 5, 5);
            const QColor fill = state == stSelected ? palette().color(QPalette::Base)
                                : state == stHot    ? palette().color(QPalette::Midlight)
                                                    : palette().color(QPalette::Button);
            painter.fillPath(shape, fill);
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawPath(shape);
            painter.restore();
            const QString text = fTabs.Lines()[i];
            if (!OnCustomDraw) {
                painter.save();
                painter.setFont(font());
                painter.setPen(palette().color(QPalette::ButtonText));
                painter.drawText(QRect(R.Left + LeftMargin, R.Top, R.Width() - LeftMargin - RightMargin, R.Height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, GetTabName(i));
                painter.restore();
                continue;
            }
            painter.save();
            // The canvas is declared after this guard, so it is gone before the painter's state is
            // restored, also when OnCustomDraw raises.
            const TOnExit restore([&] { painter.restore(); });
            TCanvas canvas(&painter);
            OnCustomDraw(this, &canvas, R, text, state, i);
        }
    });
}

void TrkSmartTabs::mousePressEvent(QMouseEvent* E)
{
    if (E->button() != Qt::LeftButton)
        return;
    const QPoint P = E->position().toPoint();
    RunGuarded([&] {
        const int32_t index = TabAt(P.x(), P.y());
        // A press beside the tabs must not reach SetActiveTab, where -1 would clear the active
        // tab.
        if (index >= 0)
            SetActiveTab(index);
    });
}

void TrkSmartTabs::mouseMoveEvent(QMouseEvent* E)
{
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { SetHotTab(TabAt(P.x(), P.y())); });
}

void TrkSmartTabs::leaveEvent(QEvent*)
{
    SetHotTab(-1);
}

void TrkSmartTabs::SetHotTab(int32_t Value)
{
    if (Value == fHotTab)
        return;
    fHotTab = Value;
    update();
}
