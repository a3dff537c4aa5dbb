/*
 * Feeds CSS value text to the records that hold one parsed style property each and checks what
 * they end up with. Most tests walk a table: a token stream is made from the text, a new record
 * reads it, and the result is turned into one line of text and compared with the expected line, so
 * a mismatch shows the whole record at once. The rest set fields by hand to check copying,
 * comparison, brush colours and effective widths. No state passes from one test to another, and
 * inside a table each row starts with its own record.
 */
#include "html/engine/style/border_style.h"
#include "html/engine/style/box_reflect.h"
#include "html/engine/style/css_transform.h"
#include "html/engine/style/element_background.h"
#include "html/engine/style/element_shadow.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/brush.h"

#include "html/engine/support/style_test_util.h"

#include <gtest/gtest.h>

namespace {

// Writes the start side, a space, then colour@position for each stop, as in "gsTop
// FFFF0000@0%,FF0000FF@80%". The space stays when there are no stops, which is why one expected
// value below is "gsLeft " with a trailing blank.
QString Stops(const TGradient& g)
{
    QStringList parts;
    for (const TGradientStop& s : g.Colors)
        parts << Hex(s.Color) + u'@' + Describe(s.Pos);
    return EnumName(GradientStartInfo, g.Start) + u' ' + parts.join(u',');
}

// Joins the fields into one line. A gradient without colour stops prints as empty brackets, so its
// start side does not show up in a comparison.
QString DescribeBackground(const TElementBackground& b)
{
    // The call with five strings fills %1 to %5 in one pass; each later call fills the lowest
    // marker left, so blur must come before the gradient.
    return QStringLiteral("%1 img=%2 %3 %4 %5 blur=%6 [%7]")
        .arg(Hex(b.Color), b.Image, EnumName(BackgroundRepeatInfo, b.BgRepeat),
             EnumName(BackgroundAttachmentInfo, b.Attachment), EnumName(BackgroundOriginInfo, b.Origin))
        .arg(b.Blur)
        .arg(b.Gradient.Colors.empty() ? QString() : Stops(b.Gradient));
}

} // namespace

TEST(ValueRecords, BackgroundShorthand)
{
    struct Case
    {
        const char* value;
        const char* background;
    };
    // 1FFFFFFF is what the colour reads both when the value names none and when it says
    // transparent. An unknown function is skipped up to its matching parenthesis: after foo(1,
    // bar(2)) reading goes on at blue. The prefixed gradient is passed over too and leaves no
    // stops.
    const Case cases[] = {
        {"url(a.png) no-repeat fixed red", "FFFF0000 img=a.png brNoRepeat baFixed boPaddingBox blur=0 []"},
        // a position is no colour and leaves the colour read before it
        {"red left", "FFFF0000 img= brRepeat baScroll boPaddingBox blur=0 []"},
        {"url(a.png) 10px 20px", "1FFFFFFF img=a.png brRepeat baScroll boPaddingBox blur=0 []"},
        {"top #00ff00 center", "FF00FF00 img= brRepeat baScroll boPaddingBox blur=0 []"},
        {"repeat-x border-box rgba(0,0,255,0.5)", "800000FF img= brRepeatX baScroll boBorderBox blur=0 []"},
        {"blur(5px) white", "FFFFFFFF img= brRepeat baScroll boPaddingBox blur=5 []"},
        {"foo(1, bar(2)) blue", "FF0000FF img= brRepeat baScroll boPaddingBox blur=0 []"},
        {"transparent", "1FFFFFFF img= brRepeat baScroll boPaddingBox blur=0 []"},
        {"-webkit-linear-gradient(top, red, blue)", "1FFFFFFF img= brRepeat baScroll boPaddingBox blur=0 []"},
        {"linear-gradient(left, red, blue 80%) no-repeat",
         "1FFFFFFF img= brNoRepeat baScroll boPaddingBox blur=0 [gsLeft FFFF0000@0%,FF0000FF@80%]"},
    };
    for (const Case& c : cases) {
        TElementBackground b;
        TValueTokens v(QString::fromLatin1(c.value));
        b.Parse(*v.TS, true);
        EXPECT_EQ(DescribeBackground(b), QString::fromLatin1(c.background)) << c.value;
    }
}

TEST(ValueRecords, LinearGradient)
{
    struct Case
    {
        const char* value;
        const char* gradient;
    };
    // A first stop without a position gets 0% and a later one 100%, so the middle colour of three
    // also reads 100% and is not spread to 50%. An angle in place of a side leaves the start at
    // gsTop.
    const Case cases[] = {
        {"linear-gradient(top, red, blue 80%)", "gsTop FFFF0000@0%,FF0000FF@80%"},
        {"linear-gradient(red, blue)", "gsTop FFFF0000@0%,FF0000FF@100%"}, // red is kept
        {"linear-gradient(bottom, red, #00f, white)", "gsBottom FFFF0000@0%,FF0000FF@100%,FFFFFFFF@100%"},
        {"linear-gradient(45deg, red 10%, blue)", "gsTop FFFF0000@10%,FF0000FF@100%"},
        {"linear-gradient(right, rgb(1,2,3) 5px, blue)", "gsRight FF010203@5px,FF0000FF@100%"},
        {"linear-gradient(left)", "gsLeft "},
    };
    for (const Case& c : cases) {
        TGradient g;
        TValueTokens v(QString::fromLatin1(c.value));
        g.Decode(*v.TS, nullptr);
        EXPECT_EQ(Stops(g), QString::fromLatin1(c.gradient)) << c.value;
    }
}

TEST(ValueRecords, PresentAndColorBrush)
{
    TElementBackground b;
    EXPECT_FALSE(b.Present());
    b.Color = 0x00FF0000; // fully transparent
    EXPECT_FALSE(b.Present());
    b.Color = 0x80FF0000;
    EXPECT_TRUE(b.Present());
    // The colour is unset first so that the image alone has to make the background present; the
    // half-transparent red would pass the check by itself.
    b.Color = clNone;
    b.Image = QStringLiteral("a.png");
    EXPECT_TRUE(b.Present());

    TSurface surface;
    b.Color = 0x80FF0000;
    EXPECT_EQ(b.CreateColorBrush(1, &surface)->GetColor(), 0x80FF0000u);
    // the colour's own alpha is multiplied by the opacity
    EXPECT_EQ(b.CreateColorBrush(0.5f, &surface)->GetColor(), 0x40FF0000u);
    // 255 * 0.5 is 127.5 and the expected alpha is 0x80, or 128, so the product is rounded and not
    // cut off. With an opacity of 2 the product 510 is held at 255 and does not spill into the
    // colour bytes.
    b.Color = 0xFF00FF00;
    EXPECT_EQ(b.CreateColorBrush(0.5f, &surface)->GetColor(), 0x8000FF00u);
    EXPECT_EQ(b.CreateColorBrush(2, &surface)->GetColor(), 0xFF00FF00u);
}

TEST(ValueRecords, BackgroundAssignSkipsResolvedImage)
{
    TElementBackground a;
    TValueTokens v(u"url(x.png) repeat-y linear-gradient(red, blue) #123456");
    a.Parse(*v.TS);
    // Set by hand so that a copy of it would be noticed; Assign has to leave this field empty in
    // the target.
    a.fImage = QStringLiteral("x.png");
    a.Blur = 3;
    a.SizeX.SetMeasurePixels(7);
    TElementBackground b;
    b.Assign(a);
    EXPECT_EQ(DescribeBackground(b), DescribeBackground(a));
    // The size is not part of the described text, so it needs a check of its own.
    EXPECT_EQ(Describe(b.SizeX), QStringLiteral("7px"));
    EXPECT_TRUE(b.fImage.isEmpty());
}

TEST(ValueRecords, Shadows)
{
    struct Case
    {
        bool text;
        const char* value;
        const char* shadow; // offsets, blur, colour, opacity
    };
    // On a new record Parse leaves an opacity of 1 and ParseTextShadow leaves 0. Lengths that are
    // left out read 0px, and a colour that is left out reads 00000000.
    const Case cases[] = {
        {false, "2px 3px 4px #888", "2px 3px 4px FF888888 1"},
        {false, "2px", "2px 0px 0px 00000000 1"},
        {true, "#888 1px 1px 2px", "1px 1px 2px FF888888 0"},
        {true, "1px 2px 3px red", "1px 2px 3px FFFF0000 0"},
        {true, "blue", "0px 0px 0px FF0000FF 0"},
    };
    for (const Case& c : cases) {
        TElementShadow s;
        TValueTokens v(QString::fromLatin1(c.value));
        c.text ? s.ParseTextShadow(*v.TS) : s.Parse(*v.TS);
        const QString got = QStringList{Describe(s.HOffset), Describe(s.VOffset), Describe(s.Blur),
                                        Hex(s.Color), QString::number(s.Opacity)}
                                .join(u' ');
        EXPECT_EQ(got, QString::fromLatin1(c.shadow)) << c.value;
    }

    TElementShadow a, b;
    EXPECT_TRUE(a.NoShadow());
    TValueTokens v(u"2px 3px 4px #888");
    a.Parse(*v.TS);
    EXPECT_FALSE(a.NoShadow());
    EXPECT_FALSE(a.Same(b));
    // With equal colours the lengths still differ, so this shows that Same looks at more than the
    // colour.
    b.Color = a.Color;
    EXPECT_FALSE(a.Same(b));
    b.Assign(a);
    EXPECT_TRUE(a.Same(b));

    // Assign converts the lengths to whole pixels of the source's style
    TElementStyle style;
    style.Zoom = 2;
    TElementShadow em;
    // An ex length has no pixel value without a style. The source is bound to one and the copy to
    // none, so the 22px in the copy can only come from Assign resolving the length through the
    // source.
    em.BindTo(&style);
    em.HOffset.SetMeasureValue(1);
    em.HOffset.SetMeasureUnit(muEX);
    TElementShadow copy;
    copy.Assign(em);
    EXPECT_EQ(Describe(copy.HOffset), QStringLiteral("22px"));
}

// Each declaration replaces the shadow that an earlier one left: the lengths it leaves
// out are 0 and a colour it leaves out is the text colour; the colour may stand first,
// right after the offsets or last.
TEST(ValueRecords, ShadowDeclarationReplacesTheWholeShadow)
{
    struct Case
    {
        const char* value;
        const char* shadow; // offsets, blur, colour, opacity
    };
    // An omitted colour and currentColor both read 00000000, while a fully transparent one reads
    // 1FFFFFFF, so the two cases stay distinct.
    const Case cases[] = {
        {"3px 3px #f00", "3px 3px 0px FFFF0000 1"},
        {"2px 2px #888", "2px 2px 0px FF888888 1"},
        {"3px 3px 3px", "3px 3px 3px 00000000 1"},
        {"red 1px 2px", "1px 2px 0px FFFF0000 1"},
        {"rgba(255,0,0,0.5) 1px 2px", "1px 2px 0px 80FF0000 1"}, // the commas inside are the colour's
        {"0 4px 6px -1px rgba(0,0,0,0.5)", "0px 4px 6px 80000000 1"}, // the spread is passed over
        {"1px 1px lime, 5px 5px blue", "1px 1px 0px FF00FF00 1"},     // the first of a list
        {"1px 1px rgba(0,0,0,0)", "1px 1px 0px 1FFFFFFF 1"},          // transparent stays unpainted
        {"1px 1px currentColor", "1px 1px 0px 00000000 1"},
        {"none", "0px 0px 0px 00000000 0"},
        {"inset 2px 2px red", "0px 0px 0px 00000000 0"}, // not painted, rather than painted outside
    };
    for (const Case& c : cases) {
        for (bool text : {false, true}) {
            TElementShadow s;
            TValueTokens before(u"9px 8px 7px blue");
            // Fills the record with values that no expected line contains, so anything left over
            // from the earlier declaration shows. It also sets the opacity to 1, which
            // ParseTextShadow keeps; that is why both parsers share one expected line here.
            s.Parse(*before.TS);
            TValueTokens v(QString::fromLatin1(c.value));
            text ? s.ParseTextShadow(*v.TS) : s.Parse(*v.TS);
            const QString got = QStringList{Describe(s.HOffset), Describe(s.VOffset), Describe(s.Blur),
                                            Hex(s.Color), QString::number(s.Opacity)}
                                    .join(u' ');
            EXPECT_EQ(got, QString::fromLatin1(c.shadow)) << c.value << (text ? " (text)" : "");
        }
    }
}

TEST(ValueRecords, BorderSide)
{
    THtBorderStyle side;
    side.Width.SetMeasurePixels(5);
    EXPECT_EQ(side.W(), 0); // no line
    side.LineStyle = lsSolid;
    EXPECT_EQ(side.W(), 5);
    // An automatic width counts as 0 even though the side now has a line.
    side.Width.SetMeasureAuto(true);
    EXPECT_EQ(side.W(), 0);

    THtBorderStyle from;
    from.LineStyle = lsDashed;
    from.Color = 0xFF112233;
    from.Width.SetMeasurePixels(2);
    from.Radius.SetMeasurePixels(9);
    side.Assign(from);
    // The 2 also shows that Assign replaced the automatic width set above.
    EXPECT_EQ(side.W(), 2);
    EXPECT_EQ(side.Color, 0xFF112233u);
    EXPECT_EQ(Describe(side.Radius), QStringLiteral("0px")); // the radius is not a side's look

    THtBorder a, b;
    // Plain assignment carries the radius along, unlike Assign on a single side. Assign on the
    // whole border must keep it as well, hence the 9px below.
    a.B[2] = from;
    b.Assign(a);
    EXPECT_EQ(Describe(b.B[2].Radius), QStringLiteral("9px"));
    EXPECT_EQ(b.B[2].LineStyle, lsDashed);
}

TEST(ValueRecords, Transform)
{
    struct Case
    {
        const char* value;
        TTransformType type;
        float x, y;
    };
    // The last translation or rotation wins, and a rotation sets both offsets back to 0. A
    // one-axis function leaves the other axis at 0, names match in any letter case, and arguments
    // may be split by commas or blanks.
    const Case cases[] = {
        {"translate(10px, 20px)", ttTranslate, 10, 20},
        {"translate(10px 20px)", ttTranslate, 10, 20},
        {"translateX(7px)", ttTranslateX, 7, 0},
        {"translatey(7px)", ttTranslateY, 0, 7},
        {"translate3d(1px, 2px, 3px)", ttTranslate3d, 1, 2},
        {"translate(10px, 20px) rotate(45deg)", ttRotate, 0, 0}, // a later rotation replaces it
        {"rotate(45deg) translate(10px, 20px)", ttTranslate, 10, 20},
        {"scale(2) translateX(4px)", ttTranslateX, 4, 0},
        {"wobble(3px) translateX(4px)", ttNone, 0, 0}, // an unknown function ends the list
    };
    for (const Case& c : cases) {
        TTransform t;
        TValueTokens v(QString::fromLatin1(c.value));
        t.Decode(*v.TS);
        EXPECT_EQ(t.TranslateType, c.type) << c.value;
        EXPECT_EQ(t.X(0), c.x) << c.value;
        EXPECT_EQ(t.Y(0), c.y) << c.value;
    }

    TTransform t;
    // The matrix is stored apart from the translation, so the later translate does not replace it.
    TValueTokens v(u"matrix(1, 0, 0, 1, 5, 6) translate(3px, 4px)");
    t.Decode(*v.TS);
    EXPECT_EQ(t.Matrix.TransformType, ttMatrix);
    // Stops the test here if the count is wrong, since the next check indexes the values.
    ASSERT_EQ(t.Matrix.Values.size(), 6u);
    EXPECT_EQ(t.Matrix.Values[4].fValue, 5);
    // Only the translation moves the rectangle: 1 + 3 = 4, 1 + 4 = 5 and 21 + 4 = 25. The 5 and 6
    // of the matrix are not added.
    const TRect r = t.R(TRect{1, 1, 11, 21});
    EXPECT_EQ(r.Left, 4);
    EXPECT_EQ(r.Top, 5);
    EXPECT_EQ(r.Bottom, 25);
    TTransform same;
    same.Assign(t);
    EXPECT_TRUE(same.Same(t));
    // A different type alone must make the records unequal, as all else was just copied.
    same.TranslateType = ttRotate;
    EXPECT_FALSE(same.Same(t));
}

TEST(ValueRecords, BoxReflect)
{
    TBoxReflect r;
    TValueTokens v(u"below 5px linear-gradient(transparent, white)");
    r.Decode(*v.TS, nullptr);
    EXPECT_EQ(r.Position, brBelow);
    EXPECT_EQ(Describe(r.Offset), QStringLiteral("5px"));
    // The transparent stop is kept as 1FFFFFFF and still takes the 0% place.
    EXPECT_EQ(Stops(r.Gradient), QStringLiteral("gsTop 1FFFFFFF@0%,FFFFFFFF@100%"));

    TBoxReflect unchanged;
    // An unknown position word stops the reading, so the valid 5px after it is not taken either.
    TValueTokens bad(u"sideways 5px");
    unchanged.Decode(*bad.TS, nullptr);
    EXPECT_EQ(unchanged.Position, brNone);
    EXPECT_EQ(Describe(unchanged.Offset), QStringLiteral("0px"));
}
