// The symbol tables: the entries the standards print, and the shape every entry of a
// table must have, so that a mistyped entry shows.
#include "html/reports/barcodes/barcode_tables.h"

#include <QSet>
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

QString Text(const char* p)
{
    return QString::fromLatin1(p);
}

// The widths of a module string with the default module widths 1 to 4.
int32_t Modules(const QString& s)
{
    int32_t n = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        n += u >= u'A' ? u - u'A' + 1 : u >= u'5' ? u - u'5' + 1 : u - u'0' + 1;
    }
    return n;
}

// Bars and spaces take turns, starting with firstBar.
bool Alternates(const QString& s, bool firstBar)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const bool bar = s[i] >= u'5';
        if (bar != ((i % 2 == 0) == firstBar))
            return false;
    }
    return true;
}

} // namespace

TEST(BarcodeTables, PrintedEntries)
{
    EXPECT_EQ(Text(Code39Patterns[0]), u"505160605");
    EXPECT_EQ(Text(EANCodeL[0]), u"2605");
    EXPECT_EQ(Text(EANCodeG[0]), u"0517");
    EXPECT_EQ(Text(EANCodeR[0]), u"7150");
    EXPECT_EQ(Text(PostNetPatterns[0]), u"5151A1A1A1");
    EXPECT_EQ(Text(CodabarPatterns[CodabarIndex(u'1')]), u"5050615");
    EXPECT_EQ(Text(MSIPatterns[0]), u"51515151");
    EXPECT_EQ(Text(Code128Widths[Code128StartA]), u"211412");
    EXPECT_EQ(Text(Code128Widths[Code128StartB]), u"211214");
    EXPECT_EQ(Text(Code128Widths[Code128StartC]), u"211232");
    EXPECT_EQ(Text(Code128Widths[Code128FNC1]), u"411131");
    EXPECT_EQ(Text(Code128Widths[Code128Stop]), u"2331112");
    EXPECT_EQ(Text(EAN13Parity[0]), u"AAAAAA");
    EXPECT_EQ(Text(EAN13Parity[9]), u"ABBABA");
    EXPECT_EQ(WidthsToModules(u"2331112"), u"6270506");
}

// Code 128 values have three bars and three spaces over 11 modules, the bars an even
// count of them; Code 93 characters have 9 modules; both tables hold no entry twice.
TEST(BarcodeTables, WidthTablesHaveTheirStandardShape)
{
    QSet<QString> seen;
    for (int32_t v = 0; v < Code128Stop; ++v) {
        const QString w = Text(Code128Widths[v]);
        ASSERT_EQ(w.size(), 6) << v;
        int32_t bars = 0, all = 0;
        for (qsizetype i = 0; i < 6; ++i) {
            all += w[i].unicode() - u'0';
            if (i % 2 == 0)
                bars += w[i].unicode() - u'0';
        }
        EXPECT_EQ(all, 11) << v;
        EXPECT_EQ(bars % 2, 0) << v;
        seen << w;
    }
    EXPECT_EQ(seen.size(), Code128Stop);

    seen.clear();
    for (const char* p : Code93Widths) {
        EXPECT_EQ(Modules(WidthsToModules(Text(p))), 9) << p;
        seen << Text(p);
    }
    EXPECT_EQ(seen.size(), 47);
    EXPECT_EQ(Code93Index(u'}'), 46);
}

// Code 39: nine elements, three of them wide; Codabar: seven elements; 2 of 5: two of
// five wide; every symbol distinct.
TEST(BarcodeTables, PatternTablesHaveTheirStandardShape)
{
    QSet<QString> seen;
    for (const char* p : Code39Patterns) {
        const QString s = Text(p);
        EXPECT_TRUE(s.size() == 9 && Alternates(s, true)) << p;
        EXPECT_EQ(Modules(s), 12) << p;
        seen << s;
    }
    EXPECT_EQ(seen.size(), 44);

    seen.clear();
    for (const char* p : CodabarPatterns) {
        EXPECT_TRUE(Text(p).size() == 7 && Alternates(Text(p), true)) << p;
        seen << Text(p);
    }
    EXPECT_EQ(seen.size(), 20);

    seen.clear();
    for (const char* p : TwoOfFivePatterns) {
        EXPECT_EQ(Text(p).count(u'1'), 2) << p;
        seen << Text(p);
    }
    EXPECT_EQ(seen.size(), 10);
}

// EAN digit codes take 7 modules in two bars; G is R read backwards; the parity rows
// are distinct.
TEST(BarcodeTables, EANCodes)
{
    for (int32_t d = 0; d < 10; ++d) {
        const QString l = Text(EANCodeL[d]), g = Text(EANCodeG[d]), r = Text(EANCodeR[d]);
        EXPECT_TRUE(Alternates(l, false) && Alternates(g, false) && Alternates(r, true)) << d;
        EXPECT_EQ(Modules(l), 7) << d;
        EXPECT_EQ(Modules(r), 7) << d;
        QString reversed = r;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(g, reversed) << d;
        // L and R are complements: the same widths, bars and spaces exchanged.
        for (qsizetype i = 0; i < 4; ++i)
            EXPECT_EQ(Modules(QString(l[i])), Modules(QString(r[i]))) << d;
    }
    QSet<QString> ean13, upce;
    for (int32_t d = 0; d < 10; ++d) {
        ean13 << Text(EAN13Parity[d]);
        upce << Text(UPCEParity[d]);
        EXPECT_EQ(Text(UPCEParity[d]).count(u'E'), 3) << d;
    }
    EXPECT_EQ(ean13.size(), 10);
    EXPECT_EQ(upce.size(), 10);
}

// Every full-ASCII form is one character of the Code 39 table, or a shift character and
// a letter; the forms are distinct.
TEST(BarcodeTables, FullAsciiPairs)
{
    QSet<QString> seen;
    for (int32_t code = 0; code < 128; ++code) {
        const QString s = Text(Code39FullAscii(code));
        seen << s;
        if (s.size() == 1) {
            EXPECT_EQ(s[0].unicode(), code);
            EXPECT_GE(Code39Index(s[0]), 0) << code;
        } else {
            ASSERT_EQ(s.size(), 2) << code;
            EXPECT_TRUE(QStringLiteral("$%/+").contains(s[0])) << code;
            EXPECT_TRUE(s[1] >= u'A' && s[1] <= u'Z') << code;
        }
    }
    EXPECT_EQ(seen.size(), 128);
    EXPECT_EQ(Text(Code39FullAscii(0)), u"%U");
    EXPECT_EQ(Text(Code39FullAscii('a')), u"+A");
    EXPECT_EQ(Text(Code39FullAscii(127)), u"%T");
    EXPECT_EQ(Text(Code39FullAscii(128)), u"");
}
