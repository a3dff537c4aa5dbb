/*
 * Trims a text by moving two indexes inwards; the QString form builds on the view form.
 */
#include "Libs/services/text/trim_text.h"

namespace framework {

QStringView TrimText(QStringView s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s[first].unicode() <= 32)
        ++first;
    while (last > first && s[last - 1].unicode() <= 32)
        --last;
    return s.mid(first, last - first);
}

QString TrimText(const QString& s)
{
    const QStringView trimmed = TrimText(QStringView(s));
    // When nothing was cut, s is returned and shares its buffer instead of being copied.
    return trimmed.size() == s.size() ? s : trimmed.toString();
}

} // namespace framework
