#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

// How many pointers hold a record that styles share. It lives in the record itself (a
// member named Holders), so a pointer to the record is one word and the record needs no
// separate control block. A copy of a record starts with no holders.
class TRecordCount
{
public:
    constexpr TRecordCount() noexcept = default;
    constexpr TRecordCount(const TRecordCount&) noexcept {}
    TRecordCount& operator=(const TRecordCount&) noexcept { return *this; }

private:
    template <class T>
    friend class TSharedRecord;
    mutable std::atomic<int32_t> fCount{0};
};

// A pointer that shares a record (borders, backgrounds, margins and bases of styles)
// with other pointers; the last one to let go frees it. Documents may be freed on
// another thread than the one that made them, so the count is atomic.
template <class T>
class TSharedRecord
{
public:
    constexpr TSharedRecord() noexcept = default;
    constexpr TSharedRecord(std::nullptr_t) noexcept {}
    // Takes over a record that nothing holds yet.
    explicit TSharedRecord(std::unique_ptr<T> Own) noexcept : fP(Own.release()) { Hold(); }
    TSharedRecord(const TSharedRecord& o) noexcept : fP(o.fP) { Hold(); }
    TSharedRecord(TSharedRecord&& o) noexcept : fP(std::exchange(o.fP, nullptr)) {}
    ~TSharedRecord() { Drop(); }
    TSharedRecord& operator=(const TSharedRecord& o) noexcept
    {
        TSharedRecord(o).swap(*this);
        return *this;
    }
    TSharedRecord& operator=(TSharedRecord&& o) noexcept
    {
        TSharedRecord(std::move(o)).swap(*this);
        return *this;
    }
    TSharedRecord& operator=(std::nullptr_t) noexcept
    {
        reset();
        return *this;
    }

    // A new record made of Args, held by this pointer alone.
    template <class... A>
    static TSharedRecord Make(A&&... Args)
    {
        return TSharedRecord(std::make_unique<T>(std::forward<A>(Args)...));
    }

    void reset() noexcept { TSharedRecord().swap(*this); }
    void swap(TSharedRecord& o) noexcept { std::swap(fP, o.fP); }
    T* get() const noexcept { return fP; }
    T& operator*() const noexcept { return *fP; }
    T* operator->() const noexcept { return fP; }
    explicit operator bool() const noexcept { return fP != nullptr; }
    // How many pointers hold the record (0 for none).
    int32_t use_count() const noexcept { return fP ? fP->Holders.fCount.load(std::memory_order_acquire) : 0; }

    friend bool operator==(const TSharedRecord& a, const TSharedRecord& b) noexcept { return a.fP == b.fP; }
    friend bool operator==(const TSharedRecord& a, std::nullptr_t) noexcept { return !a.fP; }

private:
    void Hold() const noexcept
    {
        if (fP)
            fP->Holders.fCount.fetch_add(1, std::memory_order_relaxed);
    }
    void Drop() noexcept
    {
        if (fP && fP->Holders.fCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete fP;
    }

    T* fP = nullptr;
};
