/*
 * Reads words, parameters and numbers from a text through one moving cursor. Init keeps the text
 * in s and points fBegin, fEnd and p into it, so s must not change without a new Init. The readers
 * start at p and leave it where the next call goes on, and they differ in whether the delimiter is
 * consumed. At the end of the text they give an empty string or 0 instead of failing.
 */
#include "html/markup/strings/string_parser.h"

#include "platform/runtime/char_classes.h"

#include <algorithm>
#include <limits>

namespace {

inline bool IsBlank(char16_t c)
{
    return c >= 1 && c <= 32;
}

} // namespace

// The list ends at its first zero byte, so character 0 cannot be a member. The cast keeps bytes
// above 127 from becoming negative indexes.
TCharSet CharSet(const char* members)
{
    TCharSet set;
    for (const char* m = members; *m; ++m)
        set.set(static_cast<unsigned char>(*m));
    return set;
}

void TStringParser::Init(const QString& text)
{
    s = text;
    fBegin = reinterpret_cast<const char16_t*>(s.utf16());
    fEnd = fBegin + s.size();
    p = fBegin;
}

void TStringParser::SetCursor(int32_t offset)
{
    p = fBegin + std::clamp<int32_t>(offset, 0, Length());
}

char16_t TStringParser::Next()
{
    if (p < fEnd)
        ++p;
    return GetCurrent();
}

QString TStringParser::Tail() const
{
    if (p == fBegin)
        return s;
    return QString(reinterpret_cast<const QChar*>(p), fEnd - p);
}

// With the cursor on "a" of "ab,c", a search for the comma gives 3.
int32_t TStringParser::CharPos(char16_t c) const
{
    for (const char16_t* q = p; q < fEnd; ++q)
        if (*q == c)
            return static_cast<int32_t>(q - p) + 1;
    return 0;
}

// Relative to the cursor; a negative n moves back, and the target is clamped to the text.
void TStringParser::Skip(int32_t n)
{
    SetCursor(static_cast<int32_t>(p - fBegin) + n);
}

void TStringParser::Skipto(char16_t c)
{
    while (p < fEnd && *p != c)
        ++p;
}

void TStringParser::SkipBlanks()
{
    while (p < fEnd && IsBlank(*p))
        ++p;
}

// Trims only CR, LF and spaces, and keeps the first character even if it is one of them. Init
// returns the cursor to the start, so its offset is saved and set again, clamped to the shorter
// text.
void TStringParser::SkipEndBlanks()
{
    int32_t offset = static_cast<int32_t>(p - fBegin);
    qsizetype n = s.size();
    while (n > 1 && (s[n - 1] == u'\r' || s[n - 1] == u'\n' || s[n - 1] == u' '))
        --n;
    if (n == s.size())
        return;
    Init(s.left(n));
    SetCursor(offset);
}

// On "a(b" the word is "a" and the cursor ends on "b". A delimiter right at the start gives an
// empty word and is still consumed.
void TStringParser::ReadWord(QString& word)
{
    SkipBlanks();
    const char16_t* start = p;
    while (p < fEnd) {
        char16_t c = *p;
        if (c == u'\n' || c == u'\r' || c == u' ' || c == u'(' || c == u')' || c == u',')
            break;
        ++p;
    }
    word = QString(reinterpret_cast<const QChar*>(start), p - start);
    if (p < fEnd)
        ++p; // the delimiter is consumed
}

// Stops on the closing delimiter and leaves it for the next call. On "(a,b)" three calls give "a",
// "b" and an empty string, the last one consuming the ")".
void TStringParser::ReadParam(QString& param)
{
    SkipBlanks();
    param.clear();
    if (p < fEnd && (*p == u',' || *p == u'('))
        ++p;
    if (p < fEnd && *p == u')') {
        ++p;
        return;
    }
    const char16_t* start = p;
    while (p < fEnd && *p != u'(' && *p != u')' && *p != u',')
        ++p;
    param = QString(reinterpret_cast<const QChar*>(start), p - start);
}

void TStringParser::ReadtoChar(char16_t c, QString& result, bool doSkipBlanks)
{
    if (doSkipBlanks)
        SkipBlanks();
    result.clear();
    if (p >= fEnd)
        return;
    const char16_t* start = p;
    // A leading run of c belongs to the result: "//a/b" read up to "/" gives "//a".
    while (p < fEnd && *p == c)
        ++p;
    while (p < fEnd && *p != c)
        ++p;
    const char16_t* stop = p;
    if (doSkipBlanks) {
        while (stop > start && stop[-1] <= 32)
            --stop;
        // Only the blank-skipping form steps over c; the other leaves the cursor on it.
        if (p < fEnd)
            ++p;
    }
    result = QString(reinterpret_cast<const QChar*>(start), stop - start);
}

void TStringParser::ReadtoChars(const TCharSet& set, QString& result)
{
    SkipBlanks();
    const char16_t* start = p;
    // The range check must come first, because test throws for an index of 256 or more.
    while (p < fEnd && !(*p < 256 && set.test(*p)))
        ++p;
    result = QString(reinterpret_cast<const QChar*>(start), p - start);
}

// True means only that text was left, not that a digit follows; the callers then read no digits
// and return 0. "+-5" is accepted as -5.
bool TStringParser::SkipToNumber(bool& negative)
{
    SkipBlanks();
    if (p < fEnd && *p == u',') {
        ++p;
        SkipBlanks();
    }
    if (p >= fEnd)
        return false;
    // An optional "+", then an optional "-".
    if (*p == u'+')
        ++p;
    negative = p < fEnd && *p == u'-';
    if (negative)
        ++p;
    return true;
}

int32_t TStringParser::ReadInt()
{
    bool negative = false;
    if (!SkipToNumber(negative))
        return 0;
    uint32_t value = 0; // wraps on overflow rather than failing
    while (p < fEnd && *p >= u'0' && *p <= u'9')
        value = value * 10 + (*p++ - u'0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t TStringParser::ReadHex()
{
    bool negative = false;
    if (!SkipToNumber(negative))
        return 0;
    uint32_t value = 0;
    while (p < fEnd) {
        const int32_t digit = HexDigitValue(*p);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<uint32_t>(digit);
        ++p;
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

float TStringParser::ReadNum()
{
    bool negative = false;
    if (!SkipToNumber(negative))
        return 0;
    double value = 0;
    while (p < fEnd && *p >= u'0' && *p <= u'9')
        value = value * 10 + (*p++ - u'0');
    // The dot is taken only when a digit follows, so "5." gives 5 and leaves the cursor on the
    // dot. For "12.5" the fraction is 5 and the scale 10, which adds 0.5.
    if (p + 1 < fEnd && *p == u'.' && p[1] >= u'0' && p[1] <= u'9') {
        ++p;
        double scale = 1;
        double fraction = 0;
        while (p < fEnd && *p >= u'0' && *p <= u'9') {
            // Digits past what a float can hold are read but not counted, so a very long
            // fraction cannot overflow both parts into not-a-number.
            if (scale < 1e15) {
                fraction = fraction * 10 + (*p - u'0');
                scale *= 10;
            }
            ++p;
        }
        value += fraction / scale;
    }
    // Absurdly long digit runs stay finite.
    value = std::min(value, static_cast<double>(std::numeric_limits<float>::max()));
    // The sign belongs to the whole number, fraction included.
    return static_cast<float>(negative ? -value : value);
}

// Only the text is folded: a prefix with an upper-case ASCII letter never matches. The cursor
// stays where it is.
bool TStringParser::StartsWith(QStringView lowerCasePrefix) const
{
    if (fEnd - p < lowerCasePrefix.size())
        return false;
    for (qsizetype i = 0; i < lowerCasePrefix.size(); ++i)
        if (AsciiLower(p[i]) != lowerCasePrefix[i].unicode())
            return false;
    return true;
}
