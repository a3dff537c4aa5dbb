#pragma once

#include "html/markup/strings/id_list.h"
#include "platform/lists/object_base.h"
#include "platform/lists/sorted_search.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace fast_string_list_detail {
[[noreturn]] void RaiseListError(const char* message);
int Compare(QStringView a, QStringView b, bool caseSensitive) noexcept;
}

// A string list with one object per entry and ordinal comparisons: exact UTF-16 units
// when CaseSensitive is set, otherwise with ASCII letters folded (no locale rules).
// When Sorted, entries are kept in that order and Find is a binary search; Add then
// treats a text already present as Duplicates says (dupIgnore: keep the old entry,
// dupAccept: add another, dupError: raise "SDuplicateString").
//
// With OwnsObjects the list holds its objects by std::unique_ptr and frees them with
// their entries (Delete, Clear, FreeListObjects, destruction); otherwise it holds plain
// pointers and never frees them.
template <class T, bool OwnsObjects = false>
class TFastStringListOf
{
public:
    using Object = T;
    using Stored = std::conditional_t<OwnsObjects, std::unique_ptr<T>, T*>;
    using ObjectArg = Stored; // what AddObject and PutObject take

    TFastStringListOf() = default;
    TFastStringListOf(const TFastStringListOf&) = delete;
    TFastStringListOf& operator=(const TFastStringListOf&) = delete;
    virtual ~TFastStringListOf() = default;

    int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
    const QString& Strings(int32_t index) const { return fItems[CheckIndex(index)].Str; }
    const QString& Get(int32_t index) const { return Strings(index); }
    T* Objects(int32_t index) const { return Ptr(fItems[CheckIndex(index)].Obj); }
    void PutObject(int32_t index, ObjectArg object) { fItems[CheckIndex(index)].Obj = std::move(object); }
    // The object of the entry s (found as Find finds it), the entry added when there is none.
    void PutObjectOf(const QString& s, ObjectArg object)
    {
        int32_t index;
        if (Find(s, index))
            PutObject(index, std::move(object));
        else
            AddObject(s, std::move(object));
    }
    void PutString(int32_t index, const QString& s)
    {
        CheckIndex(index);
        if (fSorted)
            fast_string_list_detail::RaiseListError("SSortedListError");
        fItems[index].Str = s;
    }

    bool Sorted() const { return fSorted; }
    void SetSorted(bool value)
    {
        if (value == fSorted)
            return;
        if (value)
            Sort();
        fSorted = value;
    }
    bool CaseSensitive() const { return fCaseSensitive; }
    void SetCaseSensitive(bool value)
    {
        if (value == fCaseSensitive)
            return;
        fCaseSensitive = value;
        if (fSorted)
            Sort();
    }
    TDuplicates Duplicates() const { return fDuplicates; }
    void SetDuplicates(TDuplicates value) { fDuplicates = value; }

    // Binary search (the list must be sorted): Index is the first entry not below s, so
    // on success the first of equal entries.
    bool Find(QStringView s, int32_t& index) const
    {
        return FindFirstNotBelow(Count(), [&](int32_t i) { return CompareStrings(fItems[i].Str, s); }, index);
    }

    int32_t IndexOf(QStringView s) const
    {
        if (fSorted) {
            int32_t index;
            return Find(s, index) ? index : -1;
        }
        for (int32_t i = 0; i < Count(); ++i)
            if (CompareStrings(fItems[i].Str, s) == 0)
                return i;
        return -1;
    }

    int32_t IndexOfObject(const T* object) const
    {
        for (int32_t i = 0; i < Count(); ++i)
            if (Ptr(fItems[i].Obj) == object)
                return i;
        return -1;
    }

    int32_t Add(const QString& s) { return AddObject(s, ObjectArg{}); }

    // On a sorted list a text already present under dupIgnore keeps the old entry and
    // its object; the object given is then dropped (freed when the list owns objects).
    int32_t AddObject(const QString& s, ObjectArg object)
    {
        int32_t index = Count();
        if (fSorted && Find(s, index)) {
            if (fDuplicates == dupIgnore)
                return index;
            if (fDuplicates == dupError)
                fast_string_list_detail::RaiseListError("SDuplicateString");
        }
        fItems.insert(fItems.begin() + index, Item{s, std::move(object)});
        return index;
    }

    void Insert(int32_t index, const QString& s) { InsertObject(index, s, ObjectArg{}); }
    void InsertObject(int32_t index, const QString& s, ObjectArg object)
    {
        if (fSorted)
            fast_string_list_detail::RaiseListError("SSortedListError");
        if (index < 0 || index > Count())
            fast_string_list_detail::RaiseListError("SListIndexError");
        fItems.insert(fItems.begin() + index, Item{s, std::move(object)});
    }

    void Delete(int32_t index) { fItems.erase(fItems.begin() + CheckIndex(index)); }

    // Removes the entry and hands its object to the caller.
    Stored Extract(int32_t index)
    {
        Stored object = std::move(fItems[CheckIndex(index)].Obj);
        fItems.erase(fItems.begin() + index);
        return object;
    }

    void Clear()
    {
        if constexpr (OwnsObjects)
            FreeListObjects();
        else
            fItems.clear();
    }

    // Frees every object in index order, then empties the list.
    void FreeListObjects() requires OwnsObjects
    {
        for (Item& item : fItems)
            item.Obj.reset();
        fItems.clear();
    }

    void Sort()
    {
        std::stable_sort(fItems.begin(), fItems.end(), [this](const Item& a, const Item& b) {
            return CompareStrings(a.Str, b.Str) < 0;
        });
    }

    int CompareStrings(QStringView a, QStringView b) const
    {
        return fast_string_list_detail::Compare(a, b, fCaseSensitive);
    }

private:
    struct Item
    {
        QString Str;
        Stored Obj{};
    };

    static T* Ptr(const Stored& stored)
    {
        if constexpr (OwnsObjects)
            return stored.get();
        else
            return stored;
    }

    int32_t CheckIndex(int32_t index) const
    {
        if (index < 0 || index >= Count())
            fast_string_list_detail::RaiseListError("SListIndexError");
        return index;
    }

    std::vector<Item> fItems;
    bool fSorted = false;
    bool fCaseSensitive = false;
    TDuplicates fDuplicates = dupIgnore;
};

// The general string list: objects of any class derived from TObjectBase, not owned.
using TFastStringList = TFastStringListOf<TObjectBase, false>;
// The same, owning and freeing its objects.
using TOwningFastStringList = TFastStringListOf<TObjectBase, true>;
