// The fade's arithmetic, step by step: the step is called directly and what it asks of
// the window is recorded.
#include "html/controls/notification/notify_test_util.h"

#include <gtest/gtest.h>

namespace {

struct TFadeCase
{
    int32_t Step;
    int32_t AnimationTime;
    int32_t Increment;
    int32_t InSteps;  // the step that reaches full alpha and starts the timer
    int32_t OutSteps; // the step that reaches 0 and hides the window
};

// Runs steps until the window asks for the show-time timer (fading in) or to be hidden
// (fading out), at most 100; checks each step's alpha and requests on the way.
int32_t RunFade(TRecordingNotifyWindow& W, const TFadeCase& C, bool FadingIn)
{
    int32_t expected = W.Alfa;
    for (int32_t i = 1; i <= 100; ++i) {
        W.AnimationStep(C.Step);
        const int32_t raw = FadingIn ? expected + C.Increment : expected - C.Increment;
        const bool last = FadingIn ? raw > THtNotifyWindow::FullAlfa : raw <= 0;
        expected = last ? (FadingIn ? THtNotifyWindow::FullAlfa : 0) : raw;
        EXPECT_EQ(W.Alfa.load(), expected) << "step " << i;
        const std::vector<TNotifyRecord> ops = W.Log->Take();
        std::vector<TNotifyOp> want;
        if (last)
            want.push_back(FadingIn ? noStartTimer : noHide);
        want.push_back(noRepaint);
        want.push_back(noAlpha);
        std::vector<TNotifyOp> got;
        for (const TNotifyRecord& r : ops)
            got.push_back(r.Op);
        EXPECT_EQ(got, want) << "step " << i;
        if (!ops.empty()) {
            EXPECT_EQ(ops.back().Alpha, expected) << "the window's alpha at step " << i;
        }
        if (last)
            return i;
    }
    return -1;
}

} // namespace

TEST(NotifyFade, StepsFadeInAndOutByTheStepLength)
{
    const TFadeCase cases[] = {
        {10, 400, 5, 45, 46},  // the defaults: 40 steps a fade, 5 each
        {20, 400, 11, 21, 21}, // a slow thread: longer steps, larger increments
        {500, 400, 23, 10, 10}, // a step longer than the fade counts as a tenth
        {0, 400, 23, 10, 10},
        {10, -400, 23, 10, 10}, // a negative fade time counts as 0: the fade still ends
    };
    for (const TFadeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.Step << ", animation time " << c.AnimationTime);
        TRecordingNotifyWindow w;
        w.AnimationTime = c.AnimationTime;
        w.AnimatedShow(0, 0);
        EXPECT_TRUE(w.Showing);
        EXPECT_EQ(w.Alfa.load(), 10);
        EXPECT_EQ(RunFade(w, c, true), c.InSteps);
        // The timer fires: the fade-out starts from full alpha.
        w.AnimatedHide();
        EXPECT_FALSE(w.Showing);
        EXPECT_EQ(RunFade(w, c, false), c.OutSteps);
        EXPECT_TRUE(w.Log->Take().empty());
    }
}

TEST(NotifyFade, OnlyASelfFreeingWindowAsksForItsReleaseAtTheEnd)
{
    for (const bool freeAfterHide : {false, true}) {
        TRecordingNotifyWindow w;
        w.FreeAfterHide = freeAfterHide;
        w.AnimationTime = 20; // two steps a fade
        w.AnimatedHide();
        w.AnimationStep(10);
        w.Log->Take();
        EXPECT_EQ(w.Alfa.load(), 115);
        w.AnimationStep(10);
        const std::vector<TNotifyRecord> ops = w.Log->Take();
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.back().Op == noRelease, freeAfterHide);
        EXPECT_EQ(ops.front().Op, noHide);
    }
}

// Subscribing at every show and hide, a hide during the fade-in would step the
// window twice each time and end it twice. The window is subscribed once.
TEST(NotifyFade, AHideDuringTheFadeInLeavesOneSubscription)
{
    SettleAnimation();
    TRecordingNotifyWindow w;
    w.SetBounds(0, 0, 200, 60);
    w.AnimationTime = 400;
    w.AnimatedShow(0, 0);
    ASSERT_TRUE(StepAnimation(10));
    w.AnimatedHide();
    ASSERT_TRUE(StepAnimation(10));
    EXPECT_EQ(w.Alfa.load(), 225) << "one step of 5 from full alpha";
    // The end of the fade ends the subscription: the thread calls the window no more.
    w.AnimationTime = 0;
    ASSERT_TRUE(StepAnimation(10));
    EXPECT_EQ(w.Alfa.load(), 202);
    for (int i = 0; i < 20 && w.Alfa > 0; ++i)
        ASSERT_TRUE(StepAnimation(10));
    EXPECT_EQ(w.Alfa.load(), 0);
    w.Log->Take();
    ASSERT_TRUE(StepAnimation(10));
    EXPECT_TRUE(w.Log->Take().empty());
}
