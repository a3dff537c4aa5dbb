// Small pages written as authors write them, with the boxes and colours Chromium gives
// the same markup (measured with getBoundingClientRect and screenshots, body margin 0).
#include "html/engine/support/layout_test_util.h"
#include "html/engine/support/paint_test_util.h"

#include "html/engine/style/border_style.h"
#include "support/utf8_literal.h"

#include <gtest/gtest.h>

namespace authored_pages_test {

namespace {

// One row of a case table. The declarations are appended to a base style, and the resulting border
// box is compared whole, so a row fails on a shifted position as well as on a different size.
struct TStyledBox
{
    const char* css; // the declarations of the box
    TRect box;       // its border box in the page
};

// One box after the declarations of its style attribute, by default 50 x 10.
TRect BoxOf(const char* css, const char* base = "width:50px;height:10px;")
{
    // The base goes first and the case's declarations after it, so on a conflict the case wins:
    // "height: 0" beats the base's 10px. The base has to end in a semicolon, and neither string
    // may hold a single quote, which would close the style attribute.
    TLaidOutDocument page(Q("<div id=x style='") + Q(base) + Q(css) + Q("'></div>"));
    return page.DocRect("x");
}

} // namespace

// A border side adds to the box only when it has both a line style and a width, whichever is
// declared first. A style of none brings the side back to zero, whatever width was set.
TEST(AuthoredPages, BorderLonghandsTakeTheirSide)
{
    // The base content is 50 x 10, and what exceeds it is border. A double right line of 6px gives
    // 50 + 6 = 56, while the 4px left side with style none adds nothing. With "border: 2px solid"
    // and no bottom line the box is 2 + 50 + 2 = 54 wide but 2 + 10 = 12 high. The keyword thick
    // counts as 5 px.
    const TStyledBox cases[] = {
        {"border-top-style: solid; border-top-width: 1in; height: 0", Bounds(0, 0, 50, 96)},
        {"border-left-style: solid", Bounds(0, 0, 53, 10)}, // a line without a width is 3 px
        {"border-bottom-width: 5px; border-bottom-style: dashed", Bounds(0, 0, 50, 15)},
        {"border-right-width: 7px", Bounds(0, 0, 50, 10)}, // no line: no width
        {"border-style: solid; border-width: 0; border-top-width: thick", Bounds(0, 0, 50, 15)},
        {"border-top-style: solid; border-top-width: 0", Bounds(0, 0, 50, 10)},
        {"border-right-style: double; border-right-width: 6px; border-left-style: none; border-left-width: 4px",
         Bounds(0, 0, 56, 10)},
        {"border: 2px solid; border-bottom-style: none", Bounds(0, 0, 54, 12)},
        {"border-top-width: 2px; border-top-style: solid; border-top-style: none", Bounds(0, 0, 50, 10)},
    };
    for (const TStyledBox& c : cases)
        EXPECT_EQ(BoxOf(c.css), c.box) << c.css;
}

// Checks the colour of longhand borders by drawing the page and reading its pixels. The left
// border names no colour and has to come out in the element's blue text colour, while the bottom
// one sets its own red.
TEST(AuthoredPages, BorderLonghandsPaintTheirSideInTheTextColour)
{
    TLaidOutDocument page(Q("<div id=x style='width:40px; height:20px; color:#0000ff;"
                            "border-left-style: solid; border-left-width: 5px;"
                            "border-bottom-width: 3px; border-bottom-style: solid; border-bottom-color: #ff0000'>"
                            "</div>"),
                          100, 60);
    QImage image = WhiteImage(100, 60);
    DrawOn(page.Doc, image, Rect(0, 0, 100, 60));
    // Left border 5 + content 40 = 45 wide, content 20 + bottom border 3 = 23 high. Bounds takes a
    // position and a size, Rect in the pixel checks below takes left, top, right and bottom edges.
    EXPECT_EQ(page.DocRect("x"), Bounds(0, 0, 45, 23));
    // The blue strip is checked down to row 20 and the red one from column 5, which leaves out the
    // 5 x 3 corner where the two borders meet.
    EXPECT_TRUE(AllColor(image, Blue, Rect(0, 0, 5, 20)));
    EXPECT_TRUE(AllColor(image, Red, Rect(5, 20, 45, 23)));
    // The content area is tested one pixel in from its edges, and the area below starts at row 24,
    // one row clear of the box's end at 23.
    EXPECT_TRUE(AllColor(image, White, Rect(6, 1, 44, 19)));
    EXPECT_TRUE(AllColor(image, White, Rect(0, 24, 100, 60)));
}

TEST(AuthoredPages, APlusSignStartsANumber)
{
    // With an em of 16 px, +6em is 96 px, and +.5in is half of 96, so 48. The padding row adds 3
    // px at left and right and 2 px at top and bottom: 50 + 6 = 56 and 10 + 4 = 14.
    const TStyledBox cases[] = {
        {"height: +6em", Bounds(0, 0, 50, 96)},
        {"margin-left: +0mm; width: +.5in", Bounds(0, 0, 48, 10)},
        {"margin-left: +10px; margin-top: +4px", Bounds(10, 4, 50, 10)},
        {"padding: +2px +3px", Bounds(0, 0, 56, 14)},
    };
    for (const TStyledBox& c : cases)
        EXPECT_EQ(BoxOf(c.css), c.box) << c.css;
    // "+" between selectors is still the sibling combinator.
    TLaidOutDocument page(Q("<style>#x+p { width: 33px } p { margin: 0; height: 5px }</style>"
                            "<p id=x></p><p id=y></p>"));
    // The width of 33 can reach y only through "#x+p", read as the paragraph right after x. Its
    // top is 5 because x is 5 px high and the margins are zero.
    EXPECT_EQ(page.DocRect("y"), Bounds(0, 5, 33, 5));
}

// A declaration with a negative padding or border width is ignored as a whole, and the value set
// before it stays in force.
TEST(AuthoredPages, NegativePaddingAndBorderWidthsAreDropped)
{
    // The base has a 1px padding, so a dropped padding shows as 52 x 12 instead of falling back to
    // 50 x 10. Its border is solid but 0 wide, so any width that is accepted becomes visible at
    // once.
    const char* base = "width:50px;height:10px;padding:1px;border:0 solid;";
    // In "padding: 10px -5px" the valid 10px is lost together with the negative value. In
    // "padding: 4px; padding-top: -2px" the earlier 4px survives on the top side too: 50 + 8 = 58
    // and 10 + 8 = 18. A 2px border outlives the -2px after it: 50 + 2 + 4 = 56.
    const TStyledBox cases[] = {
        {"padding: -5px", Bounds(0, 0, 52, 12)},
        {"padding: 10px -5px", Bounds(0, 0, 52, 12)},
        {"padding-left: -3px", Bounds(0, 0, 52, 12)},
        {"padding: 4px; padding-top: -2px", Bounds(0, 0, 58, 18)},
        {"border-width: 2px; border-width: -2px", Bounds(0, 0, 56, 16)},
        {"border-top: -2px solid", Bounds(0, 0, 52, 12)},
        {"border-left-width: 4px; border-left-width: -1px", Bounds(0, 0, 56, 12)},
        {"margin-left: -5px; padding: 0 2px", Bounds(-5, 0, 54, 10)}, // margins may be negative
    };
    for (const TStyledBox& c : cases)
        EXPECT_EQ(BoxOf(c.css, base), c.box) << c.css;
}

namespace {

// A 100 x 100 box painted with the background declarations, its image a red square of
// 10 x 10: where the red lands, and the colour at the centre and near two corners.
struct TBackgroundCase
{
    const char* css;
    TRect red; // the red pixels' bounds, empty for none
    // Must equal the area of the red bounds. Together with the check that those bounds are filled,
    // it proves that no red lies anywhere else in the image.
    int32_t redCount;
    // Pixel values at (50, 50), (1, 1) and (98, 98), the last two one pixel in from the box's
    // corners.
    uint32_t centre, topLeft, bottomRight;
};

} // namespace

// The shorthand sets the parts it names and resets the others to their initial values: a later
// "background: lime" removes an image set before it, and a later shorthand without a repeat value
// makes the image tile again.
TEST(AuthoredPages, BackgroundShorthandPlacesAndResets)
{
    // A percentage applies to the space the image leaves free: 50% of 100 - 10 is 45, and 100% is
    // 90. A lone keyword or length centres the other axis, so "right" gives (90, 45) and "30px"
    // gives (30, 45). An offset of -5px cuts off half of the square and leaves 5 x 10 = 50 red
    // pixels.
    const TBackgroundCase cases[] = {
        {"background: url(red.png) no-repeat 10px 20px", Bounds(10, 20, 10, 10), 100, White, White, White},
        {"background: url(red.png) no-repeat right bottom", Bounds(90, 90, 10, 10), 100, White, White, Red},
        {"background: url(red.png) no-repeat 50% 100%", Bounds(45, 90, 10, 10), 100, White, White, White},
        {"background: url(red.png) no-repeat top right", Bounds(90, 0, 10, 10), 100, White, White, White},
        {"background-color: blue; background: url(red.png) no-repeat", Bounds(0, 0, 10, 10), 100, White, Red,
         White},
        {"background-image: url(red.png); background: lime", TRect{}, 0, Lime, Lime, Lime},
        {"background-repeat: no-repeat; background: url(red.png)", Bounds(0, 0, 100, 100), 10000, Red, Red, Red},
        {"background: url(red.png) no-repeat; background-position: right", Bounds(90, 45, 10, 10), 100, White,
         White, White},
        {"background: url(red.png) no-repeat; background-position: 30px", Bounds(30, 45, 10, 10), 100, White,
         White, White},
        {"background: url(red.png) no-repeat; background-position: top", Bounds(45, 0, 10, 10), 100, White, White,
         White},
        {"background: url(red.png) no-repeat center", Bounds(45, 45, 10, 10), 100, Red, White, White},
        {"background: blue left", TRect{}, 0, Blue, Blue, Blue},
        {"background: url(red.png) no-repeat -5px 0 lime", Bounds(0, 0, 5, 10), 50, Lime, Red, Lime},
        {"background: url(red.png) no-repeat center left", Bounds(0, 45, 10, 10), 100, White, White, White},
    };
    for (const TBackgroundCase& c : cases) {
        // The view is 20 px larger than the box in both directions, so red painted outside the box
        // would be counted as well.
        TLaidOutDocument page(Q("<div id=x style='width:100px;height:100px;") + Q(c.css) + Q("'></div>"), 120, 120);
        // Must be set before the drawing below. It answers any address with the same red square,
        // so the name in url() does not matter.
        page.Doc.OnGetImage = [](THtDocument*, const QString&, TElement*) { return PngBytes(Red, 10, 10); };
        QImage image = WhiteImage(120, 120);
        DrawOn(page.Doc, image, Rect(0, 0, 120, 120));
        EXPECT_EQ(CountColor(image, Red), c.redCount) << c.css;
        // A case without red has an empty rectangle with nothing to examine; the count of zero
        // above already covers it.
        if (c.redCount > 0) {
            EXPECT_TRUE(AllColor(image, Red, c.red)) << c.css;
        }
        EXPECT_EQ(image.pixel(50, 50), c.centre) << c.css;
        EXPECT_EQ(image.pixel(1, 1), c.topLeft) << c.css;
        EXPECT_EQ(image.pixel(98, 98), c.bottomRight) << c.css;
    }
}

// A rule whose selector cannot be read or names an unknown pseudo-class is skipped without harming
// the rules after it.
TEST(AuthoredPages, UnsupportedPseudoClassesAndUnreadableSelectorsMatchNothing)
{
    // The first rule makes the boxes 50 wide, and the later ones use widths of their own, so a
    // failing number tells which rule matched by mistake. The selector with the unclosed bracket
    // comes last, since such a bracket takes in whatever follows it in the sheet.
    TLaidOutDocument page(Q("<style>div { width: 50px; height: 10px }"
                            "div:frobnicate { width: 11px }"
                            "#c::selection { width: 13px }"
                            "#e:hover, #e:frob { width: 15px }"
                            "#f > { width: 16px } #f ! div { width: 16px } > #f { width: 16px }"
                            "#g, { width: 17px } #g:: { width: 17px }"
                            "div#i { width: 19px }"
                            "#j::-webkit-scrollbar { width: 20px }"
                            "#k:visited, #k { width: 21px }"
                            "#h[title { width: 18px }</style>"
                            "<div id=a></div><div id=c></div><div id=e></div><div id=f></div><div id=g></div>"
                            "<div id=h title=t></div><div id=i></div><div id=j></div><div id=k></div>"));
    // i gets its 19 from a rule that follows several unreadable ones, which shows that reading
    // resumes after them. k gets 21 because the plain "#k" in the list matches, whatever becomes
    // of the ":visited" beside it.
    const std::pair<const char*, int32_t> widths[] = {{"a", 50}, {"c", 50}, {"e", 50}, {"f", 50}, {"g", 50},
                                                      {"h", 50}, {"i", 19}, {"j", 50}, {"k", 21}};
    for (auto [id, width] : widths)
        EXPECT_EQ(page.DocRect(id).Width(), width) << id;
    // The pseudo-classes the engine supports still select.
    TLaidOutDocument supported(Q("<style>a:link { color: #ff0000 } p:empty { width: 20px } p { margin: 0 }"
                                 "p::before { content: 'x' }</style><a id=a href=u>x</a><p id=p></p>"));
    EXPECT_EQ(supported["a"]->Style()->fTextColor, Red);
    // The paragraph still counts as empty although its ::before generates text, and "p:empty"
    // outranks plain "p".
    EXPECT_EQ(supported.DocRect("p").Width(), 20);
    ASSERT_NE(supported["p"]->Before(), nullptr);
    EXPECT_EQ(supported["p"]->Before()->Content(), u"x");
}

namespace {

// Each condition guards the width of one box, and a box left at 10 px means its rule is off. An
// unknown feature such as "foo" switches a rule off even behind "not", as i and j show, and
// "@media" without a condition applies in any view. With an em of 16 px, the em bounds of h are
// 320 and 500 px.
const char* const MediaPage = "<style>div { width: 10px; height: 10px }"
                              "@media (max-width: 640px) { #a { width: 20px } }"
                              "@media screen and (min-width: 600px) { #b { width: 30px } }"
                              "@media not screen { #c { width: 40px } }"
                              "@media not print { #d { width: 50px } }"
                              "@media print, (max-width: 600px) { #e { width: 60px } }"
                              "@media only screen and (orientation: landscape) { #f { width: 70px } }"
                              "@media (min-height: 500px) { #g { width: 80px } }"
                              "@media (min-width: 20em) and (max-width: 31.25em) { #h { width: 90px } }"
                              "@media screen and (foo: bar) { #i { width: 100px } }"
                              "@media not screen and (foo: bar) { #j { width: 110px } }"
                              "@media (width: 500px) { #k { width: 120px } }"
                              "@media tv { #l { width: 130px } }"
                              "@media screen and (max-width: 499px) { #m { width: 140px } }"
                              "@media all and (orientation: portrait) { #n { width: 150px } }"
                              "@media (max-height: 400px) { #o { width: 160px } }"
                              "@media speech { #p { width: 170px } }"
                              "@media { #q { width: 180px } }</style>"
                              "<div id=a></div><div id=b></div><div id=c></div><div id=d></div><div id=e></div>"
                              "<div id=f></div><div id=g></div><div id=h></div><div id=i></div><div id=j></div>"
                              "<div id=k></div><div id=l></div><div id=m></div><div id=n></div><div id=o></div>"
                              "<div id=p></div><div id=q></div>";

// Joins the widths into one line such as "a=20 b=10", so that one comparison covers the boxes and
// a failure shows the whole state of the page. An id added to MediaPage has to be added to this
// list too.
std::string Widths(const TLaidOutDocument& page)
{
    std::string text;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q"})
        text += std::string(text.empty() ? "" : " ") + id + '=' + std::to_string(page.DocRect(id).Width());
    return text;
}

} // namespace

TEST(AuthoredPages, MediaRulesFollowTheView)
{
    // Chromium's widths in a view of 500 x 400.
    TLaidOutDocument page(Q(MediaPage), 500, 400);
    // At 500 x 400 the limits are inclusive: h holds at exactly 500 and o at exactly 400, while m,
    // with its limit of 499, misses by one pixel. e matches through the second half of its list,
    // and f because the view is wider than high.
    EXPECT_EQ(Widths(page), "a=20 b=10 c=10 d=50 e=60 f=70 g=10 h=90 i=10 j=10 k=120 l=10 m=10 n=10 o=160 p=10 q=180");
    // A layout at another size evaluates the conditions again.
    page.Doc.DrawRect = Rect(0, 0, 700, 900);
    // CalcSize receives just the width. The height that g, n and o depend on comes from DrawRect,
    // which therefore has to be set first.
    page.Doc.CalcSize(700);
    // At 700 x 900 b and g pass their minimums and n turns on as portrait, while a, e, f, h, k and
    // o fall back to 10.
    EXPECT_EQ(Widths(page), "a=10 b=30 c=10 d=50 e=10 f=10 g=80 h=10 i=10 j=10 k=10 l=10 m=10 n=150 o=10 p=10 q=180");
    page.Doc.DrawRect = Rect(0, 0, 500, 400);
    page.Doc.CalcSize(500);
    // Returning to the first size has to give the first result again: rules switched off by a
    // layout are kept for the next one, and nothing of the larger view sticks.
    EXPECT_EQ(Widths(page), "a=20 b=10 c=10 d=50 e=60 f=70 g=10 h=90 i=10 j=10 k=120 l=10 m=10 n=10 o=160 p=10 q=180");
}

TEST(AuthoredPages, AFontListFallsToTheFirstFamilyTheMachineHas)
{
    TFixedTextMeasurer::TSettings settings;
    // These three families stand for the fonts of the machine, so the choices below do not depend
    // on what is really installed.
    settings.Families = QStringList{Q("Liberation Mono"), Q("DejaVu Serif"), Q("Arial")};
    // Kept in a local for the whole test, because the documents in the loop pick their family
    // while this measurer is in place.
    const TScopedTextMeasurer measurer(std::make_shared<TFixedTextMeasurer>(settings));
    struct Case
    {
        const char* css;
        const char* family;
    };
    // Names are tried from left to right, quoted or not. A generic name ends the search even
    // though the settings do not list it: serif and sans-serif are kept as they are, monospace
    // becomes Courier New. The font shorthand follows the same rules after its size and line
    // height.
    const Case cases[] = {
        {"font-family: \"No Such Font\", \"Liberation Mono\"", "Liberation Mono"},
        {"font-family: \"Liberation Mono\", \"DejaVu Serif\"", "Liberation Mono"},
        {"font-family: \"No Such Font\", Frobnicate, \"DejaVu Serif\"", "DejaVu Serif"},
        {"font-family: NoSuchFont, monospace", "Courier New"},
        {"font-family: Segoe UI, Helvetica Neue, Arial, sans-serif", "Arial"},
        {"font-family: -apple-system, BlinkMacSystemFont, sans-serif", "sans-serif"},
        {"font-family: Georgia, serif", "serif"},
        {"font-family: Georgia", "Georgia"},               // none of them: the first
        {"font-family: Georgia, Palatino", "Georgia"},
        {"font: italic 16px \"No Such Font\", \"Liberation Mono\"", "Liberation Mono"},
        {"font: bold 12px/1.5 Verdana, Arial, sans-serif", "Arial"},
        {"font: 12px Georgia", "Georgia"},
    };
    for (const Case& c : cases) {
        THtDocument doc;
        // No layout is run here: the family is already settled in the style once the markup is
        // parsed.
        doc.Parse(Q("<p id=p style='") + Q(c.css) + Q("'>x</p>"));
        EXPECT_EQ(doc.GetElementbyId(QStringLiteral("p"))->Style()->FontName, Q(c.family)) << c.css;
    }
}

// The same lists measured with the machine's fonts (the project installs DejaVu and
// Liberation): ten letters at 16 px are as wide as Chromium draws them.
TEST(AuthoredPages, FontListsMeasureInTheFamilyChosen)
{
    const TScopedTextMeasurer qt(nullptr);
    struct Case
    {
        const char* families;
        double width; // Chromium's
    };
    // The three widths lie at least 11 px apart, far more than the tolerance of 1.5, so a number
    // near one of them identifies the family used. The first two rows agree because a missing
    // family in front must not change the result.
    const Case cases[] = {
        {"\"No Such Font\", \"Liberation Mono\"", 96.02},
        {"\"Liberation Mono\", \"DejaVu Serif\"", 96.02},
        {"\"No Such Font\", Frobnicate, \"DejaVu Serif\"", 85},
        {"Arial, \"DejaVu Serif\"", 72.95},
    };
    for (const Case& c : cases) {
        THtDocument doc;
        // A span is as wide as its text, whereas a block would fill the page. Ten letters fit on
        // one line of the 500 px page, so the first rectangle holds the whole text.
        doc.Parse(Q("<span id=s style='font-size: 16px; font-family: ") + Q(c.families) + Q("'>abcdefghij</span>"));
        doc.DrawRect = Rect(0, 0, 500, 400);
        doc.CalcSize(500);
        const TElement* s = doc.GetElementbyId(QStringLiteral("s"));
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->Rects(0).Width(), c.width, 1.5) << c.families;
    }
}

} // namespace authored_pages_test
