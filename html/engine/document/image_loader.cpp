#include "html/engine/document/image_loader.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/engine_globals.h"
#include "html/markup/graphics/image.h"
#include "platform/system/debug_output.h"
#include "platform/runtime/exception.h"
#include "platform/system/thread_name.h"

#include <algorithm>

namespace {

std::mutex gLoaderLock;
std::unique_ptr<THtImageLoader> gLoader;          // under gLoaderLock
std::atomic<THtImageLoader*> gStarted{nullptr};   // gLoader, readable without the lock
THtImageLoader* gAbandoned = nullptr;              // a loader that did not stop in time

} // namespace

THtImageLoader::THtImageLoader()
{
    fThread = std::thread([this] { Execute(); });
}

THtImageLoader::~THtImageLoader()
{
    Terminate();
    if (fThread.joinable())
        fThread.join();
}

void THtImageLoader::LoadImage(const QString& Url, THtDocument* Doc, THtImage* Image)
{
    std::lock_guard lock(fSection);
    FQueue.push_back(std::make_unique<TImageLoadRec>(TImageLoadRec{Url, Doc, Image}));
    fChanged.notify_all();
}

void THtImageLoader::Unsubscribe(THtDocument* Doc)
{
    std::unique_lock lock(fSection);
    FQueue.erase(std::remove_if(FQueue.begin(), FQueue.end(), [Doc](const auto& R) { return R->Doc == Doc; }),
                 FQueue.end());
    if (fCurrent && fCurrent->Doc == Doc) {
        fCurrent->Cancelled = true;
        // The handler may still be reading the document; a handler that ends its own
        // document is not waited for.
        if (std::this_thread::get_id() != fThread.get_id())
            fChanged.wait(lock, [&] { return !fCurrent || fCurrent->Doc != Doc; });
    }
}

bool THtImageLoader::WaitIdle(std::chrono::milliseconds Timeout)
{
    std::unique_lock lock(fSection);
    return fChanged.wait_for(lock, Timeout, [&] { return FQueue.empty() && !fCurrent; });
}

void THtImageLoader::Terminate()
{
    std::lock_guard lock(fSection);
    fTerminated = true;
    fChanged.notify_all();
}

bool THtImageLoader::WaitStopped(std::chrono::milliseconds Timeout)
{
    std::unique_lock lock(fSection);
    return fChanged.wait_for(lock, Timeout, [&] { return fStopped; });
}

void THtImageLoader::Execute()
{
    SetCurrentThreadName("HtImageLoader");
    std::unique_lock lock(fSection);
    for (;;) {
        fChanged.wait(lock, [&] { return fTerminated || !FQueue.empty(); });
        if (fTerminated)
            break;
        fCurrent = std::move(FQueue.front());
        FQueue.pop_front();
        lock.unlock();
        Serve(*fCurrent);
        lock.lock();
        // Freed whether it was served or cancelled meanwhile.
        fCurrent.reset();
        fChanged.notify_all();
    }
    fStopped = true;
    fChanged.notify_all();
}

void THtImageLoader::Serve(TImageLoadRec& Request)
{
    // Unsubscribe waits while this request is current, so the document lives on
    // through the handler's call.
    THtDocument* doc = Request.Doc;
    QByteArray bytes;
    QString text;
    const bool byBytes = bool(doc->OnGetImage);
    try {
        if (byBytes)
            bytes = doc->OnGetImage(doc, Request.Url, nullptr);
        else
            text = HtGlobal().GetURL(doc, Request.Url, nullptr);
    } catch (...) {
        DebugOutput(QStringLiteral("HtImageLoader: ") + CurrentExceptionText());
        return;
    }
    std::lock_guard lock(fSection);
    if (Request.Cancelled)
        return;
    try {
        if (byBytes) {
            if (bytes.isEmpty())
                return;
            Request.Image->OnLoaded(bytes);
        } else {
            if (text.isEmpty())
                return;
            Request.Image->OnLoaded(text);
        }
        doc->NeedRecalc = true;
        doc->NeedRepaint = true;
    } catch (...) {
        // Undecodable data leaves the placeholder empty.
    }
}

THtImageLoader& ImageLoader()
{
    if (THtImageLoader* loader = gStarted.load())
        return *loader;
    std::lock_guard lock(gLoaderLock);
    if (!gLoader) {
        gLoader = std::make_unique<THtImageLoader>();
        gStarted = gLoader.get();
    }
    return *gLoader;
}

bool ImageLoaderStarted()
{
    return gStarted.load() != nullptr;
}

bool ShutdownImageLoader(std::chrono::milliseconds Timeout)
{
    std::lock_guard lock(gLoaderLock);
    // One left behind by an earlier end goes once it has finished.
    if (gAbandoned && gAbandoned->WaitStopped(Timeout)) {
        delete gAbandoned;
        gAbandoned = nullptr;
    }
    if (!gLoader)
        return true;
    gLoader->Terminate();
    if (!gLoader->WaitStopped(Timeout)) {
        // Still inside a host's handler: it keeps the loader (and what it uses).
        gStarted = nullptr;
        gAbandoned = gLoader.release();
        return false;
    }
    gStarted = nullptr;
    gLoader.reset();
    return true;
}
