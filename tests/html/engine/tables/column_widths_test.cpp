// Table layout: column widths and the table's width, from the table's width or its
// content, spacing, the border and cellpadding attributes. Text has fixed metrics (8 px
// a character); divs of a given width stand for content of that width.
#include "html/engine/support/layout_test_util.h"
#include "html/engine/support/table_test_util.h"
#include "html/engine/text/text_element.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace column_widths_test {

namespace {

std::vector<int32_t> ColumnWidths(const TTableElement& T)
{
    std::vector<int32_t> widths;
    for (int32_t c = 0; c < T.ColCount; ++c)
        widths.push_back(T.Cols[size_t(c)].MeasureToPixels());
    return widths;
}

std::vector<int32_t> ColumnsOf(const char* html, int32_t ViewWidth = 1000)
{
    TLaidOutDocument page(QString::fromUtf8(html), ViewWidth);
    return ColumnWidths(*FirstTable(page.Doc));
}

using Widths = std::vector<int32_t>;

} // namespace

TEST(TableWidths, AnAutoTableShrinksToThePreferredWidthsWhenTheyFit)
{
    TLaidOutDocument page("<table id=t><tr><td id=a><div style='width:100px'></div>"
                          "<td id=b><div style='width:300px'></div></table>",
                          1000);
    EXPECT_EQ(ColumnWidths(*FirstTable(page.Doc)), (Widths{100, 300}));
    EXPECT_EQ(page.DocRect("t").Width(), 2 + 100 + 2 + 300 + 2);
    EXPECT_EQ(page.DocRect("a"), Rect(2, 2, 102, page.DocRect("a").Bottom));
    EXPECT_EQ(page.DocRect("b").Left, 104);
}

// Right to left, a table is as wide as the same table left to right, its cells cover
// the same span of it, and each cell (one spanning two columns too) is that table's cell
// mirrored inside the span. With collapsed borders the span is not centred in the table
// (the last column's right border reaches to the table's edge): the mirrored cells stay
// inside the table all the same.
TEST(TableWidths, RightToLeftMirrorsTheCellsInsideTheSameWidth)
{
    const char* tables[] = {
        "<table id=t border=1 cellspacing=3 cellpadding=2 style='%1'>",
        "<table id=t border=1 style='border-collapse:collapse; %1'>",
        "<table id=t border=2 style='border-collapse:collapse; padding:5px; %1'>",
        "<table id=t cellspacing=4 style='width:300px; %1'>",
    };
    const char* rows = "<tr><td id=a><div style='width:40px'></div><td id=b><div style='width:60px'></div><td id=c>x"
                       "<tr><td id=d colspan=2>spanning<td id=e>y</table>";
    const char* cells[] = {"a", "b", "c", "d", "e"};
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        const QString html = QString::fromUtf8(table) + QString::fromUtf8(rows);
        TLaidOutDocument ltr(html.arg(QString()), 800);
        TLaidOutDocument rtl(html.arg(QStringLiteral("direction:rtl")), 800);
        const TRect T = ltr.DocRect("t");
        const TRect M = rtl.DocRect("t");
        ASSERT_LT(T.Width(), 400);
        EXPECT_EQ(M.Width(), T.Width());
        EXPECT_EQ(M.Height(), T.Height());
        // The span the cells cover, from each table's left.
        const auto span = [cells](const TLaidOutDocument& page, const TRect& Table) {
            TRect S = page.DocRect(cells[0]);
            for (const char* id : cells)
                S = UnionRect(S, page.DocRect(id));
            S.Offset(-Table.Left, -Table.Top);
            return S;
        };
        const TRect S = span(ltr, T);
        EXPECT_EQ(span(rtl, M), S);
        EXPECT_GE(S.Left, 0);
        EXPECT_LE(S.Right, T.Width());
        for (const char* id : cells) {
            const TRect L = ltr.DocRect(id);
            const TRect R = rtl.DocRect(id);
            EXPECT_EQ(R.Left - M.Left - S.Left, S.Right - (L.Right - T.Left)) << id;
            EXPECT_EQ(R.Width(), L.Width()) << id;
            EXPECT_EQ(R.Top - M.Top, L.Top - T.Top) << id;
        }
    }
}

// The columns, and every cell's first run with its lines, of the first table.
std::string TextLayout(const char* Cell, const QString& Content, const char* Table)
{
    const QString html = QStringLiteral("<table style='%1'><tr><td style='%2'>%3</td><td>the next cell</td></tr>"
                                        "<tr><td>x</td><td>and a second row</td></tr></table>")
                             .arg(QString::fromUtf8(Table), QString::fromUtf8(Cell), Content);
    TLaidOutDocument page(html, 400);
    std::string out;
    for (const int32_t w : ColumnWidths(*FirstTable(page.Doc)))
        out += std::to_string(w) + " ";
    for (const TElement* e = page.Doc.NextElement(); e; e = e->NextElement())
        if (const auto* cell = dynamic_cast<const TTableCell*>(e)) {
            out += "| " + std::to_string(cell->ContentWidth) + " " + std::to_string(cell->MinWidth) + " ";
            if (const auto* run = dynamic_cast<const TTextElement*>(cell->Count() > 0 ? cell->Element(0) : nullptr))
                for (const TRect& r : run->SelfRects)
                    out += std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + " ";
        }
    return out;
}

TEST(TableWidths, TextAloneInACellIsMeasuredAsItsLayoutWouldMeasureIt)
{
    // A cell holding nothing but a run whose text fits the row on one line is measured
    // without a layout; a comment after the run (which shows nothing) makes the table lay
    // the cell out to measure it. Both must give the same columns and lines.
    const char* contents[] = {"one", "  blanks around a few words  ", "a few words that wrap in a narrow table",
                              "line\nfeeds\n\ncollapse", "averyveryverylongwordthatiswiderthanthecolumn"};
    const char* cells[] = {"", "min-width:150px", "white-space:nowrap", "padding:0 30px", "text-align:right"};
    const char* tables[] = {"", "width:200px", "width:100%"};
    for (const char* content : contents)
        for (const char* cell : cells)
            for (const char* table : tables) {
                const QString text = QString::fromUtf8(content);
                EXPECT_EQ(TextLayout(cell, text, table), TextLayout(cell, text + QStringLiteral("<!---->"), table))
                    << content << " / " << cell << " / " << table;
            }
}

TEST(TableWidths, ANarrowContainerTakesWidthInProportionToWhatEachColumnCanSpare)
{
    // Preferred 152 and 136, minimum (the longest word) 32 and 64: 200 - 6 of spacing
    // leaves 194 of 288, and the 94 missing come off as 120 : 72.
    TLaidOutDocument page("<div style='width:200px'><table id=t><tr>"
                          "<td>aaaa aaaa aaaa aaaa<td>bbbbbbbb bbbbbbbb</table></div>");
    EXPECT_EQ(ColumnWidths(*FirstTable(page.Doc)), (Widths{93, 101}));
    EXPECT_EQ(page.DocRect("t").Width(), 200);
}

TEST(TableWidths, AGivenTableWidthGoesToTheFreeColumnsByTheirPreferredWidths)
{
    struct Case
    {
        const char* html;
        Widths widths;
    };
    const Case cases[] = {
        {"<table style='width:500px' cellspacing=0><tr><td style='width:100px'><td><td></table>", {100, 200, 200}},
        {"<table style='width:500px'><tr><td style='width:100px'><td><td></table>", {100, 196, 196}},
        {"<table style='width:500px'><tr><td style='width:100px'>"
         "<td><div style='width:50px'></div><td><div style='width:150px'></div></table>",
         {100, 98, 294}},
        // A fixed width in inches counts by its pixels.
        {"<table style='width:500px' cellspacing=0><tr><td style='width:1in'><td></table>", {96, 404}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnsOf(c.html), c.widths) << c.html;
}

TEST(TableWidths, AGivenTableWidthLeavesEveryFreeColumnItsMinimumWidth)
{
    // Widths a browser gives the same tables. Divs of a given width and inline-blocks
    // stand for images and unbreakable words.
    const QString icon = QStringLiteral("<td><div style='width:24px;height:24px'></div>");
    const QString word = QStringLiteral("<span style='display:inline-block;width:%1px;height:10px'></span>");
    struct Case
    {
        const char* name;
        QString html;
        Widths widths;
    };
    const Case cases[] = {
        // Four icons beside a heading that asks for the whole width: the heading gets
        // what the icons leave.
        {"icons beside 100%",
         "<table style='width:300px' cellspacing=0 cellpadding=0><tr><th width='100%'>x</th>" + icon + icon + icon +
             icon + "</table>",
         {204, 24, 24, 24, 24}},
        // A column that would get less than its widest box by its share of the
        // preferred widths keeps that box's width; the other takes the rest.
        {"box beside two words",
         "<table style='width:250px' cellspacing=0 cellpadding=0><tr><td><div style='width:120px;height:10px'></div>"
         "<td>" + word.arg(100) + ' ' + word.arg(100) + "</table>",
         {120, 130}},
        // A percentage shrinks to leave the free column its box.
        {"50% beside a box",
         "<table style='width:200px' cellspacing=0 cellpadding=0><tr><td style='width:50%'>"
         "<div style='width:30px;height:10px'></div><td><div style='width:150px;height:10px'></div></table>",
         {50, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColumnsOf(c.html.toUtf8().constData()), c.widths);
    }
}

TEST(TableWidths, FixedColumnsFitTheTableWidthInWholePixels)
{
    struct Case
    {
        const char* html;
        Widths widths;
    };
    const Case cases[] = {
        // 200.5 + 200.5: the rounding carried from the first column to the second.
        {"<table style='width:401px' cellspacing=0><tr><td style='width:50%'><td style='width:50%'></table>",
         {200, 201}},
        // The default spacing of 2 leaves 394 for the percentages.
        {"<table style='width:400px'><tr><td style='width:50%'><td style='width:50%'></table>", {197, 197}},
        // A fixed inch is 96 px: the percentage grows to the 204 px left.
        {"<table style='width:300px' cellspacing=0><tr><td style='width:1in'><td style='width:50%'></table>",
         {96, 204}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnsOf(c.html), c.widths) << c.html;
}

TEST(TableWidths, ASpanningCellWidensItsFreeColumnsEquallyTheRemainderToTheLast)
{
    // 300 + 3 spacings over the 50 + 61 the columns have: 195 more, 97 each and one more
    // for the last.
    TLaidOutDocument page("<table><tr><td colspan=2 id=s><div style='width:300px'></div>"
                          "<tr><td id=a><div style='width:50px'></div><td id=b><div style='width:61px'></div></table>");
    TTableElement* T = FirstTable(page.Doc);
    EXPECT_EQ(ColumnWidths(*T), (Widths{147, 159}));
    EXPECT_EQ(page.DocRect("s").Left, page.DocRect("a").Left);
    EXPECT_EQ(page.DocRect("s").Right, page.DocRect("b").Right);
}

TEST(TableWidths, CellSpacingAttributeAgainstCssBorderSpacing)
{
    struct Case
    {
        const char* attrs;
        int32_t spacing;
    };
    const Case cases[] = {
        {"cellspacing=0 style='border-spacing:5px'", 0},
        {"cellspacing=2 style='border-spacing:5px'", 5},
        {"style='border-spacing:5px'", 5},
        {"cellspacing=7 style='border-spacing:5px'", 7},
        {"cellspacing=7 style='border-spacing:5px; border-collapse:collapse'", 0},
        {"", 2},
    };
    for (const Case& c : cases) {
        TLaidOutDocument page(QStringLiteral("<table %1><tr><td id=a>x<td id=b>y<tr><td id=c>z</table>")
                                  .arg(QString::fromUtf8(c.attrs)));
        const TRect a = page.DocRect("a");
        EXPECT_EQ(a.Left, c.spacing) << c.attrs;
        EXPECT_EQ(a.Top, c.spacing) << c.attrs;
        EXPECT_EQ(page.DocRect("b").Left, a.Right + c.spacing) << c.attrs;
        EXPECT_EQ(page.DocRect("c").Top, a.Bottom + c.spacing) << c.attrs;
    }
}

TEST(TableWidths, BorderAndCellPaddingAttributesDressTheCells)
{
    TLaidOutDocument page("<table border=1 cellpadding=4><tr>"
                          "<td id=plain>x<td id=own style='border:3px solid red; padding-left:10px'>y</table>");
    const TElementStyle* plain = page["plain"]->Style();
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(plain->GetBorder(side)->W(), 1) << side;
        EXPECT_EQ(plain->GetBorder(side)->LineStyle, lsSolid) << side;
        EXPECT_EQ(plain->GetBorder(side)->Color, 0xFF000000u) << side;
        EXPECT_EQ(plain->Padding()[size_t(side)].MeasureToPixels(), 4) << side;
    }
    const TElementStyle* own = page["own"]->Style();
    EXPECT_EQ(own->GetBorder(1)->W(), 3);
    EXPECT_EQ(own->GetBorder(1)->Color, 0xFFFF0000u);
    EXPECT_EQ(own->Padding()[3].MeasureToPixels(), 10);
    EXPECT_EQ(own->Padding()[1].MeasureToPixels(), 4);
    // The widest right and top borders: the cells stand that much further apart.
    TTableElement* T = FirstTable(page.Doc);
    EXPECT_EQ(T->BorderWidth, 3);
    EXPECT_EQ(T->BorderHeight, 3);
    EXPECT_EQ(page.DocRect("own").Left, page.DocRect("plain").Left + T->Cols[0].MeasureToPixels() + 2 + 3);
}

TEST(TableWidths, ARestyleChangesSpacingAndBorderWidths)
{
    TLaidOutDocument page("<style>.wide td { border: 4px solid } .joined { border-collapse: collapse }</style>"
                          "<table id=t class=wide><tr><td id=a>x<td id=b>y</table>");
    TTableElement* T = FirstTable(page.Doc);
    const auto relayout = [&](const char* cls) {
        T->SetStyleClass(QString::fromUtf8(cls));
        page.Doc.RecalcStyles();
        page.Doc.Recalc();
    };
    EXPECT_EQ(T->BorderWidth, 4);
    EXPECT_EQ(T->HCellSpacing, 2);

    relayout("wide joined");
    EXPECT_EQ(T->HCellSpacing, 0);
    EXPECT_EQ(page.DocRect("b").Left, page.DocRect("a").Right - 4) << "one shared border";

    relayout("");
    EXPECT_EQ(T->HCellSpacing, 2) << "the spacing comes back";
    EXPECT_EQ(T->BorderWidth, 0) << "the borders are gone";
    EXPECT_EQ(page.DocRect("b").Left, page.DocRect("a").Right + 2);
}

TEST(TableWidths, ATableWithoutCellsIsSizedByItsStyle)
{
    for (const char* content : {"", "\n  ", "<tr></tr>"}) {
        TLaidOutDocument page(QStringLiteral("<table id=t style='padding:3px; border:2px solid; margin:5px'>%1</table>"
                                             "<div id=after>x</div>")
                                  .arg(QString::fromUtf8(content)));
        const TElement* t = page["t"];
        EXPECT_EQ(t->OuterRect.Width(), 20) << content;
        EXPECT_EQ(t->OuterRect.Height(), 20) << content;
        EXPECT_EQ(page.DocRect("after").Top, 20) << content;
    }
}

TEST(TableWidths, AUserWidthFixesItsColumn)
{
    TLaidOutDocument page("<table><tr><td id=a style='padding:0 3px'>x<td>yyyy</table>");
    page["a"]->SetUserWidth(150);
    page.Doc.Recalc();
    EXPECT_EQ(ColumnWidths(*FirstTable(page.Doc)), (Widths{156, 32}));
}

TEST(TableWidths, RowSpansFreeTheirColumnsRowByRow)
{
    // The third row's last cell finds the column the span of the first row has left.
    TLaidOutDocument page("<table><tr><td>a<td>b<td id=c rowspan=2>c<tr><td>d<tr><td>e<td>f<td id=g>g</table>");
    EXPECT_EQ(FirstTable(page.Doc)->ColCount, 3);
    EXPECT_EQ(page.DocRect("g").Left, page.DocRect("c").Left);
}

TEST(TableWidths, ATableNarrowerThanItsSpacingGetsEmptyColumns)
{
    const char* const tables[] = {
        "<table style='width:4px'><tr><td style='width:50%'><td style='width:50%'></table>", // all fixed
        "<table style='width:4px'><tr><td>x<td>y</table>",                                    // width given
        "<div style='width:5px'><table><tr><td style='width:50%'>x<td><div style='width:40px'></div></table></div>",
    };
    for (const char* html : tables)
        EXPECT_EQ(ColumnsOf(html), (Widths{0, 0})) << html;
}

TEST(TableWidths, WidthsBeyondTheColumnTablesSaturate)
{
    EXPECT_EQ(ColumnsOf("<table><tr><td><div style='width:70000px'></div><td>x</table>"), (Widths{65535, 8}));
}

TEST(TableWidths, PercentagesAboveAHundredInANarrowContainerCountAsAHundred)
{
    // The free column cannot shrink below its minimum; the percentages share the rest.
    const auto widths = [](const char* percent) {
        return ColumnsOf(QStringLiteral("<div style='width:200px'><table><tr>"
                                        "<td style='width:%1'><div style='width:40px'></div>"
                                        "<td style='width:%1'><div style='width:40px'></div>"
                                        "<td><div style='width:96px'></div></table></div>")
                             .arg(QString::fromUtf8(percent))
                             .toUtf8()
                             .constData());
    };
    EXPECT_EQ(widths("60%"), widths("50%"));
    EXPECT_EQ(widths("50%"), (Widths{100, 100, 1}));
}

TEST(TableWidths, AThousandAndTwentyThreeColumnsLayOutOneMoreRaises)
{
    const auto table = [](int32_t n) {
        QString html = QStringLiteral("<table cellspacing=0><tr>");
        for (int32_t i = 0; i < n; ++i)
            html += QStringLiteral("<td>x");
        return html + QStringLiteral("</table>");
    };
    TLaidOutDocument page(table(MaxTableColumns - 1));
    const Widths widths = ColumnWidths(*FirstTable(page.Doc));
    EXPECT_EQ(widths.size(), size_t(MaxTableColumns - 1));
    EXPECT_EQ(widths.front(), 8);
    try {
        TLaidOutDocument tooMany(table(MaxTableColumns));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Too many table columns"));
    }
}

} // namespace column_widths_test
