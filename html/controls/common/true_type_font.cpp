/*
 * Scans the installed families, then asks about scalability under the family's own spelling, not
 * the caller's; the first match decides.
 */
#include "html/controls/common/true_type_font.h"

#include "platform/runtime/text_compare.h"

#include <QFontDatabase>
#include <QStringList>

bool IsTrueTypeFont(const QString& Name)
{
    if (Name.isEmpty())
        return false;
    for (const QString& family : QFontDatabase::families())
        if (SameText(family, Name))
            return QFontDatabase::isScalable(family);
    return false;
}
