#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>

// The symbol tables of the barcode encoder, from the published standards. Patterns are
// written in module characters: spaces "0" to "3", full bars "5" to "8" and short bars
// "A" to "D", one to four module widths each. Code 128 and Code 93 keep their tables as
// the standards print them, element widths "1" to "4" starting with a bar;
// WidthsToModules turns such a string into module characters.

// The ten digit patterns of the 2 of 5 family: five elements each, "1" wide, "0" narrow.
extern const char* const TwoOfFivePatterns[10];

// Code 39: its 44 characters in table order and their nine-module patterns.
inline constexpr char16_t Code39Chars[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
extern const char* const Code39Patterns[44];
// The place of c in Code39Chars, -1 when it has none.
int32_t Code39Index(QChar c);
// The standard check value of the character at a table place: "*" has none (-1), and
// the characters after it count on from 39.
int32_t Code39CheckValue(int32_t index);
// The full-ASCII text of a character code 0 to 127 in Code 39 characters: a character of
// the table stands for itself, the others are a shift character ("$", "%", "/", "+")
// followed by a letter.
const char* Code39FullAscii(int32_t code);

// Code 128: the element widths of values 0 to 106 (106 being the stop, seven elements).
extern const char* const Code128Widths[107];
inline constexpr int32_t Code128StartA = 103, Code128StartB = 104, Code128StartC = 105;
inline constexpr int32_t Code128FNC1 = 102, Code128Stop = 106;
// In code set C, the switch to code set B.
inline constexpr int32_t Code128CodeB = 100;

// Code 93: its 47 characters (the four shift characters written "[", "]", "{", "}") and
// their element widths; the start and the stop with its closing bar.
inline constexpr char16_t Code93Chars[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%[]{}";
extern const char* const Code93Widths[47];
inline constexpr const char* Code93Start = "111141";
inline constexpr const char* Code93Stop = "1111411";
// The place of c in Code93Chars, -1 when it has none.
int32_t Code93Index(QChar c);

// MSI: the four bits of each digit, "60" for 1 and "51" for 0.
extern const char* const MSIPatterns[10];

// POSTNET: five bars per digit, tall "5" or short "A", each followed by the space "1".
extern const char* const PostNetPatterns[10];

// Codabar: its 20 characters and their seven-element patterns.
inline constexpr char16_t CodabarChars[] = u"0123456789-$:/.+ABCD";
extern const char* const CodabarPatterns[20];
// The place of c in CodabarChars, -1 when it has none.
int32_t CodabarIndex(QChar c);

// The EAN and UPC digit codes: L and G start with a space, R with a bar. G is R read
// backwards.
extern const char* const EANCodeL[10];
extern const char* const EANCodeG[10];
extern const char* const EANCodeR[10];
// EAN-13: the L ("A") or G ("B") code of digits 2 to 7, by the first digit.
extern const char* const EAN13Parity[10];
// UPC-E with number system 0, by the check digit: "E" marks G code, "o" L code. The
// five-digit add-on uses letters 2 to 6.
extern const char* const UPCEParity[10];

// Element widths to module characters: odd places are bars (width + 4), even places
// spaces (width - 1).
QString WidthsToModules(QStringView widths);
