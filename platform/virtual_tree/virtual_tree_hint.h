#pragma once

#include "platform/virtual_tree/virtual_tree.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

// The window a virtual tree shows its hints in: a frameless tool-tip window that never
// takes the focus. It paints the hint into FDrawBuffer, composes what shows into FTarget
// (with FBackground, the screen under the window, while it fades or slides in) and puts
// FTarget on the screen.
//
// The animation is stepped by a timer on the window thread. Each tick reads the steady
// clock and moves on to the step that the time elapsed since the start calls for, so a
// late tick catches up instead of stretching the animation; it paints that step's picture
// and schedules it for the screen, so no step waits for the screen. Tests set the clock
// and call AnimationStep themselves.
class TVirtualTreeHintWindow : public QWidget
{
public:
    TVirtualTreeHintWindow();
    ~TVirtualTreeHintWindow() override;

    // The rectangle (at 0, 0) the hint needs; empty for an empty hint.
    virtual TRect CalcHintRect(int32_t MaxWidth, const QString& AHint, TVTHintData* AData);
    // Shows the window over Rect (screen coordinates) kept on the screen, or hides it for
    // an empty rectangle, and starts the tree's hint animation.
    virtual void ActivateHint(TRect Rect, const QString& AHint);
    // Paints the hint at rest: the internal paint with step 0 and step size 0.
    virtual void Paint();
    // Step 0 paints the draw buffer; then the step's picture is composed into FTarget.
    virtual void InternalPaint(int32_t Step, int32_t StepSize);
    // One step of the animation; false when the animation is to stop.
    virtual bool AnimationCallback(int32_t Step, int32_t StepSize);

    // The timer's tick: the step due at the clock's time; false once the animation has
    // ended.
    bool AnimationStep();
    bool Animating() const { return fTimer.isActive(); }
    int32_t CurrentStep() const { return fStep; }

    TVTHintData HintData;
    QImage FBackground;
    QImage FDrawBuffer;
    QImage FTarget;

protected:
    // Composes FTarget from the buffer and the background for the step, as the tree's
    // animation asks.
    void ShowStep(int32_t Step, int32_t StepSize);
    // The fade's opacity at a step of 255: 0 to 255.
    static uint8_t FadeAlpha(int32_t Step);
    void paintEvent(QPaintEvent* E) override;

private:
    void StartAnimation(int32_t Steps, int32_t Duration);

    QTimer fTimer;
    int32_t fStep = 0;
    int32_t fSteps = 0;
    int32_t fDuration = 0;
    int64_t fStartTime = 0;
};
