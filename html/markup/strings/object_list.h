#pragma once

#include "platform/runtime/exception.h"
#include "platform/lists/object_base.h"

#include <cstdint>
#include "html/markup/strings/small_ptr_array.h"

#include <memory>

template <class T>
class THtObjectList;

// Frees every item of the list in index order and empties it.
template <class T>
void FreeListItems(THtObjectList<T>& list);

// A list of pointers that, when created owning, frees its items on Clear and on
// destruction, in index order. Items taken out one by one (Delete, Remove, Extract) are
// never freed by the list: the caller takes them over.
template <class T>
class THtObjectList
{
public:
    explicit THtObjectList(bool AOwnsObjects) : fOwnsObjects(AOwnsObjects) {}
    THtObjectList(const THtObjectList&) = delete;
    THtObjectList& operator=(const THtObjectList&) = delete;
    virtual ~THtObjectList() { Clear(); }

    bool OwnsObjects() const { return fOwnsObjects; }
    int32_t Count() const { return fItems.size(); }
    bool IsEmpty() const { return fItems.empty(); }

    T* Items(int32_t index) const { return fItems[CheckIndex(index)]; }
    T* operator[](int32_t index) const { return Items(index); }
    void Put(int32_t index, T* item) { fItems[CheckIndex(index)] = item; }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }

    int32_t Add(T* item)
    {
        fItems.push_back(item);
        return Count() - 1;
    }
    // Hands ownership to the list; use only on an owning list.
    int32_t Add(std::unique_ptr<T> item) { return Add(item.release()); }
    void Insert(int32_t index, T* item)
    {
        if (index < 0 || index > Count())
            throw EStringListError(QStringLiteral("SListIndexError"));
        fItems.insert(index, item);
    }

    int32_t IndexOf(const T* item) const
    {
        for (int32_t i = 0; i < Count(); ++i)
            if (fItems[i] == item)
                return i;
        return -1;
    }

    // Removes without freeing.
    void Delete(int32_t index) { fItems.erase(CheckIndex(index)); }
    T* Extract(int32_t index)
    {
        T* item = Items(index);
        fItems.erase(index);
        return item;
    }
    int32_t Remove(const T* item)
    {
        const int32_t index = IndexOf(item);
        if (index >= 0)
            fItems.erase(index);
        return index;
    }
    void Exchange(int32_t index1, int32_t index2)
    {
        std::swap(fItems[CheckIndex(index1)], fItems[CheckIndex(index2)]);
    }

    void Clear()
    {
        if (fOwnsObjects)
            FreeListItems(*this);
        else
            fItems.clear();
    }

    auto begin() const { return fItems.begin(); }
    auto end() const { return fItems.end(); }

private:
    friend void FreeListItems<T>(THtObjectList<T>& list);

    int32_t CheckIndex(int32_t index) const
    {
        if (index < 0 || index >= Count())
            throw EStringListError(QStringLiteral("SListIndexError"));
        return index;
    }

    TSmallPtrArray<T> fItems;
    bool fOwnsObjects;
};

template <class T>
void FreeListItems(THtObjectList<T>& list)
{
    // Take the items out first: a destructor that looks at the list sees it empty
    // instead of pointers to freed items.
    TSmallPtrArray<T> items;
    list.fItems.TakeInto(items);
    for (T* item : items)
        delete item;
}
