/*
 * Parses single declarations and checks how their tokens are written back as text, read as colours
 * and walked one by one. Declaration wraps the text in a p rule and returns the first value by
 * copy. A TCSSTokenSequence then works on the tokens of that value through a pointer, so the value
 * must stay alive, and reading a colour can write to its tokens.
 */
#include "html/markup/css/colors.h"
#include "html/markup/css/css_parser.h"
#include "html/markup/css/css_value.h"

#include "html/markup/support/css_test_util.h"
#include "support/utf8_literal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first declaration of "p {<declaration>}".
TCSSValue Declaration(const char* declaration)
{
    TCSSParser parser(Q("p {") + Q(declaration) + u'}', true);
    // Section is looked at only once NextSection has succeeded. Text that yields no declaration
    // gives an empty value.
    if (!parser.NextSection() || parser.Section->Values.empty())
        return TCSSValue();
    return parser.Section->Values[0];
}

} // namespace

TEST(CSSValue, AsString)
{
    struct Case
    {
        const char* declaration;
        const char* text;
    };
    // The text is rebuilt from tokens, not copied from the source: strings come without quotes, a
    // blank follows "rgb(", and the parenthesis that a quoted URL leaves as a token appears after
    // a.png.
    const Case cases[] = {
        {"color: red", "color: red;"},
        {"margin:1em 0", "margin: 1em 0;"},
        {"color: rgb(1,2,3)", "color: rgb( 1, 2, 3);"},
        {"color: red !important", "color: red !important;"},
        {"background: url('a.png') #fff", "background: a.png) #fff;"},
        {"font-family: 'Times New Roman', serif", "font-family: Times New Roman, serif;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Declaration(c.declaration).AsString(), Q(c.text)) << c.declaration;
}

TEST(CSSValue, ReadColor)
{
    struct Case
    {
        const char* value;
        // True means that the value has the form of a colour, not that it names a known one: "foo"
        // and the incomplete rgb(1,2) are read and give 0, while a length or a string is refused.
        bool read;
        uint32_t color;
    };
    // Results are ARGB, and eight hex digits are read in that order too. Hue wraps around the
    // circle, so -120 equals 240 and 480 equals 120, whereas saturation and lightness are clamped.
    // In hsl(30,100%,50%) green is half of 255, and 127.5 becomes 0x80.
    std::vector<Case> cases = {
        {"red", true, 0xFFFF0000},
        {"Navy", true, 0xFF000080},
        {"transparent", true, clNone},
        {"foo", true, 0},
        {"#f00", true, 0xFFFF0000},
        {"#80ff8000", true, 0x80FF8000},
        {"rgb(255, 0, 0)", true, 0xFFFF0000},
        {"RGB(1,2,3)", true, 0xFF010203},
        {"rgba(0,0,255,0.5)", true, 0x800000FF}, // 127.5 rounds to the even 128
        {"rgb(100%,0%,50%)", true, 0xFFFF0080},
        {"rgb(256,-1,300)", true, 0xFFFF00FF},   // channels are clamped
        {"rgb(-50%,200%,0)", true, 0xFF00FF00},
        {"rgba(0,0,0,2)", true, 0xFF000000},     // so is alpha
        {"rgba(0,0,0,-1)", true, 0x00000000},
        {"rgba(0,0,0,50%)", true, 0x80000000},
        {"rgb(1,2)", true, 0},
        {"hsl(120, 100%, 50%)", true, 0xFF00FF00},
        {"hsl(0,0%,50%)", true, 0xFF808080},
        {"hsl(-120,100%,25%)", true, 0xFF000080},
        {"hsl(480,100%,50%)", true, 0xFF00FF00},
        {"hsla(240,100%,50%,0.5)", true, 0x800000FF},
        {"hsl(30,100%,50%)", true, 0xFFFF8000},
        {"hsl(0,150%,120%)", true, 0xFFFFFFFF},
        {"calc(1px)", false, 0},
        {"12px", false, 0},
        {"'red'", false, 0},
    };
    // Numbers too long for a float stay finite: the huge red is clamped to 255, and the
    // long fraction .999... reads as (almost) 1.
    const QByteArray nines(400, '9');
    const QByteArray huge = "rgb(" + nines + ",0,." + nines + ")";
    const QByteArray hugeHsl = "hsl(" + nines + ",100%,50%)";
    // A case holds only a pointer to its text, so both arrays must live until the loop is done.
    cases.push_back({huge.constData(), true, 0xFFFF0001});
    cases.push_back({hugeHsl.constData(), true, 0xFFFF0000});
    for (const Case& c : cases) {
        TCSSValue v = Declaration((QByteArray("color: ") + c.value).constData());
        TCSSTokenSequence ts(&v.Value);
        // A start value that no row expects, so a colour reported as read but never written is
        // noticed, even where 0 is expected.
        uint32_t color = 0x12345678;
        EXPECT_EQ(ts.ReadColor(color), c.read) << c.value;
        if (c.read) {
            EXPECT_EQ(color, c.color) << c.value;
        }
    }
}

TEST(CSSValue, TokenSequence)
{
    TCSSValue v = Declaration("box-shadow: rgb(1,2,3) 2px red");
    TCSSTokenSequence ts(&v.Value);
    // The function name, its parenthesis, three numbers, two commas and the closing parenthesis
    // make 8, then come 2px and red. Blanks are not counted.
    EXPECT_EQ(ts.Count, 10);
    EXPECT_EQ(ts.Index, 0);
    uint32_t color = 0;
    ASSERT_TRUE(ts.ReadColor(color));
    EXPECT_EQ(ts.T->CType, ctClosePar); // left on the ")"
    // ReadColor stops on the last token of the colour and not behind it, so the caller steps on to
    // reach 2px at index 8.
    ASSERT_TRUE(ts.Next(1));
    EXPECT_FLOAT_EQ(ts.T->AsFloat, 2);
    EXPECT_TRUE(ts.Next(1));
    // An identifier's colour is cached in its token.
    EXPECT_EQ(v.Value[9].Color, 0u);
    EXPECT_TRUE(ts.ReadColor(color));
    EXPECT_EQ(v.Value[9].Color, 0xFFFF0000u);
    EXPECT_FALSE(ts.Next(1));
    EXPECT_TRUE(ts.Eof);
    EXPECT_EQ(ts.T, nullptr);
    EXPECT_FALSE(ts.ReadColor(color));
    // Stepping to before the start fails like stepping past the end and leaves no current token.
    EXPECT_FALSE(ts.Next(-20));
    EXPECT_EQ(ts.T, nullptr);
}
