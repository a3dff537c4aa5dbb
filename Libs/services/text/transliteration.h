#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

// Transliteration between the Russian and the Latin alphabet, and KOI8-R text made
// readable in the Windows-1251 code page.
namespace framework {

// Cyrillic letters spelt in Latin ("ж" gives "zh"); a capital gives its spelling in
// capitals ("Щ" gives "SCH"); every other character stays.
QString TransliterateRE(QStringView s);
// Latin spellings read back as Cyrillic letters: "sch" (lower case only), then pieces of
// two and of one character, lower-case spellings giving lower-case letters and any other
// spelling of them the capital ("Zh" and "ZH" give "Ж"). Where a spelling is shared the
// first letter of the alphabet wins ("y" gives "й", "e" gives "е", "'" gives "ъ").
QString TransliterateER(QStringView s);

// Byte value in KOI8-R to the byte of the same letter in Windows-1251; bytes that are
// not letters stay as they are.
extern const std::array<uint8_t, 256> ConvertKOIToWin;
// s in the configured 8-bit code page, each byte passed through ConvertKOIToWin, and
// read back: KOI8-R text that was read as if it were in that code page becomes readable.
QString KOItoWIN(const QString& s);

} // namespace framework
