#pragma once

#include "Libs/firebird/fb_api.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace framework {

// Fetches the rows of an open cursor on a thread of its own, a few batches ahead of the
// reader, so that the engine's work for the next rows overlaps the reader's work on the
// current one. The cursor stays the caller's, and no other call may use it while the
// object lives: the engine serialises the attachment's calls, so the reader may still
// run other statements meanwhile. What is held ahead is bounded, so reading a result
// of any size keeps memory flat.
class TFBReadAhead
{
public:
    TFBReadAhead(Firebird::IResultSet& Cursor, size_t RowSize);
    // Stops the fetching thread after the row it is fetching, and waits for it.
    ~TFBReadAhead();
    TFBReadAhead(const TFBReadAhead&) = delete;
    TFBReadAhead& operator=(const TFBReadAhead&) = delete;

    // Copies the next row into Row (RowSize bytes); false after the last row, or when a
    // fetch failed, which Status then tells.
    bool Next(unsigned char* Row);
    // The status of the fetch that ended the rows; read it only after Next gave false.
    TFBStatus& Status() { return fStatus; }

private:
    struct TBatch
    {
        std::vector<unsigned char> Rows;
        size_t Count = 0;
    };

    void Run();
    bool TakeBatch();

    Firebird::IResultSet& fCursor;
    const size_t fRowSize;
    const size_t fBatchRows;

    std::mutex fLock;
    std::condition_variable fChanged;
    std::deque<TBatch> fFull;   // fetched, in order, for the reader
    std::vector<TBatch> fSpare; // given back by the reader, for the fetcher to fill again
    bool fEnded = false;        // the fetcher has queued its last batch
    std::atomic<bool> fStop{false};

    // The reader's batch and its next row; touched by the reader only.
    TBatch fReading;
    size_t fReadAt = 0;

    // Written by the fetcher only, until it has ended.
    TFBStatus fStatus;
    std::thread fThread;
};

} // namespace framework
