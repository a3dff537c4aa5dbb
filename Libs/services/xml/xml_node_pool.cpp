#include "Libs/services/xml/xml_node_pool.h"

#include "Libs/services/xml/xml_node.h"

#include <cstdint>
#include <atomic>
#include <mutex>
#include <thread>
#include <new>

#include <sys/mman.h>

namespace xml_node_pool {

namespace {

// Under AddressSanitizer every node takes the general heap, so that a node used after
// it was freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif
#else
constexpr bool Pooled = true;
#endif

// Slots are aligned as a node needs, no more: a node of 120 bytes takes 120, not 128.
constexpr std::size_t Align = alignof(TXMLNode);
constexpr std::size_t SlotSize = (sizeof(TXMLNode) + Align - 1) / Align * Align;
constexpr std::size_t SlabAlign = alignof(std::max_align_t);
// A slab is aligned to its own size, so that a slot finds its slab by masking its address.
// It is one huge page: a large tree is then mapped by a fault per 2 MiB instead of one per
// 4 KiB page, and first touches of fresh memory were most of the cost of building one.
constexpr std::size_t SlabSize = 2 * 1024 * 1024;

struct TSlab
{
    TSlab* Prev = nullptr; // in the list of slabs that have a free slot
    TSlab* Next = nullptr;
    void* Free = nullptr;  // released slots, each holding the next one in its first bytes
    std::size_t Used = 0;  // slots handed out and not released
    std::size_t Fresh = 0; // slots from here on were never handed out
};

constexpr std::size_t FirstSlot = (sizeof(TSlab) + SlabAlign - 1) / SlabAlign * SlabAlign;
constexpr std::size_t SlotCount = (SlabSize - FirstSlot) / SlotSize;

// Held for a few instructions per node made or freed (a mapping call at most), so a
// spin that yields costs less than a mutex's two library calls per node.
class TSpinLock
{
public:
    void lock()
    {
        while (fHeld.exchange(true, std::memory_order_acquire))
            while (fHeld.load(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    void unlock() { fHeld.store(false, std::memory_order_release); }

private:
    std::atomic<bool> fHeld{false};
};

struct TPool
{
    TSpinLock Lock;
    TSlab* Open = nullptr;  // slabs with a free slot
    TSlab* Spare = nullptr; // one empty slab kept back, so that one node made and freed
                            // over and over does not take and return a slab each time
};

// Never destroyed: nodes freed by other static objects at exit still find it.
TPool& Pool()
{
    static TPool* pool = new TPool;
    return *pool;
}

void* MapSlab()
{
    // Map twice the size and keep the aligned middle.
    void* mapped = mmap(nullptr, 2 * SlabSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + SlabSize - 1) & ~std::uintptr_t(SlabSize - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + 2 * SlabSize - (aligned + SlabSize))
        munmap(reinterpret_cast<void*>(aligned + SlabSize), tail);
    madvise(reinterpret_cast<void*>(aligned), SlabSize, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

bool Full(const TSlab* slab)
{
    return !slab->Free && slab->Fresh == SlotCount;
}

void Link(TPool& pool, TSlab* slab)
{
    slab->Prev = nullptr;
    slab->Next = pool.Open;
    if (pool.Open)
        pool.Open->Prev = slab;
    pool.Open = slab;
}

void Unlink(TPool& pool, TSlab* slab)
{
    if (slab->Prev)
        slab->Prev->Next = slab->Next;
    else
        pool.Open = slab->Next;
    if (slab->Next)
        slab->Next->Prev = slab->Prev;
    slab->Prev = slab->Next = nullptr;
}

} // namespace

void* Allocate(std::size_t Size)
{
    if (!Pooled || Size > SlotSize)
        return ::operator new(Size);
    TPool& pool = Pool();
    std::lock_guard<TSpinLock> guard(pool.Lock);
    TSlab* slab = pool.Open;
    if (!slab) {
        void* memory = pool.Spare ? pool.Spare : MapSlab();
        pool.Spare = nullptr;
        slab = new (memory) TSlab;
        Link(pool, slab);
    }
    void* slot = slab->Free;
    if (slot)
        slab->Free = *static_cast<void**>(slot);
    else
        slot = reinterpret_cast<char*>(slab) + FirstSlot + slab->Fresh++ * SlotSize;
    ++slab->Used;
    if (Full(slab))
        Unlink(pool, slab);
    return slot;
}

void Release(void* Block, std::size_t Size)
{
    if (!Block)
        return;
    if (!Pooled || Size > SlotSize) {
        ::operator delete(Block);
        return;
    }
    auto* slab = reinterpret_cast<TSlab*>(reinterpret_cast<std::uintptr_t>(Block) & ~std::uintptr_t(SlabSize - 1));
    TPool& pool = Pool();
    std::lock_guard<TSpinLock> guard(pool.Lock);
    if (Full(slab))
        Link(pool, slab);
    *static_cast<void**>(Block) = slab->Free;
    slab->Free = Block;
    if (--slab->Used > 0)
        return;
    Unlink(pool, slab);
    if (pool.Spare)
        munmap(slab, SlabSize);
    else
        pool.Spare = slab;
}

} // namespace xml_node_pool
