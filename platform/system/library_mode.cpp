/*
 * Keeps one process-wide flag that threads may set and read without a lock.
 */
#include "platform/system/library_mode.h"

#include <atomic>

namespace {

std::atomic<bool> gIsLibrary{false};

} // namespace

bool IsLibrary()
{
    return gIsLibrary.load(std::memory_order_acquire);
}

void SetIsLibrary(bool Value)
{
    gIsLibrary.store(Value, std::memory_order_release);
}
