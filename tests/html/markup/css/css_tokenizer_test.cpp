/*
 * Runs CSS text through the tokenizer and checks the kind, text, value, unit and position of the
 * tokens that come out. Most tests collect all tokens with Tokenize and compare them, often as one
 * line of text made by Describe. The position test calls NextToken itself, because the return
 * value and the Empty flag must be read together at the end of the text. Numbers are turned into
 * values and units only when conversion is on, and a unit can depend on the token before.
 */
#include "html/markup/support/css_test_util.h"
#include "support/utf8_literal.h"

#include <gtest/gtest.h>

TEST(CSSTokenizer, TokenKinds)
{
    struct Case
    {
        const char* text;
        // The expected tokens as Kind(name), with quotes, the "#" of a hash and comment marks
        // already removed from the name.
        const char* tokens;
    };
    // Some rows fix behaviour that parsers must allow for. A bare url(...) takes in its closing
    // parenthesis, while a quoted one leaves it as a ClosePar token. The letter é continues an
    // identifier but does not start one. A line break ends an open string, so in the row with "a,
    // a break and b" the last quote opens a new, empty string. Text that ends inside a string, URL
    // or comment still gives that token.
    const Case cases[] = {
        // identifiers, leading hyphens, functions, hashes, at-keywords
        {"-webkit-x", "Ident(-webkit-x)"},
        {"--x _a", "Ident(--x) Space Ident(_a)"},
        {"- x", "Ident(-) Space Ident(x)"},
        {"caf\xc3\xa9 \xc3\xa9t\xc3\xa9", "Ident(caf\xc3\xa9) Space Delimiter(\xc3\xa9) Ident(t\xc3\xa9)"},
        {"rgb(1,2)", "Function(rgb) OpenPar(() Number(1) Comma(,) Number(2) ClosePar())"},
        {"#fff #a-b", "Hash(fff) Space Hash(a-b)"},
        {"#{", "Hash() BlockStart({)"},
        {"@media @", "AtKeyword(@media) Space AtKeyword(@)"},
        // numbers with and without leading digits, percentages, dimensions
        {"12 -5 -.5 .5em 1.5", "Number(12) Space Number(-5) Space Number(-.5) Space Dimension(.5em) Space Number(1.5)"},
        {"50% 12.5px 5deg", "Percentage(50%) Space Dimension(12.5px) Space Dimension(5deg)"},
        {".a", "Delimiter(.) Ident(a)"},
        {"a.b", "Ident(a) Delimiter(.) Ident(b)"},
        // punctuation and delimiters
        {"{}[]():;,", "BlockStart({) BlockEnd(}) OpenBr([) CloseBr(]) OpenPar(() ClosePar()) Colon(:) Semicolon(;) Comma(,)"},
        {"*>+~!=/", "Delimiter(*) Delimiter(>) Delimiter(+) Delimiter(~) Delimiter(!) Delimiter(=) Delimiter(/)"},
        // "+" before a digit, or before "." and a digit, signs a number; otherwise it is
        // the sibling combinator, also right before a class
        {"+6em +.5 +0mm", "Dimension(+6em) Space Number(+.5) Space Dimension(+0mm)"},
        {"h1+p a+.b a + b +", "Ident(h1) Delimiter(+) Ident(p) Space Ident(a) Delimiter(+) Delimiter(.) Ident(b) "
                              "Space Ident(a) Space Delimiter(+) Space Ident(b) Space Delimiter(+)"},
        // URLs
        {"url( a.png )x", "URI(a.png) Ident(x)"},
        {"url('a.png')", "URI(a.png) ClosePar())"},
        {"URL(\"a b\" junk)", "URI(a b) ClosePar())"},
        {"url()", "URI()"},
        {"url(a", "URI(a)"},
        // strings and escapes
        {"\"a\\\"b\"", "String(a\"b)"},
        {"'a\"b'", "String(a\"b)"},
        {"\"\\41 B\"", "String(A B)"},
        {"\"\\z\"", "String(z)"},
        {"\"\\\\\"", "String(\\)"},
        {"\"a\\\r\nb\"", "String(ab)"},
        {"\"a\\\nb\"", "String(ab)"},
        {"\"\\1F600\"", "String(\xf0\x9f\x98\x80)"},
        {"\"\\0\"", "String(\xef\xbf\xbd)"},
        {"\"open", "String(open)"},
        {"\"a\nb\"", "String(a) Ident(b) String()"},
        {"\"a\\", "String(a)"},
        // comments
        {"/* c */a", "Comment( c ) Ident(a)"},
        {"/**/", "Comment()"},
        {"/* open", "Comment( open)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(Tokenize(Q(c.text))), Q(c.tokens)) << c.text;
}

TEST(CSSTokenizer, NumberValuesAndUnits)
{
    struct Case
    {
        const char* text;
        TCSSTokenType type;
        float value;
        // A plain number such as -1.5 names no unit and is expected to have muPX, so CType is what
        // tells it from a pixel length.
        TMeasureUnit unit;
    };
    const Case cases[] = {
        {"12.5px", ctDimension, 12.5f, muPX}, {"-1.5", ctNumber, -1.5f, muPX},
        {"-0.5px", ctDimension, -0.5f, muPX}, {"-.25em", ctDimension, -0.25f, muEM},
        {"50%", ctPercentage, 50, muPercent}, {"2EX", ctDimension, 2, muEX},
        {"1in", ctDimension, 1, muIN},        {"3mm", ctDimension, 3, muMM},
        {"4pt", ctDimension, 4, muPt},        {"5cm", ctDimension, 5, muCM},
        {"6pc", ctDimension, 6, muPC},        {"7ms", ctDimension, 7, muMS},
        {"8s", ctDimension, 8, muS},          {"9rem", ctDimension, 9, muREM},
        {"10vw", ctDimension, 10, muVW},      {"11vh", ctDimension, 11, muVH},
        {"12vmin", ctDimension, 12, muVH},
        {"+6em", ctDimension, 6, muEM},       {"+.5in", ctDimension, 0.5f, muIN},
        {"+0mm", ctDimension, 0, muMM},       {"+12", ctNumber, 12, muPX},
    };
    for (const Case& c : cases) {
        auto tokens = Tokenize(Q(c.text));
        ASSERT_EQ(tokens.size(), 1u) << c.text;
        EXPECT_EQ(tokens[0].CType, c.type) << c.text;
        EXPECT_FLOAT_EQ(tokens[0].AsFloat, c.value) << c.text;
        EXPECT_EQ(tokens[0].MUnit, c.unit) << c.text;
        // The name keeps the whole source text with sign and unit, so +.5in has the value 0.5 and
        // the name "+.5in".
        EXPECT_EQ(tokens[0].Name, Q(c.text));
    }
    // An unknown unit keeps the unit of the token before.
    auto tokens = Tokenize(Q("1em 5deg"));
    // The blank is a token too, so 5deg has index 2; the em reaches it across the Space token.
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[2].MUnit, muEM);
    // Without conversion numbers keep their text only.
    tokens = Tokenize(Q("1.5.5px 3-4"), false);
    // Digits, dots and hyphens then run on as one number: 1.5.5px is a single Dimension and 3-4 a
    // single Number.
    EXPECT_EQ(Describe(tokens), Q("Dimension(1.5.5px) Space Number(3-4)"));
}

TEST(CSSTokenizer, PositionsAndBlankRuns)
{
    TCSSTokenizer t(Q("  a {\n\t b: 'x' }  "), true);
    struct Expected
    {
        TCSSTokenType type;
        // Positions count from 1 and include the last character: 'x' covers 12 to 14 with its
        // quotes.
        int start, end;
    };
    // The two blanks at the start give no token, so the first one begins at 3. The line break, tab
    // and blank after the brace form one Space from 6 to 8.
    const Expected expected[] = {{ctIdent, 3, 3},   {ctSpace, 4, 4},   {ctBlockStart, 5, 5},
                                 {ctSpace, 6, 8},   {ctIdent, 9, 9},   {ctColon, 10, 10},
                                 {ctSpace, 11, 11}, {ctString, 12, 14}, {ctSpace, 15, 15},
                                 {ctBlockEnd, 16, 16}};
    for (const Expected& e : expected) {
        EXPECT_TRUE(t.NextToken());
        EXPECT_EQ(t.Token.CType, e.type);
        EXPECT_EQ(t.Token.StartPos, e.start);
        EXPECT_EQ(t.Token.EndPos, e.end);
    }
    EXPECT_FALSE(t.NextToken()); // the trailing blanks reach the end
    // NextToken returned false although it delivered a last token. A loop that stops on false
    // alone would miss it; Empty tells whether there was one.
    EXPECT_FALSE(t.Empty);
    EXPECT_EQ(t.Token.CType, ctSpace);
    EXPECT_EQ(t.Token.Name, Q("  "));
    EXPECT_FALSE(t.NextToken());
    EXPECT_TRUE(t.Empty);
    EXPECT_EQ(t.Token.CType, ctSpace); // left as it was
}

TEST(CSSTokenizer, NamesMatchTheSourceText)
{
    // Many distinct and repeated words, so that remembered names are reused and replaced.
    QString text;
    // The three words repeat after 700, 37 and 1000 rounds, the last because 7919 and 1000 have no
    // common factor, so names return after different distances.
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("w%1 %2px -x%3 ").arg(i % 700).arg(i % 37).arg(i * 7919 % 1000);
    const auto tokens = Tokenize(text);
    // Each round gives three words and three blanks, and the blank at the very end counts as well.
    ASSERT_EQ(tokens.size(), 6 * 3000u);
    for (const TCSSToken& t : tokens)
        ASSERT_EQ(t.Name, text.mid(t.StartPos - 1, t.EndPos - t.StartPos + 1)) << t.StartPos;
}
