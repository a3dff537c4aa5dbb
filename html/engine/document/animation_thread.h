#pragma once

#include "platform/system/window_thread.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

class THtDocument;
class TThreadClock;

// A subscriber of the animation thread: a method of an object, called on the animation
// thread with the length of each step in milliseconds. Two procedures are the same when
// they name the same method of the same object, so that Unsubscribe finds the one that
// Subscribe added.
class THtAnimationProc
{
public:
    template <class T>
    THtAnimationProc(T* Object, void (T::*Method)(int32_t))
        : fObject(Object), fType(&typeid(T)), fCall([Object, Method](int32_t Step) { (Object->*Method)(Step); })
    {
        static_assert(sizeof(Method) <= sizeof(fCode), "a method pointer larger than two words");
        std::memcpy(fCode.data(), &Method, sizeof(Method));
    }

    void operator()(int32_t Step) const { fCall(Step); }
    bool operator==(const THtAnimationProc& Other) const
    {
        return fObject == Other.fObject && *fType == *Other.fType && fCode == Other.fCode;
    }

private:
    const void* fObject;
    const std::type_info* fType;
    std::array<unsigned char, 2 * sizeof(void*)> fCode{};
    std::function<void(int32_t)> fCall;
};

// The one thread that moves the transitions and animated images of every document, and
// the procedures subscribed to it. After each step it sleeps Step milliseconds of its
// clock; a step gives every registered visible document the time since the last step
// (never less than Step), drops the documents that have nothing left to move, calls the
// subscribers, and has the documents that need it restyled, laid out and repainted on
// the window thread: queued there, or, inside a library, through a blocking call of
// each document's control.
//
// Locks: a document is stepped under its own lock (Sc), which the window thread holds
// while it computes styles, lays out, paints and routes the mouse, so the two never
// touch a document's values at the same time. The document list has its own lock,
// always taken after a document's lock and never held while waiting for anything else;
// UnregisterDoc takes effect at once and waits for a step of that document in progress.
class TAnimationThread
{
public:
    // Starts the thread on the clock.
    explicit TAnimationThread(TThreadClock& Clock);
    // Terminates the thread and waits for it.
    ~TAnimationThread();
    TAnimationThread(const TAnimationThread&) = delete;
    TAnimationThread& operator=(const TAnimationThread&) = delete;

    // Adds the document to the stepped ones (once) and marks it SubscribedtoAnimation.
    void RegisterDoc(THtDocument* Doc);
    // Removes the document at once; returns after a step of it in progress has ended.
    // The caller must not hold the document's lock.
    void UnregisterDoc(THtDocument* Doc);
    bool IsRegistered(const THtDocument* Doc);
    void Subscribe(const THtAnimationProc& Proc);
    // Removes the first subscription of the same method: at once, or, when a subscriber
    // calls it while the subscribers are being called, as soon as their walk ends.
    void Unsubscribe(const THtAnimationProc& Proc);

    // Ends the loop, cuts a sleep or a blocking window call short, and waits for the
    // thread. Called by the destructor; safe to call twice.
    void Terminate();

    // The step length in milliseconds.
    std::atomic<int32_t> Step{10};
    // Clock ticks per millisecond.
    std::atomic<int64_t> QPFrequency{1};
    // While true no step is done and the time keeps running, so the first step after
    // it receives the whole pause.
    std::atomic<bool> Disabled{false};

private:
    void Execute();
    void DoStep();
    // Steps one document under its lock; true when it wants a repaint.
    bool StepDocument(THtDocument* Doc, int32_t Elapsed);
    void CallSubscribers(int32_t Elapsed);
    // The documents that need a new picture, restyled, laid out and repainted on the
    // window thread.
    void RepaintDocuments();
    // Inside a library: a blocking call of each such document's control.
    void SendDocumentsChanged();
    bool IsRegisteredLocked(const THtDocument* Doc) const;
    void RemoveFirst(const THtAnimationProc& Proc); // under fProcsLock

    TThreadClock& fClock;
    std::atomic<bool> fTerminated{false};
    int64_t fLast = 0; // the thread's own

    std::mutex fDocsLock;
    std::condition_variable fStepEnded;
    std::vector<THtDocument*> Docs;       // under fDocsLock
    THtDocument* fStepping = nullptr;     // under fDocsLock: the document being stepped

    std::recursive_mutex fProcsLock;      // subscribers may subscribe and unsubscribe
    std::vector<THtAnimationProc> Procs;  // under fProcsLock
    std::vector<THtAnimationProc> Unp;    // under fProcsLock: unsubscribed during the walk
    bool fCallingProcs = false;           // under fProcsLock: the walk is under way

    // One repaint pass waits in the window thread's queue at a time.
    std::atomic<bool> fRepaintQueued{false};
    // Queued passes hold it; it turns false when the thread object goes.
    std::shared_ptr<std::atomic<bool>> fAlive = std::make_shared<std::atomic<bool>>(true);
    TWindowThreadCall fWindowCall;
    std::thread fThread;
};

// The animation thread, started on first use on the current thread clock.
TAnimationThread& AnimationThread();
// Whether AnimationThread has been started (and not yet shut down).
bool AnimationThreadStarted();
// Terminates the animation thread, waits for it and frees it.
void ShutdownAnimationThread();
