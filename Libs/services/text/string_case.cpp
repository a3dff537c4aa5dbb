/*
 * Compares and recases text through the platform's routines, so comparing and converting follow
 * the same case rule.
 */
#include "Libs/services/text/string_case.h"

#include "platform/runtime/text_compare.h"

namespace framework {

bool SameText(QStringView s1, QStringView s2)
{
    return AnsiSameText(s1, s2);
}

int CompareText(QStringView s1, QStringView s2)
{
    return AnsiCompareText(s1, s2);
}

QString ProperCase(QStringView s)
{
    QString result = AnsiLowerCase(s);
    if (!result.isEmpty())
        result[0] = QChar(UpperUnit(result[0].unicode()));
    return result;
}

QString ShiftStr(QStringView s, int32_t shift)
{
    QString result(s.size(), Qt::Uninitialized);
    // A negative shift wraps as unsigned, and the cut to 16 bits restores it: 66 shifted by -1
    // gives 65.
    for (qsizetype i = 0; i < s.size(); ++i)
        result[i] = QChar(static_cast<char16_t>(s[i].unicode() + static_cast<uint32_t>(shift)));
    return result;
}

} // namespace framework
