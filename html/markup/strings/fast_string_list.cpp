/*
 * Holds the parts of TFastStringListOf that do not depend on its template parameters: raising
 * EStringListError and choosing the exact or case-folding comparison.
 */
#include "html/markup/strings/fast_string_list.h"

#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

namespace fast_string_list_detail {

void RaiseListError(const char* message)
{
    throw EStringListError(QString::fromLatin1(message));
}

int Compare(QStringView a, QStringView b, bool caseSensitive) noexcept
{
    return caseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

} // namespace fast_string_list_detail
