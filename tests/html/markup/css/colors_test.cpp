/*
 * Checks the sorted colour table, the name search over it and the reader of colour notations, all
 * against 32-bit values with alpha in the top byte. The first test ties table and search together
 * by looking up every entry, and the others run literal texts through lists of cases. A lookup
 * that finds nothing gives 0, which no table colour can equal because a found one carries alpha
 * FF.
 */
#include "html/markup/css/colors.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Colors, TableIsSortedAndHoldsTheNamedColours)
{
    ASSERT_EQ(ColorTableSize, 141);
    EXPECT_STREQ(ColorTable[0].Name, "aliceblue");
    EXPECT_STREQ(ColorTable[ColorTableSize - 1].Name, "yellowgreen");
    // The strict less-than rules out duplicates as well as misplaced names.
    for (int i = 1; i < ColorTableSize; ++i)
        EXPECT_LT(std::strcmp(ColorTable[i - 1].Name, ColorTable[i].Name), 0) << ColorTable[i].Name;
    // Every entry is found by the search.
    for (int i = 0; i < ColorTableSize; ++i)
        EXPECT_EQ(ColorByName(QString::fromLatin1(ColorTable[i].Name)), 0xFF000000u | ColorTable[i].Value);
}

TEST(Colors, ByName)
{
    struct Case
    {
        const char* name;
        uint32_t color;
    };
    // "re" and "redd" must both fail, so sharing a prefix with an entry is not enough.
    const Case cases[] = {
        {"Red", 0xFFFF0000},       {"red", 0xFFFF0000},       {"RED", 0xFFFF0000},
        {"darkblue", 0xFF00008B},  {"indianred", 0xFFCD5C5C}, {"indigo", 0xFF4B0082},
        {"grey", 0xFF808080},      {"gray", 0xFF808080},      {"lightgray", 0xFFD3D3D3},
        {"lightgrey", 0},          {"darkslategrey", 0},      {"black", 0xFF000000},
        {"white", 0xFFFFFFFF},     {"rebeccapurple", 0},      {"", 0},
        {"re", 0},                 {"redd", 0},               {"yellowgreen", 0xFF9ACD32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorByName(QString::fromLatin1(c.name)), c.color) << c.name;
    // Only ASCII letters fold: the Kelvin sign is no "k".
    EXPECT_EQ(ColorByName(u"\u212Ahaki"), 0u);
}

TEST(Colors, ParseHtmlColorNotations)
{
    struct Case
    {
        const char* text;
        uint32_t color;
    };
    // Three digits are doubled (f0a gives FF00AA), seven use the first six, ten the first eight.
    const Case cases[] = {
        {"", 0xFF000000},
        {"transparent", clNone},
        {"none", clNone},
        {"Transparent", 0}, // looked up as a name
        {"None", 0},
        {"Red", 0xFFFF0000},
        {"#f0a", 0xFFFF00AA},
        {"#FF8000", 0xFFFF8000},
        {"#ff8000", 0xFFFF8000},
        {"#80FF8000", 0x80FF8000}, // alpha first
        {"#80FF8000ab", 0x80FF8000},
        {"#1234567", 0xFF123456},
        {"#12345", 0},
        {"#12", 0},
        {"#", 0},
        {"#1", 0},
        {"#zzzzzz", 0xFF000000}, // non-digits count as 0
        {"#g0g", 0xFF000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseHtmlColor(QString::fromLatin1(c.text)), c.color) << c.text;
    // Being non-zero, clNone stays distinct from the 0 of an unknown name.
    EXPECT_EQ(clNone, 0x1FFFFFFFu);
}

TEST(Colors, HexText)
{
    // The alpha byte is dropped and leading zeros are kept.
    EXPECT_EQ(ColorToHexText(0x80FF8000), QStringLiteral("FF8000"));
    EXPECT_EQ(ColorToHexText(0x0000000A), QStringLiteral("00000A"));
    EXPECT_EQ(ColorToHexText(0xFFABCDEF), QStringLiteral("ABCDEF"));
}
