// Tables on pages: header rows repeated, the frame closed below each page's last row, a
// table that cannot start on a page moved whole, row spans cut at the page end.
#include "html/engine/support/paging_test_util.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t FrameRed = 0xFFFF0000;
constexpr uint32_t SpanGreen = 0xFF00FF00;

// The rows of column X that have the colour: the first and the last (-1 when none).
std::pair<int32_t, int32_t> RowsOf(const QImage& Image, int32_t X, uint32_t Color)
{
    int32_t first = -1, last = -1;
    for (int32_t y = 0; y < Image.height(); ++y)
        if (Image.pixel(X, y) == Color) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

QString Rows(int32_t From, int32_t To)
{
    QString rows;
    for (int32_t i = From; i <= To; ++i)
        rows += QStringLiteral("<tr><td>r%1</td></tr>").arg(i);
    return rows;
}

const QString TableStyle = QStringLiteral("<style>td, th { padding: 0; line-height: 20px }</style>");

TEST(PagedTables, HeaderRowsRepeatAndTheFrameEndsBelowEachPagesLastRow)
{
    TPrintedDocument printed(TableStyle +
                             QStringLiteral("<table cellspacing=0 style='border: 2px solid #ff0000'>"
                                            "<thead><tr><th>Head</th></tr></thead><tbody>") +
                             Rows(1, 70) + QStringLiteral("</tbody></table>"));
    EXPECT_TRUE(printed.Complete);
    ASSERT_EQ(printed.PageCount(), 2);
    EXPECT_EQ(printed.PagesOf(QStringLiteral("Head")), (std::vector<int32_t>{0, 1}));
    for (int32_t i = 1; i <= 70; ++i)
        EXPECT_EQ(printed.PagesOf(QStringLiteral("r%1").arg(i)).size(), 1u) << i; // each row once

    for (int32_t page = 0; page < 2; ++page) {
        const auto pieces = printed.PiecesOn(page);
        ASSERT_GE(pieces.size(), 2u);
        // The header row first, the page's first body row right below it.
        EXPECT_EQ(pieces[0].Text, u"Head");
        EXPECT_LT(pieces[0].R.Top, 30);
        EXPECT_EQ(pieces[1].R.Top - pieces[0].R.Top, 20);
        // The frame's left edge runs from the header down to just below the last row.
        const int32_t lastBottom = pieces.back().R.Top + 20;
        const auto [top, bottom] = RowsOf(printed.PageImage(page), 16, FrameRed);
        EXPECT_LE(top, pieces[0].R.Top) << page;
        EXPECT_GE(bottom, lastBottom - 2) << page;
        EXPECT_LE(bottom, lastBottom + 4) << page;
    }
    // The second page goes on with the row after the first page's last.
    const QString last = printed.PiecesOn(0).back().Text;
    EXPECT_EQ(printed.PiecesOn(1)[1].Text, QStringLiteral("r%1").arg(last.mid(1).toInt() + 1));
}

// A table whose first body row does not fit below its header starts on the next page.
TEST(PagedTables, ATableWhoseFirstRowDoesNotFitStartsOnTheNextPage)
{
    // The header row would take 1078..1098, the first body row 1098..1118: past 1108.
    TPrintedDocument printed(TableStyle + QStringLiteral("<div style='height: 1063px'></div>"
                                                         "<table cellspacing=0><thead><tr><th>Head</th></tr>"
                                                         "</thead><tbody>") +
                             Rows(1, 25) + QStringLiteral("</tbody></table>"));
    EXPECT_TRUE(printed.Complete);
    ASSERT_EQ(printed.PageCount(), 2);
    EXPECT_TRUE(printed.PiecesOn(0).empty());
    EXPECT_EQ(printed.PagesOf(QStringLiteral("Head")), std::vector<int32_t>{1});
    EXPECT_EQ(printed.PagesOf(QStringLiteral("r1")), std::vector<int32_t>{1});
    EXPECT_LT(printed.PiecesOn(1).front().R.Top, 30);
}

// A cell spanning three rows, cut by the page end after its second row, ends at the
// page's last row.
TEST(PagedTables, ARowSpanCutByThePageEndsAtThePagesLastRow)
{
    // Rows of 20 px from 15: rows 1..54 fill the page down to 1095; the span covers
    // rows 53 to 55.
    QString rows = Rows(1, 52);
    rows += QStringLiteral("<tr><td rowspan=3 style='background-color: #00ff00; width: 40px'></td><td>r53</td></tr>"
                           "<tr><td>r54</td></tr><tr><td>r55</td></tr>") +
            Rows(56, 60);
    TPrintedDocument printed(TableStyle + QStringLiteral("<table cellspacing=0>") + rows +
                             QStringLiteral("</table>"));
    EXPECT_TRUE(printed.Complete);
    ASSERT_EQ(printed.PageCount(), 2);
    EXPECT_EQ(printed.PagesOf(QStringLiteral("r54")), std::vector<int32_t>{0});
    EXPECT_EQ(printed.PagesOf(QStringLiteral("r55")), std::vector<int32_t>{1});
    const auto first = printed.PiecesOn(0);
    const int32_t lastBottom = first.back().R.Top + 20; // r54's row
    const auto [top, bottom] = RowsOf(printed.PageImage(0), 20, SpanGreen);
    ASSERT_GE(top, 0);
    EXPECT_NEAR(top, lastBottom - 40, 3);
    EXPECT_NEAR(bottom, lastBottom, 3); // not down to where row 55 would be
}

// A framed table of 200 rows: on every page its frame and its rows stay inside the band;
// each continuation page frames the table from the band's top, with the header row
// repeated just below that edge.
TEST(PagedTables, AContinuedTableIsFramedFromTheTopOfTheBand)
{
    TPrintedDocument printed(TableStyle +
                             QStringLiteral("<p style='margin: 0'>before</p>"
                                            "<table cellspacing=0 style='border: 3px solid #ff0000; width: 300px'>"
                                            "<thead><tr><th>Head</th></tr></thead><tbody>") +
                             Rows(1, 200) + QStringLiteral("</tbody></table>"));
    EXPECT_TRUE(printed.Complete);
    ASSERT_GE(printed.PageCount(), 4);
    const TRect band = Rect(15, 15, 779, 1108);
    int32_t headOffset = 0;
    for (int32_t page = 0; page < printed.PageCount(); ++page) {
        const QImage image = printed.PageImage(page);
        EXPECT_EQ(InkOutside(image, band), 0) << page;
        const auto [top, bottom] = RowsOf(image, 16, FrameRed); // the frame's left edge
        ASSERT_GE(top, 0) << page;
        EXPECT_LE(bottom, band.Bottom) << page;
        const auto pieces = printed.PiecesOn(page);
        if (page == 0) {
            // Where the header's text stands below the frame's top edge.
            headOffset = pieces.at(1).R.Top - top;
            continue;
        }
        // The frame's top edge runs along the band's top, the header row below it.
        EXPECT_EQ(top, band.Top) << page;
        EXPECT_EQ(image.pixel(150, band.Top), FrameRed) << page;
        EXPECT_EQ(image.pixel(150, band.Top + 2), FrameRed) << page;
        ASSERT_GE(pieces.size(), 2u) << page;
        EXPECT_EQ(pieces[0].Text, u"Head") << page;
        EXPECT_EQ(pieces[0].R.Top, band.Top + headOffset) << page;
        EXPECT_EQ(pieces[1].R.Top, pieces[0].R.Top + 20) << page;
    }
    for (int32_t i = 1; i <= 200; ++i)
        EXPECT_EQ(printed.PagesOf(QStringLiteral("r%1").arg(i)).size(), 1u) << i;
}

// A framed table that moves whole to the next page leaves no frame behind.
TEST(PagedTables, ATableMovedWholeLeavesNoFrameBehind)
{
    TPrintedDocument printed(TableStyle + QStringLiteral("<div style='height: 1060px'></div>"
                                                         "<table cellspacing=0 style='border: 3px solid #ff0000'>"
                                                         "<thead><tr><th>Head</th></tr></thead><tbody>") +
                             Rows(1, 5) + QStringLiteral("</tbody></table>"));
    ASSERT_EQ(printed.PageCount(), 2);
    EXPECT_EQ(RowsOf(printed.PageImage(0), 16, FrameRed).first, -1);
    EXPECT_EQ(RowsOf(printed.PageImage(1), 16, FrameRed).first, 15);
}

} // namespace
