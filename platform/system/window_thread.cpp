#include "platform/system/window_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <deque>

bool IsWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

namespace {

// The calls wait here, under our own lock, and Qt's queue carries only a lambda without
// captures that runs them: what crosses between the threads is handed over through a
// lock that thread checkers see. The lambda is queued under that lock and takes it
// before anything else, so Qt's own record of the call is handed over by it too.
std::mutex gQueueLock;
std::deque<std::function<void()>> gQueue; // under gQueueLock

void RunQueuedCalls()
{
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(gQueueLock);
            if (gQueue.empty())
                return;
            call = std::move(gQueue.front());
            gQueue.pop_front();
        }
        try {
            call();
        } catch (...) {
            // Nothing may cross the event loop; the call's owner reports its own errors.
        }
    }
}

} // namespace

bool QueueOnWindowThread(std::function<void()> Call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    std::lock_guard lock(gQueueLock);
    gQueue.push_back(std::move(Call));
    return QMetaObject::invokeMethod(app, [] { RunQueuedCalls(); }, Qt::QueuedConnection);
}

struct TWindowThreadCall::TPending
{
    std::mutex Lock;
    std::condition_variable Changed;
    bool Running = false;
    bool Done = false;
    bool Dropped = false;
};

bool TWindowThreadCall::Run(std::function<void()> Call)
{
    if (fCancelled.load())
        return false;
    if (IsWindowThread()) {
        Call();
        return true;
    }
    if (!QCoreApplication::instance())
        return false;
    auto pending = std::make_shared<TPending>();
    {
        std::lock_guard lock(fLock);
        fPending = pending;
    }
    // Cancel may have come between the first test and the hand-over.
    if (fCancelled.load()) {
        std::lock_guard lock(fLock);
        fPending.reset();
        return false;
    }
    const bool queued = QueueOnWindowThread(
        [pending, Call = std::move(Call)] {
            {
                std::lock_guard lock(pending->Lock);
                if (pending->Dropped)
                    return;
                pending->Running = true;
            }
            try {
                Call();
            } catch (...) {
                // Nothing may cross the event loop; the caller's call is over either way.
            }
            std::lock_guard lock(pending->Lock);
            pending->Done = true;
            pending->Changed.notify_all();
        });
    bool ran = false;
    if (queued) {
        std::unique_lock lock(pending->Lock);
        pending->Changed.wait(lock, [&] { return pending->Done || pending->Dropped; });
        ran = pending->Done;
    }
    std::lock_guard lock(fLock);
    if (fPending == pending)
        fPending.reset();
    return ran;
}

void TWindowThreadCall::Cancel()
{
    fCancelled.store(true);
    std::shared_ptr<TPending> pending;
    {
        std::lock_guard lock(fLock);
        pending = fPending;
    }
    if (!pending)
        return;
    std::unique_lock lock(pending->Lock);
    // A call under way on the window thread may still use what the caller is about to
    // free: it finishes first (on the window thread itself it cannot be under way).
    if (pending->Running && !IsWindowThread())
        pending->Changed.wait(lock, [&] { return pending->Done; });
    pending->Dropped = true;
    pending->Changed.notify_all();
}
