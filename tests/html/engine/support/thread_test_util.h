#pragma once

#include "html/engine/document/animation_thread.h"
#include "html/engine/document/document.h"
#include "platform/system/thread_clock.h"
#include "support/test_init.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

// How long a test waits for another thread before it gives up.
inline constexpr std::chrono::seconds ThreadTestTimeout{5};

// Moves the test clock by Ms and waits until the animation thread has made its step and
// sleeps again, running the window thread's queued calls meanwhile (a library's
// blocking calls), and then the repaint pass the step queued. False when the thread did
// not come back within the timeout.
inline bool StepAnimation(int64_t Ms = 10)
{
    TSteppedThreadClock& clock = TestThreadClock();
    const int64_t sleeps = clock.Sleeps();
    clock.Advance(Ms);
    const auto deadline = std::chrono::steady_clock::now() + ThreadTestTimeout;
    while (!clock.WaitForSleeps(sleeps + 1, std::chrono::milliseconds(1))) {
        QCoreApplication::processEvents();
        if (std::chrono::steady_clock::now() > deadline)
            return false;
    }
    QCoreApplication::processEvents();
    return true;
}

// Brings the animation thread to rest with its last step at the clock's time: the
// first step ends whatever step is under way (a clock moved by another thread may have
// outrun it), the second starts from a sleep begun at rest.
inline bool SettleAnimation()
{
    return StepAnimation() && StepAnimation();
}

// A document that records the steps the animation thread gives it and can be told what
// a step does. It leaves the thread before its own parts go.
class TProbeDocument : public THtDocument
{
public:
    ~TProbeDocument() override
    {
        if (AnimationThreadStarted())
            AnimationThread().UnregisterDoc(this);
    }

    void Animate(int32_t Step) override
    {
        ++Steps;
        LastStep = Step;
        if (OnAnimate)
            OnAnimate();
        THtDocument::Animate(Step);
    }

    std::atomic<int32_t> Steps{0};
    std::atomic<int32_t> LastStep{0};
    std::function<void()> OnAnimate; // runs on the animation thread
};

// A one-shot signal between threads with bounded waits; opening it again does nothing.
// An open latch left behind opens on its way out, so that no thread waits for a test
// that has already failed.
class TLatch
{
public:
    ~TLatch() { Open(); }
    void Open()
    {
        std::call_once(fOnce, [this] { fOpened.set_value(); });
    }
    bool Wait() const { return fFuture.wait_for(ThreadTestTimeout) == std::future_status::ready; }

private:
    std::once_flag fOnce;
    std::promise<void> fOpened;
    std::shared_future<void> fFuture = fOpened.get_future().share();
};
