#pragma once

#include "platform/date_time.h"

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
