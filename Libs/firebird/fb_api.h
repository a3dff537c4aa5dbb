#pragma once

#include "platform/runtime/date_time.h"

#include <QString>
#include <firebird/Interface.h>

namespace framework {

// The client library's entry points; one for the process.
Firebird::IMaster* Master();
Firebird::IUtil* Util();
// The embedded engine's provider itself, the one the dispatcher picks for a database
// file; null when the configuration names no engine. Calls made on what it gives go to
// the engine directly instead of through the dispatcher, which on every call saves and
// restores the floating-point environment and locks and counts its own wrappers: for a
// fetch per row, that was a third of the time of reading a large result.
Firebird::IProvider* EngineProvider();

// A status for the calls of one object. Check raises EDatabaseError with the engine's
// text when the last call failed.
class TFBStatus
{
public:
    TFBStatus();
    ~TFBStatus();
    TFBStatus(const TFBStatus&) = delete;
    TFBStatus& operator=(const TFBStatus&) = delete;

    // What each call of the client library takes.
    Firebird::CheckStatusWrapper* Wrapper() { return &fWrapper; }
    void Check();
    bool Failed() const;
    // The failure's text; empty when the last call succeeded.
    QString Text() const;
    void Clear() { fWrapper.clearException(); }

private:
    Firebird::IStatus* fStatus;
    Firebird::CheckStatusWrapper fWrapper;
};

// Days and time of the engine (days from 17 November 1858, ten-thousandths of a second)
// to and from the platform's date-time.
TDateTime DecodeFBDate(ISC_DATE Date);
TDateTime DecodeFBTimestamp(ISC_DATE Date, ISC_TIME Time);
double DecodeFBTime(ISC_TIME Time);
void EncodeFBTimestamp(TDateTime Value, ISC_DATE& Date, ISC_TIME& Time);

} // namespace framework
