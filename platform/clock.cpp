/*
 * Answers the local time of day, or a fixed value that the whole process shares through two
 * atomics.
 */
#include "platform/clock.h"

#include <QDateTime>
#include <atomic>

namespace {

std::atomic<bool> gFixed{false};
std::atomic<double> gFixedValue{0};

} // namespace

TDateTime NowDateTime()
{
    if (gFixed.load(std::memory_order_acquire))
        return gFixedValue.load(std::memory_order_relaxed);
    // The clock is read once for both parts, so midnight cannot fall between the date and the
    // time.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return EncodeDate(d.year(), d.month(), d.day()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

void SetNowDateTime(TDateTime value)
{
    // The value goes in before the flag is released, so a thread whose acquire load sees the flag
    // also sees the value.
    gFixedValue.store(value, std::memory_order_relaxed);
    gFixed.store(true, std::memory_order_release);
}

void ResetNowDateTime()
{
    gFixed.store(false, std::memory_order_release);
}
