// Tables laid out again at other widths keep what they measured and laid out of their
// cells where the width changes nothing; every box must come out as in a document laid
// out once at the last width.
#include "html/engine/support/layout_test_util.h"
#include "html/engine/support/table_test_util.h"

#include "html/engine/text/text_element.h"

#include <gtest/gtest.h>

#include <vector>

namespace table_relayout_test {

namespace {

// An element's boxes, and a text run's line pieces in document coordinates (alignment
// of the lines included).
struct TBoxes
{
    TRect Outer, Inner;
    std::vector<TRect> Lines;
    friend bool operator==(const TBoxes&, const TBoxes&) = default;
};

void PrintTo(const TBoxes& B, std::ostream* os)
{
    PrintTo(B.Outer, os);
    *os << " inner ";
    PrintTo(B.Inner, os);
    for (const TRect& R : B.Lines) {
        *os << " line ";
        PrintTo(R, os);
    }
}

std::vector<TBoxes> Boxes(THtDocument& Doc)
{
    std::vector<TBoxes> boxes;
    for (TElement* e = Doc.NextElement(); e; e = e->NextElement()) {
        TBoxes b{e->OuterRect, e->InnerRect, {}};
        b.Outer.Offset(e->RealLeft(), e->RealTop());
        b.Inner.Offset(e->RealLeft(), e->RealTop());
        if (dynamic_cast<TTextElement*>(e))
            for (int32_t i = 0; i < int32_t(e->SelfRects.size()); ++i)
                b.Lines.push_back(e->Rects(i));
        boxes.push_back(b);
    }
    return boxes;
}

void LayOut(THtDocument& Doc, int32_t Width)
{
    Doc.DrawRect = Rect(0, 0, Width, 400);
    Doc.CalcSize(Width);
}

void ExpectSameBoxes(THtDocument& Got, THtDocument& Want)
{
    const std::vector<TBoxes> got = Boxes(Got);
    const std::vector<TBoxes> want = Boxes(Want);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "element " << i;
}

struct TPage
{
    const char* Name;
    const char* Html;
};

// With the fixed metrics a character is 8 px wide: "aaaa bbbb cccc" needs 112 px on one
// line. The widths below make such cells wrap in the narrow layouts only.
const TPage Pages[] = {
    {"wrapping text",
     "<table><tr><td>aaaa bbbb cccc dddd eeee ffff<td>x<tr><td>gg<td>hhhh iiii jjjj kkkk llll mmmm nnnn</table>"},
    {"table width in percent",
     "<table style='width:100%'><tr><td>aaaa bbbb<td>cc<td>dddd eeee ffff gggg"
     "<tr><td>hhhh<td>iiii jjjj kkkk llll mmmm<td>n</table>"},
    {"cell and column widths in percent",
     "<table style='width:90%'><tr><td width='30%'>aaaa bbbb cccc dddd<td>ee ff gg hh ii jj"
     "<td style='width:20%'>kkkk llll</table>"},
    {"percentages inside cells",
     "<table style='width:100%'><tr><td><div style='width:50%'>aaaa bbbb cccc dddd</div>"
     "<td>eeee ffff gggg hhhh iiii</table>"},
    {"column and row spans",
     "<table><tr><td colspan=2>aaaa bbbb cccc dddd eeee ffff gggg<td rowspan=2>hhhh iiii jjjj"
     "<tr><td>kkkk llll<td>mmmm nnnn oooo pppp<tr><td>q<td colspan=2>rrrr ssss tttt uuuu vvvv</table>"},
    {"centred and right-aligned text",
     "<table style='width:100%'><tr><td style='text-align:center'>aaaa bbbb cccc"
     "<td style='text-align:right'>dddd eeee<td>ffff gggg hhhh iiii jjjj kkkk</table>"},
    {"nested tables",
     "<table><tr><td>aaaa bbbb cccc<td><table style='width:100%'><tr><td>dddd eeee ffff gggg"
     "<td>hh</table><tr><td>iiii jjjj kkkk llll mmmm<td>n</table>"},
    {"fixed widths",
     "<table style='width:400px'><tr><td style='width:120px'>aaaa bbbb cccc dddd<td>eeee ffff gggg"
     "<tr><td>hh<td>iiii jjjj kkkk llll mmmm nnnn</table>"},
    {"lengths of the viewport",
     "<table><tr><td style='line-height:6vw'>aaaa bbbb<td style='padding:0 2vw'>cccc dddd"
     "<td style='min-width:20%'>ee</table>"},
    {"paddings in percent beside fixed ones",
     "<table style='width:100%'><tr><td style='padding:1% 4%'>aaaa bbbb cccc"
     "<td style='border:2px solid;padding:3px'>dddd eeee ffff gggg</table>"},
    {"separate borders, padding and spacing",
     "<table border=1 cellpadding=3 cellspacing=5><tr><th>aaaa bbbb<th>cc<tr><td>dddd eeee ffff gggg"
     "<td>hhhh iiii jjjj</table>"},
};

TEST(TableRelayout, TablesLaidOutAtAlternatingWidthsPlaceEveryBoxAsAFreshLayout)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    for (const TPage& page : Pages) {
        SCOPED_TRACE(page.Name);
        THtDocument resized;
        resized.Parse(QString::fromUtf8(page.Html));
        for (const int32_t width : {600, 250, 600, 180, 600, 250, 420, 180, 600}) {
            SCOPED_TRACE(width);
            LayOut(resized, width);
            THtDocument fresh;
            fresh.Parse(QString::fromUtf8(page.Html));
            LayOut(fresh, width);
            ExpectSameBoxes(resized, fresh);
        }
    }
}

// The widths of the cells' text and the edges of their boxes are kept across layouts; new
// text must reach the next one, and so must a user width given to a column and a class
// that gives a cell other edges, height and alignment.
TEST(TableRelayout, ChangesBetweenLayoutsReachTheCells)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    const char* const html = "<style>.p{padding:6px 20px;border:4px solid red;height:70px;vertical-align:bottom}</style>"
                             "<table><tr><td id=a>aaaa bbbb<td id=b>cccc dddd eeee</table>";
    const auto byId = [](THtDocument& Doc, const char* Id) { return Doc.GetElementbyId(QString::fromUtf8(Id)); };
    const struct
    {
        const char* Name;
        void (*Change)(THtDocument&, TElement*, TElement*);
    } changes[] = {
        {"text", [](THtDocument&, TElement* A, TElement*) {
             A->Element(0)->SetContent(QStringLiteral("aaaa bbbb cccc dddd eeee ffff"));
         }},
        {"user width", [](THtDocument&, TElement*, TElement* B) { B->SetUserWidth(60); }},
        {"class", [](THtDocument&, TElement* A, TElement*) { A->AddClass(QStringLiteral("p")); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.Name);
        THtDocument changed;
        changed.Parse(QString::fromUtf8(html));
        for (const int32_t width : {600, 300, 600, 300})
            LayOut(changed, width);
        c.Change(changed, byId(changed, "a"), byId(changed, "b"));

        THtDocument fresh;
        fresh.Parse(QString::fromUtf8(html));
        c.Change(fresh, byId(fresh, "a"), byId(fresh, "b"));
        for (const int32_t width : {600, 300, 600}) {
            SCOPED_TRACE(width);
            LayOut(changed, width);
            LayOut(fresh, width);
            ExpectSameBoxes(changed, fresh);
        }
    }
}

// A relayout at another width lays out again only the cells whose lines break otherwise:
// the one that wraps in the narrow layout, not the one of a fixed width.
TEST(TableRelayout, ARelayoutLaysOutAgainOnlyCellsWhoseLinesChange)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    THtDocument doc;
    doc.Parse(QStringLiteral("<table style='width:100%'><tr><td id=a style='width:40px'>aa<td id=b>bbbb cccc dddd eeee ffff gggg</table>"));
    for (const int32_t width : {600, 200, 600, 200})
        LayOut(doc, width);
    auto* a = AsTableCell(doc.GetElementbyId(QStringLiteral("a")));
    auto* b = AsTableCell(doc.GetElementbyId(QStringLiteral("b")));
    ASSERT_TRUE(a && b);
    const uint32_t aPass = a->Memo.LayoutPass, bPass = b->Memo.LayoutPass;
    LayOut(doc, 600);
    EXPECT_EQ(a->Memo.LayoutPass, aPass) << "the short cell keeps its content";
    EXPECT_NE(b->Memo.LayoutPass, bPass) << "the wrapped cell is laid out again";
    EXPECT_EQ(dynamic_cast<TTextElement*>(b->Element(0))->Lines.size(), 1u);
}

} // namespace

} // namespace table_relayout_test
