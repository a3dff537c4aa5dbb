#pragma once

#include "platform/lists/string_list.h"

#include <QStringList>

// The texts of a string list, in order, for comparing lists in one expectation.
inline QStringList Texts(const TStringList& list)
{
    QStringList texts;
    for (int32_t i = 0; i < list.Count(); ++i)
        texts << list.Strings(i);
    return texts;
}
