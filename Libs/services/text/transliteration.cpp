/*
 * Converts text through fixed tables. kCyrillic and kLatin are paired by index: TransliterateRE
 * finds the letter and takes its spelling, TransliterateER finds the spelling and takes its
 * letter. KOItoWIN is separate and passes bytes through a 256-entry table built from two orders of
 * the same 32 letters, with ё added apart.
 */
#include "Libs/services/text/transliteration.h"

#include "platform/runtime/code_page.h"
#include "platform/runtime/text_compare.h"

namespace framework {

namespace {

// The 33 lower-case letters in alphabetical order, and the Latin spelling of each.
constexpr QStringView kCyrillic = u"абвгдеёжзийклмнопрстуфхцчшщъьыэюя";
// Entry i spells letter i of kCyrillic, so the two must change together.
constexpr QStringView kLatin[33] = {u"a",  u"b",  u"v",  u"g",   u"d", u"e", u"yo", u"zh", u"z",
                                    u"i",  u"y",  u"k",  u"l",   u"m", u"n", u"o",  u"p",  u"r",
                                    u"s",  u"t",  u"u",  u"f",   u"h", u"ts", u"ch", u"sh", u"sch",
                                    u"'",  u"'",  u"y",  u"e",   u"yu", u"ya"};

// The letter index of the first spelling equal to piece, or -1.
int SpellingIndex(QStringView piece)
{
    for (int i = 0; i < 33; ++i)
        if (kLatin[i] == piece)
            return i;
    return -1;
}

constexpr std::array<uint8_t, 256> BuildKOIToWin()
{
    std::array<uint8_t, 256> table{};
    // Starting from identity keeps every byte that no later line sets.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i);
    // KOI8-R lists the letters in the order of their Latin look-alikes; Windows-1251 in
    // the alphabet's order, capitals (0xC0) before small letters (0xE0).
    constexpr char16_t koiOrder[] = u"юабцдефгхийклмнопярстужвьызшэщчъ";
    constexpr char16_t winOrder[] = u"абвгдежзийклмнопрстуфхцчшщъыьэюя";
    for (int k = 0; k < 32; ++k) {
        int letter = 0;
        // Ends only because both orders hold the same letters.
        while (winOrder[letter] != koiOrder[k])
            ++letter;
        // The first KOI8-R letter, ю, has index 30 in winOrder, so 0xC0 becomes 0xFE and 0xE0
        // becomes 0xDE.
        table[0xC0 + k] = static_cast<uint8_t>(0xE0 + letter); // small letters
        table[0xE0 + k] = static_cast<uint8_t>(0xC0 + letter); // capitals
    }
    table[0xA3] = 0xB8; // ё
    table[0xB3] = 0xA8; // Ё
    return table;
}

} // namespace

const std::array<uint8_t, 256> ConvertKOIToWin = BuildKOIToWin();

QString TransliterateRE(QStringView s)
{
    QString result;
    result.reserve(s.size());
    for (QChar c : s) {
        qsizetype letter = kCyrillic.indexOf(c);
        if (letter >= 0) {
            result += kLatin[letter];
            continue;
        }
        // Small letters were caught above, so a hit here means a capital.
        letter = kCyrillic.indexOf(QChar(LowerUnit(c.unicode())));
        if (letter >= 0)
            result += AnsiUpperCase(kLatin[letter]);
        else
            result += c;
    }
    return result;
}

QString TransliterateER(QStringView s)
{
    QString result;
    result.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        // Tested first, because the loop below takes at most two characters and would read "sch"
        // as "s" and "ch", giving "сч".
        if (s.mid(i, 3) == u"sch") {
            result += u'щ';
            i += 3;
            continue;
        }
        bool matched = false;
        // Two characters come before one, so that "sh" gives ш and not с and х.
        for (qsizetype length = 2; length >= 1 && !matched; --length) {
            if (i + length > s.size())
                continue;
            const QStringView piece = s.mid(i, length);
            int letter = SpellingIndex(piece);
            if (letter >= 0) {
                result += kCyrillic[letter];
            } else if ((letter = SpellingIndex(AnsiLowerCase(piece))) >= 0) {
                result += QChar(UpperUnit(kCyrillic[letter].unicode()));
            } else {
                continue;
            }
            i += length;
            matched = true;
        }
        if (!matched)
            result += s[i++];
    }
    return result;
}

QString KOItoWIN(const QString& s)
{
    QByteArray bytes = ToAnsi(s);
    // The cast to uint8_t keeps bytes from 0x80 up from becoming negative indexes where char is
    // signed.
    for (char& b : bytes)
        b = static_cast<char>(ConvertKOIToWin[static_cast<uint8_t>(b)]);
    return FromAnsi(bytes);
}

} // namespace framework
