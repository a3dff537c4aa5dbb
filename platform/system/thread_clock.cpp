/*
 * Gives worker threads their time and an interruptible sleep, from the machine's steady clock or
 * from a counter moved by hand. Each clock pairs one mutex with one condition variable, where
 * sleepers and wakers meet. To end a sleep early, set its Cancel flag first, then call Wake.
 */
#include "platform/system/thread_clock.h"

namespace {

std::atomic<TThreadClock*> gClock{nullptr};

} // namespace

int64_t TSteadyThreadClock::Ticks()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void TSteadyThreadClock::Sleep(int64_t Milliseconds, const std::atomic<bool>& Cancel)
{
    std::unique_lock lock(fLock);
    // The predicate absorbs spurious wakes and a Wake meant for another sleeper; a flag already
    // set returns without waiting.
    fWoken.wait_for(lock, std::chrono::milliseconds(Milliseconds), [&] { return Cancel.load(); });
}

void TSteadyThreadClock::Wake()
{
    // Under the lock, so that a sleeper between its test of Cancel and its wait is not
    // missed.
    std::lock_guard lock(fLock);
    fWoken.notify_all();
}

int64_t TSteppedThreadClock::Ticks()
{
    std::lock_guard lock(fLock);
    return fNow;
}

void TSteppedThreadClock::Sleep(int64_t Milliseconds, const std::atomic<bool>& Cancel)
{
    std::unique_lock lock(fLock);
    // With fNow at 100, a sleep of 50 ends once Advance brings the time to 150.
    const int64_t end = fNow + Milliseconds;
    ++fSleeps;
    // Lets WaitForSleeps see the new count; it waits on the same condition variable.
    fChanged.notify_all();
    fChanged.wait(lock, [&] { return fNow >= end || Cancel.load(); });
}

void TSteppedThreadClock::Wake()
{
    std::lock_guard lock(fLock);
    fChanged.notify_all();
}

void TSteppedThreadClock::Advance(int64_t Milliseconds)
{
    std::lock_guard lock(fLock);
    fNow += Milliseconds;
    fChanged.notify_all();
}

int64_t TSteppedThreadClock::Sleeps()
{
    std::lock_guard lock(fLock);
    return fSleeps;
}

bool TSteppedThreadClock::WaitForSleeps(int64_t Count, std::chrono::milliseconds Timeout)
{
    std::unique_lock lock(fLock);
    return fChanged.wait_for(lock, Timeout, [&] { return fSleeps >= Count; });
}

TThreadClock& ThreadClock()
{
    static TSteadyThreadClock steady;
    TThreadClock* clock = gClock.load(std::memory_order_acquire);
    return clock ? *clock : steady;
}

void SetThreadClock(TThreadClock* Clock)
{
    // Only the pointer is kept, so the clock must outlive its use by threads.
    gClock.store(Clock, std::memory_order_release);
}
