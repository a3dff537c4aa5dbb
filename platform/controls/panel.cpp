/*
 * Runs a panel whose client area is a child viewport beside two scroll bars. Viewport events are
 * translated and passed to the panel's virtual handlers, and bar signals meet in BarAction, which
 * turns them into scroll messages. In the other direction SetScrollInfo writes a bar, and
 * LayoutClient resizes the viewport when that bar appears or goes. The canvas pointer is set for
 * the length of one paint and also serves as the mark that a paint is running.
 */
#include "platform/controls/panel.h"

#include "platform/components/application_errors.h"
#include "platform/controls/mouse_events.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/color_names.h"
#include "platform/runtime/text_compare.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

QColor ToQColor(uint32_t BGR)
{
    // Red sits in the low byte: 0xFF8000 gives red 0, green 128 and blue 255.
    return QColor(int(BGR & 0xFF), int((BGR >> 8) & 0xFF), int((BGR >> 16) & 0xFF));
}

} // namespace

// The client area of a panel: it hands its paint, mouse and size events to the panel.
// Every handler is an event boundary: what the panel's handlers raise goes to the
// application-wide handler.
class TPanelViewport : public QWidget
{
public:
    TPanelViewport(TPanel& Panel) : QWidget(&Panel), fPanel(Panel)
    {
        // Without tracking Qt sends moves only while a button is held, and MouseMove would miss
        // plain hovering.
        setMouseTracking(true);
        // The panel paints every pixel of the area itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Focus given to the viewport lands on the panel, so the panel receives the keys.
        setFocusProxy(&Panel);
    }

protected:
    void paintEvent(QPaintEvent* E) override { fPanel.PaintClient(E); }
    void resizeEvent(QResizeEvent*) override
    {
        RunGuarded([&] { fPanel.Resize(); });
    }
    void mousePressEvent(QMouseEvent* E) override
    {
        const QPoint P = E->position().toPoint();
        RunGuarded([&] { fPanel.MouseDown(ButtonOf(E->button()), ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        const QPoint P = E->position().toPoint();
        RunGuarded([&] { fPanel.MouseUp(ButtonOf(E->button()), ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
    }
    void mouseMoveEvent(QMouseEvent* E) override
    {
        const QPoint P = E->position().toPoint();
        RunGuarded([&] { fPanel.MouseMove(ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
    }
    void leaveEvent(QEvent*) override
    {
        RunGuarded([&] { fPanel.MouseLeave(); });
    }
    void wheelEvent(QWheelEvent* E) override
    {
        const QPoint P = E->globalPosition().toPoint();
        bool handled = false;
        RunGuarded([&] {
            // Qt counts the wheel in eighths of a degree, so a common 15-degree notch arrives as
            // 120. If the handler throws, handled stays false and the event is passed on as not
            // accepted.
            handled = fPanel.DoMouseWheel(ShiftOf(E->modifiers(), E->buttons()), E->angleDelta().y(), TPoint{P.x(), P.y()});
        });
        E->setAccepted(handled);
    }

private:
    TPanel& fPanel;
};

TPanel::TPanel(TComponent* AOwner, QWidget* Parent)
    : QWidget(Parent), TWinControl(this, AOwner, false), fViewport(new TPanelViewport(*this)),
      fVBar(new QScrollBar(Qt::Vertical, this)), fHBar(new QScrollBar(Qt::Horizontal, this))
{
    SetClassName(QStringLiteral("TPanel"));
    // Stays set until Loaded is called.
    fComponentState.set(csLoading);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    for (QScrollBar* bar : {fVBar, fHBar}) {
        bar->hide();
        // Qt emits this after moving the slider position but before changing the value, so a
        // handler sees the proposed place while value() is still the old one.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int Action) { BarAction(bar, Action); });
        // Letting the thumb go ends a drag at its place.
        connect(bar, &QAbstractSlider::sliderReleased, this,
                [this, bar] { BarAction(bar, QAbstractSlider::SliderNoAction); });
        // A bar moved any other way (a host setting its value) is a thumb position. The
        // panel's own writes to its bars are silent, and after an action whose handler
        // wrote the bar Qt finds the value set and emits nothing.
        connect(bar, &QAbstractSlider::valueChanged, this,
                [this, bar] { BarAction(bar, QAbstractSlider::SliderNoAction); });
    }
    LayoutClient();
}

TPanel::~TPanel()
{
    // By now a descendant's own destructor has finished; one that needs the state earlier calls
    // MarkDestroying itself.
    fComponentState.set(csDestroying);
}

QSize TPanel::minimumSizeHint() const
{
    const QSize h = fHBar->sizeHint();
    const QSize v = fVBar->sizeHint();
    // Each direction adds one bar's length to the other's thickness: hints of 50 x 16 and 16 x 50
    // give 66 x 66.
    return QSize(h.width() + v.width(), v.height() + h.height());
}

void TPanel::SetCaption(const QString& Value)
{
    fCaption = Value;
    Invalidate();
}

void TPanel::SetColor(TColor Value)
{
    if (Value == fColor)
        return;
    // Stored before the hook, so ColorChanged already reads the new colour.
    fColor = Value;
    ColorChanged();
    Invalidate();
}

QString TPanel::FontName() const
{
    return font().family();
}

int32_t TPanel::FontHeight() const
{
    // pixelSize() is -1 for a font set in points; QFontInfo then gives the pixel size of the font
    // actually used.
    return font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
}

TRect TPanel::ClientRect() const
{
    return Rect(0, 0, ClientWidth(), ClientHeight());
}

int32_t TPanel::ClientWidth() const
{
    return fViewport->width();
}

int32_t TPanel::ClientHeight() const
{
    return fViewport->height();
}

void TPanel::SetWindowScrollBars(bool Vertical, bool Horizontal)
{
    // Gaining a style does not show the bar: that waits for a SetScrollInfo whose page fits into
    // its range. Losing the style hides the bar at once.
    fVStyle = Vertical;
    fHStyle = Horizontal;
    if (!Vertical)
        fVShown = false;
    if (!Horizontal)
        fHShown = false;
    LayoutClient();
}

QScrollBar* TPanel::VScrollBar() const
{
    return fVStyle ? fVBar : nullptr;
}

QScrollBar* TPanel::HScrollBar() const
{
    return fHStyle ? fHBar : nullptr;
}

TScrollInfo TPanel::GetScrollInfo(bool Vertical) const
{
    const QScrollBar* bar = Vertical ? VScrollBar() : HScrollBar();
    return bar ? ::GetScrollInfo(*bar) : TScrollInfo();
}

void TPanel::SetScrollInfo(bool Vertical, const TScrollInfo& Info)
{
    QScrollBar* bar = Vertical ? VScrollBar() : HScrollBar();
    if (!bar)
        return;
    const bool shown = ::SetScrollInfo(*bar, Info);
    bool& was = Vertical ? fVShown : fHShown;
    if (shown != was) {
        // Stored before the layout, because the layout can run Resize, and a handler there that
        // calls SetScrollInfo again must compare with the new state.
        was = shown;
        LayoutClient();
    }
}

void TPanel::SetScrollPos(bool Vertical, int32_t Pos)
{
    if (QScrollBar* bar = Vertical ? VScrollBar() : HScrollBar())
        ::SetScrollPos(*bar, Pos);
}

void TPanel::Invalidate()
{
    fViewport->update();
}

void TPanel::Repaint()
{
    fViewport->repaint();
}

void TPanel::ScrollWindow(int32_t DX, int32_t DY)
{
    fViewport->scroll(DX, DY);
}

void TPanel::Loaded()
{
    fComponentState.reset(csLoading);
}

void TPanel::Paint()
{
    QPainter* painter = fCanvas ? fCanvas->Painter() : nullptr;
    if (!painter)
        return;
    // Covers the whole viewport, since Qt erases nothing beneath an opaque-paint widget. A
    // descendant that replaces Paint has to cover the area too.
    painter->fillRect(fViewport->rect(), ToQColor(ColorToRGB(fColor, ControlPalette(this))));
    painter->setPen(palette().color(QPalette::WindowText));
    painter->setFont(font());
    painter->drawText(fViewport->rect(), Qt::AlignCenter, fCaption);
}

void TPanel::setVisible(bool Visible)
{
    // The hook runs while the old state still holds. It is guarded, so a handler that throws does
    // not stop the panel from being shown or hidden.
    if (Visible != isVisible())
        RunGuarded([&] { VisibleChanging(); });
    QWidget::setVisible(Visible);
}

void TPanel::resizeEvent(QResizeEvent*)
{
    LayoutClient();
}

// The viewport takes the panel's area less the bars that show.
void TPanel::LayoutClient()
{
    // A hidden bar takes no room. A 200 x 100 panel showing a 16-pixel vertical bar gets a client
    // area of 184 x 100, with the bar at x = 184. When both bars show, the corner between them
    // belongs to neither.
    const int32_t vw = fVShown ? fVBar->sizeHint().width() : 0;
    const int32_t hh = fHShown ? fHBar->sizeHint().height() : 0;
    const QRect client(0, 0, std::max(0, width() - vw), std::max(0, height() - hh));
    fVBar->setVisible(fVShown);
    fHBar->setVisible(fHShown);
    if (fVShown)
        fVBar->setGeometry(client.width(), 0, vw, client.height());
    if (fHShown)
        fHBar->setGeometry(0, client.height(), client.width(), hh);
    // Comes last: the new geometry can run Resize at once, and by then the bars stand in their
    // places.
    if (fViewport->geometry() != client)
        fViewport->setGeometry(client);
}

void TPanel::PaintClient(QPaintEvent* E)
{
    if (fCanvas)
        return; // never a paint inside a paint
    QPainter painter(fViewport);
    TCanvas canvas(&painter);
    // Points at a local, so it must be cleared before this method returns. RunGuarded keeps an
    // exception from Paint from skipping that step.
    fCanvas = &canvas;
    fPaintClip = E->rect();
    RunGuarded([&] { Paint(); });
    fCanvas = nullptr;
}

void TPanel::BarAction(QScrollBar* Bar, int Action)
{
    // SliderNoAction is the constructor's mark for a released thumb or a value set from outside.
    // It is sorted out here because ScrollCodeOf would make it a thumb track.
    const TScrollCode code = Action == QAbstractSlider::SliderNoAction
                                 ? SB_THUMBPOSITION
                                 : ScrollCodeOf(QAbstractSlider::SliderAction(Action));
    // The slider position, not the value: during an action the value has not followed yet.
    const int32_t pos = Bar->sliderPosition();
    RunGuarded([&] {
        if (Bar == fVBar)
            WMVScroll(code, pos);
        else
            WMHScroll(code, pos);
    });
}

QStringList TPanel::KitProperties() const
{
    // WriteProperty looks a name up in this list before calling SetKitProperty, so a name handled
    // there must also be listed. Color is already in the base's list.
    return TWinControl::KitProperties() << QStringLiteral("Caption");
}

void TPanel::SetKitProperty(const QString& PropName, const QString& Text)
{
    // Color is taken here rather than by the base, which would change the widget's palette while
    // Paint fills from fColor.
    if (SameText(PropName, u"Caption"))
        SetCaption(Text);
    else if (SameText(PropName, u"Color"))
        SetColor(StringToColor(Text.trimmed()));
    else
        TWinControl::SetKitProperty(PropName, Text);
}
