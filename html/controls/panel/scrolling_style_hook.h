#pragma once

#include <QObject>
#include <QRect>

class QScrollBar;
class QStyleOptionSlider;
class THtPanel;

// Paints a panel's vertical window bar through the widget style into an image, lets the
// panel's OnVScrollBarPaint draw over it, and copies the image onto the bar. The parts'
// rectangles are those of the bar being painted, in its own coordinates.
class THtScrollingStyleHook : public QObject
{
public:
    explicit THtScrollingStyleHook(THtPanel& Panel);

    QRect VertDownButtonRect() const;
    QRect VertScrollRect() const;
    QRect VertSliderRect() const;
    QRect VertTrackRect() const;
    QRect VertUpButtonRect() const;
    // Whether the left button is held on the bar.
    bool LeftButtonDown() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void PaintBar(QScrollBar& Bar);
    QStyleOptionSlider Option(const QScrollBar& Bar) const;
    QRect PartRect(int SubControl) const;

    THtPanel& fPanel;
};
