/*
 * Checks how CSS declarations end up in a TElementStyle and how such styles are inherited, copied
 * and compared. Most tests are tables: CheckDeclarations applies each row's CSS text to a fresh
 * style, Field turns one part of that style into text, and the text must match the row exactly.
 * Rows therefore never affect each other, while declarations inside one row build on each other
 * from left to right. The remaining tests keep one or more styles alive over several steps, so the
 * order of their statements matters. They cover ownership of the optional parts, such as border,
 * background, shadow and rare lengths, which exist only once something needs them.
 */
#include "html/engine/style/element_style.h"

#include "html/engine/support/style_test_util.h"

#include "platform/graphics/text_measurer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// The array order is top, right, bottom, left, as in the CSS shorthand: "margin-left: 40px" prints
// as "0px 0px 0px 40px". The expected strings in the tables depend on this order.
QString Sides(const std::array<TMeasure, 4>& m)
{
    return QStringList{Describe(m[0]), Describe(m[1]), Describe(m[2]), Describe(m[3])}.join(u' ');
}

// Calls f on each of the four border sides, in the same order as Sides, and joins the results with
// spaces. For radii the same indexes mean corners: index 2 is the bottom right one. GetBorder is
// dereferenced without a check because it yields a usable side even for a style that has no
// border, which the Defaults test relies on as well.
template <class F>
QString BorderSides(const TElementStyle& s, F f)
{
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << f(*s.GetBorder(i));
    return parts.join(u' ');
}

// The letters come out in the fixed order B, I, U, S, whatever order the declaration used, so both
// "bold italic" and "italic bold" would read "BI". A style set with none of the four gives an
// empty string.
QString Styles(TFontStyles t)
{
    QString r;
    for (auto [style, letter] : {std::pair{fsBold, u'B'}, {fsItalic, u'I'}, {fsUnderline, u'U'}, {fsStrikeOut, u'S'}})
        if (t.Contains(style))
            r += QChar(letter);
    return r;
}

// One field (or group of fields) of a style as text.
QString Field(const TElementStyle& s, const std::string& name)
{
    // The whole map is rebuilt on each call, but only the entry that is asked for runs. The
    // lambdas hold s by reference, so they must not outlive this call; making the map static would
    // leave them bound to the first style ever passed.
    const std::map<std::string, std::function<QString()>> fields = {
        {"margin", [&] { return Sides(s.Margin()); }},
        {"padding", [&] { return Sides(s.Padding()); }},
        {"width", [&] { return Describe(s.Width); }},
        {"height", [&] { return Describe(s.Height); }},
        {"left", [&] { return Describe(s.Left()); }},
        {"top", [&] { return Describe(s.Top()); }},
        {"right", [&] { return Describe(s.Right()); }},
        {"bottom", [&] { return Describe(s.Bottom()); }},
        {"min-max", [&] {
             // The order is min-width, max-width, min-height, max-height. Pairs go by axis, not by
             // min and max.
             return QStringList{Describe(s.MinWidth()), Describe(s.MaxWidth()), Describe(s.MinHeight()),
                                Describe(s.MaxHeight())}
                 .join(u' ');
         }},
        {"line-height", [&] { return Describe(s.LineHeight); }},
        {"font-size", [&] { return Describe(s.FontSize) + u'=' + QString::number(s.IntFontSize); }},
        {"font-name", [&] { return u'[' + s.FontName + u']'; }},
        {"text-style", [&] { return Styles(s.TextStyle); }},
        {"border-spacing", [&] { return Describe(s.BorderSpacingX()) + u' ' + Describe(s.BorderSpacingY()); }},
        {"border-style", [&] { return BorderSides(s, [](const THtBorderStyle& b) { return EnumName(LineStyleInfo, b.LineStyle); }); }},
        {"border-width", [&] { return BorderSides(s, [](const THtBorderStyle& b) { return Describe(b.Width); }); }},
        {"border-color", [&] { return BorderSides(s, [](const THtBorderStyle& b) { return Hex(b.Color); }) + QStringLiteral(" / ") + Hex(s.fBorderColor); }},
        {"border-radius", [&] { return BorderSides(s, [](const THtBorderStyle& b) { return Describe(b.Radius); }); }},
        {"border-collapse", [&] { return EnumName(BorderCollapseInfo, s.BorderCollapse); }},
        {"color", [&] { return Hex(s.fTextColor); }},
        {"display", [&] { return EnumName(DisplayStyleInfo, s.fDisplay); }},
        {"position", [&] { return EnumName(ElementPositionInfo, s.fPosition); }},
        {"float", [&] { return EnumName(FloatInfo, s.Float) + u' ' + EnumName(DisplayStyleInfo, s.fDisplay); }},
        {"clear", [&] { return QString::number(s.Clear); }},
        {"overflow", [&] { return EnumName(ElementOverflowInfo, s.OverflowX) + u' ' + EnumName(ElementOverflowInfo, s.OverflowY); }},
        {"white-space", [&] { return EnumName(WhiteSpaceInfo, s.WhiteSpace); }},
        {"vertical-align", [&] { return EnumName(VAlignInfo, s.VAlign); }},
        {"text-align", [&] { return EnumName(HAlignInfo, s.HAlign); }},
        {"cursor", [&] { return EnumName(ElementCursorInfo, s.ElementCursor); }},
        {"resize", [&] { return EnumName(ElementResizeInfo, s.Resize); }},
        {"list-style", [&] { return EnumName(ListStyleTypeInfo, s.ListStyleType); }},
        {"direction", [&] { return EnumName(CSSDirectionInfo, s.Direction); }},
        {"draggable", [&] { return EnumName(CSSDraggableInfo, s.Draggable); }},
        {"page-break", [&] {
             return QStringList{EnumName(CSSPageBreakInfo, s.PageBreakBefore), EnumName(CSSPageBreakInfo, s.PageBreakAfter),
                                EnumName(CSSPageBreakInfo, s.PageBreakInside)}
                 .join(u' ');
         }},
        {"opacity", [&] { return QString::number(s.fOpacity); }},
        {"zoom", [&] { return QString::number(s.Zoom); }},
        {"z-index", [&] { return QString::number(s.ZIndex); }},
        {"running-block", [&] { return s.RunningBlock(); }},
        {"background", [&] {
             // A style without a background record reads "none". That differs from a record whose
             // colour was never set, which prints all eight parts beginning with 1FFFFFFF, so the
             // tables can tell whether a declaration created the record.
             if (!s.fBackground)
                 return QStringLiteral("none");
             const TElementBackground& b = *s.fBackground;
             // Eight parts in a fixed order: colour, repeat, attachment, size keyword, the two
             // sizes, the two position values. In "FFFF0000 brRepeat baScroll bsAuto auto auto 0%
             // 50%" the first two lengths are the size and the last two the position. The image
             // itself is not printed.
             return QStringList{Hex(b.Color), EnumName(BackgroundRepeatInfo, b.BgRepeat),
                                EnumName(BackgroundAttachmentInfo, b.Attachment),
                                EnumName(BackgroundSizeInfo, b.BackgroundSize), Describe(b.SizeX),
                                Describe(b.SizeY), Describe(b.PositionX), Describe(b.PositionY)}
                 .join(u' ');
         }},
        {"box-shadow", [&] {
             // Only the horizontal offset and the colour are shown, so a row on "box-shadow" says
             // nothing about the vertical offset, blur or opacity.
             const TElementShadow* sh = s.BoxShadow();
             return sh ? Describe(sh->HOffset) + u' ' + Hex(sh->Color) : QStringLiteral("none");
         }},
        {"text-shadow", [&] {
             // Shows the blur where box-shadow shows the offset: "#888 1px 1px 2px" reads "2px
             // FF888888", the 2px being the third length.
             const TElementShadow* sh = s.TextShadow();
             return sh ? Describe(sh->Blur) + u' ' + Hex(sh->Color) : QStringLiteral("none");
         }},
        {"transform", [&] {
             // Only the kind of transform is shown; its arguments are not compared by this field.
             const TTransform* t = s.Transform();
             return t ? EnumName(TransformTypeInfo, t->TranslateType) : QStringLiteral("none");
         }},
        {"box-reflect", [&] { return EnumName(CSSBoxReflectInfo, s.BoxReflect().Position) + u' ' + Describe(s.BoxReflect().Offset); }},
    };
    // A name without an entry gives "?" instead of an exception. In a table row that fails against
    // the expected text, but two styles compared under the same unlisted name would both give "?",
    // so add the entry above before a test uses a new name.
    auto it = fields.find(name);
    return it == fields.end() ? QStringLiteral("?") : it->second();
}

// One table row. The css text may hold several declarations separated by semicolons, field must be
// a key of the map in Field, and expected is matched character by character, including the spaces
// between parts.
struct DeclarationCase
{
    const char* css;
    const char* field;
    const char* expected;
};

// Each declaration on a fresh style with the document root's defaults.
void CheckDeclarations(const std::vector<DeclarationCase>& cases)
{
    for (const DeclarationCase& c : cases) {
        // The style is made inside the loop so that nothing carries over from one row to the next.
        TElementStyle s;
        // Relative sizes need a pixel size to start from. With 16 here, "font-size: 2em" reads
        // "2em=32": the length keeps its unit and the integer size is 2 x 16.
        s.FontSize.SetMeasurePixels(16);
        Apply(s, QString::fromUtf8(c.css));
        // The CSS text is added to the failure message because all rows share this line. EXPECT
        // rather than ASSERT lets the remaining rows run after a failure.
        EXPECT_EQ(Field(s, c.field), QString::fromUtf8(c.expected)) << c.css;
    }
}

} // namespace

TEST(ElementStyle, Defaults)
{
    TElementStyle s;
    EXPECT_EQ(Field(s, "margin"), u"0px 0px 0px 0px"_qs);
    EXPECT_EQ(Field(s, "width"), u"auto"_qs);
    EXPECT_EQ(Field(s, "min-max"), u"auto auto auto auto"_qs);
    // Two fields are joined to check both at once, so "autoauto" is auto for left and auto for
    // bottom. The "11" below is likewise opacity 1 followed by zoom 1.
    EXPECT_EQ(Field(s, "left") + Field(s, "bottom"), u"autoauto"_qs);
    EXPECT_EQ(Field(s, "line-height"), u"0px"_qs);
    EXPECT_EQ(Field(s, "display"), u"dsInline"_qs);
    EXPECT_EQ(Field(s, "list-style"), u"lstCircle"_qs);
    EXPECT_EQ(Field(s, "opacity") + Field(s, "zoom"), u"11"_qs);
    EXPECT_EQ(Field(s, "background"), u"none"_qs);
    EXPECT_FALSE(s.BorderPresent());
    // A style without a border still answers with a side of width 0, and the index 7 below, beyond
    // the four sides, also gets a side with no line. Callers can read through the pointer in both
    // cases.
    EXPECT_EQ(s.GetBorder(2)->W(), 0);
    EXPECT_EQ(s.GetBorder(7)->LineStyle, lsNone);
}

TEST(ElementStyle, BoxSidesAndSizes)
{
    // One value fills all sides, two are vertical and horizontal, and with three the left side
    // repeats the right; a fifth value is ignored. Padding may not be negative, and one bad value
    // drops the whole declaration: after "padding: 2px; padding: -1px 3px" all sides are still
    // 2px, not just the two given -1px. Margins accept negative values. An unknown side name or a
    // value that is not a length leaves the style as it was.
    CheckDeclarations({
        {"margin: 1px", "margin", "1px 1px 1px 1px"},
        {"margin: 1px 2px", "margin", "1px 2px 1px 2px"},
        {"margin: 1px 2px 3px", "margin", "1px 2px 3px 2px"},
        {"margin: 1px 2px 3px 4px", "margin", "1px 2px 3px 4px"},
        {"margin: 1px 2px 3px 4px 5px", "margin", "1px 2px 3px 4px"},
        {"margin: .67em 0", "margin", "0.67em 0px 0.67em 0px"},
        {"margin: auto", "margin", "auto auto auto auto"},
        {"margin-left: 40px", "margin", "0px 0px 0px 40px"},
        {"margin-top: 5%", "margin", "5% 0px 0px 0px"},
        {"margin-middle: 5px", "margin", "0px 0px 0px 0px"},
        {"padding: 0.55em 0.625em 0.75em", "padding", "0.55em 0.625em 0.75em 0.625em"},
        {"padding-bottom: 3px", "padding", "0px 0px 3px 0px"},
        {"padding: 2px; padding: -1px 3px", "padding", "2px 2px 2px 2px"},
        {"padding: 2px; padding-left: -1px", "padding", "2px 2px 2px 2px"},
        {"padding: +2px", "padding", "2px 2px 2px 2px"},
        {"margin: -2px +3px", "margin", "-2px 3px -2px 3px"},
        {"width: 50%", "width", "50%"},
        {"width: bold", "width", "auto"},
        {"height: 2em", "height", "2em"},
        {"left: 3px; top: 4px; right: 5px; bottom: 6px", "left", "3px"},
        {"right: 5px", "right", "5px"},
        {"bottom: 6px", "bottom", "6px"},
        {"min-width: 1px; max-width: 2px; min-height: 3px; max-height: 4px", "min-max", "1px 2px 3px 4px"},
        {"line-height: 150%", "line-height", "150%"},
        {"border-spacing: 2px", "border-spacing", "2px 2px"},
    });
}

TEST(ElementStyle, BorderFamily)
{
    // A side given a line but no width gets 3px, and "border: 2px" without a line becomes solid.
    // The 3px only fills a gap: a width of 1in set earlier survives a later "border-right-style:
    // solid". Sides set to none stay at width 0, so "dotted none groove" gives 3px 0px 3px 0px. In
    // the colour rows the part after the slash is fBorderColor, which takes the first colour of
    // "border-color" but is untouched by "border" and by declarations for a single side.
    CheckDeclarations({
        {"border: 2px", "border-style", "lsSolid lsSolid lsSolid lsSolid"},
        {"border: 2px", "border-width", "2px 2px 2px 2px"},
        {"border: 2px", "border-color", "00000000 00000000 00000000 00000000 / 00000000"},
        {"border: red", "border-width", "3px 3px 3px 3px"},
        {"border: red", "border-color", "FFFF0000 FFFF0000 FFFF0000 FFFF0000 / 00000000"},
        {"border: none", "border-style", "lsNone lsNone lsNone lsNone"},
        {"border: solid #aaa 1", "border-width", "1px 1px 1px 1px"},
        {"border-top: 1px dashed blue", "border-style", "lsDashed lsNone lsNone lsNone"},
        {"border-left: 4px double", "border-width", "0px 0px 0px 4px"},
        {"border-top-width: 4px", "border-width", "4px 0px 0px 0px"},
        {"border-left-width: thin; border-right-width: 2em", "border-width", "0px 2em 0px 1px"},
        {"border-bottom-style: dotted", "border-style", "lsNone lsNone lsDotted lsNone"},
        {"border-bottom-style: dotted", "border-width", "0px 0px 3px 0px"},
        {"border-right-width: 1in; border-right-style: solid", "border-width", "0px 1in 0px 0px"},
        {"border-top-style: solid; border-top-style: wavy", "border-style", "lsSolid lsNone lsNone lsNone"},
        {"border-top-widths: 4px; border-topx-style: solid", "border-width", "0px 0px 0px 0px"},
        // negative widths are invalid: the declaration is dropped
        {"border-top-width: 2px; border-top-width: -4px", "border-width", "2px 0px 0px 0px"},
        {"border-width: 1px; border-width: 2px -1px", "border-width", "1px 1px 1px 1px"},
        {"border-left: 2px solid; border-left: -3px dotted", "border-width", "0px 0px 0px 2px"},
        {"border-style: solid dashed", "border-style", "lsSolid lsDashed lsSolid lsDashed"},
        {"border-style: solid dashed", "border-width", "3px 3px 3px 3px"},
        {"border-style: dotted none groove", "border-style", "lsDotted lsNone lsGroove lsNone"},
        {"border-style: dotted none groove", "border-width", "3px 0px 3px 0px"},
        {"border-style: wavy", "border-style", "lsNone lsNone lsNone lsNone"},
        {"border-width: 1px 2px 3px", "border-width", "1px 2px 3px 2px"},
        // each side keeps the colour given for it
        {"border-color: red blue", "border-color", "FFFF0000 FF0000FF FFFF0000 FF0000FF / FFFF0000"},
        {"border-color: red lime blue black", "border-color", "FFFF0000 FF00FF00 FF0000FF FF000000 / FFFF0000"},
        {"border-color: transparent red", "border-color", "1FFFFFFF FFFF0000 1FFFFFFF FFFF0000 / 1FFFFFFF"},
        {"border-color: green", "border-color", "FF008000 FF008000 FF008000 FF008000 / FF008000"},
        {"border-left-color: red", "border-color", "00000000 00000000 00000000 FFFF0000 / 00000000"},
        {"border-radius: 5px", "border-radius", "5px 5px 5px 5px"},
        {"border-radius: 1px 2px", "border-radius", "1px 2px 1px 2px"},
        {"border-radius: 1px 2px 3px", "border-radius", "1px 2px 3px 2px"},
        {"border-bottom-right-radius: 4px", "border-radius", "0px 0px 4px 0px"},
        {"border-collapse: collapse", "border-collapse", "bcCollapse"},
    });
    // From here one style is changed step by step, so each Apply adds to what the earlier ones
    // left.
    TElementStyle s;
    Apply(s, u"border: 1px solid red; border-radius: 4px");
    EXPECT_TRUE(s.BorderPresent());
    EXPECT_TRUE(s.BorderOneStyle());
    EXPECT_TRUE(s.BorderOneRadius(4));
    EXPECT_EQ(s.MaxBorderRadius(), 4);
    // One blue side is enough to end the single style, and one corner of 6px ends the single
    // radius. The maximum then follows the largest corner, from 4 to 6.
    Apply(s, u"border-right-color: blue; border-top-left-radius: 6px");
    EXPECT_FALSE(s.BorderOneStyle());
    EXPECT_FALSE(s.BorderOneRadius(4));
    EXPECT_EQ(s.MaxBorderRadius(), 6);
    // Widths of zero alone make the border count as absent; the declaration says nothing of line
    // style or colour.
    Apply(s, u"border-width: 0");
    EXPECT_FALSE(s.BorderPresent());
}

// A keyword gives a length its whole value, whatever earlier declarations left; an
// invalid line height leaves it as it was.
TEST(ElementStyle, LengthKeywordsReplaceEarlierValues)
{
    // A line height of 0px is how "normal" is stored, which is also the initial value, so "-2" on
    // a fresh style reads 0px because nothing changed. The styles here have no parent, so
    // "inherit" falls back to the initial value: auto for width, 0px for margins. The named border
    // widths are 1, 3 and 5 pixels, and "thin medium thick" gives 1px 3px 5px 3px because the left
    // side repeats the right.
    CheckDeclarations({
        {"line-height: 20px; line-height: normal", "line-height", "0px"},
        {"line-height: 20px; line-height: -1em", "line-height", "20px"},
        {"line-height: -2", "line-height", "0px"},
        {"line-height: 20px; line-height: -10%", "line-height", "20px"},
        {"line-height: 20px; line-height: inherit", "line-height", "0px"}, // no parent: the initial value
        {"max-width: 10px; max-height: 20px; max-width: none; max-height: none", "min-max", "auto auto auto auto"},
        {"width: 10px; width: inherit", "width", "auto"},
        {"margin: 5px; margin: inherit", "margin", "0px 0px 0px 0px"},
        {"font-size: 40px; font-size: medium", "font-size", "16px=16"},
        {"font-size: x-large", "font-size", "24px=24"},
        {"border-width: thin medium thick", "border-width", "1px 3px 5px 3px"},
        {"border: thick solid", "border-width", "5px 5px 5px 5px"},
    });
}

// A side without a colour of its own holds the text colour's stand-in (0); one written
// transparent stays unpainted.
TEST(ElementStyle, BorderSidesWithoutAColourTakeTheTextColour)
{
    // A colour that is written but fully transparent, be it rgba(0,0,0,0) or #00000000, is stored
    // as 1FFFFFFF. Kept as plain 0 it would be indistinguishable from a side without a colour and
    // would be painted in the text colour. In the second row "border" resets the sides to 0 while
    // fBorderColor after the slash keeps the earlier red.
    CheckDeclarations({
        {"border-style: solid", "border-color", "00000000 00000000 00000000 00000000 / 00000000"},
        {"border-color: red; border: 2px solid", "border-color", "00000000 00000000 00000000 00000000 / FFFF0000"},
        {"border: 1px solid currentColor", "border-color", "00000000 00000000 00000000 00000000 / 00000000"},
        {"border: 1px solid rgba(0,0,0,0)", "border-color", "1FFFFFFF 1FFFFFFF 1FFFFFFF 1FFFFFFF / 00000000"},
        {"border-color: #00000000 red", "border-color", "1FFFFFFF FFFF0000 1FFFFFFF FFFF0000 / 1FFFFFFF"},
    });
}

TEST(ElementStyle, FontAndText)
{
    // Every family is had here: the first of each list is kept.
    const TScopedTextMeasurer allFamilies(std::make_shared<TFixedTextMeasurer>());
    // The measurer above is a named local so that it stays in force for the whole table. The
    // number after "=" is the size in whole pixels: 10pt is 10 x 96 / 72 = 13.33, hence 13.
    // Numeric weights turn bold between 500 and 600. In the "font" shorthand the line height after
    // the slash is kept out of the family name, a family of several unquoted words stays whole,
    // and without a family the name stays empty.
    CheckDeclarations({
        {"font-size: 12px", "font-size", "12px=12"},
        {"font-size: 2em", "font-size", "2em=32"},
        {"font-family: Arial, sans-serif", "font-name", "[Arial]"},
        {"font-family: 'Times New Roman', serif", "font-name", "[Times New Roman]"},
        {"font-family: monospace", "font-name", "[Courier New]"},
        {"font-weight: bold", "text-style", "B"},
        {"font-weight: BOLD", "text-style", "B"},
        {"font-weight: bolder", "text-style", "B"},
        {"font-weight: 600", "text-style", "B"},
        {"font-weight: 700", "text-style", "B"},
        {"font-weight: 500", "text-style", ""},
        {"font-weight: bold; font-weight: normal", "text-style", ""},
        {"font-style: italic", "text-style", "I"},
        {"font-style: Italic; font-style: oblique", "text-style", ""},
        {"text-decoration: underline", "text-style", "U"},
        {"text-decoration: line-through; text-decoration: none", "text-style", "S"},
        {"font: bold italic 12px Arial", "text-style", "BI"},
        {"font: bold italic 12px Arial", "font-size", "12px=12"},
        {"font: bold italic 12px Arial", "font-name", "[Arial]"},
        {"font: 12px/1.5 Georgia, serif", "font-size", "12px=12"},
        {"font: 12px/1.5 Georgia, serif", "font-name", "[Georgia]"},
        {"font: normal 14px Times New Roman, serif", "font-name", "[Times New Roman]"},
        {"font: 10pt 'Open Sans'", "font-size", "10pt=13"},
        {"font: 10pt 'Open Sans'", "font-name", "[Open Sans]"},
        {"font: underline 9px x", "text-style", "U"},
        {"font: italic normal 12px", "font-name", "[]"},
        {"font: Verdana", "font-name", "[Verdana]"},
        {"color: red", "color", "FFFF0000"},
        {"color: #12345678", "color", "12345678"},
        {"color: inherit", "color", "FF000000"},
        {"text-align: center", "text-align", "thCenter"},
        {"text-align: Justify", "text-align", "thJustify"},
        {"text-align: right", "text-align", "thRightJustify"},
        {"text-align: start", "text-align", "thLeftJustify"},
        {"line-height: 1.5em", "line-height", "1.5em"},
        {"white-space: pre-line", "white-space", "wsPreLine"},
        {"white-space: break-spaces", "white-space", "wsNormal"},
        {"vertical-align: text-top", "vertical-align", "vaTextTop"},
        {"direction: rtl", "direction", "cdRTL"},
        {"text-shadow: #888 1px 1px 2px", "text-shadow", "2px FF888888"},
    });
}

TEST(ElementStyle, FontNamesKeepTheirOwnValueWhereStylesShareThem)
{
    // Names given in turn, more of them than are remembered as recent: each style keeps
    // the name it was given, and changing one style's name leaves the others alone.
    const QString names[] = {
        QStringLiteral("Arial"),   QStringLiteral("Courier New"), QStringLiteral("Arial"),
        QStringLiteral("Georgia"), QStringLiteral("Verdana"),     QStringLiteral("Tahoma"),
        QStringLiteral("Courier New"), QString(),                 QStringLiteral("Arial"),
    };
    // Holds copies made at different times, so that a later assignment which disturbed a shared
    // name would show up in the older entries.
    std::vector<TStyleFontName> styles;
    for (const QString& name : names) {
        // The name goes in by assignment and reaches the vector by copying, so both ways of
        // passing a name on are exercised.
        TStyleFontName copy;
        copy = name;
        styles.push_back(copy);
    }
    // Checked only after all names have been given, since the point is that later ones do not
    // change earlier ones. The entry at index 7 is the empty name, which must still report itself
    // as empty.
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(styles[i], names[i]) << i;
        EXPECT_EQ(styles[i].isEmpty(), names[i].isEmpty()) << i;
    }
    // Entries 0 and 2 were given the same name with another in between, and must compare equal
    // even so.
    EXPECT_EQ(styles[0], styles[2]);
    EXPECT_FALSE(styles[0] == styles[1]);
    // Entry 2 had the same name as entries 0 and 8; only entry 2 may change.
    styles[2] = QStringLiteral("Impact");
    EXPECT_EQ(styles[0], u"Arial");
    EXPECT_EQ(styles[8], u"Arial");
    EXPECT_EQ(styles[2], u"Impact");
}

// Covers keyword properties, numbers without units and the background family. Keywords match in
// any case, and one that is not known, such as "table-header-group", leaves the display at its
// default. Floating turns an inline style into a block but leaves inline-block alone. A fractional
// z-index is rounded with halves going away from zero: 2.5 gives 3 and -2.5 gives -3. The running
// block text has two sources, the name in "position: running(...)" and the value of "size".
TEST(ElementStyle, KeywordsAndPlacement)
{
    // Position keywords find their own axis, so "center right" and "right" followed by a vertical
    // value both put 100% first. A single value leaves the other axis at 50%: "bottom" is 50% 100%
    // and "7px" is 7px 50%. A declaration that creates the background without naming a colour
    // leaves the colour at 1FFFFFFF.
    CheckDeclarations({
        {"display: block", "display", "dsBlock"},
        {"display: INLINE-BLOCK", "display", "dsInlineBlock"},
        {"display: list-item", "display", "dsListItem"},
        {"display: table-header-group", "display", "dsInline"},
        {"display: none", "display", "dsNone"},
        {"position: absolute", "position", "epAbsolute"},
        {"position: running(header)", "position", "epRunning"},
        {"position: running(header)", "running-block", "header"},
        {"float: left", "float", "fLeft dsBlock"},
        {"display: inline-block; float: right", "float", "fRight dsInlineBlock"},
        {"float: none", "float", "fNone dsInline"},
        {"clear: both", "clear", "3"},
        {"clear: left; clear: none", "clear", "1"},
        {"overflow: hidden", "overflow", "eoHidden eoHidden"},
        {"overflow-y: scroll", "overflow", "eoVisible eoScroll"},
        {"cursor: pointer", "cursor", "ecPointer"},
        {"resize: horizontal", "resize", "erHorizontal"},
        {"list-style-type: disc", "list-style", "lstCircle"},
        {"list-style-type: disk", "list-style", "lstDisk"},
        {"list-style: square inside", "list-style", "lstSquare"},
        {"draggable: true", "draggable", "dgTrue"},
        {"page-break-before: always; page-break-inside: avoid", "page-break", "pbAlways pbAuto pbAvoid"},
        {"page-break-after: left", "page-break", "pbAuto pbLeft pbAuto"},
        {"size: A4 landscape", "running-block", "A4 landscape"},
        {"opacity: 0.5", "opacity", "0.5"},
        {"opacity: half", "opacity", "1"},
        {"zoom: 1.5", "zoom", "1.5"},
        {"z-index: 2.5", "z-index", "3"},
        {"z-index: -2.5", "z-index", "-3"},
        {"z-index: auto", "z-index", "0"},
        {"unknown-property: 5px", "margin", "0px 0px 0px 0px"},
        {"background: url(a.png) no-repeat fixed red", "background",
         "FFFF0000 brNoRepeat baFixed bsAuto auto auto auto auto"},
        {"background-color: #fff", "background", "FFFFFFFF brRepeat baScroll bsAuto auto auto auto auto"},
        {"background-repeat: repeat-y", "background", "1FFFFFFF brRepeatY baScroll bsAuto auto auto auto auto"},
        {"background-attachment: fixed", "background", "1FFFFFFF brRepeat baFixed bsAuto auto auto auto auto"},
        {"background-size: cover", "background", "1FFFFFFF brRepeat baScroll bsCover auto auto auto auto"},
        {"background-size: 10px 50%", "background", "1FFFFFFF brRepeat baScroll bsAuto 10px 50% auto auto"},
        {"background-position: top left", "background", "1FFFFFFF brRepeat baScroll bsAuto auto auto 0% 0%"},
        {"background-position: right 10px", "background", "1FFFFFFF brRepeat baScroll bsAuto auto auto 100% 10px"},
        {"background-position: center right", "background", "1FFFFFFF brRepeat baScroll bsAuto auto auto 100% 50%"},
        {"background-position: bottom", "background", "1FFFFFFF brRepeat baScroll bsAuto auto auto 50% 100%"},
        {"background-position: 7px", "background", "1FFFFFFF brRepeat baScroll bsAuto auto auto 7px 50%"},
        {"background: url(a.png) 10px 20% no-repeat", "background",
         "1FFFFFFF brNoRepeat baScroll bsAuto auto auto 10px 20%"},
        {"background: red left", "background", "FFFF0000 brRepeat baScroll bsAuto auto auto 0% 50%"},
        {"background: url(a.png) center / 10px 20px", "background", "1FFFFFFF brRepeat baScroll bsAuto auto auto 50% 50%"},
        {"background: -10px 0 url(a.png) red", "background", "FFFF0000 brRepeat baScroll bsAuto auto auto -10px 0px"},
        // the shorthand starts from the initial colour, repeat and position
        {"background-color: red; background-repeat: repeat-y; background-position: 3px 4px; background: url(a.png)",
         "background", "1FFFFFFF brRepeat baScroll bsAuto auto auto auto auto"},
        {"box-shadow: 2px 3px 4px #888", "box-shadow", "2px FF888888"},
        {"transform: translate(1px, 2px)", "transform", "ttTranslate"},
        {"box-reflect: below 4px", "box-reflect", "brBelow 4px"},
    });
}

TEST(ElementStyle, PropertyNamesIgnoreCaseAndEmptyValuesAreSkipped)
{
    TElementStyle s;
    Apply(s, u"DISPLAY: block; Margin-Left: 3px");
    EXPECT_EQ(s.fDisplay, dsBlock);
    EXPECT_EQ(Describe(s.Margin()[3]), u"3px"_qs);
    // Built by hand so that ApplyDeclaration gets a known property name with no value at all.
    TCSSValue empty;
    empty.Prop.Name = u"display"_qs;
    s.ApplyDeclaration(empty); // no tokens: nothing applied, nothing raised
    // The block set earlier has to survive; a reset to the initial value would give inline here.
    EXPECT_EQ(s.fDisplay, dsBlock);
}

TEST(ElementStyle, InheritTakesInheritedValues)
{
    TElementStyle parent;
    // Gives the parent's 1.5em something to resolve against: 1.5 x 16 = 24 pixels.
    parent.FontSize.SetMeasurePixels(16);
    Apply(parent, u"font-size: 1.5em; color: red; text-align: center; font-weight: bold; "
                  u"font-family: Verdana; white-space: pre; list-style-type: square; line-height: 20px; "
                  u"direction: rtl; border-collapse: collapse; opacity: 0.5; text-shadow: 1px 1px 2px blue; "
                  u"margin: 7px; display: block; width: 10px; vertical-align: top");
    // Set directly rather than through a declaration; inherit passes it on like the others.
    parent.ZIndex = 4;
    TElementStyle child;
    // Set before inherit, because the parent's zoom of 1 must not overwrite it.
    child.Zoom = 3;
    child.inherit(parent);
    // a relative font size arrives as the pixels it stood for
    EXPECT_EQ(Field(child, "font-size"), u"24px=72"_qs); // child keeps its zoom 3
    // The inherited set is wider than that of the CSS standard: vertical-align, opacity and
    // z-index are passed on here too.
    EXPECT_EQ(Field(child, "color"), u"FFFF0000"_qs);
    EXPECT_EQ(Field(child, "text-align"), u"thCenter"_qs);
    EXPECT_EQ(Field(child, "vertical-align"), u"vaTop"_qs);
    EXPECT_EQ(Field(child, "text-style"), u"B"_qs);
    EXPECT_EQ(Field(child, "font-name"), u"[Verdana]"_qs);
    EXPECT_EQ(Field(child, "white-space"), u"wsPre"_qs);
    EXPECT_EQ(Field(child, "list-style"), u"lstSquare"_qs);
    EXPECT_EQ(Field(child, "line-height"), u"20px"_qs);
    EXPECT_EQ(Field(child, "direction"), u"cdRTL"_qs);
    EXPECT_EQ(Field(child, "border-collapse"), u"bcCollapse"_qs);
    EXPECT_EQ(Field(child, "opacity"), u"0.5"_qs);
    EXPECT_EQ(Field(child, "z-index"), u"4"_qs);
    EXPECT_EQ(Field(child, "text-shadow"), u"2px FF0000FF"_qs);
    // not inherited
    EXPECT_EQ(Field(child, "margin"), u"0px 0px 0px 0px"_qs);
    EXPECT_EQ(Field(child, "display"), u"dsInline"_qs);
    EXPECT_EQ(Field(child, "width"), u"auto"_qs);

    // zoom is inherited only when it is not 1; a pixel font size is copied as it is
    TElementStyle zoomed;
    Apply(zoomed, u"zoom: 2; font-size: 10pt");
    TElementStyle grandChild;
    grandChild.inherit(zoomed);
    EXPECT_EQ(Field(grandChild, "zoom"), u"2"_qs);
    // 10pt is 13.33 pixels and the inherited zoom doubles it to 26.67, which rounds to 27.
    // Rounding before the zoom would give 26.
    EXPECT_EQ(Field(grandChild, "font-size"), u"10pt=27"_qs);
    // A second inherit, this time from a style with zoom 1, leaves the zoom of 2 in place.
    grandChild.inherit(parent);
    EXPECT_EQ(Field(grandChild, "zoom"), u"2"_qs);
}

TEST(ElementStyle, AssignCopiesAllButTheListedFields)
{
    TElementStyle s;
    // Each field in the two lists below gets a value other than its default. The second list
    // depends on it: a field left at its default would look the same in both styles whether it was
    // copied or not.
    Apply(s, u"margin: 1px 2px; padding: 3px; border: 2px dashed; border-color: red blue; display: block; "
             u"width: 5px; height: 6px; left: 7px; top: 8px; right: 5px; bottom: 9px; float: left; "
             u"box-shadow: 1px 1px 1px black; position: relative; overflow: hidden; color: lime; "
             u"font-size: 20px; font-family: Arial; zoom: 2; white-space: nowrap; clear: both; cursor: pointer; "
             u"draggable: true; size: A4; transform: translateX(3px); box-reflect: above 2px; "
             u"page-break-after: always; background: url(b.png) #123456");
    // The counter and the hover state are set so that the checks below can show that Assign leaves
    // both behind.
    s.StyleCounter = 9;
    s.CurrentPC.set(pcHover);
    TElementStyle t;
    t.Assign(s);
    for (const char* f : {"margin", "padding", "border-style", "border-width", "border-color", "display", "width",
                          "height", "left", "top", "float", "box-shadow", "position", "overflow", "color",
                          "font-size", "font-name", "zoom", "white-space", "transform", "box-reflect",
                          "page-break", "background"})
        EXPECT_EQ(Field(t, f), Field(s, f)) << f;
    // These stay at the target's own values. Note the split between the offsets: left and top are
    // copied, right and bottom are not.
    for (const char* f : {"right", "bottom", "clear", "cursor", "draggable", "running-block"})
        EXPECT_NE(Field(t, f), Field(s, f)) << f;
    EXPECT_EQ(t.StyleCounter, 0);
    EXPECT_FALSE(t.CurrentPC.test(pcHover));
    // A length points back to the style it belongs to. A copied one has to be bound to the copy,
    // or it would go on referring to the source, even after the source is gone.
    EXPECT_EQ(t.BoxReflect().Offset.Style, &t);

    // what the source lacks: the border, background, transform and reflection go, a box
    // shadow fades to opacity 0; the running block is not the source's to take
    TElementStyle plain;
    // Given to the target first, so that it is visible whether assigning from a style without a
    // running block clears it.
    t.SetRunningBlock(u"A5"_qs);
    t.Assign(plain);
    EXPECT_FALSE(t.fBorder);
    EXPECT_FALSE(t.fBackground);
    EXPECT_FALSE(t.Transform());
    EXPECT_EQ(Field(t, "box-reflect"), Field(plain, "box-reflect"));
    EXPECT_EQ(Field(t, "running-block"), u"A5"_qs);
    // ASSERT, because the next line reads through the pointer. The shadow object from the first
    // Assign is still there and only its opacity has dropped to 0, which NoShadow treats as having
    // none.
    ASSERT_TRUE(t.BoxShadow());
    EXPECT_EQ(t.BoxShadow()->Opacity, 0);
    // the copies keep their own lengths: changing the source later changes nothing
    s.Width.SetMeasureValue(50);
    EXPECT_EQ(Describe(t.Width), u"auto"_qs);
}

TEST(ElementStyle, RareLengthsAreMadeByTheFirstDeclarationOfOne)
{
    TElementStyle s;
    Apply(s, u"width: 5px; margin: 1px; line-height: 2px");
    // Width, margins and line height live in the style itself, so setting them does not create the
    // record of rare lengths. The getters below still answer with initial values when there is no
    // record.
    EXPECT_FALSE(s.HasLengths());
    EXPECT_EQ(Field(s, "min-max"), u"auto auto auto auto"_qs);
    EXPECT_EQ(Field(s, "left") + Field(s, "bottom"), u"autoauto"_qs);
    EXPECT_EQ(s.BorderSpacingX().MeasureToPixels(), 0);

    // Each declaration of one makes the record, bound to the style, with the others at
    // their initial values.
    for (const char* css : {"left: 3px", "bottom: 1px", "min-width: 2px", "max-height: 4px", "border-spacing: 1px"}) {
        TElementStyle t;
        Apply(t, QString::fromLatin1(css));
        // ASSERT, since the checks below read from the record.
        ASSERT_TRUE(t.HasLengths()) << css;
        // Looks at lengths that most rows did not set, because the whole record must be set up
        // together: each member bound to this style and with its own Parent, which differs between
        // MaxWidth and Top.
        EXPECT_EQ(t.Lengths().MaxWidth.Style, &t) << css;
        EXPECT_EQ(t.Lengths().MaxWidth.Parent, mbContainerWidth) << css;
        EXPECT_EQ(t.Lengths().Top.Parent, mbOffsetHeight) << css;
        // Both branches come to auto, as no row sets min-height and s has no record.
        EXPECT_EQ(Describe(t.MinHeight()), css == std::string("max-height: 4px") ? u"auto"_qs : Describe(s.MinHeight()));
    }
    // A copy from a style without them takes the initial values back.
    TElementStyle t;
    // The target has a record with values in it and the source has none, so Assign must put back
    // the initial values rather than skip the missing part and leave 3px, 10px and 2px behind.
    Apply(t, u"left: 3px; max-width: 10px; border-spacing: 2px");
    t.Assign(s);
    EXPECT_EQ(Field(t, "left") + u' ' + Field(t, "min-max"), Field(s, "left") + u' ' + Field(s, "min-max"));
    EXPECT_EQ(Field(t, "border-spacing"), Field(s, "border-spacing"));
}

TEST(ElementStyle, SameStyleLayoutAndPaintParts)
{
    // sameLayout is the expected result of SameStyle with true as second argument, samePaint that
    // with false. The two are independent: a colour change differs only in paint, a margin only in
    // layout.
    struct Case
    {
        const char* change;
        bool sameLayout;
        bool samePaint;
    };
    // A row with true in both columns is a change that neither comparison notices. Anything added
    // to SameStyle needs a row here that shows which of the two comparisons it belongs to.
    const Case cases[] = {
        {"", true, true},
        {"margin-left: 1px", false, true},
        {"margin-left: 0em", true, true}, // values are compared, units not
        {"border-spacing: 3px", false, true},
        {"display: block", false, true},
        {"z-index: 3", false, true},
        {"font-weight: bold", false, true},
        {"list-style-type: none", false, true},
        {"color: red", true, false},
        {"cursor: pointer", true, false},
        {"opacity: 0.5", true, false},
        {"border-color: red", true, false},
        {"background-color: red", true, false},
        {"background-repeat: no-repeat", true, true}, // a background with nothing to compare
        {"background: url(x.png)", true, false},
        {"background: linear-gradient(red, blue)", true, false},
        {"box-shadow: 1px 1px 1px red", true, false},
        {"text-shadow: 1px 1px 1px red", true, true},
        {"right: 4px", false, true},
    };
    for (const Case& c : cases) {
        TElementStyle a, b;
        Apply(b, QString::fromLatin1(c.change));
        EXPECT_EQ(b.SameStyle(a, true), c.sameLayout) << c.change;
        EXPECT_EQ(b.SameStyle(a, false), c.samePaint) << c.change;
        // Asked from the other side as well, since the optional parts, such as the background or
        // the box shadow, exist in only one of the two styles.
        EXPECT_EQ(a.SameStyle(b, false), c.samePaint) << c.change;
    }
    TElementStyle a, b;
    // The counter alone makes the layout differ, with all declared values equal.
    b.StyleCounter = 1;
    EXPECT_FALSE(a.SameStyle(b, true));
    // Each style owns its own shadow object, so equality here means that the contents are compared
    // and not the pointers. The counters still differ, which the paint comparison ignores.
    Apply(a, u"box-shadow: 1px 1px 1px red");
    Apply(b, u"box-shadow: 1px 1px 1px red");
    EXPECT_TRUE(a.SameStyle(b, false));
}

TEST(ElementStyle, BaseAndOldCopies)
{
    TElementStyle s;
    Apply(s, u"width: 5px");
    s.SaveBase();
    Apply(s, u"width: 6px");
    s.SaveBase(); // made once
    // The width was already 6px at the second SaveBase, so 5px shows that the first copy was kept.
    EXPECT_EQ(Describe(s.Base()->Width), u"5px"_qs);
    s.SaveOld();
    Apply(s, u"width: 7px");
    s.SaveOld(); // refreshed every time
    EXPECT_EQ(Describe(s.Old->Width), u"7px"_qs);
    // As with Assign, the lengths of the saved copy must point at the copy and not at the live
    // style.
    EXPECT_EQ(s.Old->Width.Style, s.Old.get());
}

TEST(ElementStyle, Setters)
{
    TElementStyle s;
    // Setting a real colour creates the border record and colours all four sides along with
    // fBorderColor. With clNone, below, only fBorderColor is set and no record is made.
    s.SetBorderColor(0xFF00FF00);
    ASSERT_TRUE(s.fBorder);
    EXPECT_EQ(Field(s, "border-color"), u"FF00FF00 FF00FF00 FF00FF00 FF00FF00 / FF00FF00"_qs);
    TElementStyle none;
    none.SetBorderColor(clNone);
    EXPECT_FALSE(none.fBorder);
    EXPECT_EQ(none.fBorderColor, clNone);

    s.SetSolidBorder(2, 0xFF0000FF);
    EXPECT_EQ(Field(s, "border-style"), u"lsSolid lsSolid lsSolid lsSolid"_qs);
    EXPECT_EQ(s.GetBorder(3)->W(), 2);

    s.SetOpacity(0.25f);
    EXPECT_EQ(s.Opacity(), 0.25f);
    Apply(s, u"font-size: 10px; margin: 1em");
    // The zoom comes after the lengths, so it must affect values already in place: 1em of a 10px
    // font is 10 pixels, doubled to 20, and the integer font size is brought up to date too.
    s.SetZoom(2);
    EXPECT_EQ(s.Margin()[0].MeasureToPixels(), 20);
    EXPECT_EQ(s.IntFontSize, 20);

    // GetAlign takes the direction into account: left turns into right in right-to-left text,
    // while center, checked below, stays as it is.
    Apply(s, u"text-align: left; direction: rtl");
    EXPECT_EQ(s.GetAlign(), thRightJustify);
    TElementStyle t;
    EXPECT_EQ(t.GetAlign(), thLeftJustify);
    Apply(t, u"text-align: center; direction: rtl");
    EXPECT_EQ(t.GetAlign(), thCenter);
}

TEST(ElementStyle, NoShadow)
{
    TElementStyle s;
    EXPECT_TRUE(s.NoShadow());
    // A shadow with no offset and no blur still counts as one. What decides is the opacity, which
    // a declared shadow starts with at 1.
    Apply(s, u"box-shadow: 0 0 0 red");
    EXPECT_FALSE(s.NoShadow()); // opacity 1
    s.BoxShadow()->Opacity = 0;
    EXPECT_TRUE(s.NoShadow());
}

TEST(ElementStyle, TransitionDeclarations)
{
    struct Case
    {
        const char* css;
        const char* transitions; // name=time/timing, in name order
    };
    // Times are stored in milliseconds, so 250ms gives 250 and 0.5s gives 500, while 20s comes out
    // as 10000 instead of 20000. Without a property name the entry is called "all". An unknown
    // timing word such as "bounce" gives 0, and a declaration without any time makes no
    // transition.
    const Case cases[] = {
        {"transition: width 1s ease-out, height 2s", "width=1000/2"},
        {"transition: 20s", "all=10000/0"},
        {"transition: opacity 300px", "opacity=300/0"},
        {"transition: opacity 250ms linear", "opacity=250/4"},
        {"transition: color 0.5s bounce", "color=500/0"},
        {"transition: ease-in", ""},
        {"transition: top 1s; transition: top 2s; transition: left 3s", "left=3000/0,top=1000/0"},
    };
    for (const Case& c : cases) {
        TElementStyle s;
        Apply(s, QString::fromLatin1(c.css));
        QStringList parts;
        // Transitions() can be null when no transition was made, so it is tested before the count
        // is read; such a row then yields an empty string. Strings(i) and Objects(i) belong
        // together by index, and the list is in name order, which puts "left" before "top"
        // although it was declared last.
        for (int32_t i = 0; s.Transitions() && i < s.Transitions()->Count(); ++i) {
            const TTransition* t = s.Transitions()->Objects(i);
            parts << s.Transitions()->Strings(i) + u'=' + QString::number(t->Time) + u'/' + QString::number(t->Timing);
        }
        EXPECT_EQ(parts.join(u','), QString::fromLatin1(c.transitions)) << c.css;
    }
}
