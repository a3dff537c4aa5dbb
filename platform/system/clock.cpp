/*
 * Answers three time queries from the real clocks or, once a test takes one over, from a stored
 * value. Each query has its own flag and value, so fixing one leaves the others running. A setter
 * stores the value before raising the flag, and a query checks the flag before reading the value.
 */
#include "platform/system/clock.h"

#include <QDateTime>
#include <atomic>
#include <chrono>

namespace {

std::atomic<bool> gFixed{false};
std::atomic<double> gFixedValue{0};
std::atomic<bool> gSteadyFixed{false};
std::atomic<int64_t> gSteadyValue{0};
std::atomic<bool> gCounterFixed{false};
std::atomic<int64_t> gCounterValue{0};

} // namespace

TDateTime NowDateTime()
{
    // Acquire pairs with the release in SetNowDateTime, so a thread that sees the flag raised also
    // sees the value stored before it.
    if (gFixed.load(std::memory_order_acquire))
        return gFixedValue.load(std::memory_order_relaxed);
    // Date and time come from one reading; two readings could straddle midnight and be a day off.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return EncodeDate(d.year(), d.month(), d.day()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

void SetNowDateTime(TDateTime value)
{
    gFixedValue.store(value, std::memory_order_relaxed);
    gFixed.store(true, std::memory_order_release);
}

void ResetNowDateTime()
{
    gFixed.store(false, std::memory_order_release);
}

int64_t SteadyMilliseconds()
{
    if (gSteadyFixed.load(std::memory_order_acquire))
        return gSteadyValue.load(std::memory_order_relaxed);
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetSteadyMilliseconds(int64_t value)
{
    gSteadyValue.store(value, std::memory_order_relaxed);
    gSteadyFixed.store(true, std::memory_order_release);
}

void AdvanceSteadyMilliseconds(int64_t delta)
{
    // Moves only the stored value, so it shows only while the clock is fixed.
    gSteadyValue.fetch_add(delta, std::memory_order_relaxed);
}

void ResetSteadyMilliseconds()
{
    gSteadyFixed.store(false, std::memory_order_release);
}

int64_t PerformanceNanoseconds()
{
    if (gCounterFixed.load(std::memory_order_acquire))
        return gCounterValue.load(std::memory_order_relaxed);
    using namespace std::chrono;
    // Reads the same clock as SteadyMilliseconds but is fixed separately: advancing one does not
    // move the other.
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetPerformanceNanoseconds(int64_t value)
{
    gCounterValue.store(value, std::memory_order_relaxed);
    gCounterFixed.store(true, std::memory_order_release);
}

void AdvancePerformanceNanoseconds(int64_t delta)
{
    gCounterValue.fetch_add(delta, std::memory_order_relaxed);
}

void ResetPerformanceNanoseconds()
{
    gCounterFixed.store(false, std::memory_order_release);
}
