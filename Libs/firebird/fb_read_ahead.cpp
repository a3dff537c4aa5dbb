#include "Libs/firebird/fb_read_ahead.h"

#include <algorithm>
#include <cstring>

namespace framework {

namespace {

// A batch holds about this many bytes of rows, at least one row and at most MaxBatchRows:
// enough rows that handing a batch over costs nothing next to fetching them.
constexpr size_t BatchBytes = 64 * 1024;
constexpr size_t MaxBatchRows = 1024;
// Batches fetched and not yet taken by the reader, at most.
constexpr size_t MaxQueued = 4;

} // namespace

TFBReadAhead::TFBReadAhead(Firebird::IResultSet& Cursor, size_t RowSize)
    : fCursor(Cursor),
      fRowSize(std::max<size_t>(RowSize, 1)),
      fBatchRows(std::clamp<size_t>(BatchBytes / fRowSize, 1, MaxBatchRows))
{
    fThread = std::thread([this] { Run(); });
}

TFBReadAhead::~TFBReadAhead()
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        fStop = true;
    }
    fChanged.notify_all();
    fThread.join();
}

void TFBReadAhead::Run()
{
    for (;;) {
        TBatch batch;
        {
            std::unique_lock<std::mutex> guard(fLock);
            fChanged.wait(guard, [this] { return fStop || fFull.size() < MaxQueued; });
            if (fStop)
                return;
            if (!fSpare.empty()) {
                batch = std::move(fSpare.back());
                fSpare.pop_back();
            }
        }
        batch.Rows.resize(fBatchRows * fRowSize);
        batch.Count = 0;
        bool last = false;
        while (batch.Count < fBatchRows && !fStop.load(std::memory_order_relaxed)) {
            const int result = fCursor.fetchNext(fStatus.Wrapper(), batch.Rows.data() + batch.Count * fRowSize);
            if (fStatus.Failed() || result != Firebird::IStatus::RESULT_OK) {
                last = true;
                break;
            }
            ++batch.Count;
        }
        {
            std::lock_guard<std::mutex> guard(fLock);
            if (fStop)
                return;
            if (batch.Count > 0)
                fFull.push_back(std::move(batch));
            fEnded = last;
        }
        fChanged.notify_all();
        if (last)
            return;
    }
}

// Gives the reader's used batch back and waits for the next one; false when the fetcher
// has ended and every batch was read.
bool TFBReadAhead::TakeBatch()
{
    std::unique_lock<std::mutex> guard(fLock);
    if (!fReading.Rows.empty())
        fSpare.push_back(std::move(fReading));
    fReading = TBatch();
    fReadAt = 0;
    fChanged.notify_all();
    fChanged.wait(guard, [this] { return !fFull.empty() || fEnded; });
    if (fFull.empty())
        return false;
    fReading = std::move(fFull.front());
    fFull.pop_front();
    return true;
}

bool TFBReadAhead::Next(unsigned char* Row)
{
    if (fReadAt == fReading.Count && !TakeBatch())
        return false;
    std::memcpy(Row, fReading.Rows.data() + fReadAt * fRowSize, fRowSize);
    ++fReadAt;
    return true;
}

} // namespace framework
