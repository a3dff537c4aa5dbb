#include "html/engine/document/animation_thread.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "platform/system/debug_output.h"
#include "platform/runtime/exception.h"
#include "platform/system/library_mode.h"
#include "platform/runtime/on_exit.h"
#include "platform/system/thread_clock.h"
#include "platform/system/thread_name.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

std::mutex gThreadLock;
std::unique_ptr<TAnimationThread> gThread;         // under gThreadLock
std::atomic<TAnimationThread*> gStarted{nullptr};  // gThread, readable without the lock

} // namespace

TAnimationThread::TAnimationThread(TThreadClock& Clock) : fClock(Clock)
{
    QPFrequency = std::max<int64_t>(fClock.TicksPerSecond() / 1000, 1);
    fLast = fClock.Ticks();
    fThread = std::thread([this] { Execute(); });
}

TAnimationThread::~TAnimationThread()
{
    Terminate();
}

void TAnimationThread::Terminate()
{
    fTerminated = true;
    *fAlive = false;
    fClock.Wake();
    fWindowCall.Cancel();
    if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id())
        fThread.join();
}

void TAnimationThread::RegisterDoc(THtDocument* Doc)
{
    std::lock_guard lock(fDocsLock);
    if (!IsRegisteredLocked(Doc))
        Docs.push_back(Doc);
    Doc->SubscribedtoAnimation = true;
}

void TAnimationThread::UnregisterDoc(THtDocument* Doc)
{
    std::unique_lock lock(fDocsLock);
    Docs.erase(std::remove(Docs.begin(), Docs.end(), Doc), Docs.end());
    Doc->SubscribedtoAnimation = false;
    if (std::this_thread::get_id() != fThread.get_id())
        fStepEnded.wait(lock, [&] { return fStepping != Doc; });
}

bool TAnimationThread::IsRegistered(const THtDocument* Doc)
{
    std::lock_guard lock(fDocsLock);
    return IsRegisteredLocked(Doc);
}

bool TAnimationThread::IsRegisteredLocked(const THtDocument* Doc) const
{
    return std::find(Docs.begin(), Docs.end(), Doc) != Docs.end();
}

void TAnimationThread::Subscribe(const THtAnimationProc& Proc)
{
    std::lock_guard lock(fProcsLock);
    Procs.push_back(Proc);
}

void TAnimationThread::Unsubscribe(const THtAnimationProc& Proc)
{
    std::lock_guard lock(fProcsLock);
    // Other threads get the lock only between walks, so the removal is at once. A
    // subscriber that unsubscribes while the walk runs is taken out when it ends.
    if (fCallingProcs)
        Unp.push_back(Proc);
    else
        RemoveFirst(Proc);
}

void TAnimationThread::RemoveFirst(const THtAnimationProc& Proc)
{
    const auto at = std::find(Procs.begin(), Procs.end(), Proc);
    if (at != Procs.end())
        Procs.erase(at);
}

void TAnimationThread::Execute()
{
    SetCurrentThreadName("HTAnimation");
    while (!fTerminated) {
        try {
            DoStep();
        } catch (...) {
            DebugOutput(QStringLiteral("HtAnimationThread: ") + CurrentExceptionText());
        }
        // Also after a failing step: a step that keeps failing must not spin.
        if (!fTerminated)
            fClock.Sleep(Step, fTerminated);
    }
}

void TAnimationThread::DoStep()
{
    if (Disabled)
        return;
    const int64_t now = fClock.Ticks();
    const int32_t step = Step;
    const int64_t elapsed = std::clamp<int64_t>(std::llabs(now - fLast) / QPFrequency, step,
                                                std::numeric_limits<int32_t>::max());
    bool repaint = false;
    std::vector<THtDocument*> docs;
    {
        std::lock_guard lock(fDocsLock);
        docs = Docs;
    }
    for (THtDocument* doc : docs)
        if (StepDocument(doc, int32_t(elapsed)))
            repaint = true;
    CallSubscribers(int32_t(elapsed));
    fLast = now;
    if (!repaint)
        return;
    if (IsLibrary()) {
        SendDocumentsChanged();
    } else if (!fRepaintQueued.exchange(true)) {
        std::shared_ptr<std::atomic<bool>> alive = fAlive;
        if (!QueueOnWindowThread([this, alive] {
                if (*alive)
                    RepaintDocuments();
            }))
            fRepaintQueued = false;
    }
}

bool TAnimationThread::StepDocument(THtDocument* Doc, int32_t Elapsed)
{
    {
        std::lock_guard lock(fDocsLock);
        if (!IsRegisteredLocked(Doc) || !Doc->DocumentVisible)
            return false;
        fStepping = Doc;
    }
    // UnregisterDoc waits for this: the document outlives its step.
    const TOnExit stepEnded([this] {
        std::lock_guard lock(fDocsLock);
        fStepping = nullptr;
        fStepEnded.notify_all();
    });
    std::lock_guard docLock(Doc->Sc);
    Doc->Animate(Elapsed);
    // The list's lock inside the document's, as the window thread takes them when a
    // style computation registers the document: whether the document still has
    // something to move and its removal are one decision for both threads.
    std::lock_guard lock(fDocsLock);
    if (Doc->NeedRepaint || Doc->Changed())
        return true;
    if (Doc->Animations.Count() == 0 && !Doc->Flags[efHasAnimatedImages]) {
        Docs.erase(std::remove(Docs.begin(), Docs.end(), Doc), Docs.end());
        Doc->SubscribedtoAnimation = false;
    }
    return false;
}

void TAnimationThread::CallSubscribers(int32_t Elapsed)
{
    std::lock_guard lock(fProcsLock);
    fCallingProcs = true;
    const TOnExit walkEnded([this] {
        fCallingProcs = false;
        for (const THtAnimationProc& gone : Unp)
            RemoveFirst(gone);
        Unp.clear();
    });
    for (size_t i = 0; i < Procs.size();) {
        // A copy: a subscriber that subscribes another one may move the list.
        const THtAnimationProc proc = Procs[i];
        try {
            proc(Elapsed);
            ++i;
        } catch (...) {
            Procs.erase(Procs.begin() + std::ptrdiff_t(i));
        }
    }
}

void TAnimationThread::RepaintDocuments()
{
    fRepaintQueued = false;
    std::vector<THtDocument*> docs;
    {
        std::lock_guard lock(fDocsLock);
        docs = Docs;
    }
    for (THtDocument* doc : docs) {
        // A repaint of one document may end another (its host's handler).
        if (!IsRegistered(doc) || !doc->NeedRepaint)
            continue;
        try {
            // A host that lets the document go from its handler frees it after the lock.
            const THtDocument::TEntryScope entry(doc);
            std::lock_guard docLock(doc->Sc);
            if (doc->Changed()) {
                doc->CalcStyle(doc->Styles.get());
                doc->SetChanged(false);
            }
            if (doc->NeedRecalc)
                doc->Recalc();
            doc->Repaint();
        } catch (...) {
            DebugOutput(QStringLiteral("HtAnimationThread: ") + CurrentExceptionText());
        }
    }
}

void TAnimationThread::SendDocumentsChanged()
{
    // The list is copied under its lock and the calls made outside it: the window
    // thread may need the lock (a document ending) while this thread waits for it.
    std::vector<THtDocument*> targets;
    {
        std::lock_guard lock(fDocsLock);
        for (THtDocument* doc : Docs)
            if (doc->NeedRepaint && doc->Control)
                targets.push_back(doc);
    }
    for (THtDocument* doc : targets) {
        if (fTerminated)
            return;
        fWindowCall.Run([this, doc] {
            // On the window thread: a document ended meanwhile has left the list.
            if (!IsRegistered(doc))
                return;
            if (THtDocumentControl* control = doc->Control)
                control->WMDocChanged();
        });
    }
}

TAnimationThread& AnimationThread()
{
    if (TAnimationThread* thread = gStarted.load())
        return *thread;
    std::lock_guard lock(gThreadLock);
    if (!gThread) {
        gThread = std::make_unique<TAnimationThread>(ThreadClock());
        gStarted = gThread.get();
    }
    return *gThread;
}

bool AnimationThreadStarted()
{
    return gStarted.load() != nullptr;
}

void ShutdownAnimationThread()
{
    std::unique_ptr<TAnimationThread> thread;
    {
        std::lock_guard lock(gThreadLock);
        gStarted = nullptr;
        thread = std::move(gThread);
    }
    thread.reset();
}
