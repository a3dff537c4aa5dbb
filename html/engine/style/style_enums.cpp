/*
 * Picks a horizontal alignment from the first letter alone, so "center", "CENTRE" and "c" all give
 * thCenter.
 */
#include "html/engine/style/style_enums.h"

#include "platform/runtime/text_compare.h"

THAlign HAlignFromText(QStringView text)
{
    if (text.isEmpty())
        return thLeftJustify;
    switch (AsciiUpper(text.front().unicode())) {
    case u'C':
        return thCenter;
    case u'J':
        return thJustify;
    case u'R':
        return thRightJustify;
    default:
        return thLeftJustify;
    }
}
