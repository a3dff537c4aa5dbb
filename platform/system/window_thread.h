#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// The window thread is the thread of the application object, where every window lives.

// Whether the caller runs on the window thread; false while there is no application.
bool IsWindowThread();
// Queues Call to run on the window thread from its event loop, without waiting; false
// (nothing queued) while there is no application.
bool QueueOnWindowThread(std::function<void()> Call);

// A blocking call from a worker thread into the window thread: what sending a window
// message across threads was. Cancel, from any thread, ends a wait at once and drops a
// call that has not started, so that a worker being shut down never waits for a window
// thread that is waiting for the worker. After Cancel every Run returns false at once.
class TWindowThreadCall
{
public:
    TWindowThreadCall() = default;
    ~TWindowThreadCall() { Cancel(); }
    TWindowThreadCall(const TWindowThreadCall&) = delete;
    TWindowThreadCall& operator=(const TWindowThreadCall&) = delete;

    // Runs Call on the window thread and waits until it has run (on the window thread
    // itself it runs at once). False when it did not run: cancelled, or no application.
    bool Run(std::function<void()> Call);
    // Ends the wait of Run; a call already running on the window thread is waited for.
    void Cancel();

private:
    struct TPending;
    std::atomic<bool> fCancelled{false};
    std::mutex fLock;
    std::shared_ptr<TPending> fPending; // under fLock
};
