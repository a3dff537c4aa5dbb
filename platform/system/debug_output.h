#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// The program's debugger output: notes about failures that no caller can be told of, such
// as an animation step or a background image fetch that raised on a worker thread. Lines
// go to standard error unless a sink takes them; any thread may write.
void DebugOutput(const QString& Message);

// Sends every later line to Sink instead of standard error; an empty sink restores it.
using TDebugOutputSink = std::function<void(const QString& Message)>;
void SetDebugOutputSink(TDebugOutputSink Sink);

// Collects the lines written while it lives (tests).
class ScopedDebugOutputCapture
{
public:
    ScopedDebugOutputCapture();
    ~ScopedDebugOutputCapture();
    ScopedDebugOutputCapture(const ScopedDebugOutputCapture&) = delete;
    ScopedDebugOutputCapture& operator=(const ScopedDebugOutputCapture&) = delete;

    QStringList Lines() const;

private:
    mutable std::mutex fLock;
    QStringList fLines;
};
