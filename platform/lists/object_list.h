#pragma once

#include "platform/runtime/exception.h"
#include "platform/lists/object_base.h"

#include <cstdint>
#include <memory>
#include <vector>

// A list of objects that it owns and frees with itself.
class TObjectList : public TObjectBase
{
public:
    int32_t Count() const { return int32_t(fItems.size()); }
    // An index outside the list raises EStringListError "SListIndexError".
    TObjectBase* Items(int32_t Index) const
    {
        if (Index < 0 || Index >= Count())
            throw EStringListError(QStringLiteral("SListIndexError"));
        return fItems[size_t(Index)].get();
    }
    int32_t Add(std::unique_ptr<TObjectBase> Item)
    {
        fItems.push_back(std::move(Item));
        return Count() - 1;
    }
    void Clear() { fItems.clear(); }

    // The position of Item; -1 when the list does not hold it.
    int32_t IndexOf(const TObjectBase* Item) const
    {
        for (size_t i = 0; i < fItems.size(); ++i)
            if (fItems[i].get() == Item)
                return int32_t(i);
        return -1;
    }
    // Takes Item out of the list and hands it to the caller, who owns it from now on;
    // null when the list does not hold it.
    std::unique_ptr<TObjectBase> Extract(const TObjectBase* Item)
    {
        const int32_t index = IndexOf(Item);
        if (index < 0)
            return nullptr;
        std::unique_ptr<TObjectBase> item = std::move(fItems[size_t(index)]);
        fItems.erase(fItems.begin() + index);
        return item;
    }

private:
    std::vector<std::unique_ptr<TObjectBase>> fItems;
};

// A collection: a list whose items it makes itself, all of one class (NewItem).
class TCollection : public TObjectList
{
public:
    // A new item at the end.
    TObjectBase* AddItem() { return Items(Add(NewItem())); }

protected:
    virtual std::unique_ptr<TObjectBase> NewItem() = 0;
};
