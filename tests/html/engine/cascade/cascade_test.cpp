#include "html/engine/support/cascade_test_util.h"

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
    EXPECT_EQ(DefaultStyleSheetText().size(), 3904);
    const THtStyleSheet* sheets[4] = {};
    std::vector<std::thread> threads;
    for (auto& sheet : sheets)
        threads.emplace_back([&sheet] { sheet = DefaultStyleSheet(); });
    for (std::thread& t : threads)
        t.join();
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
    EXPECT_EQ(Px(h1.Margin[0]), 21); // .67em of 32 px
    EXPECT_EQ(Px(h1.Margin[2]), 21);
    EXPECT_EQ(Px(h1.Margin[1]), 0);
    EXPECT_TRUE(h1.TextStyle.Contains(fsBold));
    EXPECT_EQ(h1.Display(), dsBlock);

    TElementStyle& p = d.Style("p");
    EXPECT_EQ(Px(p.Margin[0]), 16);
    EXPECT_EQ(Px(p.Margin[2]), 16);
    EXPECT_EQ(Px(p.FontSize), 16);

    TElementStyle& q = d.Style("q");
    EXPECT_EQ(Px(q.Margin[0]), 16);
    EXPECT_EQ(Px(q.Margin[1]), 40);
    EXPECT_EQ(Px(q.Margin[3]), 40);

    for (const char* control : {"i", "t"}) {
        TElementStyle& s = d.Style(control);
        EXPECT_EQ(s.Display(), dsInlineBlock) << control;
        EXPECT_EQ(Px(s.Margin[0]), 3) << control;
        EXPECT_EQ(Px(s.Margin[1]), 3) << control;
        EXPECT_EQ(Px(s.Margin[3]), 4) << control;
    }
    EXPECT_EQ(d.Style("li").Display(), dsListItem);
    EXPECT_EQ(d.Style("head").Display(), dsNone);
    EXPECT_TRUE(d.Style("b").TextStyle.Contains(fsBold));
    EXPECT_EQ(Hex(d.Style("a").TextColor()), Hex(Blue));
    EXPECT_TRUE(d.Style("a").TextStyle.Contains(fsUnderline));
}

TEST(DefaultStyleSheet, GivesEveryLineBreakABoxWithALineFeed)
{
    TStyledDocument d("<p>a<br id=br>b</p>");
    TElement* br = d.ById("br");
    ASSERT_TRUE(br->Before());
    EXPECT_EQ(br->Before()->Content(), QStringLiteral("\n"));
    EXPECT_EQ(br->Before()->Style()->WhiteSpace, wsPreLine);
}

// --- Which declaration wins ---

struct TWinner
{
    const char* Name;
    const char* Css;
    const char* Html; // the element of id x is checked
    uint32_t Color;
};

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
    TStyledDocument d(QStringLiteral("<style>") + QString::fromUtf8(c.Css) + QStringLiteral("</style>")
                      + QString::fromUtf8(c.Html));
    ASSERT_TRUE(d.ById("x")) << c.Name;
    EXPECT_EQ(Hex(d.Style("x").TextColor()), Hex(c.Color)) << c.Name;
}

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
    {"AncestorOfAnEarlierSibling", ".a .b + p {color:red}", "<div class=a><b class=b>b</b><p id=x>t</p></div>",
     Red},
    {"AttributePresent", "[title] {color:red}", "<p id=x title=''>t</p>", Red},
    {"AttributeValue", "p[lang=en] {color:red} p[lang=de] {color:blue}", "<p id=x lang=de>t</p>", Blue},
    {"AttributePrefix", "a[href^=http] {color:red}", "<a id=x href='http://h'>t</a>", Red},
    {"PrintRulesIgnoredOnScreen", "p {color:blue} @media print { p {color:red} }", "<p id=x>t</p>", Blue},
    {"ScreenRulesApply", "@media screen, print { p {color:red} }", "<p id=x>t</p>", Red},
    {"InheritedFromTheParent", "div {color:green}", "<div><p id=x>t</p></div>", Green},
};

INSTANTIATE_TEST_SUITE_P(Cascade, CascadeWinner, testing::ValuesIn(Winners),
                         [](const testing::TestParamInfo<TWinner>& info) { return info.param.Name; });

TEST(Cascade, AComputationStartedBelowTheRootSeesTheAncestors)
{
    TStyledDocument d("<style>div.a > p span {color:red}</style><div class=a><p><span id=x>t</span></p></div>");
    TElement* x = d.ById("x");
    ASSERT_EQ(Hex(x->Style()->TextColor()), Hex(Red));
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
    EXPECT_FALSE(a.ApplyPseudoClass(pcHover, false));
    EXPECT_TRUE(d.ById("a")->StyleCalculated());

    EXPECT_TRUE(a.ApplyPseudoClass(pcHover, true));
    EXPECT_FALSE(a.ApplyPseudoClass(pcHover, true));
    EXPECT_FALSE(d.ById("a")->StyleCalculated());
    // A value that a computation would overwrite shows whether the element was computed.
    d.Style("other").fTextColor = Green;
    d.Restyle();
    EXPECT_EQ(Hex(d.Style("inner").TextColor()), Hex(Red));
    EXPECT_EQ(Px(a.Width), 50);
    EXPECT_EQ(Hex(d.Style("other").TextColor()), Hex(Green));

    EXPECT_TRUE(a.ApplyPseudoClass(pcHover, false));
    d.Restyle();
    EXPECT_EQ(Hex(d.Style("inner").TextColor()), Hex(0));
    EXPECT_TRUE(a.Width.GetMeasureAuto());
}

TEST(Cascade, ChangesOfDrawnElementsAskForRepaintOrLayout)
{
    TStyledDocument d("<style>#c:hover {color:red} #w:hover {width:20px}</style><p id=c>t</p><p id=w>t</p>");
    for (const char* id : {"c", "w"})
        d.ById(id)->SetFlag(efDrawed, true);
    d.Doc.NeedRecalc = false;

    d.Style("c").ApplyPseudoClass(pcHover, true);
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

TEST(Cascade, HoverValuesThatAssignKeepAreUndoneToo)
{
    TStyledDocument d("<style>#x:hover {right:5px; cursor:pointer; text-shadow:1px 1px red}</style><p id=x>t</p>");
    TElementStyle& x = d.Style("x");
    x.ApplyPseudoClass(pcHover, true);
    d.Restyle();
    ASSERT_EQ(Px(x.Right()), 5);
    ASSERT_EQ(x.ElementCursor, ecPointer);
    ASSERT_TRUE(x.TextShadow);
    x.ApplyPseudoClass(pcHover, false);
    d.Restyle();
    EXPECT_TRUE(x.Right().GetMeasureAuto());
    EXPECT_EQ(x.ElementCursor, ecAuto);
    EXPECT_FALSE(x.TextShadow);
}

TEST(Cascade, AnEmptyElementStaysEmpty)
{
    TStyledDocument d("<style>p:empty {color:red}</style><p id=x></p><p id=y>t</p>");
    EXPECT_EQ(Hex(d.Style("x").TextColor()), Hex(Red));
    EXPECT_EQ(Hex(d.Style("y").TextColor()), Hex(0));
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
    ASSERT_TRUE(x->Before() && x->After());
    EXPECT_EQ(x->Before()->Content(), QStringLiteral("<"));
    EXPECT_EQ(x->After()->Content(), QStringLiteral(">"));
    EXPECT_EQ(x->Before()->Parent(), x);
    EXPECT_EQ(x->Before()->Style()->FontName, QStringLiteral("Arial"));
    EXPECT_EQ(Hex(x->Before()->Style()->TextColor()), Hex(Blue));
    EXPECT_EQ(Hex(x->After()->Style()->TextColor()), Hex(Red));
    EXPECT_EQ(x->After()->Style()->Display(), dsBlock); // positioned
    EXPECT_FALSE(d.ById("y")->Before());

    // The boxes follow the element.
    x->Style()->ApplyPseudoClass(pcHover, true);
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
    EXPECT_TRUE(x->Before()->Content().isEmpty());
}

// --- Z-index ---

TEST(Cascade, ZIndexDefaultsAndTheContainersFloor)
{
    TStyledDocument d("<style>.abs {position:absolute} .fix {position:fixed} .fl {float:left}"
                      "#top {position:relative; z-index:5} #low {z-index:3; display:block}</style>"
                      "<div id=a class=abs>t</div><div id=f class=fix>t</div><div id=l class=fl>t</div>"
                      "<div id=s>t</div><div id=top><div id=low>t</div><span id=in>t</span></div>");
    EXPECT_EQ(d.Style("a").ZIndex, 2);
    EXPECT_EQ(d.Style("f").ZIndex, 2);
    EXPECT_EQ(d.Style("l").ZIndex, 1);
    EXPECT_EQ(d.Style("s").ZIndex, 0);
    EXPECT_EQ(d.Style("top").ZIndex, 5);
    EXPECT_EQ(d.Style("low").ZIndex, 5); // raised to its container's
    EXPECT_EQ(d.Style("in").ZIndex, 5);
    for (int32_t z : {0, 1, 2, 5})
        EXPECT_TRUE(d.Doc.fZList.Contains(z)) << z;
    EXPECT_FALSE(d.Doc.fZList.Contains(3));
    EXPECT_EQ(d.Doc.MaxZIndex, 5);
}

TEST(Cascade, DraggedStaticElementsBecomeRelative)
{
    TStyledDocument d("<p id=x>t</p>");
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
    const TElementStyle* base = std::as_const(d.Style("a")).Base();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(std::as_const(d.Style("b")).Base(), base);
    EXPECT_EQ(std::as_const(d.Style("d")).Base(), base); // a cousin too
    // An attribute gave c another value before the rules: a base of its own.
    EXPECT_NE(std::as_const(d.Style("c")).Base(), base);
    EXPECT_EQ(Px(std::as_const(d.Style("c")).Base()->Width), 40);

    d.Style("a").ApplyPseudoClass(pcHover, true);
    d.Restyle();
    EXPECT_EQ(Hex(d.Style("a").TextColor()), Hex(Red));
    EXPECT_EQ(Hex(d.Style("b").TextColor()), Hex(0));
    EXPECT_EQ(Px(d.Style("c").Width), 40);
    d.Style("a").ApplyPseudoClass(pcHover, false);
    d.Restyle();
    EXPECT_EQ(Hex(d.Style("a").TextColor()), Hex(0));
    EXPECT_EQ(std::as_const(d.Style("a")).Base(), std::as_const(d.Style("b")).Base());
}

TEST(Cascade, WritingIntoASharedBaseTakesACopyFirst)
{
    TStyledDocument d("<p id=a style='left:3px'>t</p><p id=b>t</p>");
    TElementStyle& a = d.Style("a");
    TElementStyle& b = d.Style("b");
    ASSERT_EQ(std::as_const(a).Base(), std::as_const(b).Base());
    // A drag raises the base's z-index of the dragged element only.
    d.ById("b")->BeginDrag(1, 1);
    EXPECT_NE(std::as_const(a).Base(), std::as_const(b).Base());
    EXPECT_EQ(std::as_const(a).Base()->ZIndex, 0);
    d.Restyle();
    EXPECT_GT(b.ZIndex, 0);
    EXPECT_EQ(a.ZIndex, 0);
    EXPECT_EQ(Px(a.Left()), 3);
    EXPECT_TRUE(b.Left().GetMeasureAuto());
}

TEST(Cascade, CellsOfOneBorderRuleShareOneBorderAndChangeApart)
{
    TStyledDocument d("<style>td {border: 1px solid #888} td:hover {border-color: red} "
                      ".round {border-radius: 10%} .em {border-width: 1em}</style>"
                      "<table><tr><td id=a>x</td><td id=b>y</td><td id=f>u</td><td id=c class=round>z</td>"
                      "<td id=e class=em>v</td><td id=z style='zoom: 2'>w</td></tr></table>");
    TElementStyle& a = d.Style("a");
    TElementStyle& b = d.Style("b");
    TElementStyle& f = d.Style("f");
    EXPECT_EQ(a.fBorder, b.fBorder);
    EXPECT_EQ(a.fBorder, f.fBorder);
    EXPECT_TRUE(a.BorderShared());
    EXPECT_EQ(a.GetBorder(2)->W(), 1);
    // Lengths that convert differently from style to style keep a border of their own.
    for (const char* id : {"c", "e", "z"})
        EXPECT_FALSE(d.Style(id).BorderShared()) << id;
    EXPECT_EQ(d.Style("z").GetBorder(0)->W(), 2);
    EXPECT_EQ(d.Style("e").GetBorder(0)->W(), 16);

    // A change of one cell, by a rule or directly, leaves the others as they were.
    a.ApplyPseudoClass(pcHover, true);
    d.Restyle();
    EXPECT_EQ(Hex(a.GetBorder(0)->Color), Hex(Red));
    EXPECT_EQ(Hex(b.GetBorder(0)->Color), u"FF888888"_qs);
    b.SetSolidBorder(3, Blue);
    EXPECT_EQ(b.GetBorder(1)->W(), 3);
    EXPECT_EQ(f.GetBorder(1)->W(), 1);
    EXPECT_EQ(Hex(f.GetBorder(1)->Color), u"FF888888"_qs);
    // A later zoom takes the border over as the style's own, converted at that zoom.
    ASSERT_TRUE(f.BorderShared());
    f.SetZoom(3);
    EXPECT_FALSE(f.BorderShared());
    EXPECT_EQ(f.GetBorder(0)->W(), 3);
    EXPECT_EQ(a.GetBorder(0)->W(), 1);
}

TEST(Cascade, BasesAreSharedOnlyForEqualValuesWithoutRecords)
{
    struct TCase
    {
        const char* name;
        void (*change)(TElementStyle&);
        bool same;
    };
    const TCase cases[] = {
        {"nothing", [](TElementStyle&) {}, true},
        {"a margin", [](TElementStyle& s) { s.Margin[3].SetMeasurePixels(4); }, false},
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
        s.SaveBase(first.SharedBase());
        EXPECT_EQ(std::as_const(s).Base() == base, c.same) << c.name;
    }
    // A derived style may hold values of its own that its Assign copies: never shared.
    struct TDerivedStyle : TElementStyle
    {
    };
    TElementStyle plain;
    TDerivedStyle derived, other;
    EXPECT_FALSE(derived.SameBaseValues(plain));
    EXPECT_FALSE(plain.SameBaseValues(derived));
    EXPECT_FALSE(derived.SameBaseValues(other));
}

} // namespace
