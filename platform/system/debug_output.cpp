/*
 * Passes each line to the installed sink or standard error, under one mutex that also guards
 * replacing the sink.
 */
#include "platform/system/debug_output.h"

#include <cstdio>

namespace {

std::mutex gSinkLock;
TDebugOutputSink gSink; // under gSinkLock

} // namespace

void DebugOutput(const QString& Message)
{
    // Held while the sink runs, so a sink must not call DebugOutput or SetDebugOutputSink: the
    // mutex is not recursive.
    std::lock_guard lock(gSinkLock);
    if (gSink) {
        gSink(Message);
        return;
    }
    std::fprintf(stderr, "%s\n", Message.toUtf8().constData());
}

void SetDebugOutputSink(TDebugOutputSink Sink)
{
    std::lock_guard lock(gSinkLock);
    gSink = std::move(Sink);
}

ScopedDebugOutputCapture::ScopedDebugOutputCapture()
{
    SetDebugOutputSink([this](const QString& Message) {
        std::lock_guard lock(fLock);
        fLines << Message;
    });
}

ScopedDebugOutputCapture::~ScopedDebugOutputCapture()
{
    // Waits for a running sink call to finish, so the lambda's captured this is not used after the
    // members are destroyed.
    SetDebugOutputSink({});
}

QStringList ScopedDebugOutputCapture::Lines() const
{
    std::lock_guard lock(fLock);
    return fLines;
}
