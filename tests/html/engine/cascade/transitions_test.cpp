/*
 * Runs CSS transitions step by step on a fake clock and checks what they write into an element's
 * style. In the fixture tests a :hover rule is switched on, the restyle starts or refuses the
 * transitions, and each Steps call moves the clock and ticks the document's animations on the
 * test's own thread. Durations therefore turn into step counts: 50 steps of 10 ms are 500 ms.
 * Colour transitions also mark the style as stale, so such tests restyle between or after steps
 * before reading a colour. The last tests use THtAnimations directly, one of them from two
 * threads.
 */
#include "html/engine/support/cascade_test_util.h"

#include "html/markup/graphics/surface.h"
#include "platform/system/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// A drawn element (transitions start only for what was on screen) toggled by :hover.
struct TTransitionFixture
{
    explicit TTransitionFixture(const char* css)
        : d(QStringLiteral("<style>") + QString::fromUtf8(css) + QStringLiteral("</style><div id=x>t</div>"))
    {
        x = d.ById("x");
        x->SetFlag(efDrawed, true);
    }
    // Restyles straight away, so on return the transitions have been started or refused while no
    // time has passed; a width in transition still reads its old value.
    void Hover(bool on)
    {
        x->Style()->ApplyPseudoClass(pcHover, on);
        d.Restyle();
    }
    // Moves the clock before each tick, so n steps cover n * ms milliseconds. The flags are
    // gathered over the steps: a change made by the first step is still reported if the last one
    // changed nothing.
    THtAnimations::TStepResult Steps(int n, int32_t ms = 10)
    {
        THtAnimations::TStepResult any;
        for (int i = 0; i < n; ++i) {
            clock.Advance(ms);
            const THtAnimations::TStepResult r = d.Doc.Animations.Tick();
            any.Changed |= r.Changed;
            any.LayoutChanged |= r.LayoutChanged;
            any.StyleChanged |= r.StyleChanged;
        }
        return any;
    }
    TElementStyle& S() { return *x->Style(); }

    // Declared before the document, so the fake clock is in place when the document is built and
    // goes away after it.
    ScopedSteadyClock clock{5000};
    TStyledDocument d;
    // Looked up once in the constructor; after a test replaces the document's content, neither x
    // nor S() may be used.
    TElement* x;
};

TEST(Transitions, WidthMovesByTheClockToItsMidpointAndEnd)
{
    TTransitionFixture f("#x {width:100px; transition: width 1s linear} #x:hover {width:200px}");
    f.Hover(true);
    EXPECT_FLOAT_EQ(f.S().Width.fValue, 100); // the old value first
    EXPECT_EQ(f.d.Doc.Animations.Count(), 1);

    // 500 ms of a linear 1 s transition: 100 + 0.5 * 100 = 150. A width needs a new layout but no
    // new style, hence the three flags.
    const THtAnimations::TStepResult r = f.Steps(50);
    EXPECT_TRUE(r.Changed);
    EXPECT_TRUE(r.LayoutChanged);
    EXPECT_FALSE(r.StyleChanged);
    EXPECT_NEAR(f.S().Width.fValue, 150, 0.5);
    EXPECT_EQ(Px(f.S().Width), 150);

    // 1100 ms in total, past the end: the width lands exactly on 200 and the finished animation is
    // dropped.
    f.Steps(60);
    EXPECT_FLOAT_EQ(f.S().Width.fValue, 200);
    EXPECT_EQ(f.d.Doc.Animations.Count(), 0);
}

TEST(Transitions, AllAppliesToNumbersButNotToColours)
{
    TTransitionFixture f("#x {width:100px; color:blue; transition: all 1s} #x:hover {width:200px; color:red}");
    f.Hover(true);
    // The colour jumps to its new value at once; the single animation counted below is the
    // width's.
    EXPECT_EQ(f.S().TextColor(), Red);
    EXPECT_FLOAT_EQ(f.S().Width.fValue, 100);
    EXPECT_EQ(f.d.Doc.Animations.Count(), 1);
}

TEST(Transitions, ColourStepsRestyleTheElement)
{
    TTransitionFixture f("#x {color:blue; transition: color 100ms} #x:hover {color:red}");
    f.Hover(true);
    EXPECT_EQ(f.S().TextColor(), Blue);
    // One step is 10 of the 100 ms. The tick leaves the style marked as not calculated, so the
    // colour must be read after a restyle.
    EXPECT_TRUE(f.Steps(1).StyleChanged);
    EXPECT_FALSE(f.x->StyleCalculated());
    // Restyling while the colour moves keeps the running animation going.
    f.d.Restyle();
    EXPECT_EQ(f.d.Doc.Animations.Count(), 1);
    EXPECT_NE(f.S().TextColor(), Red);
    // 200 ms is twice the duration, so the transition is over however the restyle above affected
    // its timing.
    f.Steps(20);
    f.d.Restyle();
    EXPECT_EQ(f.S().TextColor(), Red);
}

TEST(Transitions, NoTransitionWithoutDrawingOrWithoutDeclaration)
{
    // Each element lacks one condition: x declares a transition but is not marked as drawn, y is
    // marked as drawn but declares none. Both must jump to 200px.
    TStyledDocument d("<style>#x {width:100px; transition: width 1s} #x:hover {width:200px}"
                      "#y {width:100px} #y:hover {width:200px}</style><div id=x>t</div><div id=y>t</div>");
    d.ById("y")->SetFlag(efDrawed, true);
    for (const char* id : {"x", "y"})
        d.Style(id).ApplyPseudoClass(pcHover, true);
    d.Restyle();
    EXPECT_EQ(Px(d.Style("x").Width), 200);
    EXPECT_EQ(Px(d.Style("y").Width), 200);
    EXPECT_EQ(d.Doc.Animations.Count(), 0);
}

TEST(Transitions, PagesGetNeitherTransitionsNorZIndexes)
{
    TTransitionFixture f("#x {width:100px; position:absolute; transition: width 1s} #x:hover {width:200px}");
    EXPECT_EQ(f.S().ZIndex, 2);
    // Has to come before Hover, whose restyle computes the style anew and so sees that the surface
    // is paging.
    f.d.Doc.Surface->StartPaging(210, 297);
    f.Hover(true);
    EXPECT_EQ(f.S().ZIndex, 0);
    EXPECT_EQ(Px(f.S().Width), 200);
    EXPECT_EQ(f.d.Doc.Animations.Count(), 0);
}

TEST(Transitions, AReversedTransitionReplacesTheRunningOne)
{
    TTransitionFixture f("#x {width:100px; transition: width 1s linear} #x:hover {width:200px}");
    f.Hover(true);
    // 300 ms of 1 s brings the width to about 130, clear of both ends, so the reversal starts from
    // a value that is neither 100 nor 200.
    f.Steps(30);
    const float turned = f.S().Width.fValue;
    EXPECT_GT(turned, 110);
    f.Hover(false);
    EXPECT_FLOAT_EQ(f.S().Width.fValue, turned); // back from where it stood
    EXPECT_EQ(f.d.Doc.Animations.Count(), 1);
    f.Steps(120);
    EXPECT_FLOAT_EQ(f.S().Width.fValue, 100);
}

TEST(Transitions, AnimationsEndWithWhatTheyAnimate)
{
    // The background goes away with the rule that gave it, the element with its parent.
    TTransitionFixture f("#x {transition: background-color 1s; width:10px; transition: width 1s}"
                         "#x:hover {background-color:red; width:20px}");
    f.Hover(true);
    // Both transition declarations of the one rule take effect: the second adds to the first
    // instead of overriding it.
    EXPECT_EQ(f.d.Doc.Animations.Count(), 2);
    f.Steps(5);
    f.Hover(false);
    EXPECT_FALSE(f.S().fBackground);
    EXPECT_EQ(f.d.Doc.Animations.Count(), 1); // only the width, back to 10px
    f.Steps(5);

    f.d.Doc.SetInnerHTML(QStringLiteral("<p>new</p>"));
    EXPECT_EQ(f.d.Doc.Animations.Count(), 0);
    // A tick after the element is gone must find no animation that still writes into its style.
    f.Steps(5);
}

TEST(Transitions, ABackgroundKeepsMovingWhileItsElementIsRestyled)
{
    // The colour transition restyles the element at every step; the background, which
    // the element has only by the hover rule, must neither stop nor start over.
    TTransitionFixture f("#x {transition: background-color 100ms; transition: color 100ms}"
                         "#x:hover {background-color:red; color:red}");
    f.Hover(true);
    ASSERT_TRUE(f.S().fBackground);
    // Kept to compare identity: the animation writes into this object, so a restyle that put a new
    // one in its place would cut the style off from the movement.
    const TElementBackground* background = f.S().fBackground.get();
    EXPECT_EQ(f.d.Doc.Animations.Count(), 2);
    // 40 of the 100 ms, with a restyle after each step. Twelve more rounds below make 160 ms,
    // enough to finish only if the restyles did not set the background back to its start.
    for (int i = 0; i < 4; ++i) {
        f.Steps(1);
        f.d.Restyle();
    }
    EXPECT_EQ(f.S().fBackground.get(), background);
    EXPECT_EQ(f.d.Doc.Animations.Count(), 2);
    EXPECT_NE(f.S().fBackground->Color, Red);
    for (int i = 0; i < 12; ++i) {
        f.Steps(1);
        f.d.Restyle();
    }
    EXPECT_EQ(Hex(f.S().fBackground->Color), Hex(Red));
    EXPECT_EQ(Hex(f.S().TextColor()), Hex(Red));
}

// Likewise a transform or a text shadow that only the element's own rule gives: the
// transition keeps writing into the same object, which moves on to its end.
TEST(Transitions, ATransformOrTextShadowKeepsMovingWhileItsElementIsRestyled)
{
    // Both cases share one test body: object gives the address to compare across restyles, as void
    // because the types differ, and value gives the moving part as text.
    struct TCase
    {
        const char* name;
        const char* css;
        const void* (*object)(const TElementStyle&);
        QString (*value)(const TElementStyle&);
        QString start, end;
    };
    const TCase cases[] = {
        {"transform",
         "#x {transform:translateX(0px); transition:translatex 100ms; transition:color 100ms}"
         "#x:hover {transform:translateX(40px); color:red}",
         [](const TElementStyle& s) -> const void* { return s.Transform(); },
         [](const TElementStyle& s) { return QString::number(s.Transform()->TX.fValue); },
         QStringLiteral("0"), QStringLiteral("40")},
        {"text shadow",
         "#x {text-shadow:1px 1px blue; transition:text-shadow 100ms; transition:color 100ms}"
         "#x:hover {text-shadow:1px 1px red; color:red}",
         [](const TElementStyle& s) -> const void* { return s.TextShadow(); },
         [](const TElementStyle& s) { return Hex(s.TextShadow()->Color); }, Hex(0xFF0000FF), Hex(Red)},
    };
    for (const TCase& c : cases) {
        TTransitionFixture f(c.css);
        ASSERT_EQ(c.value(f.S()), c.start) << c.name;
        f.Hover(true);
        const void* object = c.object(f.S());
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_EQ(f.d.Doc.Animations.Count(), 2) << c.name;
        for (int i = 0; i < 4; ++i) {
            f.Steps(1);
            f.d.Restyle();
        }
        // After 40 of the 100 ms the object is still the same one and its value lies strictly
        // between start and end.
        EXPECT_EQ(c.object(f.S()), object) << c.name;
        EXPECT_NE(c.value(f.S()), c.start) << c.name;
        EXPECT_NE(c.value(f.S()), c.end) << c.name;
        // A length's transition starts again from where it stands at each restyle: the
        // end is reached once the restyles stop. (With no transition running, a restyle
        // may replace the object.)
        f.Steps(20);
        f.d.Restyle();
        EXPECT_EQ(c.value(f.S()), c.end) << c.name;
    }
}

TEST(Transitions, AnimationsAddedWhileStylesAreComputedSubscribeOnceAfterwards)
{
    THtAnimations animations;
    int subscriptions = 0;
    animations.OnAdded = [&] { ++subscriptions; };
    float cells[2] = {};
    auto add = [&](float* cell) {
        auto a = std::make_unique<TAnimatedFloat>();
        a->Start(0, 1, 100, cell);
        animations.AddAnimation(std::move(a));
    };
    {
        // While the hold lives, additions do not call OnAdded; its end makes one call for both of
        // them.
        THtAnimations::THold hold(animations);
        add(&cells[0]);
        add(&cells[1]);
        EXPECT_EQ(subscriptions, 0);
    }
    EXPECT_EQ(subscriptions, 1);
    // Without a hold the call comes at once, even though this cell was given an animation before.
    add(&cells[0]);
    EXPECT_EQ(subscriptions, 2);
}

TEST(Transitions, OpacityAndBorderColourGoThroughTheirSetters)
{
    TTransitionFixture f("#x {opacity:1; border:1px solid blue; transition: opacity 1s}"
                         "#x {transition: border-color 1s} #x:hover {opacity:0.5; border-color:red}");
    f.Hover(true);
    EXPECT_EQ(f.d.Doc.Animations.Count(), 2);
    // 1200 ms finish both transitions. The results are read without a restyle, so the steps
    // themselves must have stored them.
    f.Steps(120);
    EXPECT_FLOAT_EQ(f.S().Opacity(), 0.5f);
    EXPECT_EQ(f.S().GetBorder(0)->Color, Red);
}

// The window thread replaces and drops animations while the animation thread steps
// them; neither may see the other's half-done work or use a freed animation.
TEST(Transitions, ReplacingRunningAnimationsWhileTheyStepIsSafe)
{
    THtAnimations animations;
    int owners[4] = {};
    float cells[4] = {};
    std::atomic<bool> stop{false};
    // No ASSERT may stand between here and the join: it would return early and destroy a joinable
    // thread, which terminates the program. Animate takes the step length itself, so no clock is
    // needed.
    std::thread stepper([&] {
        while (!stop.load())
            animations.Animate(10);
    });
    // The rounds go through the four cells in turn, so from the fifth on a new animation meets one
    // that may still be running on the same cell.
    for (int i = 0; i < 2000; ++i) {
        const int k = i % 4;
        auto a = std::make_unique<TAnimatedFloat>();
        a->Element = &owners[k];
        a->Start(0, float(i % 7 + 1), 1000, &cells[k]);
        animations.AddAnimation(std::move(a));
        // Every 50th round drops the animations of the next owner: i = 49 has k = 1 and removes
        // owner 2. The owners are plain ints, so this relies on the pointer being compared and not
        // followed.
        if (i % 50 == 49)
            animations.RemoveElement(reinterpret_cast<const TElement*>(&owners[(k + 1) % 4]));
    }
    stop = true;
    stepper.join();
    EXPECT_LE(animations.Count(), 4); // one per cell at most
}

} // namespace
