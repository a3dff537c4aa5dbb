// Relayouts at new widths keep what depends only on the tree and the styles; a change of
// either must reach the next layout, which then places every box as a document that had
// the change before its first layout.
#include "html/engine/support/layout_test_util.h"

#include "html/engine/text/text_element.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const char* const Page = "<style>.b{display:block}</style>"
                         "<div id=d>x<b id=y>y</b>one <span id=s>two</span> <div id=r>block</div>three</div>";

// Every element's box and every text run's line pieces.
struct TBoxes
{
    TRect Outer;
    std::vector<TRect> Lines;
};

std::vector<TBoxes> Boxes(THtDocument& Doc)
{
    std::vector<TBoxes> boxes;
    for (TElement* e = Doc.NextElement(); e; e = e->NextElement())
        boxes.push_back({e->OuterRect, dynamic_cast<TTextElement*>(e) ? e->SelfRects : std::vector<TRect>()});
    return boxes;
}

void LayOut(THtDocument& Doc, int32_t Width)
{
    Doc.DrawRect = Rect(0, 0, Width, 400);
    Doc.CalcSize(Width);
}

struct TChangeCase
{
    const char* Name;
    std::function<void(THtDocument&)> Change;
};

TEST(Relayout, ChangesReachRelayoutsAtNewWidths)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    const auto byId = [](THtDocument& Doc, const char* Id) { return Doc.GetElementbyId(QString::fromUtf8(Id)); };
    const TChangeCase cases[] = {
        // "one " ends its line's content once the span is a block: its space goes.
        {"class", [&](THtDocument& Doc) { byId(Doc, "s")->AddClass(QStringLiteral("b")); }},
        // Without the block, "three" follows the blank after the span on the same line.
        {"removal", [&](THtDocument& Doc) { Doc.FreeElement(byId(Doc, "r")); }},
        {"text", [&](THtDocument& Doc) { byId(Doc, "y")->Element(0)->SetContent(QStringLiteral("yyyy yyyy")); }},
        {"move", [&](THtDocument& Doc) { byId(Doc, "d")->InsertBefore(byId(Doc, "s"), byId(Doc, "r")); }},
    };
    for (const TChangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THtDocument changed;
        changed.Parse(QString::fromUtf8(Page));
        for (const int32_t width : {300, 200, 300, 200})
            LayOut(changed, width);
        c.Change(changed);

        THtDocument fresh;
        fresh.Parse(QString::fromUtf8(Page));
        c.Change(fresh);
        for (const int32_t width : {300, 200, 300}) {
            SCOPED_TRACE(width);
            LayOut(changed, width);
            LayOut(fresh, width);
            const std::vector<TBoxes> got = Boxes(changed);
            const std::vector<TBoxes> want = Boxes(fresh);
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].Outer, want[i].Outer) << "element " << i;
                EXPECT_EQ(got[i].Lines, want[i].Lines) << "element " << i;
            }
        }
    }
}

// The run before the span: while the span is inline the run keeps its trailing blank,
// once it is a block the blank goes; the case above relies on that.
TEST(Relayout, ABlockAfterARunTakesItsTrailingBlank)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    THtDocument doc;
    doc.Parse(QString::fromUtf8(Page));
    for (const int32_t width : {300, 200, 300})
        LayOut(doc, width);
    TElement* one = doc.GetElementbyId(QStringLiteral("y"))->Next();
    ASSERT_EQ(one->SelfRects.size(), 1u);
    const int32_t before = one->SelfRects[0].Width();
    doc.GetElementbyId(QStringLiteral("s"))->AddClass(QStringLiteral("b"));
    LayOut(doc, 200);
    ASSERT_EQ(one->SelfRects.size(), 1u);
    EXPECT_LT(one->SelfRects[0].Width(), before);
}

} // namespace

// An animation step that moves a length (here the width of a table cell, which enters
// its column's minimum) changes styles in place: it ends what layout keeps as a change
// of styles does.
TEST(Relayout, AnAnimationStepThatMovesLayoutEndsWhatLayoutKeeps)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    ScopedSteadyClock clock{5000};
    THtDocument doc;
    doc.Parse(QStringLiteral("<style>td {width:40px; transition: width 1s linear} td:hover {width:80px}</style>"
                             "<table><tr><td id=a>aa</table>"));
    TElement* cell = doc.GetElementbyId(QStringLiteral("a"));
    cell->SetFlag(efDrawed, true);
    cell->Style()->ApplyPseudoClass(pcHover, true);
    doc.RecalcStyles();
    LayOut(doc, 300);
    LayOut(doc, 200);
    ASSERT_NE(doc.LayoutKeepStamp(), 0u);
    clock.Advance(100);
    doc.Animate(100);
    EXPECT_EQ(doc.LayoutKeepStamp(), 0u);
}
