#pragma once

#include <QString>

// A QString from a UTF-8 literal, short enough for tables of expectations.
inline QString Q(const char* s)
{
    return QString::fromUtf8(s);
}
