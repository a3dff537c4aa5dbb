#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// Case and character-code routines of the framework. Case follows one fixed rule, the
// platform's (each UTF-16 unit mapped by Unicode's simple case mapping, Cyrillic folding
// as Latin does), whatever the machine's locale.
namespace framework {

bool SameText(QStringView s1, QStringView s2);   // equal ignoring case
int CompareText(QStringView s1, QStringView s2); // ignoring case: <0, 0 or >0
// The first character upper-cased, every other one lower-cased.
QString ProperCase(QStringView s);
// Every character's 16-bit code plus shift, wrapping within 16 bits.
QString ShiftStr(QStringView s, int32_t shift);

} // namespace framework
