#include "html/markup/nodes/html_tokenizer.h"

#include "platform/runtime/char_classes.h"

#include "html/markup/nodes/char_references.h"

#include <algorithm>

namespace {

inline bool IsBlank(char16_t c)
{
    return c >= 1 && c <= 32;
}

inline bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool IsIdentChar(char16_t c)
{
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u':' ||
           c == u'.';
}

// The characters that begin an identifier.
inline bool IsNameStart(char16_t c)
{
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

// Whether the "<" at p opens a tag, an end tag, a comment, a section, a declaration or a
// processing instruction; any other "<" is text.
inline bool StartsMarkup(const char16_t* p, const char16_t* end)
{
    if (p + 1 >= end)
        return false;
    const char16_t c = p[1];
    return c == u'/' || c == u'!' || c == u'?' || IsNameStart(c);
}

// Whether [p, end) begins with `lower`, ignoring the case of ASCII letters.
bool StartsWithNoCase(const char16_t* p, const char16_t* end, QStringView lower)
{
    if (end - p < lower.size())
        return false;
    for (qsizetype i = 0; i < lower.size(); ++i)
        if (AsciiLower(p[i]) != lower[i].unicode())
            return false;
    return true;
}

// The first occurrence of `what` in [p, end), or end.
const char16_t* Find(const char16_t* p, const char16_t* end, QStringView what)
{
    const char16_t* w = reinterpret_cast<const char16_t*>(what.utf16());
    const char16_t* hit = std::search(p, end, w, w + what.size());
    return hit;
}

} // namespace

THTMLTokenizer::THTMLTokenizer(const QString& s)
    : SP(s)
{
}

const char16_t* THTMLTokenizer::SetToken(THTMLTokenType type, const char16_t* from,
                                         const char16_t* to, const char16_t* next)
{
    Token.CType = type;
    Token.Name = QStringView(from, to - from);
    return next;
}

bool THTMLTokenizer::NextToken()
{
    const char16_t* p = SP.p;
    const char16_t* end = SP.fEnd;
    if (p >= end) {
        Empty = true;
        return false;
    }
    Token.StartPos = static_cast<int32_t>(p - SP.fBegin) + 1;
    const THTMLTokenType previous = Token.CType;
    const char16_t c = *p;

    if (previous == htTagEnd && c != u'<') {
        p = ReadText(p, false);
    } else {
        switch (c) {
        case u'\t':
        case u'\n':
        case u'\r':
        case u' ':
            if (InTag) {
                const char16_t* start = p;
                while (p < end && IsBlank(*p))
                    ++p;
                p = SetToken(htSpace, start, p, p);
                if (p >= end) {
                    // A tag cut off by the end of the text after a blank gives nothing more.
                    SP.p = p;
                    Token.EndPos = static_cast<int32_t>(p - SP.fBegin);
                    Empty = true;
                    return false;
                }
            } else {
                p = ReadText(p, previous == htEq);
            }
            break;
        case u'"':
        case u'\'':
            p = InTag ? ReadQuoted(p) : ReadText(p, previous == htEq);
            break;
        case u'/':
            if (InTag) {
                // An end tag, and a self-closed script or style element, have no raw body.
                // A "/" inside an unquoted value such as type=text/javascript keeps it.
                if (previous == htTagStart || (p + 1 < end && p[1] == u'>'))
                    CurrentTag = {};
                p = SetToken(htTagClose, p, p + 1, p + 1);
            } else {
                p = ReadText(p, previous == htEq);
            }
            break;
        case u'=':
            p = InTag ? SetToken(htEq, p, p + 1, p + 1) : ReadText(p, previous == htEq);
            break;
        case u'<': {
            char16_t c1 = p + 1 < end ? p[1] : u'\0';
            char16_t c2 = p + 2 < end ? p[2] : u'\0';
            if (c1 == u'!' && c2 == u'-')
                p = ReadDelimited(p, 4, u"-->", htComment);
            else if (c1 == u'!' && c2 == u'[')
                p = ReadDelimited(p, 9, u"]]>", htCData);
            else if (c1 == u'!')
                p = ReadDelimited(p, 2, u">", htCustom);
            else if (c1 == u'?')
                p = ReadDelimited(p, 2, u"?>", htComment);
            else if (StartsMarkup(p, end)) {
                InTag = true;
                p = SetToken(htTagStart, p, p + 1, p + 1);
            } else {
                // A "<" that can start no tag ("a < b", or at the very end) is text.
                p = ReadText(p, previous == htEq, true);
            }
            break;
        }
        case u'>':
            if (!InTag) {
                p = ReadText(p, false); // a ">" in running text
                break;
            }
            InTag = false;
            p = SetToken(htTagEnd, p, p + 1, p + 1);
            if (!XMLMode && !CurrentTag.isEmpty()) {
                if (CurrentTag.compare(u"script", Qt::CaseInsensitive) == 0) {
                    p = ReadRawBody(p, u"</script>");
                    Token.CType = htScript;
                } else if (CurrentTag.compare(u"style", Qt::CaseInsensitive) == 0) {
                    p = ReadRawBody(p, u"</style>");
                    Token.CType = htStyle;
                }
            }
            break;
        default:
            if (IsNameStart(c))
                p = InTag ? ReadIdent(p, previous) : ReadText(p, previous == htEq);
            else
                p = ReadText(p, previous == htEq);
            break;
        }
    }
    SP.p = p;
    Token.EndPos = static_cast<int32_t>(p - SP.fBegin);
    return true;
}

const char16_t* THTMLTokenizer::ReadIdent(const char16_t* p, THTMLTokenType previous)
{
    const char16_t* start = p++;
    const char16_t* end = SP.fEnd;
    while (p < end && IsIdentChar(*p))
        ++p;
    SetToken(htIdent, start, p, p);
    if (previous == htTagStart)
        CurrentTag = Token.Name;
    return p;
}

// Text runs up to "<" or the end; inside a tag (or right after "=") a space or ">" ends
// it as well, which is how unquoted attribute values are read. Character references are
// decoded; text without any is a slice of the source. With literalFirst the first
// character belongs to the text whatever it is.
const char16_t* THTMLTokenizer::ReadText(const char16_t* p, bool stopAtSpace, bool literalFirst)
{
    stopAtSpace = stopAtSpace || InTag;
    const char16_t* start = p;
    const char16_t* end = SP.fEnd;
    if (literalFirst)
        ++p;
    auto stops = [stopAtSpace, end](const char16_t* q) {
        const char16_t c = *q;
        return (c == u'<' && StartsMarkup(q, end)) || (stopAtSpace && (c == u' ' || c == u'>'));
    };
    while (p < end && *p != u'&' && !stops(p))
        ++p;
    if (p == end || *p != u'&')
        return SetToken(htString, start, p, p);

    fBuffer.resize(0);
    fBuffer.append(QStringView(start, p - start));
    while (p < end && !stops(p)) {
        if (*p == u'&')
            p = AppendReference(p + 1);
        const char16_t* run = p;
        while (p < end && *p != u'&' && !stops(p))
            ++p;
        fBuffer.append(QStringView(run, p - run));
    }
    Token.CType = htString;
    Token.Name = fBuffer;
    return p;
}

// Decodes the reference after an "&" into the buffer; returns where reading goes on.
const char16_t* THTMLTokenizer::AppendReference(const char16_t* p)
{
    char16_t decoded[2];
    int32_t n = DecodeCharReference(p, SP.fEnd, decoded);
    fBuffer.append(QStringView(decoded, n));
    return p;
}

// A string between double quotes or apostrophes; the other quote character does not end
// it. The closing quote is consumed; an unclosed string runs to the end of the text.
const char16_t* THTMLTokenizer::ReadQuoted(const char16_t* p)
{
    const char16_t quote = *p++;
    const char16_t* start = p;
    const char16_t* end = SP.fEnd;
    while (p < end && *p != quote && *p != u'&')
        ++p;
    if (p == end || *p == quote) {
        SetToken(htString, start, p, p);
        return p < end ? p + 1 : p;
    }
    fBuffer.resize(0);
    fBuffer.append(QStringView(start, p - start));
    while (p < end && *p != quote) {
        if (*p == u'&')
            p = AppendReference(p + 1);
        const char16_t* run = p;
        while (p < end && *p != quote && *p != u'&')
            ++p;
        fBuffer.append(QStringView(run, p - run));
    }
    Token.CType = htString;
    Token.Name = fBuffer;
    return p < end ? p + 1 : p;
}

// Comments, CDATA sections, declarations and processing instructions: `skip` opening
// characters are passed, the text runs to the terminator, which is consumed. One that is
// still open at the end of the text takes the rest of the text.
const char16_t* THTMLTokenizer::ReadDelimited(const char16_t* p, int32_t skip,
                                              QStringView terminator, THTMLTokenType type)
{
    const char16_t* end = SP.fEnd;
    const char16_t* start = p + std::min<qsizetype>(skip, end - p);
    const char16_t* stop = Find(start, end, terminator);
    const char16_t* next = stop == end ? end : stop + terminator.size();
    return SetToken(type, start, stop, next);
}

// The body of a script or style element: everything up to its end tag, written exactly
// so but in any letter case. The cursor stays on the end tag.
const char16_t* THTMLTokenizer::ReadRawBody(const char16_t* p, QStringView endTag)
{
    const char16_t* start = p;
    const char16_t* end = SP.fEnd;
    while (p < end) {
        if (*p == u'<' && StartsWithNoCase(p, end, endTag))
            break;
        ++p;
    }
    Token.Name = QStringView(start, p - start);
    return p;
}
