#include "html/engine/support/cascade_test_util.h"
#include "html/engine/support/thread_test_util.h"

#include "html/markup/graphics/image.h"
#include "html/markup/support/gif_fixture.h"
#include "platform/system/debug_output.h"
#include "platform/runtime/exception.h"
#include "platform/system/library_mode.h"
#include "platform/system/thread_name.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

// Records the step lengths the thread hands its subscribers, and the thread's name.
class TStepRecorder
{
public:
    ~TStepRecorder()
    {
        AnimationThread().Unsubscribe(Proc());
        AnimationThread().Unsubscribe(THtAnimationProc(this, &TStepRecorder::Other));
    }
    THtAnimationProc Proc() { return THtAnimationProc(this, &TStepRecorder::Record); }
    void Record(int32_t Step)
    {
        std::lock_guard lock(fLock);
        fSteps.push_back(Step);
        fThreadName = CurrentThreadName();
    }
    void Other(int32_t) { ++OtherCalls; }
    std::vector<int32_t> Steps()
    {
        std::lock_guard lock(fLock);
        return fSteps;
    }
    QString ThreadName()
    {
        std::lock_guard lock(fLock);
        return fThreadName;
    }
    std::atomic<int32_t> OtherCalls{0};

private:
    std::mutex fLock;
    std::vector<int32_t> fSteps;
    QString fThreadName;
};

// A host control that counts the document-changed calls a library's thread makes.
class TCountingControl : public THtDocumentControl
{
public:
    void ScrollBarCreated(THtScrollBar*) override {}
    void ScrollBarDestroyed(THtScrollBar*) override {}
    void ScrollArea(int32_t, int32_t, const TRect&) override {}
    void WMDocChanged() override
    {
        ++Calls;
        OnWindowThread = OnWindowThread && IsWindowThread();
        if (OnChanged)
            OnChanged();
    }
    int32_t Calls = 0;
    bool OnWindowThread = true;
    std::function<void()> OnChanged;
};

struct TLibraryMode
{
    TLibraryMode() { SetIsLibrary(true); }
    ~TLibraryMode() { SetIsLibrary(false); }
};

TEST(AnimationThread, ColourTransitionRunsToItsEndAndTheDocumentIsLetGo)
{
    TStyledDocument d("<style>#x {color:blue; transition: color 100ms linear} #x:hover {color:red}</style>"
                      "<div id=x>t</div>");
    TElement* x = d.ById("x");
    x->SetFlag(efDrawed, true);
    int32_t repaints = 0;
    d.Doc.OnRepaint = [&](TElement*) { ++repaints; };
    x->Style()->ApplyPseudoClass(pcHover, true);
    d.Restyle();
    ASSERT_EQ(d.Doc.Animations.Count(), 1);
    EXPECT_TRUE(d.Doc.SubscribedtoAnimation);
    EXPECT_TRUE(AnimationThread().IsRegistered(&d.Doc));

    for (int i = 0; i < 30 && AnimationThread().IsRegistered(&d.Doc); ++i)
        ASSERT_TRUE(StepAnimation());
    // The repaint passes restyled the element on the window thread after every step.
    EXPECT_EQ(x->Style()->TextColor(), Red);
    EXPECT_FALSE(d.Doc.Changed());
    EXPECT_GT(repaints, 5);
    EXPECT_EQ(d.Doc.Animations.Count(), 0);
    EXPECT_FALSE(AnimationThread().IsRegistered(&d.Doc));
    EXPECT_FALSE(d.Doc.SubscribedtoAnimation);
}

TEST(AnimationThread, StepLengthFollowsTheClockButNeverFallsBelowStep)
{
    ASSERT_TRUE(SettleAnimation());
    TStepRecorder recorder;
    AnimationThread().Subscribe(recorder.Proc());
    ASSERT_TRUE(StepAnimation(10)); // the first call
    ASSERT_TRUE(StepAnimation(35)); // the clock ran past the sleep
    // The thread sleeps out a step of 10; a longer Step makes that short time count as
    // the longer step.
    AnimationThread().Step = 50;
    ASSERT_TRUE(StepAnimation(10));
    AnimationThread().Step = 10;
    ASSERT_TRUE(StepAnimation(50)); // the sleep of 50 ends

    // While disabled no step is made and the time is not taken: it all comes at once.
    AnimationThread().Disabled = true;
    ASSERT_TRUE(StepAnimation(10));
    ASSERT_TRUE(StepAnimation(20));
    AnimationThread().Disabled = false;
    ASSERT_TRUE(StepAnimation(10));

    EXPECT_EQ(recorder.Steps(), (std::vector<int32_t>{10, 35, 50, 50, 40}));
    EXPECT_EQ(recorder.ThreadName(), u"HTAnimation");
}

TEST(AnimationThread, UnsubscribeFindsTheSameMethodOfTheSameObject)
{
    TStepRecorder a, b;
    AnimationThread().Subscribe(a.Proc());
    AnimationThread().Subscribe(THtAnimationProc(&a, &TStepRecorder::Other));
    AnimationThread().Subscribe(b.Proc());
    ASSERT_TRUE(StepAnimation());
    AnimationThread().Unsubscribe(a.Proc());
    // Unsubscribing what was never subscribed leaves a later subscription of it alone
    // (an object freed after unsubscribing may be followed by one at its address).
    AnimationThread().Unsubscribe(THtAnimationProc(&b, &TStepRecorder::Other));
    AnimationThread().Subscribe(THtAnimationProc(&b, &TStepRecorder::Other));
    ASSERT_TRUE(StepAnimation());
    EXPECT_EQ(a.Steps().size(), 1u);
    EXPECT_EQ(a.OtherCalls, 2);
    EXPECT_EQ(b.Steps().size(), 2u);
    EXPECT_EQ(b.OtherCalls, 1);
}

// A subscriber that unsubscribes itself on its second call, and one that raises.
struct TSelfEndingSubscriber
{
    void Step(int32_t)
    {
        if (++Calls == 2)
            AnimationThread().Unsubscribe(THtAnimationProc(this, &TSelfEndingSubscriber::Step));
    }
    void Raise(int32_t)
    {
        ++Raised;
        throw Exception(QStringLiteral("no more"));
    }
    std::atomic<int32_t> Calls{0};
    std::atomic<int32_t> Raised{0};
};

TEST(AnimationThread, SubscribersThatRaiseOrUnsubscribeThemselvesAreNotCalledAgain)
{
    TSelfEndingSubscriber s;
    TStepRecorder after;
    AnimationThread().Subscribe(THtAnimationProc(&s, &TSelfEndingSubscriber::Raise));
    AnimationThread().Subscribe(THtAnimationProc(&s, &TSelfEndingSubscriber::Step));
    AnimationThread().Subscribe(after.Proc());
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(StepAnimation());
    EXPECT_EQ(s.Raised, 1);
    EXPECT_EQ(s.Calls, 2);
    // The walk went on past the one that raised, every time.
    EXPECT_EQ(after.Steps().size(), 4u);
}

TEST(AnimationThread, UnregisterDocStopsStepsAndRepaintsAtOnce)
{
    TProbeDocument doc;
    doc.SetFlag(efHasAnimatedImages, true); // keeps it in the list
    int32_t repaints = 0;
    doc.OnRepaint = [&](TElement*) { ++repaints; };
    doc.OnAnimate = [&doc] { doc.NeedRepaint = true; };
    doc.SubscribetoAnimation();
    ASSERT_TRUE(StepAnimation());
    EXPECT_EQ(doc.Steps, 1);
    EXPECT_EQ(repaints, 1);

    AnimationThread().UnregisterDoc(&doc);
    EXPECT_FALSE(doc.SubscribedtoAnimation);
    doc.NeedRepaint = true;
    ASSERT_TRUE(StepAnimation());
    EXPECT_EQ(doc.Steps, 1);
    EXPECT_EQ(repaints, 1);
}

TEST(AnimationThread, HiddenDocumentsAreNotStepped)
{
    TProbeDocument doc;
    doc.SetFlag(efHasAnimatedImages, true);
    doc.DocumentVisible = false;
    doc.SubscribetoAnimation();
    ASSERT_TRUE(StepAnimation());
    EXPECT_EQ(doc.Steps, 0);
    doc.DocumentVisible = true;
    ASSERT_TRUE(StepAnimation());
    EXPECT_EQ(doc.Steps, 1);
}

TEST(AnimationThread, FailingStepIsLoggedAndSteppingGoesOn)
{
    ScopedDebugOutputCapture log;
    TProbeDocument doc;
    doc.SetFlag(efHasAnimatedImages, true);
    doc.OnAnimate = [&doc] {
        if (doc.Steps == 1)
            throw Exception(QStringLiteral("broken step"));
    };
    ASSERT_TRUE(SettleAnimation());
    TStepRecorder recorder;
    AnimationThread().Subscribe(recorder.Proc());
    doc.SubscribetoAnimation();
    ASSERT_TRUE(StepAnimation()); // fails before the subscribers
    ASSERT_TRUE(StepAnimation()); // the thread slept and steps again
    EXPECT_EQ(log.Lines(), QStringList{QStringLiteral("HtAnimationThread: broken step")});
    EXPECT_EQ(doc.Steps, 2);
    // The failed step took no time: the next one gets it.
    EXPECT_EQ(recorder.Steps(), std::vector<int32_t>{20});
}

TEST(AnimationThread, AnimatedGifAdvancesThroughTheThread)
{
    TProbeDocument doc;
    doc.OnGetImage = [](THtDocument*, const QString&, TElement*) { return MakeGif({10, 20}); };
    THtImage* gif = doc.GetImage(QStringLiteral("a.gif"), nullptr);
    ASSERT_TRUE(gif && gif->Animated());
    int32_t repaints = 0;
    doc.OnRepaint = [&](TElement*) { ++repaints; };
    doc.SetFlag(efHasAnimatedImages, true);
    ASSERT_TRUE(SettleAnimation());
    doc.SubscribetoAnimation();
    ASSERT_TRUE(StepAnimation(50));
    EXPECT_EQ(gif->CurrentFrame(), 0);
    ASSERT_TRUE(StepAnimation(50)); // the first frame's 100 ms are over
    EXPECT_EQ(gif->CurrentFrame(), 1);
    EXPECT_EQ(repaints, 1);
    EXPECT_TRUE(AnimationThread().IsRegistered(&doc)); // animated images keep it
}

TEST(AnimationThread, RepaintPassRestylesLaysOutAndRepaintsOnTheWindowThread)
{
    TProbeDocument doc;
    doc.Parse(QStringLiteral("<p>text</p>"));
    TElement* p = doc.Element(0);
    QStringList log;
    doc.OnRepaint = [&](TElement*) {
        // Styles and layout are done before the picture, all on the window thread.
        log << QStringLiteral("repaint styled=%1 changed=%2 laid-out=%3 window=%4")
                   .arg(p->StyleCalculated())
                   .arg(doc.Changed())
                   .arg(!doc.NeedRecalc)
                   .arg(IsWindowThread());
    };
    doc.OnAnimate = [&] {
        p->SetStyleCalculated(false); // what a colour step does
        doc.SetChanged(true);
        doc.NeedRecalc = true;
        doc.NeedRepaint = true;
    };
    doc.SubscribetoAnimation();
    ASSERT_TRUE(StepAnimation());
    AnimationThread().UnregisterDoc(&doc);
    EXPECT_EQ(log, QStringList{QStringLiteral("repaint styled=1 changed=0 laid-out=1 window=1")});
    EXPECT_FALSE(doc.NeedRepaint);
}

TEST(AnimationThread, InALibraryEachDocumentWithAControlGetsOneBlockingCall)
{
    TLibraryMode library;
    TCountingControl control;
    TProbeDocument hosted, bare, waiting;
    int64_t sleepsDuringCall = -1;
    bool registeredDuringCall = false;
    control.OnChanged = [&] {
        sleepsDuringCall = TestThreadClock().Sleeps();
        // The thread holds no list lock while it waits: the handler may use the list.
        // (Tried from a helper, so that a lock held would fail the test, not hang it.)
        auto registered = std::make_shared<TLatch>();
        std::thread([registered, &waiting] {
            waiting.SubscribetoAnimation();
            registered->Open();
        }).detach();
        registeredDuringCall = registered->Wait() && AnimationThread().IsRegistered(&waiting);
    };
    hosted.Control = &control;
    for (TProbeDocument* doc : {&hosted, &bare}) {
        doc->OnAnimate = [doc] { doc->NeedRepaint = true; };
        doc->SubscribetoAnimation();
    }
    const int64_t sleeps = TestThreadClock().Sleeps();
    ASSERT_TRUE(StepAnimation());
    EXPECT_EQ(control.Calls, 1);
    EXPECT_TRUE(control.OnWindowThread);
    EXPECT_EQ(sleepsDuringCall, sleeps); // the thread waited for the call
    EXPECT_TRUE(registeredDuringCall);
    // Nothing was repainted by the engine itself: the host does it.
    EXPECT_TRUE(bare.NeedRepaint);
}

TEST(AnimationThread, EndingTheThreadCutsItsBlockingCallShort)
{
    TLibraryMode library;
    TSteppedThreadClock clock;
    TCountingControl control;
    TProbeDocument doc;
    doc.Control = &control;
    doc.SetFlag(efHasAnimatedImages, true);
    TLatch stepped;
    doc.OnAnimate = [&] {
        doc.NeedRepaint = true;
        if (doc.Steps == 1)
            stepped.Open();
    };
    // A thread of its own, whose calls the window thread here never serves: it waits in
    // its call to the control.
    auto thread = std::make_shared<std::unique_ptr<TAnimationThread>>(std::make_unique<TAnimationThread>(clock));
    ASSERT_TRUE(clock.WaitForSleeps(1, ThreadTestTimeout)); // after its first, empty step
    (*thread)->RegisterDoc(&doc);
    clock.Advance(10);
    ASSERT_TRUE(stepped.Wait());
    // Ended from another thread, so that a hang fails the test instead of blocking it.
    auto ended = std::make_shared<TLatch>();
    std::thread([thread, ended] {
        thread->reset();
        ended->Open();
    }).detach();
    ASSERT_TRUE(ended->Wait());
    QCoreApplication::processEvents();
    EXPECT_EQ(control.Calls, 0); // the dropped call never runs
}

} // namespace
