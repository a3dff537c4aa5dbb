#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// A growable array of pointers that keeps its first pointer inside the object. Most
// nodes of a parsed document have one child or none, so their child lists then need no
// separate heap block.
template <class T>
class TSmallPtrArray
{
public:
    TSmallPtrArray() = default;
    TSmallPtrArray(const TSmallPtrArray&) = delete;
    TSmallPtrArray& operator=(const TSmallPtrArray&) = delete;
    ~TSmallPtrArray() { Release(); }

    int32_t size() const { return fCount; }
    bool empty() const { return fCount == 0; }
    T*& operator[](int32_t i) { return Data()[i]; }
    T* operator[](int32_t i) const { return Data()[i]; }
    T* const* begin() const { return Data(); }
    T* const* end() const { return Data() + fCount; }

    void push_back(T* item)
    {
        Reserve(fCount + 1);
        Data()[fCount++] = item;
    }

    void insert(int32_t index, T* item)
    {
        Reserve(fCount + 1);
        T** d = Data();
        std::memmove(d + index + 1, d + index, sizeof(T*) * static_cast<size_t>(fCount - index));
        d[index] = item;
        ++fCount;
    }

    void erase(int32_t index)
    {
        T** d = Data();
        std::memmove(d + index, d + index + 1, sizeof(T*) * static_cast<size_t>(fCount - index - 1));
        --fCount;
    }

    void clear()
    {
        Release();
        fCount = 0;
    }

    // Swaps the contents with an empty array; used to take every item out at once.
    void TakeInto(TSmallPtrArray& empty)
    {
        std::swap(fCount, empty.fCount);
        std::swap(fCapacity, empty.fCapacity);
        std::swap(fHeap, empty.fHeap);
        std::swap(fInline, empty.fInline);
    }

private:
    T** Data() { return fHeap ? fHeap : &fInline; }
    T* const* Data() const { return fHeap ? fHeap : &fInline; }

    void Reserve(int32_t needed)
    {
        if (needed <= fCapacity)
            return;
        int32_t capacity = std::max<int32_t>(4, fCapacity + fCapacity / 2);
        capacity = std::max(capacity, needed);
        T** heap = static_cast<T**>(std::malloc(sizeof(T*) * static_cast<size_t>(capacity)));
        if (!heap)
            throw std::bad_alloc();
        std::memcpy(heap, Data(), sizeof(T*) * static_cast<size_t>(fCount));
        std::free(fHeap);
        fHeap = heap;
        fCapacity = capacity;
    }

    void Release()
    {
        std::free(fHeap);
        fHeap = nullptr;
        fCapacity = 1;
    }

    T** fHeap = nullptr;
    T* fInline = nullptr;
    int32_t fCount = 0;
    int32_t fCapacity = 1;
};
