/*
 * Pops up a text balloon at a screen point and hides it on request or after a delay. ShowHint
 * sizes the window through SetHintSize, chooses its side of the point, shows it and restarts the
 * timer; the window's paintEvent later calls back into PaintHint. SetHintSize and PaintHint repeat
 * the same margins, gaps and image widths, so a change to one layout needs its match in the other.
 */
#include "platform/widgets/balloon_hint.h"

#include "platform/components/application_errors.h"
#include "platform/controls/screen.h"
#include "platform/graphics/canvas.h"
#include "platform/images/image_list.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace {

// The strip of a balloon's stem.
constexpr int32_t StemHeight = 10;

} // namespace

TCustomHintWindow::TCustomHintWindow(TBalloonHint& Hint)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), fHint(Hint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TCustomHintWindow::paintEvent(QPaintEvent*)
{
    if (fCanvas)
        return; // never a paint inside a paint
    QPainter painter(this);
    // Whatever the hint leaves unpainted stays transparent.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    TCanvas canvas(&painter);
    // The canvas lives on this stack frame, so the pointer is valid for the PaintHint call only
    // and is cleared after it.
    fCanvas = &canvas;
    RunGuarded([&] { fHint.PaintHint(this); });
    fCanvas = nullptr;
}

TBalloonHint::TBalloonHint(TComponent* AOwner) : TComponent(AOwner), fHideTimer(std::make_unique<QTimer>())
{
    fHideTimer->setSingleShot(true);
    QObject::connect(fHideTimer.get(), &QTimer::timeout, [this] { RunGuarded([this] { HideHint(); }); });
}

TBalloonHint::~TBalloonHint() = default;

TCustomHintWindow* TBalloonHint::HintWindow()
{
    if (!fWindow)
        fWindow = std::make_unique<TCustomHintWindow>(*this);
    return fWindow.get();
}

void TBalloonHint::ShowHint(TPoint Point)
{
    fPoint = Point;
    TCustomHintWindow* window = HintWindow();
    SetHintSize(window);
    // Needs the size set just before. On a screen 1080 high, a window 60 high at Y 1050 would end
    // at 1110, so it goes above, with its top at 990.
    window->PopAbove = Point.Y + window->height() > ScreenHeight();
    window->move(Point.X - window->width() / 2, window->PopAbove ? Point.Y - window->height() : Point.Y);
    window->show();
    window->update();
    fShowing = true;
    // Showing again restarts the delay, and a delay of 0 leaves the timer stopped.
    fHideTimer->stop();
    if (fHideAfter > 0)
        fHideTimer->start(fHideAfter);
}

void TBalloonHint::ShowHint(const QWidget* Control)
{
    const QPoint P = Control->mapToGlobal(QPoint(Control->width() / 2, Control->height()));
    ShowHint(TPoint{P.x(), P.y()});
}

void TBalloonHint::HideHint()
{
    fHideTimer->stop();
    if (fWindow)
        fWindow->hide();
    fShowing = false;
}

namespace {

QFont TitleFont(const QWidget* Window)
{
    QFont font = Window->font();
    font.setBold(true);
    return font;
}

} // namespace

void TBalloonHint::SetHintSize(TCustomHintWindow* Window)
{
    const QFontMetrics metrics(Window->font());
    // The huge rectangle leaves the text unbounded, so lines break only where the text itself
    // breaks them.
    QRect text = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft, fDescription);
    if (!fTitle.isEmpty()) {
        const QRect title = QFontMetrics(TitleFont(Window)).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft, fTitle);
        text.setWidth(std::max(text.width(), title.width()));
        text.setHeight(text.height() + title.height() + 4);
    }
    const bool image = Images && ImageIndex != -1;
    // A text of 100 by 15 with a 16 by 16 image gives a width of 128 and, with the stem, a height
    // of 33.
    const int32_t w = text.width() + 8 + (image ? Images->Width() + 4 : 0);
    const int32_t h = std::max(text.height() + 8, image ? Images->Height() + 4 : 0) + (Style == bhsBalloon ? StemHeight : 0);
    Window->resize(w, h);
}

void TBalloonHint::PaintHint(TCustomHintWindow* Window)
{
    QPainter* painter = Window->Canvas() ? Window->Canvas()->Painter() : nullptr;
    if (!painter)
        return;
    QRect body = Window->rect();
    // The strip on the side of the point is left out of the body and stays transparent.
    if (Style == bhsBalloon)
        body = Window->PopAbove ? body.adjusted(0, 0, 0, -StemHeight) : body.adjusted(0, StemHeight, 0, 0);
    painter->fillRect(body, Window->palette().color(QPalette::ToolTipBase));
    painter->setPen(Window->palette().color(QPalette::ToolTipText));
    painter->drawRect(body.adjusted(0, 0, -1, -1));
    if (Images && ImageIndex != -1) {
        Images->Draw(*painter, body.left() + 2, body.top() + 4, ImageIndex);
        // With a 16 wide image in a window 128 wide, the text then runs from 24 to 123, exactly
        // the 100 measured.
        body.setLeft(body.left() + Images->Width() + 4);
    }
    QRect text = body.adjusted(4, 4, -4, -4);
    if (!fTitle.isEmpty()) {
        painter->save();
        painter->setFont(TitleFont(Window));
        QRect used;
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, fTitle, &used);
        painter->restore();
        // QRect's bottom is the last row inside, so 1 leads past the title and 4 is the gap
        // SetHintSize allowed for.
        text.setTop(used.bottom() + 1 + 4);
    }
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, fDescription);
}
