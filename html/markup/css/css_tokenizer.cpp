/*
 * Cuts CSS text into tokens, one for each call of NextToken, which overwrites the single Token.
 * NextToken takes the cursor from SP, chooses a reader by the first character and stores the
 * cursor again at the end. The readers work on raw pointers below fEnd: each takes the start of
 * its token, fills in Token and returns the place where the next one begins. Names go mostly
 * through SetName, which reuses strings to save allocations.
 */
#include "html/markup/css/css_tokenizer.h"

#include "platform/runtime/char_classes.h"

namespace {

inline bool IsBlank(char16_t c)
{
    return c >= 1 && c <= 32;
}

inline bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

inline bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool IsIdentChar(char16_t c)
{
    // Above ASCII only letters count. A surrogate is not a letter to QChar, so a name stops before
    // a character outside the basic plane.
    if (c < 128)
        return IsAsciiLetter(c) || IsDigit(c) || c == u'-' || c == u'_';
    return QChar::isLetter(c);
}

// The value of a hex digit in either case ('7' gives 7, 'F' gives 15), or -1 for other characters,
// which is how ReadString knows where an escape ends.
inline int HexValue(char16_t c)
{
    if (IsDigit(c))
        return c - u'0';
    c = AsciiLower(c);
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Names of one ASCII character point into this table, so that the frequent
// punctuation tokens cost no allocation.
constexpr char16_t kAscii[128] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
    16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,
    32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,
    48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,
    64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,
    80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,
    96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127};

// The names of one ASCII character, sharing the table above (no allocation, no
// reference counting when copied).
const std::array<QString, 128> kAsciiNames = [] {
    std::array<QString, 128> names;
    // fromRawData does not copy: the strings point into kAscii, which has static storage and so
    // outlives the tokens that share them.
    for (int i = 0; i < 128; ++i)
        names[i] = QString::fromRawData(reinterpret_cast<const QChar*>(&kAscii[i]), 1);
    return names;
}();

// Appends the character of an escape's code point; code points that are no
// character (0, surrogates, beyond U+10FFFF) become U+FFFD.
void AppendCodePoint(QString& s, uint32_t code)
{
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = 0xFFFD;
    // Beyond 16 bits a code point takes two units: 0x1F600 is appended as 0xD83D, 0xDE00. The
    // replacement above has already ruled out values too large for a pair.
    if (code > 0xFFFF) {
        s.append(QChar(QChar::highSurrogate(code)));
        s.append(QChar(QChar::lowSurrogate(code)));
    } else {
        s.append(QChar(static_cast<char16_t>(code)));
    }
}

// Decides by the first two letters, ignoring case, so "PX" is muPX and "rem" is known by "re". A
// pair that matches no unit gives back current.
TMeasureUnit UnitOf(char16_t first, char16_t second, TMeasureUnit current)
{
    first = AsciiLower(first);
    second = AsciiLower(second);
    switch (first) {
    case u'c':
        return second == u'm' ? muCM : current;
    case u'e':
        return second == u'm' ? muEM : second == u'x' ? muEX : current;
    case u'i':
        return second == u'n' ? muIN : current;
    case u'm':
        return second == u'm' ? muMM : second == u's' ? muMS : current;
    case u'p':
        return second == u'x' ? muPX : second == u't' ? muPt : second == u'c' ? muPC : current;
    case u'r':
        return second == u'e' ? muREM : current;
    case u's':
        return muS;
    case u'v':
        return second == u'w' ? muVW : muVH;
    default:
        return current;
    }
}

} // namespace

TCSSTokenizer::TCSSTokenizer(const QString& s, bool ConvertNumbers)
    : SP(s), fConvertNumbers(ConvertNumbers)
{
    // Both pointers lead into the text held by SP; fEnd is one past its last character and is
    // never read.
    fBegin = reinterpret_cast<const char16_t*>(SP.Text().utf16());
    fEnd = fBegin + SP.Length();
    SP.SkipBlanks();
}

void TCSSTokenizer::SetName(const char16_t* from, const char16_t* to)
{
    // An empty name, as after a lone "#", has length 0, so *from is not read for it.
    const qsizetype length = to - from;
    if (length == 1 && *from < 128) {
        Token.Name = kAsciiNames[*from];
        return;
    }
    if (length > 24) {
        Token.Name = QString(reinterpret_cast<const QChar*>(from), length);
        return;
    }
    // Short names are looked up in a small cache with one string per place, so a property or unit
    // that recurs shares its text. For "px" the hash starts at 2, becomes 2 * 31 + 112 = 174, then
    // 174 * 31 + 120 = 5514. Two names may fall on the same place; the later one then replaces the
    // earlier, which costs an allocation but never gives a wrong name.
    uint32_t hash = static_cast<uint32_t>(length);
    for (const char16_t* p = from; p < to; ++p)
        hash = hash * 31 + *p;
    QString& cached = fNameCache[(hash ^ (hash >> 8)) % kNameCacheSize];
    // The sizes are compared first, so that compare reads no further than the cached string
    // reaches.
    if (cached.size() != length
        || std::char_traits<char16_t>::compare(reinterpret_cast<const char16_t*>(cached.constData()),
                                               from, length) != 0)
        cached = QString(reinterpret_cast<const QChar*>(from), length);
    Token.Name = cached;
}

const char16_t* TCSSTokenizer::ScanName(const char16_t* p) const
{
    while (p < fEnd && IsIdentChar(*p))
        ++p;
    return p;
}

bool TCSSTokenizer::NextToken()
{
    const char16_t* p = SP.PTail();
    // At the end Token is left as it was; only Empty and the result tell the caller.
    if (p >= fEnd) {
        Empty = true;
        return false;
    }
    const char16_t* start = p;
    Token.StartPos = PosOf(p);
    bool result = true;
    char16_t c = *p;
    switch (c) {
    case u'\t':
    case u'\n':
    case u'\r':
    case u' ':
        Token.CType = ctSpace;
        ++p;
        while (p < fEnd && IsBlank(*p))
            ++p;
        SetName(start, p);
        // Blanks that reach the end of the text fill in Token but return false, so a loop on the
        // result stops without seeing them.
        result = p < fEnd;
        break;
    case u'"':
    case u'\'':
        p = ReadString(p);
        break;
    case u'#':
    case u'@':
        p = ScanName(p + 1);
        Token.Color = 0;
        // A hash drops its mark while an at-keyword keeps it: "#fff" is named "fff", "@media"
        // stays "@media".
        if (c == u'#') {
            Token.CType = ctHash;
            SetName(start + 1, p);
        } else {
            Token.CType = ctAtKeyword;
            SetName(start, p);
        }
        break;
    case u'(':
    case u')':
    case u',':
    case u':':
    case u';':
    case u'[':
    case u']':
    case u'{':
    case u'}': {
        static constexpr TCSSTokenType kinds[] = {ctOpenPar,   ctClosePar, ctComma,
                                                  ctColon,     ctSemicolon, ctOpenBr,
                                                  ctCloseBr,   ctBlockStart, ctBlockEnd};
        static constexpr char16_t chars[] = u"(),:;[]{}";
        // The two arrays run in parallel: ';' is found at 4, and kinds[4] is ctSemicolon. The
        // search needs no bound because chars holds exactly the characters of these case labels; a
        // new label needs an entry in both.
        int i = 0;
        while (chars[i] != c)
            ++i;
        Token.CType = kinds[i];
        ++p;
        SetName(start, p);
        break;
    }
    case u'-':
        if (p + 1 < fEnd && (IsDigit(p[1]) || p[1] == u'.'))
            p = ReadNumber(p);
        else
            p = ReadIdent(p);
        // ReadIdent always moves on here, since "-" is itself a name character: "-moz-box" is one
        // identifier, and a lone "-" is one too.
        break;
    case u'+':
        // A sign, as "-" is, when a number follows ("+6em", "+.5"); otherwise the
        // sibling combinator.
        if (p + 1 < fEnd && (IsDigit(p[1]) || (p[1] == u'.' && p + 2 < fEnd && IsDigit(p[2])))) {
            p = ReadNumber(p);
        } else {
            p = ReadDelimiter(p);
        }
        break;
    case u'.':
        // ".5em" is a number, while ".note" gives the delimiter "." now and the identifier "note"
        // on the next call.
        if (p + 1 < fEnd && IsDigit(p[1])) {
            p = ReadNumber(p);
        } else {
            p = ReadDelimiter(p);
        }
        break;
    case u'/':
        if (p + 1 < fEnd && p[1] == u'*') {
            p = ReadComment(p);
        } else {
            p = ReadDelimiter(p);
        }
        break;
    default:
        if (IsDigit(c)) {
            p = ReadNumber(p);
        } else if (IsAsciiLetter(c) || c == u'_') {
            p = ReadIdent(p);
        } else {
            p = ReadDelimiter(p);
        }
        break;
    }
    SetCursor(p);
    // EndPos is inclusive: one less than the position where the next token starts.
    Token.EndPos = PosOf(p) - 1;
    return result;
}

// One character that starts no other token, as a delimiter of its own.
const char16_t* TCSSTokenizer::ReadDelimiter(const char16_t* p)
{
    Token.CType = ctDelimiter;
    SetName(p, p + 1);
    return p + 1;
}

// An identifier; followed by "(" it is a function, or a URL for "url".
const char16_t* TCSSTokenizer::ReadIdent(const char16_t* p)
{
    const char16_t* start = p;
    p = ScanName(p);
    Token.Color = 0;
    Token.CType = ctIdent;
    SetName(start, p);
    // The "(" must follow directly; with a blank between, the name stays an identifier.
    if (p >= fEnd || *p != u'(')
        return p;
    if (!(p - start == 3 && AsciiLower(start[0]) == u'u' && AsciiLower(start[1]) == u'r'
          && AsciiLower(start[2]) == u'l')) {
        Token.CType = ctFunction; // the "(" is the next token
        return p;
    }
    Token.CType = ctURI;
    ++p;
    while (p < fEnd && IsBlank(*p))
        ++p;
    if (p < fEnd && (*p == u'"' || *p == u'\'')) {
        p = ReadString(p);
        // ReadString has set ctString, so the type is put back; Name keeps the unquoted, unescaped
        // content.
        Token.CType = ctURI;
        while (p < fEnd && *p != u')') // the ")" stays for the next token
            ++p;
        return p;
    }
    const char16_t* urlStart = p;
    while (p < fEnd && *p != u')')
        ++p;
    // Blanks before the ")" are cut off, so "url( a.png )" is named "a.png". The bound at urlStart
    // keeps an empty URL from running backwards.
    const char16_t* urlEnd = p;
    while (urlEnd > urlStart && IsBlank(urlEnd[-1]))
        --urlEnd;
    Token.Name = QString(reinterpret_cast<const QChar*>(urlStart), urlEnd - urlStart);
    if (p < fEnd)
        ++p; // an unquoted URL consumes its ")"
    return p;
}

// A quoted string; Name holds the content without quotes, escapes resolved.
const char16_t* TCSSTokenizer::ReadString(const char16_t* p)
{
    const char16_t quote = *p++;
    QString name;
    const char16_t* run = p;
    // Plain characters are not appended singly: run marks where the pending stretch begins, and
    // flush appends it up to an escape or the end. For "a\"b" that is "a", then the quote, then
    // "b". Each escape must therefore set run behind itself, or its raw text would be appended as
    // well.
    auto flush = [&](const char16_t* to) {
        if (to > run)
            name.append(reinterpret_cast<const QChar*>(run), to - run);
    };
    while (p < fEnd) {
        char16_t c = *p;
        if (c == quote || c == u'\r' || c == u'\n') // a raw line end ends the string
            break;
        if (c != u'\\') {
            ++p;
            continue;
        }
        flush(p);
        ++p;
        // A backslash that ends the text is dropped; moving run to p leaves nothing for the last
        // flush.
        if (p >= fEnd) {
            run = p;
            break;
        }
        c = *p;
        // A backslash before a line end joins the lines and adds nothing to the name; "\r\n"
        // counts as one line end.
        if (c == u'\r' || c == u'\n') { // line continuation
            ++p;
            if (c == u'\r' && p < fEnd && *p == u'\n')
                ++p;
        } else if (c == u'"' || c == u'\\') {
            name.append(QChar(c));
            ++p;
        } else if (HexValue(c) >= 0) {
            uint32_t code = 0;
            // At most six digits are taken, so code stays within 0xFFFFFF and cannot overflow:
            // "\41" gives 0x41, an "A".
            for (int digits = 0; digits < 6 && p < fEnd && HexValue(*p) >= 0; ++digits)
                code = code * 16 + static_cast<uint32_t>(HexValue(*p++));
            AppendCodePoint(name, code);
        } else {
            name.append(QChar(c));
            ++p;
        }
        run = p;
    }
    flush(p);
    if (p < fEnd)
        ++p; // the closing quote or line end
    Token.CType = ctString;
    Token.Name = std::move(name);
    return p;
}

// A number with an optional "%" or unit letters.
const char16_t* TCSSTokenizer::ReadNumber(const char16_t* p)
{
    const char16_t* start = p;
    Token.CType = ctNumber;
    if (fConvertNumbers) {
        // ReadNum reads from the cursor of SP, not from p, so the cursor is set before the call
        // and p is fetched again after it.
        SetCursor(p);
        Token.AsFloat = SP.ReadNum();
        p = SP.PTail();
    } else {
        while (p < fEnd && (IsDigit(*p) || *p == u'+' || *p == u'-' || *p == u'.'))
            ++p;
    }
    if (p < fEnd) {
        if (*p == u'%') {
            Token.CType = ctPercentage;
            Token.MUnit = muPercent;
            ++p;
        } else if (IsAsciiLetter(*p)) {
            Token.CType = ctDimension;
            Token.MUnit = UnitOf(p[0], p + 1 < fEnd ? p[1] : u'\0', Token.MUnit);
            while (p < fEnd && IsAsciiLetter(*p))
                ++p;
        }
    }
    // Name spans the whole token, with sign and unit: "-12px" is named "-12px".
    SetName(start, p);
    return p;
}

// "/* ... */"; Name holds the text between the markers. An unclosed comment runs to
// the end of the text.
const char16_t* TCSSTokenizer::ReadComment(const char16_t* p)
{
    p += 2;
    const char16_t* start = p;
    while (p < fEnd && !(*p == u'*' && p + 1 < fEnd && p[1] == u'/'))
        ++p;
    Token.CType = ctComment;
    Token.Name = QString(reinterpret_cast<const QChar*>(start), p - start);
    if (p < fEnd)
        p += 2;
    return p;
}
