#pragma once

#include "platform/runtime/date_time.h"

#include <cstdint>

// The wall-clock date and time of the local time zone ("now"). Code that words or
// compares dates relative to today reads it here, so that tests can fix the clock.
TDateTime NowDateTime();

// Tests: makes NowDateTime() answer a fixed value until ResetNowDateTime().
void SetNowDateTime(TDateTime value);
void ResetNowDateTime();

// Fixes the clock for the lifetime of the object (tests).
class ScopedNowDateTime
{
public:
    explicit ScopedNowDateTime(TDateTime value) { SetNowDateTime(value); }
    ~ScopedNowDateTime() { ResetNowDateTime(); }
    ScopedNowDateTime(const ScopedNowDateTime&) = delete;
    ScopedNowDateTime& operator=(const ScopedNowDateTime&) = delete;
};

// Milliseconds of a steady clock: never goes back and is unaffected by changes of the
// wall clock. Animations measure elapsed time with it, so that tests can step them by
// hand instead of sleeping.
int64_t SteadyMilliseconds();

// Tests: makes SteadyMilliseconds() answer a value they set and advance until
// ResetSteadyMilliseconds().
void SetSteadyMilliseconds(int64_t value);
void AdvanceSteadyMilliseconds(int64_t delta);
void ResetSteadyMilliseconds();

// Takes the steady clock over for the lifetime of the object (tests), starting at Start.
class ScopedSteadyClock
{
public:
    explicit ScopedSteadyClock(int64_t Start = 0) { SetSteadyMilliseconds(Start); }
    ~ScopedSteadyClock() { ResetSteadyMilliseconds(); }
    ScopedSteadyClock(const ScopedSteadyClock&) = delete;
    ScopedSteadyClock& operator=(const ScopedSteadyClock&) = delete;

    void Advance(int64_t delta) { AdvanceSteadyMilliseconds(delta); }
};

// Nanoseconds of the performance counter: a steady count for measuring how long a step
// takes. Only differences mean anything. Tests take it over as they take the steady clock.
int64_t PerformanceNanoseconds();

// Tests: makes PerformanceNanoseconds() answer a value they set and advance until
// ResetPerformanceNanoseconds().
void SetPerformanceNanoseconds(int64_t value);
void AdvancePerformanceNanoseconds(int64_t delta);
void ResetPerformanceNanoseconds();

// Takes the performance counter over for the lifetime of the object (tests), starting at
// Start.
class ScopedPerformanceCounter
{
public:
    explicit ScopedPerformanceCounter(int64_t Start = 0) { SetPerformanceNanoseconds(Start); }
    ~ScopedPerformanceCounter() { ResetPerformanceNanoseconds(); }
    ScopedPerformanceCounter(const ScopedPerformanceCounter&) = delete;
    ScopedPerformanceCounter& operator=(const ScopedPerformanceCounter&) = delete;

    void Advance(int64_t delta) { AdvancePerformanceNanoseconds(delta); }
};
