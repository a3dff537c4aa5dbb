/*
 * Copies the text between tags in one forward pass, without parsing HTML or decoding entities.
 */
#include "html/controls/tabs/strip_tags.h"

QString StripTags(const QString& Text)
{
    QString result;
    result.reserve(Text.size());
    qsizetype from = 0;
    while (from < Text.size()) {
        const qsizetype open = Text.indexOf(u'<', from);
        if (open < 0) {
            result += QStringView(Text).mid(from);
            break;
        }
        result += QStringView(Text).mid(from, open - from);
        const qsizetype close = Text.indexOf(u'>', open + 1);
        // For "x < y" from becomes 3, giving "x  y" with both blanks.
        from = close < 0 ? open + 1 : close + 1;
    }
    return result;
}
