/*
 * Checks a reader that walks through a text with a cursor and takes words, parameters, delimited
 * pieces and numbers from it. Each read starts where the one before stopped, so the order of calls
 * within a test matters. Positions count from 1, and at the end of the text the reads give empty
 * or zero results instead of failing.
 */
#include "html/markup/strings/string_parser.h"
#include "support/utf8_literal.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

TEST(StringParser, CursorMovesWithinTheText)
{
    TStringParser sp(Q("ab,cd"));
    EXPECT_EQ(sp.Pos(), 1);
    EXPECT_EQ(sp.CharPos(u','), 3);
    EXPECT_EQ(sp.CharPos(u'a'), 1);
    EXPECT_EQ(sp.CharPos(u'x'), 0);
    // Stops on the character and does not consume it.
    sp.Skipto(u',');
    EXPECT_EQ(sp.Current(), u',');
    EXPECT_EQ(sp.Tail(), Q(",cd"));
    // Skipping too far stops just behind the text, at 6 for five characters, where Current and
    // Next both give a zero character.
    sp.Skip(100);
    EXPECT_TRUE(sp.Empty());
    EXPECT_EQ(sp.Current(), u'\0');
    EXPECT_EQ(sp.Next(), u'\0');
    EXPECT_EQ(sp.Pos(), 6);
    EXPECT_TRUE(TStringParser().Empty());
}

TEST(StringParser, ReadsWordsParamsAndDelimitedText)
{
    TStringParser sp(Q("  rgb(1, 2 ,3) tail"));
    QString s;
    sp.ReadWord(s);
    EXPECT_EQ(s, Q("rgb"));
    sp.ReadParam(s);
    EXPECT_EQ(s, Q("1"));
    sp.ReadParam(s);
    EXPECT_EQ(s, Q(" 2 ")); // a blank after a comma stays in the parameter
    sp.ReadParam(s);
    EXPECT_EQ(s, Q("3"));
    // The list is used up, so the result is empty, and "tail" stays for the next ReadWord.
    sp.ReadParam(s);
    EXPECT_EQ(s, Q(""));
    sp.ReadWord(s);
    EXPECT_EQ(s, Q("tail"));
    sp.ReadWord(s);
    EXPECT_EQ(s, Q(""));

    TStringParser t(Q("  ;;a b ; c"));
    // Consumes the stop character after the text, so the next read starts at the blank before "c".
    // With true the outer blanks are dropped; with false, below, they stay.
    t.ReadtoChar(u';', s, true);
    EXPECT_EQ(s, Q(";;a b")); // the leading run of the stop character is part of the result
    EXPECT_EQ(t.Current(), u' ');
    t.ReadtoChar(u';', s, false);
    EXPECT_EQ(s, Q(" c"));

    TStringParser u(Q("  key:value"));
    // Unlike ReadtoChar, this leaves the stop character as the current one.
    u.ReadtoChars(CharSet(":="), s);
    EXPECT_EQ(s, Q("key"));
    EXPECT_EQ(u.Current(), u':');
}

TEST(StringParser, ReadsNumbersWithTheSignOnTheWholeValue)
{
    struct Case { const char* text; float num; int32_t integer; };
    // ReadInt cuts the fraction off towards zero: -1.5 gives -1 and -0.5 gives 0. Leading blanks
    // and commas are skipped, and text without a number gives 0.
    const Case cases[] = {{"-1.5", -1.5f, -1},   {" , +2.25", 2.25f, 2}, {"-0.5px", -0.5f, 0},
                          {"7.", 7.0f, 7},       {"", 0.0f, 0},          {"abc", 0.0f, 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(TStringParser(Q(c.text)).ReadNum(), c.num) << c.text;
        EXPECT_EQ(TStringParser(Q(c.text)).ReadInt(), c.integer) << c.text;
    }
    // A value too large for a float is held at the largest one and does not become infinite. Many
    // digits after the point, as in the next check, must not overflow either.
    EXPECT_EQ(TStringParser(Q(std::string(400, '9').c_str())).ReadNum(), std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(TStringParser(Q(("0." + std::string(400, '5')).c_str())).ReadNum(), 0.5555556f);
    // Reading stops at "z": 1 * 16 + 15 = 31.
    EXPECT_EQ(TStringParser(Q("1Fz")).ReadHex(), 31);
    EXPECT_EQ(TStringParser(Q("-ff")).ReadHex(), -255);
    TStringParser list(Q("10, 20 ,30"));
    EXPECT_EQ(list.ReadInt(), 10);
    EXPECT_EQ(list.ReadInt(), 20);
    EXPECT_EQ(list.ReadInt(), 30);
    EXPECT_EQ(list.ReadInt(), 0);
}

TEST(StringParser, TrimsEndBlanksAndComparesPrefixesIgnoringCase)
{
    TStringParser sp(Q("ab \r\n"));
    // Puts the cursor on the last character, which the trimming removes; the cursor must then
    // count as being at the end.
    sp.Skip(4);
    sp.SkipEndBlanks();
    EXPECT_EQ(sp.Text(), Q("ab"));
    EXPECT_TRUE(sp.Empty());
    TStringParser blanks(Q("   "));
    blanks.SkipEndBlanks();
    // Text made of blanks alone keeps one of them.
    EXPECT_EQ(blanks.Text(), Q(" "));
    TStringParser tabs(Q("a\t"));
    tabs.SkipEndBlanks();
    EXPECT_EQ(tabs.Text(), Q("a\t"));

    TStringParser tag(Q("<SCRIPT>"));
    tag.Skip(1);
    // Compares from the cursor, here behind "<", and leaves it where it was.
    EXPECT_TRUE(tag.StartsWith(u"script"));
    EXPECT_EQ(tag.Pos(), 2);
    EXPECT_FALSE(tag.StartsWith(u"scripts!!"));
}
