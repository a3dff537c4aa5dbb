#pragma once

#include "Libs/pipeline/field_list.h"

#include <initializer_list>
#include <memory>

// A list with one field per type given, named F0, F1, ... in order.
inline std::unique_ptr<framework::TVornFieldList> ListOfTypes(std::initializer_list<framework::TVornFieldType> types)
{
    auto list = std::make_unique<framework::TVornFieldList>();
    int i = 0;
    for (const framework::TVornFieldType type : types)
        list->Add(std::make_unique<framework::TVornField>(nullptr, type, QStringLiteral("F%1").arg(i++), 0));
    return list;
}

// Every type once, in the enumeration's order.
inline std::unique_ptr<framework::TVornFieldList> ListOfEveryType()
{
    using namespace framework;
    return ListOfTypes({cfString, cfInteger, cfInt64, cfInt, cfFloat, cfDate, cfTime, cfDateTime, cfBoolean});
}

// Gives every field of a list of every type a value that no other field holds.
inline void FillEveryType(framework::TVornFieldList& list, int seed)
{
    for (int i = 0; i < list.Count(); ++i) {
        framework::TVornField& field = *list.GetField(i);
        field.Value = QStringLiteral("текст %1 of %2").arg(i).arg(seed);
        field.AsInt64 = -1000000000000LL * seed - i;
        field.AsInt = -1000 * seed - i;
        field.AsDateTime = 40000.25 * seed + i;
        field.IsNull = (seed + i) % 2 == 0;
    }
}
