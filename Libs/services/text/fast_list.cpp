/*
 * Adds to the platform's string list a choice of text or integer order, lookup of an entry's
 * object by key, and optional ownership of the objects.
 */
#include "Libs/services/text/fast_list.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/text_compare.h"

namespace framework {

TFastList::TFastList(bool AOwnsObjects, bool ASorted)
    : FOwnsObjects(AOwnsObjects)
{
    SetSorted(ASorted);
}

TFastList::~TFastList()
{
    // Must happen here, while the base class still holds the entries.
    if (FOwnsObjects)
        FreeObjects();
}

int TFastList::CompareStrings(QStringView a, QStringView b) const
{
    if (!SortAsInteger)
        return AnsiCompareStr(a, b);
    const int64_t x = StrToInt64(a.toString());
    const int64_t y = StrToInt64(b.toString());
    // Compared rather than subtracted, since a 64-bit difference could overflow.
    return x > y ? 1 : (x < y ? -1 : 0);
}

bool TFastList::FindObject(QStringView Key, TObjectBase*& O) const
{
    int32_t index = 0;
    if (!Find(Key, index))
        return false;
    O = Objects(index);
    return true;
}

void TFastList::FreeObjects()
{
    for (int32_t i = 0; i < Count(); ++i) {
        TObjectBase* object = Objects(i);
        PutObject(i, nullptr); // the slot is empty before the object goes
        delete object;
    }
}

} // namespace framework
