/*
 * Turns HTML tables into tab-separated text or semicolon-separated rows. Both conversions first
 * replace the tags that end cells and rows with separators, and only then let RemoveTags drop the
 * remaining tags; in the other order the table's structure would be lost.
 */
#include "Libs/services/text/html_to_text.h"

#include "html/markup/strings/fast_string.h"
#include "html/markup/strings/text_routines.h"

#include <initializer_list>

namespace framework {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Each of the texts replaced by `by`, in the order given, case-sensitively.
QString ReplaceAll(QString s, std::initializer_list<const char16_t*> texts, const QString& by)
{
    for (const char16_t* text : texts)
        s = FastReplace(s, QStringView(text), by);
    return s;
}

// What ends a row in both conversions.
QString EndRows(const QString& s)
{
    return ReplaceAll(s, {u"<br/>", u"</tr>", u"</h1>", u"</h2>", u"</h3>", u"</table>"}, kCrLf);
}

} // namespace

QString RemoveTags(const QString& s)
{
    TFastString out(65535);
    const QStringView text(s);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'<', from);
        if (open < 0) {
            out.Add(text.mid(from));
            break;
        }
        out.Add(text.mid(from, open - from));
        const qsizetype close = text.indexOf(u'>', open + 1);
        // A "<" that is never closed is dropped alone and the text after it is kept: "a <b" gives
        // "a b".
        from = close < 0 ? open + 1 : close + 1;
    }
    return out.ToString();
}

QString HTMLtoTXT(const QString& html)
{
    const QString cells = ReplaceAll(html, {u"</th>", u"</td>"}, QStringLiteral("\t"));
    return RemoveTags(EndRows(cells));
}

QString HTMLtoCSV(const QString& html)
{
    // Line breaks in the source become spaces, so that only EndRows starts a new row.
    QString s = ReplaceAll(html, {u"&nbsp;", u"\r", u"\n"}, QStringLiteral(" "));
    s = FastReplace(s, u"&amp;", u"&");
    s = FastReplace(s, u"&quot;", u"\"");
    // Must follow the entity replacements, which need their ";", and precede the cell ends, so
    // that "a;b</td>" gives "a b;".
    s = FastReplace(s, u";", u" ");
    s = ReplaceAll(s, {u"</th>", u"<td/>", u"</td>"}, QStringLiteral(";"));
    return RemoveTags(EndRows(s));
}

} // namespace framework
