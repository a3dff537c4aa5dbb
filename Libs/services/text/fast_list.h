#pragma once

#include "platform/lists/object_base.h"
#include "platform/lists/string_list.h"

#include <QString>
#include <QStringView>

namespace framework {

// The framework's string list (script names, XML dictionaries, the pipeline's tables).
// Texts compare case-sensitively by the platform's fixed rule (AnsiCompareStr: "a" and "A"
// are two keys, next to each other), or, with SortAsInteger, as 64-bit integers, so that
// "9" comes before "10"; a text that is no integer then raises EConvertError from the
// sorted operations, and the list stays as it was.
//
// With FOwnsObjects the objects are the list's: they are freed when the list is, and by
// FreeObjects. Delete and Clear never free them, since callers that own a list free an
// entry's object themselves before they take it out.
class TFastList : public TStringList
{
public:
    explicit TFastList(bool AOwnsObjects = false, bool ASorted = false);
    ~TFastList() override;

    int CompareStrings(QStringView a, QStringView b) const override;

    // Binary search of a sorted list: the object of Key's entry; O is left as it was when
    // there is none.
    bool FindObject(QStringView Key, TObjectBase*& O) const;
    // Frees every object and empties its slot; the texts stay.
    void FreeObjects();
    // The same, for lists that hold buffers. Every slot holds an object derived from
    // TObjectBase, which releases its buffer the way it was made, so nothing is ever
    // released as a raw block of memory.
    void FreePointers() { FreeObjects(); }

    bool FOwnsObjects;
    bool SortAsInteger = false;
};

// A text with a number, kept as the object of a list entry.
class TStringData : public TObjectBase
{
public:
    TStringData(const QString& s1, int32_t t1) : s(s1), t(t1) {}

    QString s;
    int32_t t;
};

} // namespace framework
