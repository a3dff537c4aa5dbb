#include "Libs/services/xml/xml_text.h"

#include "html/markup/nodes/html_attributes.h"
#include "html/markup/xml/xml_node.h"
#include "platform/runtime/conversions.h"

#include <initializer_list>
#include <utility>

namespace {

// Replaces each character of s that `entity` maps to a non-null text; s itself is
// returned (shared, not copied) when nothing needs replacing.
template <typename EntityOf>
QString ReplaceChars(const QString& s, EntityOf entity)
{
    const QChar* data = s.constData();
    const qsizetype n = s.size();
    qsizetype first = 0;
    while (first < n && entity(data[first]) == nullptr)
        ++first;
    if (first == n)
        return s;
    QString out;
    out.reserve(n + n / 8 + 8);
    out.append(data, first);
    for (qsizetype i = first; i < n; ++i) {
        if (const char* e = entity(data[i]))
            out.append(QLatin1StringView(e));
        else
            out.append(data[i]);
    }
    return out;
}

const char* AttrEntity(QChar c)
{
    switch (c.unicode()) {
    case u'&': return "&amp;";
    case u'"': return "&quot;";
    case u'<': return "&lt;";
    default: return nullptr;
    }
}

} // namespace

QString XMLEncode(const QString& s)
{
    return ReplaceChars(s, [](QChar c) { return c == u'>' ? "&gt;" : AttrEntity(c); });
}

// Attribute values and text escape exactly as the markup library's XML writers do.
QString XMLEncodeAttr(const QString& s)
{
    return EscapeXmlAll(s);
}

QString XMLEncodeText(const QString& s)
{
    return EscapeXmlText(s);
}

void AppendXMLEncodedText(QString& out, QStringView s)
{
    AppendEscapedMarkup(out, s, false);
}

namespace {

// Replaces each entity by its character, in the order given ("&amp;" last, so that an
// escaped entity is not decoded twice); s itself is returned when it holds no "&".
QString ReplaceEntities(const QString& s, std::initializer_list<std::pair<const char*, const char*>> entities)
{
    if (!s.contains(u'&'))
        return s;
    QString out = s;
    for (const auto& [entity, text] : entities)
        out.replace(QLatin1StringView(entity), QLatin1StringView(text));
    return out;
}

} // namespace

QString XMLDecode(const QString& s)
{
    return ReplaceEntities(s, {{"&gt;", ">"}, {"&lt;", "<"}, {"&quot;", "\""}, {"&amp;", "&"}});
}

QString DecodeXMLText(const QString& s)
{
    return ReplaceEntities(s, {{"&lt;", "<"}, {"&amp;", "&"}});
}

namespace {

// The character a numeric reference's digits name, or -1 when they name none (empty,
// not a number, zero, a surrogate, beyond U+10FFFF).
char32_t ReferencedChar(QStringView digits)
{
    int base = 10;
    if (!digits.isEmpty() && (digits[0] == u'x' || digits[0] == u'X')) {
        base = 16;
        digits = digits.mid(1);
    }
    if (digits.isEmpty() || digits.size() > 8)
        return char32_t(-1);
    uint32_t code = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int d = -1;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (base == 16 && (u | 0x20) >= u'a' && (u | 0x20) <= u'f')
            d = (u | 0x20) - u'a' + 10;
        if (d < 0)
            return char32_t(-1);
        code = code * uint32_t(base) + uint32_t(d);
    }
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return char32_t(-1);
    return char32_t(code);
}

} // namespace

QString DecodeXMLEntities(QStringView s)
{
    qsizetype amp = s.indexOf(u'&');
    if (amp < 0)
        return s.toString();
    QString out;
    out.reserve(s.size());
    qsizetype done = 0;
    while (amp >= 0) {
        // An entity is short; a ";" farther away than this ends none, so the search stops
        // there (a text of many "&" and no ";" is read in one pass).
        const qsizetype within = s.mid(amp + 1, 12).indexOf(u';');
        const qsizetype semi = within < 0 ? -1 : amp + 1 + within;
        qsizetype next = amp + 1;
        if (semi > amp + 1) {
            const QStringView name = s.mid(amp + 1, semi - amp - 1);
            char32_t c = char32_t(-1);
            if (name == u"lt")
                c = u'<';
            else if (name == u"gt")
                c = u'>';
            else if (name == u"amp")
                c = u'&';
            else if (name == u"quot")
                c = u'"';
            else if (name == u"apos")
                c = u'\'';
            else if (name[0] == u'#')
                c = ReferencedChar(name.mid(1));
            if (c != char32_t(-1)) {
                out.append(s.mid(done, amp - done));
                if (QChar::requiresSurrogates(c)) {
                    out.append(QChar(QChar::highSurrogate(c)));
                    out.append(QChar(QChar::lowSurrogate(c)));
                } else {
                    out.append(QChar(char16_t(c)));
                }
                done = next = semi + 1;
            }
        }
        amp = s.indexOf(u'&', next);
    }
    out.append(s.mid(done));
    return out;
}

namespace {

// A two-digit field after its leading zeros are stripped; "00" counts as 0.
int XSDField(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'0')
        ++i;
    return i == text.size() ? 0 : StrToInt(text.mid(i));
}

} // namespace

TDateTime XSDDatetoDate(const QString& s)
{
    const int year = StrToInt(s.left(4));
    return EncodeDate(year, XSDField(s.mid(5, 2)), XSDField(s.mid(8, 2)));
}

QString DatetoXSDDate(TDateTime d)
{
    int year, month, day;
    DecodeDate(d, year, month, day);
    return QStringLiteral("%1-%2-%3")
        .arg(year)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}
