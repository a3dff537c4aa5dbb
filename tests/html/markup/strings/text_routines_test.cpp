/*
 * Pins down the edge behaviour of string, file and enum-name helpers with tables of input and
 * expected result. Most tests loop over a local table and stream the input into the assertion, so
 * that a failing row can be told apart from the others. Helpers that change their argument are
 * checked twice, once for the return value and once for what is left in the argument. The file
 * tests work inside a temporary folder and also look at its listing, so that stray files count as
 * failures. The enum test runs one table through both the whole-text and the prefix-plus-keyword
 * lookup.
 */
#include "html/markup/strings/enum_names.h"
#include "html/markup/strings/text_routines.h"

#include "platform/runtime/exception.h"
#include "platform/runtime/format_settings.h"
#include "support/utf8_literal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

TEST(TextRoutines, PrefixSuffixAndCharacterSearch)
{
    // The empty string is not a prefix of a text, yet it is a suffix of one; callers may depend on
    // either answer.
    EXPECT_FALSE(TextStartsWith(u"abc", u""));
    EXPECT_TRUE(TextEndsWith(u"abc", u""));
    EXPECT_TRUE(TextStartsWith(u"abc", u"ab"));
    EXPECT_FALSE(TextStartsWith(u"abc", u"AB"));
    EXPECT_FALSE(TextStartsWith(u"ab", u"abc"));
    EXPECT_TRUE(TextEndsWith(u"abc", u"bc"));
    EXPECT_FALSE(TextEndsWith(u"bc", u"abc"));

    struct Case { const char16_t* s; int32_t start; int32_t expected; };
    // Positions are 1-based and the start itself is searched: in "a,b,c" a start of 2 finds the
    // comma at 2, while 3 goes on to the one at 4. 0 means not found, also for a start past the
    // end, and a start of 0 acts like 1.
    const Case cases[] = {
        {u"a,b,c", 1, 2}, {u"a,b,c", 2, 2}, {u"a,b,c", 3, 4}, {u"a,b,c", 5, 0},
        {u"a,b,c", 6, 0}, {u"", 1, 0}, {u"a,b", 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharPosFrom(u',', c.s, c.start), c.expected) << QString::fromUtf16(c.s).toStdString() << " " << c.start;

    EXPECT_TRUE(IsBlankText(u""));
    EXPECT_TRUE(IsBlankText(u"   "));
    // Blank means spaces alone; a tab makes the text non-blank.
    EXPECT_FALSE(IsBlankText(u" \t "));
    EXPECT_TRUE(TextInArray(u"b", {u"a", u"b"}));
    EXPECT_FALSE(TextInArray(u"B", {u"a", u"b"}));
    EXPECT_FALSE(TextInArray(u"a", QStringList{}));
}

TEST(TextRoutines, CutToken)
{
    struct Case { const char* s; const char* delims; bool skip; const char* token; const char* rest; };
    // With skip, leading delimiters are dropped and the one that ends the token is consumed:
    // ",,ab,cd" gives "ab" and leaves "cd". Without it, the leading ones become part of the token
    // and the ending one stays: ",,ab" and ",cd". An empty delimiter set with skip yields an empty
    // token and leaves the text as it was, so a loop that waits for the text to run out would not
    // end.
    const Case cases[] = {
        {",,ab,cd", ",", true, "ab", "cd"},
        {",,ab,cd", ",", false, ",,ab", ",cd"},
        {"ab", ",", true, "ab", ""},
        {"ab", ",", false, "ab", ""},
        {"a b;c", " ;", true, "a", "b;c"},
        {",,,", ",", true, "", ""},
        {",,,", ",", false, ",,,", ""},
        {"", ",", true, "", ""},
        {"ab", "", true, "", "ab"},
    };
    for (const Case& c : cases) {
        QString s = Q(c.s);
        // This call has to come before the check of s, because it shortens s in place.
        EXPECT_EQ(CutToken(s, Q(c.delims), c.skip), Q(c.token)) << c.s << " skip=" << c.skip;
        EXPECT_EQ(s, Q(c.rest)) << c.s << " skip=" << c.skip;
    }
}

TEST(TextRoutines, Replace)
{
    struct Case { const char* text; const char* from; const char* to; const char* expected; };
    // Matches are taken from the left and do not overlap: in "aaa" the first two letters become
    // "b" and the last one stays, giving "ba". An empty search text changes nothing, and case
    // matters.
    const Case cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"a.b.c", ".", ",", "a,b,c"},
        {"a.b.c", ".", "", "abc"},
        {"a.b", ".", "::", "a::b"},
        {"abc", "", "x", "abc"},
        {"ab", "abc", "x", "ab"},
        {"abc", "x", "yy", "abc"},
        {"xyxyxy", "xy", "long-", "long-long-long-"},
        {"Ab", "a", "c", "Ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FastReplace(Q(c.text), Q(c.from), Q(c.to)), Q(c.expected)) << c.text << " " << c.from;

    // Growth beyond one step of the buffer.
    const QString many(100000, u'a');
    EXPECT_EQ(FastReplace(many, u"a", u"bcd"), Q("bcd").repeated(100000));

    QString shared = Q("a-b");
    // The copy shares its buffer with the original until one of them is written to. The in-place
    // replacement has to detach first, or the copy would change as well.
    const QString copy = shared;
    ReplaceCharInPlace(shared, u'-', u'+');
    EXPECT_EQ(shared, Q("a+b"));
    EXPECT_EQ(copy, Q("a-b"));
}

TEST(TextRoutines, NumbersFromText)
{
    struct Hex { const char* text; int32_t expected; };
    // A leading "0x" and a trailing "h" are accepted, but digits are not validated: "g" reads as
    // 16 and "1-" as 15. Longer input keeps its low 32 bits, so "1ffffffff" ends as -1, the same
    // as "ffffffff".
    const Hex hexes[] = {
        {"0x1F", 31}, {"1fh", 31}, {"FF", 255}, {"", 0}, {"g", 16}, {"1-", 15},
        {"ffffffff", -1}, {"1ffffffff", -1}, {"0x7fffffff", 0x7fffffff},
    };
    for (const Hex& h : hexes)
        EXPECT_EQ(HexTextToInt(Q(h.text)), h.expected) << h.text;

    struct Float { const char* text; float expected; };
    // Either separator works, but just one of them per number, so "1,234.5" gives 0. Failure is
    // reported as 0 as well, and a leading blank, a trailing letter or a value above the float
    // range (1e39) counts as failure. The expected values are exact in binary, which is why plain
    // equality will do.
    const Float floats[] = {
        {"1.5", 1.5f}, {"1,5", 1.5f}, {"-2,25", -2.25f}, {".5", 0.5f}, {"+3", 3.0f},
        {"1,234.5", 0}, {"abc", 0}, {" 1.5", 0}, {"", 0}, {"1e39", 0}, {"1x", 0},
    };
    for (const Float& f : floats)
        EXPECT_EQ(TextToFloatAnySeparator(Q(f.text)), f.expected) << f.text;

    // Both spellings must still read as 1.5 when the current settings use a comma, so the result
    // does not hang on the locale.
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    ScopedFormatSettings scoped(comma);
    EXPECT_EQ(TextToFloatAnySeparator(Q("1.5")), 1.5f);
    EXPECT_EQ(TextToFloatAnySeparator(Q("1,5")), 1.5f);
}

TEST(TextRoutines, UrlDecode)
{
    struct Case { const char* text; QString expected; };
    // A doubled percent sign collapses to one, "+" is not turned into a blank, and incomplete or
    // non-hex sequences stay as written.
    const Case cases[] = {
        {"a%20b", Q("a b")},
        {"100%%", Q("100%")},
        {"%41", Q("A")},
        {"%4a%4A", Q("JJ")},
        {"a+b", Q("a+b")},
        {"%C3%A9", QString::fromLatin1("\xc3\xa9")}, // one unit per byte
        {"%", Q("%")},
        {"50%", Q("50%")},
        {"%4", Q("%4")},
        {"%zz", Q("%zz")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlDecode(Q(c.text)), c.expected) << c.text;
}

TEST(TextRoutines, Base64WrapsLinesWithoutTrailingBreak)
{
    EXPECT_EQ(TextToBase64(Q("")), Q(""));
    EXPECT_EQ(TextToBase64(Q("abc")), Q("YWJj"));
    // Base64 turns 3 bytes into 4 characters, so 57 bytes fill a line of 76 exactly.
    const QString exact(57, u'x'); // 76 output characters: one line, no break
    EXPECT_EQ(TextToBase64(exact).size(), 76);
    const QString longer(200, u'x');
    const QString encoded = TextToBase64(longer);
    const QStringList lines = encoded.split(Q("\r\n"));
    // 200 bytes make three full lines of 57 and a rest of 29. This is an ASSERT because the lines
    // are indexed below, which must not happen when there are too few.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_EQ(lines[2].size(), 76);
    EXPECT_FALSE(encoded.endsWith(u'\n'));
    // Decoding has to skip the line breaks that encoding put in.
    EXPECT_EQ(Base64ToBytes(encoded), QByteArray(200, 'x'));
    // Text goes through the 8-bit code page (Windows-1251 by default).
    EXPECT_EQ(Base64ToBytes(TextToBase64(Q("\u0416"))), QByteArray("\xc6"));
}

TEST(TextRoutines, EllipseAngle)
{
    constexpr double pi = std::numbers::pi;
    // The values of t fall in all four quadrants. atan2 answers between -pi and pi, so negative
    // results are moved up by a full turn: t = 4 gives about -2.48, which becomes 3.80.
    for (double t : {0.1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) {
        const double b = 3, c = 2;
        double expected = std::atan2(c * std::sin(t), b * std::cos(t));
        if (expected < 0)
            expected += 2 * pi;
        EXPECT_NEAR(EllipseAngle(t, b, c), expected, 1e-12) << t;
    }
    EXPECT_EQ(EllipseAngle(0, 1, 1), 0.0);
    EXPECT_NEAR(EllipseAngle(pi, 1, 1), pi, 1e-12);
}

TEST(TextRoutines, FillDWords)
{
    // The outer cells are guards. The count is in cells, not bytes: 3 fills indexes 1 to 3, and a
    // count of 0 must leave cell 0 at 1.
    uint32_t cells[5] = {1, 1, 1, 1, 1};
    FillDWords(0xAABBCCDDu, cells + 1, 3);
    FillDWords(7, cells, 0);
    EXPECT_EQ(cells[0], 1u);
    EXPECT_EQ(cells[1], 0xAABBCCDDu);
    EXPECT_EQ(cells[3], 0xAABBCCDDu);
    EXPECT_EQ(cells[4], 1u);
}

TEST(TextFiles, SaveAndLoadExactlyTheNamedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(Q("out.txt"));
    // A second file in the same folder shows that saving touches the named file alone.
    QFile neighbour(dir.filePath(Q("keep.txt")));
    ASSERT_TRUE(neighbour.open(QIODevice::WriteOnly));
    neighbour.write("keep");
    neighbour.close();

    SaveTextToFile(Q("A\u0416"), name);
    // The length is passed explicitly because the second byte is zero and would otherwise end the
    // literal.
    EXPECT_EQ(LoadFileToAnsi(name), QByteArray("A\0\x16\x04", 4)); // UTF-16 LE, no BOM
    SaveAnsiToFile(QByteArray("xy"), name); // truncates
    EXPECT_EQ(LoadFileToAnsi(name), QByteArray("xy"));
    // Saving empty data leaves an existing, empty file; it does not remove it.
    SaveAnsiToFile(QByteArray(), name);
    EXPECT_EQ(LoadFileToAnsi(name), QByteArray());

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{Q("keep.txt"), Q("out.txt")}));
    EXPECT_EQ(LoadFileToAnsi(neighbour.fileName()), QByteArray("keep"));
}

TEST(TextFiles, FailuresRaiseAndTouchNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(Q("missing.txt"));
    const QString inMissingFolder = dir.filePath(Q("no/such/file.txt"));
    EXPECT_THROW(LoadFileToAnsi(missing), EFileError);
    EXPECT_THROW(LoadFileToAnsi(QString()), EFileError);
    EXPECT_THROW(LoadFileToAnsi(dir.path()), EFileError);
    EXPECT_THROW(SaveTextToFile(Q("x"), QString()), EFileError);
    EXPECT_THROW(SaveAnsiToFile("x", QString()), EFileError);
    EXPECT_THROW(SaveAnsiToFile("x", inMissingFolder), EFileError);
    EXPECT_THROW(SaveAnsiToFile("x", dir.path()), EFileError);
    // Even a save into a missing folder must leave nothing behind, so the folders on the way are
    // not created either.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // A file called "x" in the current folder would mean that the content had been used as the
    // name.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(Q("x"))));
}

namespace {
// A value is the index of its name in the array below, so the two lists must keep the same order.
enum TSampleStyle { ssNone, ssInlineBlock, ssTableRowGroup };
inline constexpr const char* SampleStyleNames[] = {"ssNone", "ssInlineBlock", "ssTableRowGroup"};
inline constexpr TEnumInfo SampleStyleInfo{"TSampleStyle", SampleStyleNames};
} // namespace

TEST(EnumNames, LooksUpPrefixedNamesIgnoringHyphensAndAsciiCase)
{
    struct Case { const char* text; int32_t expected; };
    // The "ss" prefix is part of the name and the whole name must match: "inline-block" and the
    // shortened "ssInline" both fail.
    const Case cases[] = {
        {"ssnone", 0}, {"ssInline-Block", 1}, {"ss-table-row-group", 2}, {"SSTABLEROWGROUP", 2},
        {"inline-block", -1}, {"ssInlineBlocks", -1}, {"ssInline", -1}, {"", -1},
        {"ss\u0131nlineblock", -1}, // dotless i is not ASCII
    };
    for (const Case& c : cases) {
        // 99 is neither a valid value nor the failure value, so it shows whether the call wrote
        // its result. On failure this overload stores -1.
        int32_t value = 99;
        EXPECT_EQ(TextToEnumValue(Q(c.text), SampleStyleInfo, value), c.expected >= 0) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
        // Split anywhere into a prefix and a keyword, ASCII text reads the same.
        const std::string text = c.text;
        // The cuts below are made between bytes, and one inside a multi-byte UTF-8 character would
        // not leave valid text.
        const bool ascii = std::all_of(text.begin(), text.end(), [](char ch) { return (unsigned char)ch < 0x80; });
        // Both ends are included, so the prefix and the keyword each get to be empty once.
        for (size_t at = 0; ascii && at <= text.size(); ++at) {
            int32_t split = 99;
            EXPECT_EQ(TextToEnumValue(text.substr(0, at).c_str(), Q(text.substr(at).c_str()), SampleStyleInfo, split),
                      c.expected >= 0)
                << c.text << " at " << at;
            EXPECT_EQ(split, c.expected) << c.text << " at " << at;
        }
    }
    TSampleStyle style = ssNone;
    EXPECT_TRUE(TextToEnumValue(u"ssinline-block", SampleStyleInfo, style));
    EXPECT_EQ(style, ssInlineBlock);
    EXPECT_FALSE(TextToEnumValue(u"ssbogus", SampleStyleInfo, style));
    // Unlike the integer overload, the typed one leaves the variable alone when the lookup fails.
    EXPECT_EQ(style, ssInlineBlock);
    EXPECT_TRUE(TextToEnumValue("ss", u"table-row-group", SampleStyleInfo, style));
    EXPECT_EQ(style, ssTableRowGroup);
}
