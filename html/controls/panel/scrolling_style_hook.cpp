/*
 * Takes over the painting of the panel's vertical window bar. An event filter stops the bar's
 * paint events, has the bar's own style draw it into an image, lets the panel's OnVScrollBarPaint
 * handler draw over that, and copies the result to the widget. The rectangle queries ask the same
 * style with an option built the same way, so a handler that calls them gets the places of the
 * parts just drawn.
 */
#include "html/controls/panel/scrolling_style_hook.h"

#include "html/controls/panel/ht_panel.h"
#include "platform/components/application_errors.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

THtScrollingStyleHook::THtScrollingStyleHook(THtPanel& Panel) : fPanel(Panel)
{
    // The panel's vertical window bar exists with the panel; it is shown or not.
    for (QScrollBar* bar : Panel.findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->orientation() == Qt::Vertical)
            bar->installEventFilter(this);
}

// QScrollBar keeps initStyleOption protected, so the bar's state is copied by hand. Drawing and
// the part rectangles both start here and so agree.
QStyleOptionSlider THtScrollingStyleHook::Option(const QScrollBar& Bar) const
{
    QStyleOptionSlider option;
    option.initFrom(&Bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Bar.orientation();
    option.minimum = Bar.minimum();
    option.maximum = Bar.maximum();
    option.sliderPosition = Bar.sliderPosition();
    option.sliderValue = Bar.value();
    option.singleStep = Bar.singleStep();
    option.pageStep = Bar.pageStep();
    option.upsideDown = false;
    if (Bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    if (Bar.isSliderDown()) {
        option.activeSubControls = QStyle::SC_ScrollBarSlider;
        option.state |= QStyle::State_Sunken;
    }
    return option;
}

// In the bar's own coordinates, which are also those of the handler's canvas; empty when the panel
// has no vertical bar.
QRect THtScrollingStyleHook::PartRect(int SubControl) const
{
    const QScrollBar* bar = fPanel.VScrollBar();
    if (!bar)
        return {};
    const QStyleOptionSlider option = Option(*bar);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SubControl(SubControl), bar);
}

QRect THtScrollingStyleHook::VertDownButtonRect() const
{
    return PartRect(QStyle::SC_ScrollBarAddLine);
}

QRect THtScrollingStyleHook::VertScrollRect() const
{
    const QScrollBar* bar = fPanel.VScrollBar();
    return bar ? bar->rect() : QRect();
}

QRect THtScrollingStyleHook::VertSliderRect() const
{
    return PartRect(QStyle::SC_ScrollBarSlider);
}

QRect THtScrollingStyleHook::VertTrackRect() const
{
    return PartRect(QStyle::SC_ScrollBarGroove);
}

QRect THtScrollingStyleHook::VertUpButtonRect() const
{
    return PartRect(QStyle::SC_ScrollBarSubLine);
}

bool THtScrollingStyleHook::LeftButtonDown() const
{
    const QScrollBar* bar = fPanel.VScrollBar();
    return bar && bar->isSliderDown();
}

bool THtScrollingStyleHook::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::Paint)
        return false;
    // The cast holds because the constructor installs the filter on QScrollBars only.
    auto* bar = static_cast<QScrollBar*>(Watched);
    if (bar->width() < 1 || bar->height() < 1)
        return true;
    RunGuarded([&] { PaintBar(*bar); });
    // True ends the event here; otherwise the bar would paint itself over the image.
    return true;
}

void THtScrollingStyleHook::PaintBar(QScrollBar& Bar)
{
    QImage image = NewBitmapImage(Bar.width(), Bar.height());
    {
        // The block ends this painter before the canvas opens on the image: a paint device takes
        // one active painter at a time.
        QPainter painter(&image);
        const QStyleOptionSlider option = Option(Bar);
        Bar.style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &Bar);
    }
    if (fPanel.OnVScrollBarPaint) {
        TCanvas canvas(&image);
        fPanel.OnVScrollBarPaint(this, &canvas);
    }
    QPainter target(&Bar);
    target.drawImage(0, 0, image);
}
