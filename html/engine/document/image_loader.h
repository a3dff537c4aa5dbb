#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class THtDocument;
class THtImage;

// The thread that fetches the images of documents that load them in the background. A
// request names the URL, the document and the placeholder image the document holds in
// its cache; the thread asks the document's OnGetImage for the bytes (without one, the
// engine-wide URL handler for the text), hands them to the placeholder and marks the
// document for new layout and a new picture. Requests are served one at a time in the
// order they came; the thread waits for work without polling.
//
// The host handlers run on this thread, so they must not touch windows. One that raises
// is noted in the debugger output and the next request is served. A document's requests
// end with Unsubscribe, which also waits for a fetch of that document in progress: the
// document calls it before it frees its images or itself.
class THtImageLoader
{
public:
    THtImageLoader();
    // Terminates the thread and waits for it.
    ~THtImageLoader();
    THtImageLoader(const THtImageLoader&) = delete;
    THtImageLoader& operator=(const THtImageLoader&) = delete;

    void LoadImage(const QString& Url, THtDocument* Doc, THtImage* Image);
    // Drops every request of the document, queued or being fetched (its result is then
    // thrown away), and returns once no handler of the document is running any more.
    void Unsubscribe(THtDocument* Doc);
    // Waits until no request is queued or being served; false when Timeout passed first.
    bool WaitIdle(std::chrono::milliseconds Timeout);

    // Asks the thread to end after the request it serves; Stopped tells when it has.
    void Terminate();
    // Waits until the thread has ended; false when Timeout passed first.
    bool WaitStopped(std::chrono::milliseconds Timeout);

private:
    struct TImageLoadRec
    {
        QString Url;
        THtDocument* Doc;
        THtImage* Image;
        bool Cancelled = false;
    };

    void Execute();
    void Serve(TImageLoadRec& Request);

    std::mutex fSection;
    std::condition_variable fChanged;
    std::deque<std::unique_ptr<TImageLoadRec>> FQueue; // under fSection
    std::unique_ptr<TImageLoadRec> fCurrent;           // under fSection: being served
    bool fTerminated = false;                          // under fSection
    bool fStopped = false;                             // under fSection
    std::thread fThread;
};

// The image loader, started on first use.
THtImageLoader& ImageLoader();
bool ImageLoaderStarted();
// Terminates the loader and waits for it, at most Timeout. When it has ended it is
// freed and the result is true; otherwise it is left running (false), and freed by a
// later call once it has ended.
bool ShutdownImageLoader(std::chrono::milliseconds Timeout);
