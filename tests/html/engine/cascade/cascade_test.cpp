/*
 * Lays out small HTML pages as styled documents and checks what the cascade computes: which
 * declaration wins, what a pseudo-class changes and undoes, and which generated boxes and
 * z-indexes result. Building a TStyledDocument computes the styles; later changes mark elements
 * through ApplyPseudoClass or SetStyleCalculated(false) and take effect at Restyle(). The later
 * tests check that styles share bases, records, rule results and selector matches, by comparing
 * addresses or reading walk counters, and that changing one style leaves its sharers alone. The
 * counters describe the last walk, so they are read before the next Restyle().
 */
#include "html/engine/support/cascade_test_util.h"

#include "html/engine/cascade/rule_results.h"
#include "html/engine/cascade/shared_matches.h"
#include "html/markup/css/css_weight_list.h"

#include <gtest/gtest.h>

#include <ostream>
#include <thread>
#include <utility>
#include <vector>

namespace {

// --- The default sheet ---

TEST(DefaultStyleSheet, IsParsedOnceFromItsExactTextForAllThreads)
{
    // Pins the length of the sheet's text, as the section count at the end pins what the parser
    // makes of it. An edit of the default sheet that changes its length or its number of sections
    // has to bring these two numbers along.
    EXPECT_EQ(DefaultStyleSheetText().size(), 3904);
    const THtStyleSheet* sheets[4] = {};
    std::vector<std::thread> threads;
    // Each thread writes its own array slot, captured by reference, so the writes need no lock.
    // The slots outlive the threads because all of them are joined before the array is read.
    for (auto& sheet : sheets)
        threads.emplace_back([&sheet] { sheet = DefaultStyleSheet(); });
    for (std::thread& t : threads)
        t.join();
    // Equal addresses show that the four threads and this one got the same object; had two threads
    // each parsed a sheet, at least one pointer would differ.
    for (const THtStyleSheet* sheet : sheets)
        EXPECT_EQ(sheet, DefaultStyleSheet());
    EXPECT_EQ(DefaultStyleSheet()->Sections().Count(), 54);
}

TEST(DefaultStyleSheet, GivesTheUsualLookOfTheElements)
{
    TStyledDocument d("<h1 id=h>t</h1><p id=p>t</p><blockquote id=q>t</blockquote>"
                      "<form><input id=i><textarea id=t></textarea></form><ul><li id=li>t</li></ul>"
                      "<b id=b>t</b><a id=a href=x>t</a><head id=head></head>");
    TElementStyle& h1 = d.Style("h");
    EXPECT_EQ(Px(h1.FontSize), 32);
    // Sides are indexed top, right, bottom, left. The exact margin is 0.67 * 32 = 21.44 px, which
    // reads as 21 in whole pixels.
    EXPECT_EQ(Px(h1.Margin()[0]), 21); // .67em of 32 px
    EXPECT_EQ(Px(h1.Margin()[2]), 21);
    EXPECT_EQ(Px(h1.Margin()[1]), 0);
    EXPECT_TRUE(h1.TextStyle.Contains(fsBold));
    EXPECT_EQ(h1.Display(), dsBlock);

    TElementStyle& p = d.Style("p");
    EXPECT_EQ(Px(p.Margin()[0]), 16);
    EXPECT_EQ(Px(p.Margin()[2]), 16);
    EXPECT_EQ(Px(p.FontSize), 16);

    TElementStyle& q = d.Style("q");
    EXPECT_EQ(Px(q.Margin()[0]), 16);
    EXPECT_EQ(Px(q.Margin()[1]), 40);
    EXPECT_EQ(Px(q.Margin()[3]), 40);

    // The input and the textarea are expected to look alike, so one loop checks both; the streamed
    // id tells which of them failed.
    for (const char* control : {"i", "t"}) {
        TElementStyle& s = d.Style(control);
        EXPECT_EQ(s.Display(), dsInlineBlock) << control;
        EXPECT_EQ(Px(s.Margin()[0]), 3) << control;
        EXPECT_EQ(Px(s.Margin()[1]), 3) << control;
        EXPECT_EQ(Px(s.Margin()[3]), 4) << control;
    }
    EXPECT_EQ(d.Style("li").Display(), dsListItem);
    EXPECT_EQ(d.Style("head").Display(), dsNone);
    EXPECT_TRUE(d.Style("b").TextStyle.Contains(fsBold));
    EXPECT_EQ(Hex(d.Style("a").TextColor()), Hex(Blue));
    EXPECT_TRUE(d.Style("a").TextStyle.Contains(fsUnderline));
}

TEST(DefaultStyleSheet, GivesEveryLineBreakABoxWithALineFeed)
{
    // The line break is made of text: the box before the br holds a line feed, and white-space
    // pre-line keeps line feeds while it collapses spaces. With a white-space value that collapses
    // line feeds too, the box would not break the line.
    TStyledDocument d("<p>a<br id=br>b</p>");
    TElement* br = d.ById("br");
    ASSERT_TRUE(br->Before());
    EXPECT_EQ(br->Before()->Content(), QStringLiteral("\n"));
    EXPECT_EQ(br->Before()->Style()->WhiteSpace, wsPreLine);
}

// --- Which declaration wins ---

struct TWinner
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores, as GoogleTest demands of parameter names.
    const char* Name;
    const char* Css;
    const char* Html; // the element of id x is checked
    uint32_t Color;
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter. Without
// it, a failure would show the raw bytes of the struct, which are mostly pointers.
void PrintTo(const TWinner& w, std::ostream* os)
{
    *os << w.Name;
}

class CascadeWinner : public testing::TestWithParam<TWinner>
{
};

TEST_P(CascadeWinner, ColorOfX)
{
    const TWinner& c = GetParam();
    // The rules go into a style element in front of the markup, so each row passes through the
    // same parsing as a page that carries its own sheet.
    TStyledDocument d(QStringLiteral("<style>") + QString::fromUtf8(c.Css) + QStringLiteral("</style>")
                      + QString::fromUtf8(c.Html));
    ASSERT_TRUE(d.ById("x")) << c.Name;
    // Both sides are turned into hexadecimal text, so that a failure shows two readable colours
    // rather than two large decimal numbers.
    EXPECT_EQ(Hex(d.Style("x").TextColor()), Hex(c.Color)) << c.Name;
}

// A colour of 0 means that no rule matched and the text kept its initial colour. Weight comes
// before order: in ClassOverTag, p.c (a class and a tag) beats the later .c (a class alone), so
// the text is green. In LaterClassWordOfEqualWeight the order of the words in the class attribute
// decides: b is the last word of 'a b', so its blue wins although the rule for .a stands later in
// the sheet.
const TWinner Winners[] = {
    {"LaterRuleOfEqualWeight", "p {color:red} p {color:blue}", "<p id=x>t</p>", Blue},
    {"LaterClassWordOfEqualWeight", ".b {color:blue} .a {color:red}", "<p id=x class='a b'>t</p>", Blue},
    {"IdOverClassOverTag", "#x {color:red} .c {color:blue} p {color:green}", "<p id=x class=c>t</p>", Red},
    {"ClassOverTag", "p.c {color:green} .c {color:blue} p {color:red}", "<p id=x class=c>t</p>", Green},
    {"StyleAttributeOverId", "#x {color:red}", "<p id=x style='color:blue'>t</p>", Blue},
    {"ImportantSheetRuleOverStyleAttribute", "p {color:red !important}", "<p id=x style='color:blue'>t</p>",
     Red},
    {"ImportantStyleAttributeOverImportantId", "#x {color:red !important}",
     "<p id=x style='color:blue !important'>t</p>", Blue},
    {"ImportantTagOverId", "#x {color:red} p {color:green !important}", "<p id=x>t</p>", Green},
    {"SiblingAcrossText", "h1 + p {color:red}", "<div><h1>a</h1> text <p id=x>t</p></div>", Red},
    {"SiblingNeedsTheNearestElement", "h1 + p {color:red}", "<div><h1>a</h1><b>b</b><p id=x>t</p></div>", 0},
    {"AnyEarlierSibling", "h1 ~ p {color:red}", "<div><h1>a</h1> t <b>b</b> t <p id=x>t</p></div>", Red},
    {"AnyEarlierSiblingNotLater", "h1 ~ p {color:red}", "<div><p id=x>t</p><h1>a</h1></div>", 0},
    {"Descendant", "div p {color:red}", "<div><span><p id=x>t</p></span></div>", Red},
    {"ChildOfTheParentOnly", "div > p {color:red}", "<div><span><p id=x>t</p></span></div>", 0},
    {"Child", "div > p {color:red}", "<div><p id=x>t</p></div>", Red},
    {"ChildThenDescendant", "div > span em {color:red}", "<div><span><b><em id=x>t</em></b></span></div>", Red},
    {"ChildThenDescendantNeedsTheChild", "div > span em {color:red}",
     "<div><b><span><em id=x>t</em></span></b></div>", 0},
    {"FarthestOfManyAncestors", "#a .b .c span {color:red}",
     "<div id=a><div class=b><div class=c><span id=x>t</span></div></div></div>", Red},
    {"FarthestOfManyAncestorsMissing", "#a .b .c span {color:red}",
     "<div id=z><div class=b><div class=c><span id=x>t</span></div></div></div>", 0},
    {"AncestorOfAnEarlierSibling", ".a .b + p {color:red}", "<div class=a><b class=b>b</b><p id=x>t</p></div>",
     Red},
    {"AttributePresent", "[title] {color:red}", "<p id=x title=''>t</p>", Red},
    {"AttributeValue", "p[lang=en] {color:red} p[lang=de] {color:blue}", "<p id=x lang=de>t</p>", Blue},
    {"AttributePrefix", "a[href^=http] {color:red}", "<a id=x href='http://h'>t</a>", Red},
    {"PrintRulesIgnoredOnScreen", "p {color:blue} @media print { p {color:red} }", "<p id=x>t</p>", Blue},
    {"ScreenRulesApply", "@media screen, print { p {color:red} }", "<p id=x>t</p>", Red},
    {"InheritedFromTheParent", "div {color:green}", "<div><p id=x>t</p></div>", Green},
};

// The generator replaces the default numeric suffixes, so a row can be run or filtered by name, as
// in Cascade/CascadeWinner.ColorOfX/Child.
INSTANTIATE_TEST_SUITE_P(Cascade, CascadeWinner, testing::ValuesIn(Winners),
                         [](const testing::TestParamInfo<TWinner>& info) { return info.param.Name; });

TEST(Cascade, AComputationStartedBelowTheRootSeesTheAncestors)
{
    TStyledDocument d("<style>div.a > p span {color:red}</style><div class=a><p><span id=x>t</span></p></div>");
    TElement* x = d.ById("x");
    ASSERT_EQ(Hex(x->Style()->TextColor()), Hex(Red));
    // CalcStyle is called on the span itself instead of restyling from the document. The selector
    // also needs the p and div.a above it, so the computation has to find those ancestors although
    // it did not walk down through them; if it missed them, the red would be lost.
    x->SetStyleCalculated(false);
    x->CalcStyle(d.Doc.Styles.get());
    EXPECT_EQ(Hex(x->Style()->TextColor()), Hex(Red));
}

// --- Pseudo-classes ---

TEST(Cascade, HoverOnAndOffRecomputesOnlyTheHoveredSubtree)
{
    TStyledDocument d("<style>#a:hover p {color:red} #a:hover {width:50px}</style>"
                      "<div id=a><p id=inner>t</p></div><div id=b><p id=other>t</p></div>");
    TElementStyle& a = d.Style("a");
    // Switching off a pseudo-class that is not on reports no change and leaves the computed mark
    // in place, so such a call causes no restyle.
    EXPECT_FALSE(a.ApplyPseudoClass(pcHover, false));
    EXPECT_TRUE(d.ById("a")->StyleCalculated());

    // The result tells whether the state changed: true for the first call, false for the repeat.
    // The first call also clears the computed mark, but the values stay as they were until
    // Restyle().
    EXPECT_TRUE(a.ApplyPseudoClass(pcHover, true));
    EXPECT_FALSE(a.ApplyPseudoClass(pcHover, true));
    EXPECT_FALSE(d.ById("a")->StyleCalculated());
    // A value that a computation would overwrite shows whether the element was computed.
    d.Style("other").fTextColor = Green;
    d.Restyle();
    // The rule for the inner paragraph depends on the hover of its ancestor, so marking #a has to
    // reach its descendants. #b lies outside that subtree and keeps the green planted above; had
    // it been computed again, the colour would be back at 0.
    EXPECT_EQ(Hex(d.Style("inner").TextColor()), Hex(Red));
    EXPECT_EQ(Px(a.Width), 50);
    EXPECT_EQ(Hex(d.Style("other").TextColor()), Hex(Green));

    EXPECT_TRUE(a.ApplyPseudoClass(pcHover, false));
    d.Restyle();
    EXPECT_EQ(Hex(d.Style("inner").TextColor()), Hex(0));
    // The hover's 50px must not survive as a leftover: the width goes back to auto, the value it
    // had before the rule applied.
    EXPECT_TRUE(a.Width.GetMeasureAuto());
}

TEST(Cascade, ChangesOfDrawnElementsAskForRepaintOrLayout)
{
    TStyledDocument d("<style>#c:hover {color:red} #w:hover {width:20px}</style><p id=c>t</p><p id=w>t</p>");
    for (const char* id : {"c", "w"})
        d.ById(id)->SetFlag(efDrawed, true);
    // Cleared first, so that a true value further down can come from the restyles under test
    // alone.
    d.Doc.NeedRecalc = false;

    d.Style("c").ApplyPseudoClass(pcHover, true);
    // Two signals are told apart here. The result of Restyle() says that something drawn changed,
    // and NeedRecalc says that the layout must be done again. A new text colour raises the first
    // but not the second; the new width of #w raises both.
    EXPECT_TRUE(d.Restyle());
    EXPECT_FALSE(d.Doc.NeedRecalc);

    d.Style("w").ApplyPseudoClass(pcHover, true);
    EXPECT_TRUE(d.Restyle());
    EXPECT_TRUE(d.Doc.NeedRecalc);

    d.Doc.NeedRecalc = false;
    d.ById("w")->SetStyleCalculated(false);
    EXPECT_FALSE(d.Restyle()); // computed again, nothing changed
    EXPECT_FALSE(d.Doc.NeedRecalc);
}

// Going back to the base is not enough for a value that Assign does not copy, such as the cursor:
// it would stay a pointer after the hover ended. The restyle has to reset such values itself,
// which is checked here for an offset, the cursor and a shadow.
TEST(Cascade, HoverValuesThatAssignKeepAreUndoneToo)
{
    TStyledDocument d("<style>#x:hover {right:5px; cursor:pointer; text-shadow:1px 1px red}</style><p id=x>t</p>");
    TElementStyle& x = d.Style("x");
    x.ApplyPseudoClass(pcHover, true);
    d.Restyle();
    ASSERT_EQ(Px(x.Right()), 5);
    ASSERT_EQ(x.ElementCursor, ecPointer);
    ASSERT_TRUE(x.TextShadow());
    x.ApplyPseudoClass(pcHover, false);
    d.Restyle();
    EXPECT_TRUE(x.Right().GetMeasureAuto());
    EXPECT_EQ(x.ElementCursor, ecAuto);
    EXPECT_FALSE(x.TextShadow());
}

TEST(Cascade, AnEmptyElementStaysEmpty)
{
    TStyledDocument d("<style>p:empty {color:red}</style><p id=x></p><p id=y>t</p>");
    EXPECT_EQ(Hex(d.Style("x").TextColor()), Hex(Red));
    EXPECT_EQ(Hex(d.Style("y").TextColor()), Hex(0));
    // The paragraph was empty when the page was built, and that is what :empty goes by here: after
    // the new content and a restyle it is still red.
    d.ById("x")->SetInnerHTML(QStringLiteral("now full"));
    d.Restyle();
    EXPECT_EQ(Hex(d.Style("x").TextColor()), Hex(Red));
}

// --- Before and after boxes ---

TEST(Cascade, BeforeAndAfterBoxesTakeTheirContentAndTheElementsLook)
{
    TStyledDocument d("<style>p {color:blue; font-family:Arial} p:before {content:'<'} p:after {content:'>'; "
                      "color:red; position:absolute} p:hover {color:green}</style><p id=x>t</p><div id=y>t</div>");
    TElement* x = d.ById("x");
    // Both boxes are checked before use because they exist for elements whose rules give content;
    // the div at the end of the page has no such rule and its Before() is null.
    ASSERT_TRUE(x->Before() && x->After());
    EXPECT_EQ(x->Before()->Content(), QStringLiteral("<"));
    EXPECT_EQ(x->After()->Content(), QStringLiteral(">"));
    EXPECT_EQ(x->Before()->Parent(), x);
    EXPECT_EQ(x->Before()->Style()->FontName, QStringLiteral("Arial"));
    EXPECT_EQ(Hex(x->Before()->Style()->TextColor()), Hex(Blue));
    EXPECT_EQ(Hex(x->After()->Style()->TextColor()), Hex(Red));
    // An absolute position turns the box's default inline display into block, although no rule
    // names a display.
    EXPECT_EQ(x->After()->Style()->Display(), dsBlock); // positioned
    EXPECT_FALSE(d.ById("y")->Before());

    // The boxes follow the element.
    x->Style()->ApplyPseudoClass(pcHover, true);
    // Only the paragraph is marked, yet its boxes are computed along with it. The box before has
    // no colour of its own and turns green with its parent, while the box after keeps the red its
    // own rule gives.
    d.Restyle();
    EXPECT_EQ(Hex(x->Before()->Style()->TextColor()), Hex(Green));
    EXPECT_EQ(Hex(x->After()->Style()->TextColor()), Hex(Red));
}

TEST(Cascade, BoxesLoseTheirContentWhenTheirRulesStop)
{
    TStyledDocument d("<style>p:hover:before {content:'*'}</style><p id=x>t</p>");
    TElement* x = d.ById("x");
    x->Style()->ApplyPseudoClass(pcHover, true);
    d.Restyle();
    ASSERT_TRUE(x->Before());
    EXPECT_EQ(x->Before()->Content(), QStringLiteral("*"));
    x->Style()->ApplyPseudoClass(pcHover, false);
    d.Restyle();
    // The box object stays after the hover ends and just loses its content. Code that looks for
    // generated content must therefore test the text as well as the pointer.
    EXPECT_TRUE(x->Before()->Content().isEmpty());
}

// --- Z-index ---

TEST(Cascade, ZIndexDefaultsAndTheContainersFloor)
{
    TStyledDocument d("<style>.abs {position:absolute} .fix {position:fixed} .fl {float:left}"
                      "#top {position:relative; z-index:5} #low {z-index:3; display:block}</style>"
                      "<div id=a class=abs>t</div><div id=f class=fix>t</div><div id=l class=fl>t</div>"
                      "<div id=s>t</div><div id=top><div id=low>t</div><span id=in>t</span></div>");
    // Without a declaration, absolute and fixed elements get 2, a float 1 and a static element 0.
    // Inside #top the container's 5 is a floor: #low declares 3 and is raised to max(3, 5) = 5,
    // and the span without a value gets 5 as well.
    EXPECT_EQ(d.Style("a").ZIndex, 2);
    EXPECT_EQ(d.Style("f").ZIndex, 2);
    EXPECT_EQ(d.Style("l").ZIndex, 1);
    EXPECT_EQ(d.Style("s").ZIndex, 0);
    EXPECT_EQ(d.Style("top").ZIndex, 5);
    EXPECT_EQ(d.Style("low").ZIndex, 5); // raised to its container's
    EXPECT_EQ(d.Style("in").ZIndex, 5);
    // The list collects the z-indexes that styles end up with, not those declared, so the 3 of
    // #low is absent after it was raised.
    for (int32_t z : {0, 1, 2, 5})
        EXPECT_TRUE(d.Doc.fZList.Contains(z)) << z;
    EXPECT_FALSE(d.Doc.fZList.Contains(3));
    EXPECT_EQ(d.Doc.MaxZIndex, 5);
}

TEST(Cascade, DraggedStaticElementsBecomeRelative)
{
    TStyledDocument d("<p id=x>t</p>");
    // The drag flag is set directly rather than through BeginDrag, so the test marks the style
    // itself; the change from static to relative happens in the restyle.
    d.ById("x")->SetFlag(efDrag, true);
    d.ById("x")->SetStyleCalculated(false);
    d.Restyle();
    EXPECT_EQ(d.Style("x").Position(), epRelative);
}

// --- Bases shared between styles ---

TEST(Cascade, StylesThatStartAlikeShareOneBaseAndRestyleApart)
{
    TStyledDocument d("<style>p:hover {color:red}</style>"
                      "<div><p id=a>t</p><p id=b>t</p><p id=c width=40>t</p></div><div><p id=d>t</p></div>");
    // A base holds a style's values as they stand before the rules are applied, and a restyle
    // starts from it again. std::as_const selects the const Base(), so the test compares the
    // pointers as they stand.
    const TElementStyle* base = std::as_const(d.Style("a")).Base();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(std::as_const(d.Style("b")).Base(), base);
    EXPECT_EQ(std::as_const(d.Style("d")).Base(), base); // a cousin too
    // An attribute gave c another value before the rules: a base of its own.
    EXPECT_NE(std::as_const(d.Style("c")).Base(), base);
    // The width attribute is applied before the base is saved, so the 40 is part of the base of c
    // and survives the later restyles.
    EXPECT_EQ(Px(std::as_const(d.Style("c")).Base()->Width), 40);

    d.Style("a").ApplyPseudoClass(pcHover, true);
    d.Restyle();
    EXPECT_EQ(Hex(d.Style("a").TextColor()), Hex(Red));
    EXPECT_EQ(Hex(d.Style("b").TextColor()), Hex(0));
    EXPECT_EQ(Px(d.Style("c").Width), 40);
    d.Style("a").ApplyPseudoClass(pcHover, false);
    d.Restyle();
    EXPECT_EQ(Hex(d.Style("a").TextColor()), Hex(0));
    // After hover on and off, a still has the same base as b: the rules wrote into the style of a
    // and not into the shared values.
    EXPECT_EQ(std::as_const(d.Style("a")).Base(), std::as_const(d.Style("b")).Base());
}

TEST(Cascade, WritingIntoASharedBaseTakesACopyFirst)
{
    TStyledDocument d("<p id=a style='left:3px'>t</p><p id=b>t</p>");
    TElementStyle& a = d.Style("a");
    TElementStyle& b = d.Style("b");
    // The two share a base although a has an inline left of 3px, so inline declarations are
    // applied after the base is saved.
    ASSERT_EQ(std::as_const(a).Base(), std::as_const(b).Base());
    // A drag raises the base's z-index of the dragged element only.
    d.ById("b")->BeginDrag(1, 1);
    // BeginDrag writes a z-index into the base of b, which forces a private copy. Written in
    // place, the new value would also lift a at its next restyle. The restyle below then carries
    // the raised value from the copy into the style of b.
    EXPECT_NE(std::as_const(a).Base(), std::as_const(b).Base());
    EXPECT_EQ(std::as_const(a).Base()->ZIndex, 0);
    d.Restyle();
    EXPECT_GT(b.ZIndex, 0);
    EXPECT_EQ(a.ZIndex, 0);
    EXPECT_EQ(Px(a.Left()), 3);
    EXPECT_TRUE(b.Left().GetMeasureAuto());
}

// Rules far apart in the sheet that give the same sides or border share one record
// between all their elements, however many other records the walk made in between;
// different values keep different records.
TEST(Cascade, EqualSidesAndBordersShareOneRecordAcrossTheWalk)
{
    constexpr int kRules = 40; // more than the rule results and the recent records of a walk keep
    QString sheet, body;
    // The three remainders repeat with different periods. Rule 7, for example, becomes .c7
    // {padding: 3px 1px; border-left: 2px solid #001}, since 7 % 4 = 3, 7 % 2 + 1 = 2 and 7 % 3 =
    // 1.
    for (int i = 0; i < kRules; ++i)
        sheet += QStringLiteral(".c%1 {padding: %2px 1px; border-left: %3px solid #00%4} ").arg(i).arg(i % 4).arg(i % 2 + 1).arg(i % 3);
    for (int i = 0; i < kRules; ++i)
        body += QStringLiteral("<div class=c%1 id=d%1>x</div>").arg(i);
    // The arg() overload with two strings fills both places in one pass, so a percent sign inside
    // the sheet could not be taken for a place marker.
    TStyledDocument d(QStringLiteral("<style>%1</style>%2").arg(sheet, body));
    auto style = [&](int i) -> const TElementStyle& { return d.Style(("d" + std::to_string(i)).c_str()); };
    for (int i = 0; i < kRules; ++i) {
        SCOPED_TRACE(i);
        const TElementStyle& s = style(i);
        EXPECT_EQ(Px(s.Padding()[0]), i % 4);
        EXPECT_EQ(s.GetBorder(3)->W(), i % 2 + 1);
        // Each pair is checked in both directions: equal values must have one address and
        // different values two. Elements 7 and 3 share their padding (both remainders are 3) but
        // not their border, because 7 % 3 = 1 and 3 % 3 = 0. Elements 7 and 1 share the border but
        // not the padding.
        for (int j = 0; j < i; ++j) {
            const TElementStyle& o = style(j);
            EXPECT_EQ(&s.Padding() == &o.Padding(), i % 4 == j % 4) << j;
            EXPECT_EQ(s.fBorder.get() == o.fBorder.get(), i % 2 == j % 2 && i % 3 == j % 3) << j;
        }
    }
}

// Table cells whose rules give a record (border, sides, background) in values that
// convert alike in every style share one record; a change of one cell by a rule, by a
// direct write or by a later zoom leaves the others as they were. Read is what each case
// checks of a style's record.
TEST(Cascade, CellsOfOneRuleShareOneRecordAndChangeApart)
{
    struct TCase
    {
        const char* name;
        const char* sheet;     // td gives the record, td:hover changes it
        const char* ownCells;  // cells whose record converts differently: their own
        // Gives the record's address for comparison. The untyped pointer lets border, side and
        // background records go through the same field.
        const void* (*record)(const TElementStyle&);
        // Tells whether the style still uses a common record or has one of its own.
        bool (*shared)(const TElementStyle&);
        QString (*read)(const TElementStyle&);
        void (*write)(TElementStyle&);
        // What the cells read in turn: before any change, in a after the hover, in b after the
        // direct write, and in f after the zoom to 3.
        QString first, hovered, written, zoomed;
        std::vector<std::pair<const char*, QString>> own; // cells of ownCells and what they read
    };
    // Lengths show the zoom and colours do not. A border of 1px reads 3 at zoom 3 and 2 in cell z,
    // which has zoom 2, while #eef stays FFEEEEFF at any zoom. A width of 1em reads 16, the
    // default font size.
    const TCase cases[] = {
        {"borders", "td {border: 1px solid #888} td:hover {border-color: red} .round {border-radius: 10%} "
                    ".em {border-width: 1em}",
         "<td id=c class=round>z</td><td id=e class=em>v</td>",
         [](const TElementStyle& s) -> const void* { return s.fBorder.get(); },
         [](const TElementStyle& s) { return s.BorderShared(); },
         [](const TElementStyle& s) { return QString::number(s.GetBorder(1)->W()) + u' ' + Hex(s.GetBorder(0)->Color); },
         [](TElementStyle& s) { s.SetSolidBorder(3, Blue); },
         u"1 FF888888"_qs, u"1 "_qs + Hex(Red), u"3 "_qs + Hex(Blue), u"3 FF888888"_qs,
         {{"c", u"1 FF888888"_qs}, {"e", u"16 FF888888"_qs}, {"z", u"2 FF888888"_qs}}},
        {"margins and paddings", "td {padding: 2px 4px} td:hover {padding-left: 9px} .pc {margin-left: 10%} "
                                 ".em {padding-top: 1em}",
         "<td id=c class=pc>z</td><td id=e class=em>v</td>",
         [](const TElementStyle& s) -> const void* { return &s.Padding(); },
         [](const TElementStyle& s) { return s.BoxShared(); },
         [](const TElementStyle& s) {
             // Lists the top, right and left padding and then the top margin. The hover's
             // padding-left: 9px thus turns "2 4 4 0" into "2 4 9 0". The left margin is not
             // listed, so the .pc cell reads like the others although its record is its own.
             return QStringList({QString::number(Px(s.Padding()[0])), QString::number(Px(s.Padding()[1])),
                                 QString::number(Px(s.Padding()[3])), QString::number(Px(s.Margin()[0]))})
                 .join(u' ');
         },
         [](TElementStyle& s) { s.NeedBox().Margin[0].SetMeasurePixels(7); },
         u"2 4 4 0"_qs, u"2 4 9 0"_qs, u"2 4 4 7"_qs, u"6 12 12 0"_qs,
         {{"c", u"2 4 4 0"_qs}, {"e", u"16 4 4 0"_qs}, {"z", u"4 8 8 0"_qs}}},
        {"colour backgrounds", "td {background: #eef} td:hover {background-color: red} "
                               ".img {background-image: url(x.png)} .pos {background-position: 10% 0} "
                               ".tr {transition: background-color 1s}",
         "<td id=c class=img>z</td><td id=p class=pos>v</td><td id=t class=tr>t</td>",
         [](const TElementStyle& s) -> const void* { return s.fBackground.get(); },
         [](const TElementStyle& s) { return s.BackgroundShared(); },
         [](const TElementStyle& s) { return Hex(s.fBackground->Color); },
         [](TElementStyle& s) { s.GetBackground()->Color = Blue; },
         u"FFEEEEFF"_qs, Hex(Red), Hex(Blue), u"FFEEEEFF"_qs,
         {{"c", u"FFEEEEFF"_qs}, {"p", u"FFEEEEFF"_qs}, {"t", u"FFEEEEFF"_qs}, {"z", u"FFEEEEFF"_qs}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TStyledDocument d(QStringLiteral("<style>%1</style><table style='width: 200px'><tr><td id=a>x</td>"
                                         "<td id=b>y</td><td id=f>u</td>%2<td id=z style='zoom: 2'>w</td></tr></table>")
                              .arg(QLatin1String(c.sheet), QLatin1String(c.ownCells)));
        TElementStyle& a = d.Style("a");
        TElementStyle& b = d.Style("b");
        TElementStyle& f = d.Style("f");
        EXPECT_TRUE(c.shared(a));
        EXPECT_EQ(c.record(a), c.record(b));
        EXPECT_EQ(c.record(a), c.record(f));
        EXPECT_EQ(c.read(a), c.first);
        // These cells must have left the common record and still read the right values. Cell z is
        // among them in every case because its zoom converts the lengths differently.
        for (const auto& [id, value] : c.own) {
            EXPECT_FALSE(c.shared(d.Style(id))) << id;
            EXPECT_EQ(c.read(d.Style(id)), value) << id;
        }

        a.ApplyPseudoClass(pcHover, true);
        d.Restyle();
        EXPECT_EQ(c.read(a), c.hovered);
        EXPECT_EQ(c.read(b), c.first);
        // The write goes straight into the style of b with no restyle after it, so b has to take
        // its own record at that moment. Cell f, untouched so far, shows whether the write leaked
        // into the common one.
        c.write(b);
        EXPECT_EQ(c.read(b), c.written);
        EXPECT_EQ(c.read(f), c.first);
        // A later zoom takes the record over as the style's own, converted at that zoom.
        ASSERT_TRUE(c.shared(f));
        f.SetZoom(3);
        EXPECT_FALSE(c.shared(f));
        EXPECT_EQ(c.read(f), c.zoomed);
        EXPECT_EQ(c.read(a), c.hovered);
    }
}

// Without a declaration of margins or paddings a style has no record for them; its sides
// read as 0.
TEST(Cascade, StylesWithoutSidesReadThemAsNothing)
{
    // The accessors return usable sides even without a record, so callers can read margins and
    // paddings without asking HasBox() first.
    TStyledDocument d("<span id=s>plain</span>");
    const TElementStyle& s = d.Style("s");
    EXPECT_FALSE(s.HasBox());
    EXPECT_EQ(Px(s.Margin()[3]), 0);
    EXPECT_EQ(Px(s.Padding()[0]), 0);
}

TEST(Cascade, BasesAreSharedOnlyForEqualValuesWithoutRecords)
{
    struct TCase
    {
        const char* name;
        void (*change)(TElementStyle&);
        // Whether the changed style still counts as equal to the base of an unchanged one.
        bool same;
    };
    const TCase cases[] = {
        {"nothing", [](TElementStyle&) {}, true},
        {"a margin", [](TElementStyle& s) { s.NeedBox().Margin[3].SetMeasurePixels(4); }, false},
        {"the unit of the width", [](TElementStyle& s) { s.Width.SetMeasureUnit(muPercent); }, false},
        {"a font name", [](TElementStyle& s) { s.FontName = QStringLiteral("Courier New"); }, false},
        {"the text colour", [](TElementStyle& s) { s.SetTextColor(Blue); }, false},
        {"the z-index", [](TElementStyle& s) { s.ZIndex = 3; }, false},
        {"a border", [](TElementStyle& s) { s.NeedBorder(); }, false},
        {"a background", [](TElementStyle& s) { s.GetBackground(); }, false},
        {"a text shadow", [](TElementStyle& s) { s.NeedTextShadow(); }, false},
        // Values that Assign does not copy are not part of a base.
        {"the cursor", [](TElementStyle& s) { s.ElementCursor = ecPointer; }, true},
    };
    for (const TCase& c : cases) {
        TElementStyle first;
        first.SaveBase();
        const TElementStyle* base = std::as_const(first).Base();
        TElementStyle s;
        c.change(s);
        EXPECT_EQ(s.SameBaseValues(*base), c.same) << c.name;
        // Offers the first style's base for reuse. It is taken if the values are equal; otherwise
        // the style saves a base of its own, and the pointer comparison below tells the two
        // outcomes apart.
        s.SaveBase(first.SharedBase());
        EXPECT_EQ(std::as_const(s).Base() == base, c.same) << c.name;
    }
    // A derived style may hold values of its own that its Assign copies: never shared.
    struct TDerivedStyle : TElementStyle
    {
    };
    TElementStyle plain;
    TDerivedStyle derived, other;
    // The comparison is refused whichever side is derived, and also between two styles of the same
    // derived type, so a test for equal types would not be enough.
    EXPECT_FALSE(derived.SameBaseValues(plain));
    EXPECT_FALSE(plain.SameBaseValues(derived));
    EXPECT_FALSE(derived.SameBaseValues(other));
}

// --- Rule results shared between styles ---

// Every value of a style that rules can set, as text (lengths as written, with the
// pixels they give), so that two computations can be compared whole.
QString StyleValues(const TElementStyle& s)
{
    QStringList v;
    // Writes the length as declared and in pixels. The declared part alone would hide a wrong
    // conversion: 1.5em is the same text under parents of 10px and 20px but gives 15 and 30
    // pixels.
    auto length = [&v](const TMeasure& m) { v << Describe(m) + u'=' + QString::number(m.MeasureToPixels()); };
    for (const TMeasure* m : s.LayoutMeasures())
        length(*m);
    for (int32_t i = 0; i < 4; ++i) {
        const THtBorderStyle& b = *s.GetBorder(i);
        v << QString::number(b.LineStyle) << Hex(b.Color);
        length(b.Width);
        length(b.Radius);
    }
    if (const TElementBackground* b = s.fBackground.get())
        v << u"bg"_qs << Hex(b->Color) << b->Image << QString::number(b->BgRepeat)
          << QString::number(b->Gradient.Colors.size());
    // A missing shadow leaves a dash in its place. Without it, a style with just a box shadow and
    // one with just a text shadow of the same values would give the same text.
    for (const TElementShadow* sh : {s.BoxShadow(), s.TextShadow()}) {
        if (!sh) {
            v << u"-"_qs;
            continue;
        }
        length(sh->HOffset);
        length(sh->VOffset);
        v << Hex(sh->Color) << QString::number(sh->Opacity);
    }
    v << QString::number(s.Transform() != nullptr) << QString::number(s.IntFontSize) << s.FontName
      << Hex(s.TextColor()) << Hex(s.BorderColor()) << QString::number(s.Opacity())
      << QString::number(s.Display()) << QString::number(s.Position()) << QString::number(s.Float)
      << QString::number(s.ZIndex) << QString::number(s.Clear) << QString::number(s.TextStyle.Byte())
      << QString::number(s.OverflowX) << QString::number(s.OverflowY) << QString::number(s.Zoom)
      << QString::number(s.ListStyleType) << QString::number(s.WhiteSpace) << QString::number(s.ElementCursor)
      << QString::number(s.HAlign) << QString::number(s.VAlign) << QString::number(s.BorderCollapse)
      << QString::number(s.Direction) << QString::number(s.Draggable) << QString::number(s.Resize)
      << QString::number(s.PageBreakBefore) << QString::number(s.PageBreakAfter) << s.RunningBlock();
    return v.join(u' ');
}

// Walks the tree in document order and adds one line for each element that owns a style. Two walks
// over an unchanged tree give lists in the same order, so they can be compared by index.
void CollectStyleValues(TElement& E, QStringList& Out)
{
    if (E.OwnsStyle())
        Out << E.Tag() + u' ' + E.GetAttr(u"id") + QStringLiteral(": ") + StyleValues(*E.Style());
    for (int32_t i = 0; i < E.Count(); ++i)
        CollectStyleValues(*E.Element(i), Out);
}

// Styles that took the values of an earlier style hold what their own rules give: a
// second computation of the whole tree (which applies every element's rules itself)
// changes nothing. Each page also says whether any style may take another's values.
TEST(Cascade, StylesThatTakeAnEarlierResultHoldWhatTheirOwnRulesGive)
{
    struct TCase
    {
        const char* name;
        const char* html;
        bool shares;
    };
    // The font size case includes a near miss: 1.1em and 1.12em of 16 px are 17.6 and 17.92, equal
    // in whole pixels, yet the 1.5em of the b elements inside give 26.4 and 26.88. A result shared
    // on rounded sizes would be wrong there.
    const TCase cases[] = {
        {"cells of a table", "<style>td {border:1px solid #888; padding:2px 4px} .a {color:#333} .b {background:#eef}"
                             " .c {text-align:right; box-shadow:2px 2px 3px red; text-shadow:1px 1px blue}</style>"
                             "<table><tr><td class=a>1<td class=b>2<td class=c>3<td class=a>4</tr>"
                             "<tr><td class=a>5<td class=b>6<td class=c>7<td class=a width=40>8</tr></table>",
         true},
        // "inherit" reads the parent's own values: cousins under other parents differ.
        {"lengths taken from the parent",
         "<style>.p1 {width:100px; margin-left:3px} .p2 {width:50px; margin-left:7px}"
         " i {width:inherit; margin:inherit; color:inherit; display:block}</style>"
         "<div class=p1><i>a</i><i>b</i></div><div class=p2><i>c</i><i>d</i></div>",
         true},
        // Relative font sizes: the pixels follow each element's own parent.
        {"font sizes relative to the parent",
         "<style>.big {font-size:20px} .small {font-size:10px} .e1 {font-size:1.1em} .e2 {font-size:1.12em}"
         " b {font-size:1.5em; line-height:2em; padding:1em} u {font-size:50%}</style>"
         "<div class=big><b>a</b><u>x</u><b>a</b><u>x</u></div><div class=small><b>b</b><u>y</u></div>"
         "<div class=e1><b>c</b><u>z</u></div><div class=e2><b>d</b><u>z</u></div>",
         true},
        {"values that Assign keeps",
         "<style>p {right:5px; bottom:2em; clear:both; cursor:pointer; position:relative; float:left;"
         " transform:rotate(10deg); overflow:hidden; z-index:4}</style><p>a</p><p>b</p><p>c</p>",
         true},
        {"records and attributes before the rules",
         "<style>p {color:red; border-top:2px dashed}</style><p>a</p><p align=right>b</p><p>c</p>"
         "<p style='border:1px solid blue'>d</p><p>e</p>",
         true},
        // The content of a box and the transitions of a style are their own.
        {"content and transitions",
         "<style>p {content:'x'; color:red} s {transition:color 1s; color:blue}</style>"
         "<p>a</p><p>b</p><s>c</s><s>d</s>",
         false},
    };
    for (const TCase& c : cases) {
        TStyledDocument d(c.html);
        // The counter belongs to the walk that built the page and must be read now, because the
        // restyle below starts it again from 0.
        EXPECT_EQ(RuleResultsTakenInLastWalk() > 0, c.shares) << c.name;
        QStringList first;
        CollectStyleValues(d.Doc, first);
        d.Doc.SetStyleCalculated(false);
        d.Restyle();
        EXPECT_EQ(RuleResultsTakenInLastWalk(), 0) << c.name; // restyles apply the rules themselves
        QStringList again;
        CollectStyleValues(d.Doc, again);
        // Stops the case when the lists differ in length, since the loop below indexes both by the
        // size of the first.
        ASSERT_EQ(first.size(), again.size()) << c.name;
        for (qsizetype i = 0; i < first.size(); ++i)
            EXPECT_EQ(first[i], again[i]) << c.name;
    }
}

// The text colours of the elements of one tag, in document order: "R" red, "B" blue,
// "L" lime, "?" any other.
QString ColoursOf(TElement& E, QStringView Tag)
{
    // Adds the element itself before its children, which gives the letters in document order.
    // Elements of other tags add nothing but are still searched.
    QString out;
    if (E.Tag() == Tag) {
        const uint32_t c = E.Style()->TextColor();
        out += c == Red ? u'R' : c == Blue ? u'B' : c == Lime ? u'L' : u'?';
    }
    for (int32_t i = 0; i < E.Count(); ++i)
        out += ColoursOf(*E.Element(i), Tag);
    return out;
}

// Elements that selectors cannot tell apart take the matches of the first of them; any
// difference a selector can see (an attribute, a pseudo-class, an ancestor, a sibling
// when the sheet relates siblings) gives an element matches of its own.
TEST(Cascade, ElementsShareMatchesOnlyWhenSelectorsCannotTellThemApart)
{
    struct TCase
    {
        const char* name;
        const char* html;
        const char* tag;
        const char* colours;
        // Whether at least one element took another's matches; the number is left open.
        bool shares;
    };
    // In the table case the cells of the plain rows are blue and those under tr.x red, which gives
    // BBRRB. In the third case the paragraphs look alike and differ only in the div above them, so
    // comparing an element with its parent is not enough. A sheet with + or ~ turns sharing off
    // altogether, even for elements without siblings.
    const TCase cases[] = {
        {"cousins in the rows of a table",
         "<style>td {color:blue} tr.x td {color:red}</style><table><tr><td>1<td>2</tr>"
         "<tr class=x><td>3<td>4</tr><tr><td>5</tr></table>",
         "td", "BBRRB", true},
        {"attributes",
         "<style>p[title=x] {color:red} p {color:blue}</style><div><p title=y>1</p><p title=x>2</p>"
         "<p title=y>3</p><p>4</p><p id=x>5</p></div>",
         "p", "BRBBB", true},
        {"ancestors that differ above the parent",
         "<style>.k span {color:red} span {color:blue}</style><div class=k><p><span>1</span></p></div>"
         "<div><p><span>2</span></p></div><div class=k><p><span>3</span></p></div>",
         "span", "RBR", true},
        {"siblings",
         "<style>h1 + p {color:red} p {color:blue}</style><div><h1>t</h1><p>1</p><p>2</p></div>"
         "<div><h1>t</h1><p>3</p></div>",
         "p", "RBR", false},
        {"any earlier sibling",
         "<style>h1 ~ p {color:red} p {color:blue}</style><div><p>1</p><h1>t</h1><p>2</p></div><div><p>3</p></div>",
         "p", "BRB", false},
        {"empty elements and inline styles",
         "<style>p:empty {color:red} p {color:blue}</style><div><p>1</p><p></p><p>3</p>"
         "<p style='color:lime'>4</p><p>5</p><p></p></div>",
         "p", "BRBLBR", true},
    };
    for (const TCase& c : cases) {
        TStyledDocument d(c.html);
        EXPECT_EQ(SharedMatchesTakenInLastWalk() > 0, c.shares) << c.name;
        EXPECT_EQ(ColoursOf(d.Doc, QString::fromLatin1(c.tag)), QString::fromLatin1(c.colours)) << c.name;
    }
    // A hover restyles the hovered element with matches of its own.
    TStyledDocument d("<style>p:hover {color:red} p {color:blue}</style><div id=box><p>1</p><p>2</p></div>");
    ASSERT_GT(SharedMatchesTakenInLastWalk(), 0);
    // The hovered paragraph is the one whose matches the second took. If the second still relied
    // on them after the restyle, it would turn red too and the result would be RR instead of RB.
    d.ById("box")->Element(0)->Style()->ApplyPseudoClass(pcHover, true);
    d.Doc.SetStyleCalculated(false);
    d.Restyle();
    EXPECT_EQ(ColoursOf(d.Doc, u"p"), QStringLiteral("RB"));
}

TEST(Cascade, AStyleThatTookAnEarlierResultRestylesAlone)
{
    TStyledDocument d("<style>td {padding:2px} td:hover {color:red; padding:5px} .x {width:30px}</style>"
                      "<table><tr><td id=a>1<td id=b>2<td id=c>3</tr></table>");
    // Makes sure that results were really shared; otherwise the checks below would pass without
    // testing anything.
    ASSERT_GT(RuleResultsTakenInLastWalk(), 0);
    d.Style("b").ApplyPseudoClass(pcHover, true);
    // One restyle has to handle two kinds of change, a pseudo-class on b and a new class on c. The
    // test marks c as not computed itself after setting the class.
    d.ById("c")->SetStyleClass(QStringLiteral("x"));
    d.ById("c")->SetStyleCalculated(false);
    d.Restyle();
    // Cell a is the possible source of the shared values and was not changed, so it must keep its
    // 2px padding, initial colour and auto width. A 5 or a 30 here would mean that b or c had
    // written into values still shared with it.
    EXPECT_EQ(Hex(d.Style("a").TextColor()), Hex(0));
    EXPECT_EQ(Px(d.Style("a").Padding()[0]), 2);
    EXPECT_EQ(Hex(d.Style("b").TextColor()), Hex(Red));
    EXPECT_EQ(Px(d.Style("b").Padding()[0]), 5);
    EXPECT_EQ(Px(d.Style("c").Width), 30);
    EXPECT_TRUE(d.Style("a").Width.GetMeasureAuto());
}

} // namespace
