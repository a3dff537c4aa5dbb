#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <vector>

// A growable array of plain records (trivially copyable) that keeps its first N records
// inside the object. Most text runs lie on one line and most boxes hold one line box, so
// their per-line lists then need no heap block of their own: a first layout of a long
// document allocates, and touches, far less fresh memory. The inline room shares its bytes
// with the heap pointer and the counts are 32-bit, so with N records of at least a
// pointer's size the array is no larger than a std::vector.
//
// clear() keeps the capacity: a list that every layout refills reuses its block and
// allocates again only when it grows past what it held before. The interface is the part
// of std::vector's that the engine uses, and a copy converts to a std::vector.
template <class T, uint32_t N = 1>
class TInlineVector
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "TInlineVector moves its records with memcpy");
    static_assert(N > 0);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    TInlineVector() noexcept : fHeap(nullptr) {}
    TInlineVector(std::initializer_list<T> Items) : TInlineVector() { Append(Items.begin(), Items.size()); }
    TInlineVector(const TInlineVector& Other) : TInlineVector() { Append(Other.data(), Other.size()); }
    TInlineVector(TInlineVector&& Other) noexcept : TInlineVector() { Take(Other); }
    ~TInlineVector() { Release(); }

    TInlineVector& operator=(const TInlineVector& Other)
    {
        if (this != &Other) {
            fSize = 0;
            Append(Other.data(), Other.size());
        }
        return *this;
    }
    TInlineVector& operator=(TInlineVector&& Other) noexcept
    {
        if (this != &Other) {
            Release();
            Take(Other);
        }
        return *this;
    }
    TInlineVector& operator=(std::initializer_list<T> Items)
    {
        fSize = 0;
        Append(Items.begin(), Items.size());
        return *this;
    }

    size_t size() const { return fSize; }
    bool empty() const { return fSize == 0; }
    size_t capacity() const { return fCapacity; }
    T* data() { return OnHeap() ? fHeap : Inline(); }
    const T* data() const { return OnHeap() ? fHeap : Inline(); }
    T* begin() { return data(); }
    T* end() { return data() + fSize; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + fSize; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[fSize - 1]; }
    const T& back() const { return data()[fSize - 1]; }

    void push_back(const T& Item)
    {
        if (fSize == fCapacity) {
            const T copy = Item; // Item may lie in the block that growing frees
            Grow(size_t(fSize) + 1);
            new (data() + fSize) T(copy);
        } else {
            new (data() + fSize) T(Item);
        }
        ++fSize;
    }
    void pop_back() { --fSize; }
    void clear() { fSize = 0; }
    void reserve(size_t Count)
    {
        if (Count > fCapacity)
            Reallocate(Count);
    }
    void resize(size_t Count, const T& Item = T())
    {
        reserve(Count);
        for (size_t i = fSize; i < Count; ++i)
            new (data() + i) T(Item);
        fSize = uint32_t(Count);
    }
    void assign(size_t Count, const T& Item)
    {
        fSize = 0;
        resize(Count, Item);
    }
    void assign(const T* Items, size_t Count)
    {
        fSize = 0;
        Append(Items, Count);
    }

    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const TInlineVector& A, const TInlineVector& B)
    {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }
    friend bool operator==(const TInlineVector& A, const std::vector<T>& B)
    {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }

private:
    bool OnHeap() const { return fCapacity > N; }
    T* Inline() { return reinterpret_cast<T*>(fInline); }
    const T* Inline() const { return reinterpret_cast<const T*>(fInline); }

    void Append(const T* Items, size_t Count)
    {
        reserve(size_t(fSize) + Count);
        if (Count > 0)
            std::memcpy(static_cast<void*>(data() + fSize), Items, Count * sizeof(T));
        fSize += uint32_t(Count);
    }
    // Doubles, as std::vector does, so that appending stays amortised.
    void Grow(size_t Needed) { Reallocate(std::max(Needed, 2 * size_t(fCapacity))); }
    void Reallocate(size_t Capacity)
    {
        T* heap = static_cast<T*>(::operator new(Capacity * sizeof(T)));
        if (fSize > 0)
            std::memcpy(static_cast<void*>(heap), data(), fSize * sizeof(T));
        Release();
        fHeap = heap;
        fCapacity = uint32_t(Capacity);
    }
    void Release()
    {
        if (OnHeap())
            ::operator delete(fHeap);
        fHeap = nullptr;
        fCapacity = N;
    }
    void Take(TInlineVector& Other)
    {
        if (Other.OnHeap())
            fHeap = Other.fHeap;
        else if (Other.fSize > 0)
            std::memcpy(fInline, Other.fInline, Other.fSize * sizeof(T));
        fSize = Other.fSize;
        fCapacity = Other.fCapacity;
        Other.fHeap = nullptr;
        Other.fSize = 0;
        Other.fCapacity = N;
    }

    union {
        T* fHeap;
        alignas(T) std::byte fInline[N * sizeof(T)];
    };
    uint32_t fSize = 0;
    uint32_t fCapacity = N;
};
