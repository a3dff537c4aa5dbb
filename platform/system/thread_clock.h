#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// The clock of the engine's worker threads: a tick counter with its frequency, and a
// sleep that another thread can cut short. The steady clock serves by default; tests put
// a stepped clock in its place, so that a thread moves only when a test moves the time.
class TThreadClock
{
public:
    virtual ~TThreadClock() = default;

    virtual int64_t Ticks() = 0;
    virtual int64_t TicksPerSecond() = 0;
    // Waits Milliseconds of this clock's time, or less once Cancel is true and Wake has
    // been called.
    virtual void Sleep(int64_t Milliseconds, const std::atomic<bool>& Cancel) = 0;
    // Cuts short every sleep whose Cancel flag the caller has set.
    virtual void Wake() = 0;
};

// The steady clock of the machine, in microseconds.
class TSteadyThreadClock : public TThreadClock
{
public:
    int64_t Ticks() override;
    int64_t TicksPerSecond() override { return 1000000; }
    void Sleep(int64_t Milliseconds, const std::atomic<bool>& Cancel) override;
    void Wake() override;

private:
    std::mutex fLock;
    std::condition_variable fWoken;
};

// A clock whose time moves only by Advance, in milliseconds (tests). A sleeper wakes
// when the time has reached its end; Sleeps counts the sleeps begun, so that a test can
// wait (bounded) until a thread has done its work and sleeps again.
class TSteppedThreadClock : public TThreadClock
{
public:
    explicit TSteppedThreadClock(int64_t Start = 0) : fNow(Start) {}

    int64_t Ticks() override;
    int64_t TicksPerSecond() override { return 1000; }
    void Sleep(int64_t Milliseconds, const std::atomic<bool>& Cancel) override;
    void Wake() override;

    void Advance(int64_t Milliseconds);
    int64_t Sleeps();
    // Waits until Count sleeps have begun; false when Timeout passed first.
    bool WaitForSleeps(int64_t Count, std::chrono::milliseconds Timeout);

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    int64_t fNow;
    int64_t fSleeps = 0;
};

// The clock threads take when they start; the steady clock unless a test set another.
TThreadClock& ThreadClock();
// Null restores the steady clock. Threads already running keep the clock they took.
void SetThreadClock(TThreadClock* Clock);
