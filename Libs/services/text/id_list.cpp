#include "Libs/services/text/id_list.h"

#include "platform/runtime/exception.h"

namespace framework {

TIDList::~TIDList()
{
    if (FOwnsObjects)
        FreeObjects();
}

void TIDList::Put(int32_t Index, uint32_t ID)
{
    // A sorted list refuses the change whatever the index.
    if (Sorted())
        throw EStringListError(QStringLiteral("SSortedListError"));
    FList.Put(Index, ID);
}

void TIDList::FreeObjects()
{
    for (int32_t i = 0; i < Count(); ++i) {
        TObjectBase* object = GetObject(i);
        PutObject(i, nullptr);
        delete object;
    }
}

} // namespace framework

