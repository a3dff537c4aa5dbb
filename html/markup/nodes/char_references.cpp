#include "html/markup/nodes/char_references.h"

#include "platform/runtime/char_classes.h"

namespace {

// A reference name is at most six characters, so its ";" lies within the next seven.
constexpr int32_t MaxReferenceLength = 7;
constexpr char16_t ReplacementCharacter = 0xFFFD;

inline bool IsAsciiAlnum(char16_t c)
{
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// "#65" or "#x41" (at most six characters, so the value stays below 0x1000000).
// Returns -1 for a text that is not a number.
int32_t NumericValue(const char16_t* name, int32_t length)
{
    const char16_t* q = name + 1;
    const char16_t* end = name + length;
    int32_t base = 10;
    if (q < end && (*q == u'x' || *q == u'X')) {
        base = 16;
        ++q;
    }
    if (q == end)
        return -1;
    int32_t value = 0;
    for (; q < end; ++q) {
        int32_t digit = base == 16 ? HexDigitValue(*q) : (IsAsciiDigit(*q) ? *q - u'0' : -1);
        if (digit < 0)
            return -1;
        value = value * base + digit;
    }
    return value;
}

int32_t EncodeCodePoint(int32_t code, char16_t out[2])
{
    // NUL, surrogate halves and values beyond Unicode are no characters.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        out[0] = ReplacementCharacter;
        return 1;
    }
    if (code > 0xFFFF) {
        code -= 0x10000;
        out[0] = char16_t(0xD800 + (code >> 10));
        out[1] = char16_t(0xDC00 + (code & 0x3FF));
        return 2;
    }
    out[0] = char16_t(code);
    return 1;
}

// Named references are told apart by their first letter, and by the second where two
// common names share one; the rest of the name is not checked.
char16_t NamedReference(const char16_t* name, int32_t length)
{
    char16_t second = length > 1 ? name[1] : u'\0';
    switch (name[0]) {
    case u'U': return second == u'u' ? 0x00DC : u' ';   // Uuml
    case u'a': return second == u'u' ? 0x00E4 : u'&';   // auml, amp
    case u'b': return 0x00A6;                           // brvbar
    case u'c': return second == u'e' ? 0x00A2 : 0x00A9; // cent, copy
    case u'd': return 0x00B0;                           // deg
    case u'e': return 0x20AC;                           // euro
    case u'g': return u'>';                             // gt
    case u'h': return 0x2026;                           // hellip
    case u'i': return 0x00A1;                           // iexcl
    case u'l': return second == u'a' ? 0x00AB : u'<';   // laquo, lt
    case u'm': return 0x00B5;                           // micro
    case u'n': return second == u'b' ? u' ' : 0x00AC;   // nbsp (a plain space), not
    case u'o': return second == u'u' ? 0x00F6 : u' ';   // ouml
    case u'p': return second == u'o' ? 0x00A3 : 0x00B1; // pound, plusmn
    case u'q': return u'"';                             // quot
    case u'r': return second == u'a' ? 0x00BB : 0x00AE; // raquo, reg
    case u's': return 0x00A7;                           // sect
    case u'u': return second == u'u' ? 0x00FC : u' ';   // uuml
    case u'y': return 0x00A5;                           // yen
    default: return u'&';
    }
}

} // namespace

int32_t DecodeCharReference(const char16_t*& p, const char16_t* end, char16_t out[2])
{
    int32_t length = 0;
    while (length < MaxReferenceLength && p + length < end && p[length] != u';')
        ++length;
    if (length == MaxReferenceLength || p + length >= end) {
        out[0] = u'&';
        return 1;
    }
    const char16_t* name = p;
    if (length == 0) {
        p += 1;
        out[0] = u';';
        return 1;
    }
    // Only letters and digits (after an optional "#") make a reference; an ampersand in
    // running text such as "Tom & Jerry; Bob" stays with the text that follows it.
    for (int32_t i = name[0] == u'#' ? 1 : 0; i < length; ++i)
        if (!IsAsciiAlnum(name[i])) {
            out[0] = u'&';
            return 1;
        }
    p += length + 1;
    if (name[0] == u'#') {
        int32_t code = NumericValue(name, length);
        if (code < 0) {
            out[0] = u' ';
            return 1;
        }
        return EncodeCodePoint(code, out);
    }
    out[0] = NamedReference(name, length);
    return 1;
}
