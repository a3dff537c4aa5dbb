/*
 * Checks the animations that move a float, a colour or an image forward by a given step time.
 * Start writes the first value and puts Position at 0.01; each NextStep then writes a value and
 * advances, until the end value is written and Active turns false. Values go to the cell passed to
 * Start, or to Setter when one is set. Image animations differ: they have no end and hand the step
 * time to a bound NextFrame. Same tells whether two animations do the same work on the same
 * target.
 */
#include "html/markup/css/animation.h"
#include "html/markup/graphics/image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Steps until the animation ends (at most limit steps); the values written, in order.
std::vector<float> RunToEnd(TAnimatedFloat& a, const float& cell, int32_t stepTime, int limit = 1000)
{
    // The limit keeps an animation that never ends from hanging the test. Each step taken while
    // active must report true, since it writes a value.
    std::vector<float> values;
    while (a.Active() && limit-- > 0) {
        EXPECT_TRUE(a.NextStep(stepTime));
        values.push_back(ReadAnimatedValue(cell));
    }
    return values;
}

} // namespace

TEST(AnimatedFloat, LinearRunReachesTheEndInEqualSteps)
{
    float cell = -1;
    TAnimatedFloat a;
    a.Timing = tmLinear;
    a.Start(0, 100, 400, &cell);
    EXPECT_EQ(cell, 0);
    EXPECT_FLOAT_EQ(a.Position, 0.01f);
    // A step writes the value for the position it finds and only then advances: 0.01 of 100 is 1,
    // after which Position grows by 10 / 400 = 0.025.
    EXPECT_TRUE(a.NextStep(10));
    EXPECT_FLOAT_EQ(a.Position, 0.01f + 1.0f / 40);
    EXPECT_FLOAT_EQ(cell, 1);

    const std::vector<float> values = RunToEnd(a, cell, 10);
    // The first step was taken above, so the run has 41 in all. The 40th writes for 0.01 + 39 *
    // 0.025 = 0.985, that is 98.5, and one more is needed to land on 100.
    EXPECT_EQ(values.size(), 40u);
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_GE(values[i], values[i - 1]);
    EXPECT_EQ(cell, 100);
    EXPECT_FALSE(a.Active());
    EXPECT_FALSE(a.NextStep(10));
}

TEST(AnimatedFloat, EaseAndLinearHalfway)
{
    for (const auto& [timing, expected] : {std::pair{tmEase, 70.0f}, std::pair{tmLinear, 50.0f},
                                           std::pair{tmEaseOut, 50.0f}}) {
        float cell = 0;
        TAnimatedFloat a;
        a.Timing = timing;
        a.Start(0, 100, 400, &cell);
        // Setting Position by hand skips the first half of the run. The next step computes its
        // value at 0.5, before moving on by 0.025, so the expected numbers are those of the exact
        // midpoint.
        a.Position = 0.5f;
        a.NextStep(10);
        EXPECT_FLOAT_EQ(cell, expected) << timing;
        EXPECT_FLOAT_EQ(a.Position, 0.525f);
    }
}

// A value within one percent of the whole distance from the end is replaced by the end. Over a
// distance of 100, 99.5 has 0.5 left and snaps, while 98.5 has 1.5 left and is kept.
TEST(AnimatedFloat, LastPercentSnapsToTheEnd)
{
    float cell = 0;
    TAnimatedFloat a;
    a.Start(0, 100, 400, &cell);
    a.SetValue(99.5f);
    EXPECT_EQ(cell, 100);
    a.SetValue(98.5f);
    EXPECT_EQ(cell, 98.5f);

    TAnimatedFloat down;
    down.Start(200, 100, 400, &cell);
    // The distance is measured without its sign: falling from 200 to 100, the value 100.9 has 0.9
    // left and snaps as well.
    down.SetValue(100.9f);
    EXPECT_EQ(cell, 100);
}

TEST(AnimatedFloat, TinyDistanceFinishesAtStart)
{
    float cell = 0;
    TAnimatedFloat a;
    // The two floats differ, but by too little to animate, so Start itself writes the end value
    // and leaves nothing to step.
    a.Start(5, 5.000001f, 400, &cell);
    EXPECT_EQ(cell, 5.000001f);
    EXPECT_EQ(a.Position, 1);
    EXPECT_FALSE(a.Active());
    EXPECT_FALSE(a.NextStep(10));
}

TEST(AnimatedProperty, StepTimesThatCannotDivideDoNothing)
{
    float f = 0;
    TAnimatedFloat a;
    a.Start(0, 100, 400, &f);
    uint32_t c = 0;
    TAnimatedColor b;
    b.Start(0xFF000000, 0xFFFFFFFF, 400, &c);
    // The number of steps is the duration divided by the step time, so zero or a negative time is
    // refused: no value is written and the animation stays active for a later, valid step.
    for (int32_t step : {0, -10}) {
        EXPECT_FALSE(a.NextStep(step));
        EXPECT_FALSE(b.NextStep(step));
    }
    EXPECT_EQ(f, 0);
    EXPECT_EQ(c, 0xFF000000);
    EXPECT_TRUE(a.Active());
    EXPECT_TRUE(b.Active());
}

TEST(AnimatedColor, MovesEveryChannelLinearlyAndEndsOnTheEndColour)
{
    uint32_t cell = 0;
    TAnimatedColor a;
    a.Timing = tmEase; // colours ignore the timing
    a.Start(0x00000000, 0xFFC86432, 100, &cell);
    EXPECT_EQ(cell, 0u);
    EXPECT_FLOAT_EQ(a.Position, 0.01f);
    std::vector<uint32_t> values;
    while (a.Active() && values.size() < 100) {
        EXPECT_TRUE(a.NextStep(10));
        values.push_back(ReadAnimatedValue(cell));
    }
    // 100 / 10 gives ten steps. The first still writes the start colour, and the last leaves the
    // end colour in the cell rather than the value for nine tenths of the way.
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[0], 0u);
    EXPECT_EQ(values[5], 0x80643219u); // half way: 128, 100, 50, 25
    EXPECT_EQ(values.back(), 0xFFC86432u);
    EXPECT_FALSE(a.NextStep(10));
}

TEST(AnimatedColor, DurationShorterThanAStepJumpsToTheEnd)
{
    uint32_t cell = 0;
    TAnimatedColor a;
    // The duration of 5 is less than one step of 10, so a single step has to finish the animation.
    a.Start(0xFF000000, 0xFF00FF00, 5, &cell);
    EXPECT_TRUE(a.NextStep(10));
    EXPECT_EQ(cell, 0xFF00FF00u);
    EXPECT_FALSE(a.Active());
}

TEST(AnimatedProperty, SettersTakeThePlaceOfThePointer)
{
    std::vector<uint32_t> colors;
    uint32_t cell = 7;
    TAnimatedColor c;
    // The setter is in place before Start because Start already writes through it.
    c.Setter = [&](uint32_t v) { colors.push_back(v); };
    c.Start(0xFF000000, 0xFFFFFFFF, 5, &cell);
    c.NextStep(10);
    // Start and the one step make three calls: the start colour twice, then the end colour. The
    // cell keeps its 7, as the pointer is ignored while a setter is present.
    EXPECT_EQ(colors, (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFFFFFFFF}));
    EXPECT_EQ(cell, 7u);

    std::vector<float> floats;
    TAnimatedFloat f;
    f.Setter = [&](float v) { floats.push_back(v); };
    // With a setter the pointer may be null.
    f.Start(1, 2, 5, nullptr);
    f.NextStep(10);
    EXPECT_EQ(floats.back(), 2);
}

TEST(Animation, Same)
{
    float f1 = 0, f2 = 0;
    auto floatTo = [](float* cell, float end) {
        auto a = std::make_unique<TAnimatedFloat>();
        a->Start(0, end, 100, cell);
        return a;
    };
    // Float ends are compared with a tolerance: 0.05 apart counts as equal, 0.2 does not. The
    // target cell must match as well. The temporaries live until the end of the full expression,
    // so the pointer from get() stays valid during the call.
    EXPECT_TRUE(floatTo(&f1, 10)->Same(floatTo(&f1, 10.05f).get()));
    EXPECT_FALSE(floatTo(&f1, 10)->Same(floatTo(&f1, 10.2f).get()));
    EXPECT_FALSE(floatTo(&f1, 10)->Same(floatTo(&f2, 10).get()));

    uint32_t c1 = 0, c2 = 0;
    auto colorTo = [](uint32_t* cell, uint32_t from, uint32_t to) {
        auto a = std::make_unique<TAnimatedColor>();
        a->Start(from, to, 100, cell);
        return a;
    };
    // Colours are compared exactly, on both the start and the end.
    EXPECT_TRUE(colorTo(&c1, 1, 2)->Same(colorTo(&c1, 1, 2).get()));
    EXPECT_FALSE(colorTo(&c1, 1, 2)->Same(colorTo(&c1, 1, 3).get()));
    EXPECT_FALSE(colorTo(&c1, 1, 2)->Same(colorTo(&c1, 0, 2).get()));
    // Two properties moving between the same colours are different animations.
    EXPECT_FALSE(colorTo(&c1, 1, 2)->Same(colorTo(&c2, 1, 2).get()));
    EXPECT_FALSE(colorTo(&c1, 1, 2)->Same(floatTo(&f1, 2).get()));
}

namespace {

// Stands in for an image: it adds up the time it is given and reports a new frame once the total
// reaches 100, without starting over.
struct FakeImage
{
    bool NextFrame(int32_t StepTime)
    {
        Elapsed += StepTime;
        return Elapsed >= 100;
    }
    int32_t Elapsed = 0;
};

} // namespace

TEST(AnimatedImage, ForwardsTheClockToItsImage)
{
    TAnimatedImage none;
    // With no image bound, the animation still counts as active, but a step reports no change.
    EXPECT_TRUE(none.Active());
    EXPECT_FALSE(none.NextStep(10));

    FakeImage image, other;
    TAnimatedImage a;
    a.NextFrameProc = TNextFrameProc::Of<FakeImage, &FakeImage::NextFrame>(&image);
    // The result is the image's own answer: 60 is short of 100, and the second step brings the
    // total to 120.
    EXPECT_FALSE(a.NextStep(60));
    EXPECT_TRUE(a.NextStep(60));
    EXPECT_EQ(image.Elapsed, 120);
    EXPECT_TRUE(a.Active());

    TAnimatedImage b;
    b.NextFrameProc = TNextFrameProc::Of<FakeImage, &FakeImage::NextFrame>(&image);
    TAnimatedImage c;
    c.NextFrameProc = TNextFrameProc::Of<FakeImage, &FakeImage::NextFrame>(&other);
    // Two image animations are the same when they are bound to the same image object; another
    // image of the same type, or none, makes them different.
    EXPECT_TRUE(a.Same(&b));
    EXPECT_FALSE(a.Same(&c));
    EXPECT_FALSE(a.Same(&none));
}

TEST(AnimatedImage, StepsADocumentImage)
{
    THtImage still; // not animated: its frames never change
    TAnimatedImage a;
    a.NextFrameProc = TNextFrameProc::Of<THtImage, &THtImage::NextFrame>(&still);
    EXPECT_FALSE(a.NextStep(1000));
    // The image keeps no running total of the time either, so even a long step leaves it at zero.
    EXPECT_EQ(still.TimeSummator(), 0);
}
