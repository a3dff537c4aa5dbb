/*
 * Sizes, places and paints a tree's tool-tip window and plays its fade or slide. ActivateHint
 * positions the window, makes three images of its size and then either starts an animation or asks
 * for a plain paint. Pictures are built in two stages: InternalPaint renders the finished hint
 * into FDrawBuffer at step 0, and ShowStep combines that with FBackground into FTarget, which
 * paintEvent draws. HintData has to be filled before ActivateHint, because the text, the tree and
 * its animation kind are read from there and not from the arguments.
 */
#include "platform/virtual_tree/virtual_tree_hint.h"

#include "platform/components/application_errors.h"
#include "platform/graphics/canvas.h"
#include "platform/runtime/rounding.h"
#include "platform/system/clock.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

namespace {

// The space between the hint's frame and its text.
constexpr int32_t HintPaddingX = 4;
constexpr int32_t HintPaddingY = 3;
// How often the animation moves on, in milliseconds.
constexpr int32_t AnimationInterval = 10;

} // namespace

TVirtualTreeHintWindow::TVirtualTreeHintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // The tick's result can be dropped, since AnimationStep stops the timer itself whenever it
    // returns false.
    QObject::connect(&fTimer, &QTimer::timeout, this, [this] { RunGuarded([this] { AnimationStep(); }); });
}

TVirtualTreeHintWindow::~TVirtualTreeHintWindow() = default;

TRect TVirtualTreeHintWindow::CalcHintRect(int32_t MaxWidth, const QString& AHint, TVTHintData*)
{
    if (AHint.isEmpty())
        return TRect();
    const QFontMetrics metrics(font());
    // The text wraps at MaxWidth less both paddings, and at 1 pixel at least. With MaxWidth 200 it
    // wraps at 192, and a text measured as 100 by 15 gives a hint of 108 by 21.
    const QRect need = metrics.boundingRect(QRect(0, 0, std::max(1, MaxWidth - 2 * HintPaddingX), 0),
                                            Qt::TextWordWrap, AHint);
    return Rect(0, 0, need.width() + 2 * HintPaddingX, need.height() + 2 * HintPaddingY);
}

void TVirtualTreeHintWindow::ActivateHint(TRect Rect, const QString&)
{
    if (Rect.IsEmpty()) {
        fTimer.stop();
        hide();
        return;
    }
    QRect r(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    QScreen* screen = QGuiApplication::screenAt(r.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect desk;
    if (screen) {
        desk = screen->geometry();
        // Right and bottom are corrected before left and top, so a hint larger than the screen
        // keeps its top left corner in view. On a screen spanning 0 to 1919, a hint 300 wide at
        // 1800 moves to 1620.
        if (r.right() > desk.right())
            r.moveRight(desk.right());
        if (r.bottom() > desk.bottom())
            r.moveBottom(desk.bottom());
        if (r.left() < desk.left())
            r.moveLeft(desk.left());
        if (r.top() < desk.top())
            r.moveTop(desk.top());
    }
    // A timer left running from the previous hint would make paintEvent skip the fresh paint of
    // this one.
    fTimer.stop();
    hide();
    setGeometry(r);
    for (QImage* image : {&FBackground, &FDrawBuffer, &FTarget}) {
        *image = QImage(r.size(), QImage::Format_ARGB32_Premultiplied);
        image->fill(Qt::transparent);
    }
    // What lies under the window, for fading and sliding over it; blank where the
    // window system gives nothing.
    if (screen) {
        // The grab counts from the screen's own corner: a hint at 2000 on a screen that starts at
        // 1920 is grabbed from 80.
        const QPixmap shot = screen->grabWindow(0, r.x() - desk.x(), r.y() - desk.y(), r.width(), r.height());
        if (!shot.isNull() && shot.size() == r.size())
            FBackground = shot.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // The window has to be visible before StartAnimation, as AnimationCallback refuses a hidden
    // one.
    show();
    const TVirtualStringTree* tree = HintData.Tree;
    const THintAnimationType animation = tree ? tree->HintAnimation : hatNone;
    if (animation == hatFade)
        StartAnimation(255, 2 * tree->AnimationDuration);
    else if (animation == hatSlide)
        StartAnimation(r.height(), tree->AnimationDuration);
    else
        update();
}

void TVirtualTreeHintWindow::Paint()
{
    InternalPaint(0, 0);
}

void TVirtualTreeHintWindow::InternalPaint(int32_t Step, int32_t StepSize)
{
    // Later steps reuse the buffer, so the text is laid out once per animation.
    if (Step == 0 && !FDrawBuffer.isNull()) {
        const QPalette colors = palette();
        FDrawBuffer.fill(colors.color(QPalette::ToolTipBase));
        QPainter painter(&FDrawBuffer);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, FDrawBuffer.width() - 1, FDrawBuffer.height() - 1);
        painter.setPen(colors.color(QPalette::ToolTipText));
        painter.setFont(font());
        painter.drawText(QRect(0, 0, FDrawBuffer.width(), FDrawBuffer.height())
                             .adjusted(HintPaddingX, HintPaddingY, -HintPaddingX, -HintPaddingY),
                         Qt::TextWordWrap, HintData.HintText);
    }
    ShowStep(Step, StepSize);
}

uint8_t TVirtualTreeHintWindow::FadeAlpha(int32_t Step)
{
    // The last of 255 steps is 256 on this scale: held at opaque rather than wrapped round
    // to transparent.
    return uint8_t(std::clamp(MulDiv(Step, 256, 255), 0, 255));
}

// A positive StepSize marks an animation step, 0 a paint at rest. At rest under a fade FTarget is
// left alone and keeps the last blend.
void TVirtualTreeHintWindow::ShowStep(int32_t Step, int32_t StepSize)
{
    const TVirtualStringTree* tree = HintData.Tree;
    const bool fade = tree && tree->HintAnimation == hatFade;
    const bool slide = tree && tree->HintAnimation == hatSlide;
    if (StepSize > 0 && fade) {
        // Each step starts from the untouched background; blending onto the previous FTarget would
        // add the opacities up.
        FTarget = FBackground.copy();
        TCanvas canvas(&FTarget);
        canvas.AlphaBlend(0, 0, FDrawBuffer, FadeAlpha(Step));
    } else if (StepSize > 0 && slide) {
        // The buffer's bottom rows come in at the window's top.
        FTarget = FBackground.copy();
        const int32_t w = FDrawBuffer.width();
        const int32_t h = FDrawBuffer.height();
        // For a buffer 40 high, step 10 puts its rows 30 to 39 into the window's rows 0 to 9.
        const int32_t rows = std::clamp(Step, 0, h);
        QPainter painter(&FTarget);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(0, 0, w, rows), FDrawBuffer, QRect(0, h - rows, w, rows));
    } else if (StepSize <= 0 && !fade) {
        FTarget = FDrawBuffer;
    }
}

bool TVirtualTreeHintWindow::AnimationCallback(int32_t Step, int32_t StepSize)
{
    const TVirtualStringTree* tree = HintData.Tree;
    if (!isVisible() || !tree || tree->HintAnimationCancelled())
        return false;
    InternalPaint(Step, StepSize);
    // The picture reaches the screen with the next paint; nothing waits for it here.
    update();
    return true;
}

void TVirtualTreeHintWindow::StartAnimation(int32_t Steps, int32_t Duration)
{
    fSteps = std::max(1, Steps);
    fDuration = std::max(1, Duration);
    fStartTime = SteadyMilliseconds();
    fStep = 0;
    // The first picture is composed before the timer runs, because paintEvent only draws FTarget
    // while the timer is active.
    if (AnimationCallback(0, 1))
        fTimer.start(AnimationInterval);
}

bool TVirtualTreeHintWindow::AnimationStep()
{
    if (fStep >= fSteps) {
        fTimer.stop();
        return false;
    }
    const int64_t elapsed = std::max<int64_t>(0, SteadyMilliseconds() - fStartTime);
    // With 255 steps over 400 ms, 100 ms give step 63; after 1000 ms the result is held at 255.
    // StartAnimation keeps fDuration at 1 or more, so the division is defined.
    const auto due = int32_t(std::min<int64_t>(fSteps, elapsed * fSteps / fDuration));
    // Too early for the next step: the picture stays until a later tick.
    if (due <= fStep)
        return true;
    const int32_t stepSize = due - fStep;
    fStep = due;
    // The callback comes first in the condition, so the last step is still composed before the
    // timer stops.
    const bool more = AnimationCallback(fStep, stepSize) && fStep < fSteps;
    if (!more)
        fTimer.stop();
    return more;
}

void TVirtualTreeHintWindow::paintEvent(QPaintEvent*)
{
    // While animating, the steps compose the picture; a paint at rest makes it afresh.
    if (!fTimer.isActive())
        RunGuarded([this] { Paint(); });
    QPainter painter(this);
    painter.drawImage(0, 0, FTarget);
}
