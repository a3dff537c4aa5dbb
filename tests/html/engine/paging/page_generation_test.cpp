// The page loop: a document printed into pages, where each page starts, and what the
// printed text map says was printed where.
#include "html/engine/support/paging_test_util.h"

#include <gtest/gtest.h>

namespace {

// Pixels darker than mid-grey in the rows y1..y2 of the image.
int32_t DarkIn(const QImage& image, int32_t y1, int32_t y2)
{
    int32_t n = 0;
    for (int32_t y = std::max(y1, 0); y < std::min(y2, image.height()); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// Lines "line1".."lineN", 20 px each, after a spacer of Spacer pixels.
QString LinesAfter(int32_t Spacer, int32_t N, const QString& BodyStyle = {})
{
    QString html = QStringLiteral("<style>body { %1 } p { margin: 0; line-height: 20px }</style>"
                                  "<div style='height: %2px'></div><p id=p>")
                       .arg(BodyStyle)
                       .arg(Spacer);
    for (int32_t i = 1; i <= N; ++i)
        html += QStringLiteral("line%1<br>").arg(i);
    return html + QStringLiteral("</p>");
}

TEST(PageGeneration, ADocumentThatFitsIsOnePage)
{
    TPrintedDocument printed(QStringLiteral("<p>A short paragraph.</p>"));
    EXPECT_TRUE(printed.Complete);
    EXPECT_EQ(printed.PageCount(), 1);
    EXPECT_EQ(printed.Doc.Page, 0); // no page change ran
    EXPECT_EQ(printed.Doc.Media, cmPrint);
    EXPECT_EQ(printed.Pages().PageWidth, 794);
    EXPECT_EQ(printed.Pages().PageHeight, 1123);
    // The loop's canvas is gone, and the document does not keep it.
    EXPECT_EQ(printed.Doc.DestCanvas.get(), nullptr);
    EXPECT_EQ(printed.Doc.Surface->Metafile(), nullptr);
    const auto pieces = printed.PiecesOn(0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].R.Left, 15); // the 4 mm margin
    EXPECT_GT(DarkIn(printed.PageImage(0), pieces[0].R.Top, pieces[0].R.Bottom), 20);
}

TEST(PageGeneration, AParagraphCrossingThePageBottomGoesOnAtTheNextPageTop)
{
    // Content starts at 15 + 10; line 1 ends at 1095, line 2 would end at 1115, below the
    // page's content bottom of 1123 - 15. The paragraph is over a third of a page high,
    // so it is split between its lines.
    TPrintedDocument printed(LinesAfter(1050, 24, QStringLiteral("padding-top: 10px")));
    EXPECT_TRUE(printed.Complete);
    ASSERT_EQ(printed.PageCount(), 2);
    EXPECT_EQ(printed.Doc.Page, 1);
    EXPECT_EQ(printed.PagesOf(QStringLiteral("line1")), std::vector<int32_t>{0});
    for (const char* later : {"line2", "line3", "line24"})
        EXPECT_EQ(printed.PagesOf(QString::fromLatin1(later)), std::vector<int32_t>{1}) << later;

    const auto first = printed.PiecesOn(0);
    ASSERT_EQ(first.size(), 1u);
    const auto second = printed.PiecesOn(1);
    ASSERT_EQ(second.size(), 23u);
    // The first line not printed stands just below the top margin and padding, where the
    // first line of page 1 would.
    const int32_t lineTop = second[0].R.Top;
    EXPECT_EQ(first[0].R.Top - (15 + 10 + 1050), lineTop - (15 + 10));
    EXPECT_EQ(second[1].R.Top - lineTop, 20);

    const QImage page1 = printed.PageImage(0), page2 = printed.PageImage(1);
    EXPECT_GT(DarkIn(page1, 1075, 1095), 20);
    EXPECT_EQ(DarkIn(page1, 1098, 1123), 0);
    EXPECT_GT(DarkIn(page2, 25, 45), 20);
    EXPECT_EQ(DarkIn(page2, 0, 22), 0);
    EXPECT_EQ(DarkIn(page2, 490, 1123), 0);
    // The map answers points inside the runs, and nothing on their right or bottom edge.
    const TRect R = second[0].R;
    TTextElement* hit = printed.Doc.GetPrintedTextAt(1, R.Left, R.Top);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Text(), u"line2");
    EXPECT_EQ(printed.Doc.GetPrintedTextAt(1, R.Right, R.Top), nullptr);
    EXPECT_NE(printed.Doc.GetPrintedTextAt(1, R.Left, R.Bottom), hit);
    EXPECT_EQ(printed.Doc.GetPrintedTextAt(0, R.Left, R.Top), nullptr); // another page
    EXPECT_EQ(printed.Doc.GetPrintedTextAt(5, R.Left, R.Top), nullptr);
}

// A paragraph shorter than a third of a page that would cross the page bottom goes to
// the next page whole, and is printed there.
TEST(PageGeneration, AShortParagraphThatDoesNotFitMovesWhole)
{
    TPrintedDocument printed(LinesAfter(1050, 8));
    EXPECT_TRUE(printed.Complete);
    ASSERT_EQ(printed.PageCount(), 2);
    EXPECT_TRUE(printed.PiecesOn(0).empty());
    const auto second = printed.PiecesOn(1);
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(second.front().Text, u"line1");
    EXPECT_LT(second.front().R.Top, 30); // at the top of the page
}

} // namespace
