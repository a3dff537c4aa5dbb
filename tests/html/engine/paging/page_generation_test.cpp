// The page loop: a document printed into pages, where each page starts, and what the
// printed text map says was printed where.
#include "html/engine/support/paging_test_util.h"

#include "html/engine/support/color_test_util.h"
#include "html/engine/support/document_test_util.h"
#include "platform/graphics/canvas.h"

#include <gtest/gtest.h>

#include <numeric>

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

TEST(PageGeneration, PageBreaksBeforeAfterAndInside)
{
    TPrintedDocument printed(QStringLiteral(
        "<style>p, div { margin: 0; line-height: 20px }</style>"
        "<p>first</p><p style='page-break-before: always'>second</p>"
        "<p style='page-break-after: always'>third</p><p>fourth</p>"
        "<div style='height: 1000px'></div>"
        "<div style='page-break-inside: avoid'>kept1<br>kept2<br>kept3<br>kept4<br>kept5</div><p>last</p>"));
    EXPECT_TRUE(printed.Complete);
    ASSERT_EQ(printed.PageCount(), 4);
    const struct
    {
        const char* text;
        int32_t page;
    } expected[] = {{"first", 0}, {"second", 1}, {"third", 1}, {"fourth", 2},
                    {"kept1", 3},  {"kept5", 3},  {"last", 3}};
    for (const auto& e : expected)
        EXPECT_EQ(printed.PagesOf(QString::fromLatin1(e.text)), std::vector<int32_t>{e.page}) << e.text;
    // Each page's first text stands at its top.
    for (int32_t page : {1, 2, 3})
        EXPECT_EQ(printed.PiecesOn(page).front().R.Left, 15) << page;
    EXPECT_LT(printed.PiecesOn(1).front().R.Top, 30);
    EXPECT_LT(printed.PiecesOn(2).front().R.Top, 30);
    EXPECT_LT(printed.PiecesOn(3).front().R.Top, 30);
}

// Running elements: a "heading" at the top of every page, any other name at the bottom;
// never on the screen.
TEST(PageGeneration, RunningElementsOnEveryPageAndNotOnScreen)
{
    const QString html = QStringLiteral(
        "<style>p { margin: 0; line-height: 20px } .head { position: running(heading); font-size: 10px }"
        ".foot { position: running(footer); font-size: 10px }</style>"
        "<div class=head>Head</div><div class=foot>Foot</div>"
        "<p>one</p><p style='page-break-before: always'>two</p><p style='page-break-before: always'>three</p>");
    TPrintedDocument printed(html);
    EXPECT_TRUE(printed.Complete);
    ASSERT_EQ(printed.PageCount(), 3);
    EXPECT_EQ(printed.Doc.RunningElements.size(), 2u);
    EXPECT_EQ(printed.PagesOf(QStringLiteral("Head")), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(printed.PagesOf(QStringLiteral("Foot")), (std::vector<int32_t>{0, 1, 2}));
    const int32_t pageHeight = printed.Pages().PageHeight;
    for (int32_t page = 0; page < 3; ++page) {
        int32_t heads = 0, feet = 0;
        for (const auto& piece : printed.PiecesOn(page)) {
            if (piece.Text == u"Head") {
                ++heads;
                EXPECT_LT(piece.R.Top, 20) << page;
            } else if (piece.Text == u"Foot") {
                ++feet;
                EXPECT_GT(piece.R.Top, pageHeight - 40) << page;
                EXPECT_LE(piece.R.Bottom, pageHeight + 2) << page;
            }
        }
        EXPECT_EQ(heads, 1) << page;
        EXPECT_EQ(feet, 1) << page;
    }

    // On the screen the running elements are not painted: the page shows as much text as
    // the same page without them.
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    THtDocument screen;
    screen.Parse(html);
    QImage image = NewBitmapImage(400, 300);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    screen.Draw(&canvas, Rect(0, 0, 400, 300));
    const int32_t dark = DarkIn(image, 0, 300);
    THtDocument plain;
    plain.Parse(QStringLiteral("<style>p { margin: 0; line-height: 20px }</style><div></div><div></div>"
                               "<p>one</p><p>two</p><p>three</p>"));
    QImage plainImage = NewBitmapImage(400, 300);
    plainImage.fill(Qt::white);
    TCanvas plainCanvas(&plainImage);
    plain.Draw(&plainCanvas, Rect(0, 0, 400, 300));
    EXPECT_EQ(dark, DarkIn(plainImage, 0, 300));
}

// At most 1,000 pages; the caller learns that the document did not end.
TEST(PageGeneration, AThousandPagesAtMostAndTheCallerIsTold)
{
    QString html = QStringLiteral("<style>p { margin: 0 } .next { page-break-before: always }</style><p>1</p>");
    for (int32_t i = 2; i <= 1001; ++i)
        html += QStringLiteral("<p class=next>%1</p>").arg(i);
    TPrintedDocument printed(html);
    EXPECT_FALSE(printed.Complete);
    EXPECT_EQ(printed.PageCount(), 1000);
    EXPECT_EQ(printed.PagesOf(QStringLiteral("1000")), std::vector<int32_t>{999});
    EXPECT_TRUE(printed.PagesOf(QStringLiteral("1001")).empty());

    TPrintedDocument fits(html.left(html.indexOf(QStringLiteral("<p class=next>1001"))));
    EXPECT_TRUE(fits.Complete);
    EXPECT_EQ(fits.PageCount(), 1000);
}

// A box taller than a page with no lines to break between is printed whole, one page's
// content height after another, and the run ends.
TEST(PageGeneration, ABoxTallerThanAPageIsPrintedInSlices)
{
    TPrintedDocument printed(QStringLiteral(
        "<div style='height: 3000px; background-color: #0000ff'></div><p style='margin: 0'>after</p>"));
    EXPECT_TRUE(printed.Complete);
    // 3,000 px at 1,093 px of content a page: three pages.
    ASSERT_EQ(printed.PageCount(), 3);
    const auto blue = [](const QImage& image, int32_t y) { return image.pixel(400, y) == 0xFF0000FFu; };
    for (int32_t page = 0; page < 3; ++page) {
        const QImage image = printed.PageImage(page);
        EXPECT_TRUE(blue(image, 20)) << page;
        if (page < 2) {
            EXPECT_TRUE(blue(image, 1100)) << page;
        }
    }
    // The last slice is what is left of the box: 3,000 - 2 x 1,093 px.
    const QImage last = printed.PageImage(2);
    EXPECT_TRUE(blue(last, 15 + 814 - 2));
    EXPECT_FALSE(blue(last, 15 + 814 + 2));
    EXPECT_EQ(printed.PagesOf(QStringLiteral("after")), std::vector<int32_t>{2});
}

// An image is never split between pages: one that would cross the page end is printed
// whole on the next page.
TEST(PageGeneration, AnImageGoesToTheNextPageWhole)
{
    const auto images = [](THtDocument& Doc) {
        Doc.OnGetImage = [](THtDocument*, const QString&, TElement*) { return PngBytes(0xFFFF0000, 100, 500); };
    };
    // The image would take 815..1315 on the first page.
    TPrintedDocument printed(QStringLiteral("<div style='height: 800px'></div><img src=red><p>after</p>"), 210, 297,
                             images);
    EXPECT_TRUE(printed.Complete);
    ASSERT_EQ(printed.PageCount(), 2);
    const auto red = [](const QImage& Image) {
        int32_t first = -1, last = -1;
        for (int32_t y = 0; y < Image.height(); ++y)
            if (Image.pixel(60, y) == 0xFFFF0000u) {
                if (first < 0)
                    first = y;
                last = y;
            }
        return std::pair{first, last};
    };
    EXPECT_EQ(red(printed.PageImage(0)).first, -1);
    const auto [top, bottom] = red(printed.PageImage(1));
    EXPECT_LT(top, 30);
    EXPECT_EQ(bottom - top + 1, 500);
    EXPECT_EQ(printed.PagesOf(QStringLiteral("after")), std::vector<int32_t>{1});
}

// The map is kept only when asked for, and a run that has left the tree is not answered.
TEST(PageGeneration, ThePrintedTextMapOnlyWhenAskedAndOnlyForRunsInTheTree)
{
    const auto off = [](THtDocument& Doc) { Doc.EnablePrintedTextMap = false; };
    TPrintedDocument unmapped(QStringLiteral("<p>text</p>"), 210, 297, off);
    EXPECT_TRUE(unmapped.Doc.PrintedTextMap.empty());

    TPrintedDocument printed(QStringLiteral("<p id=p>text</p>"));
    ASSERT_EQ(printed.Doc.PrintedTextMap.size(), 1u);
    const TRect R = printed.Doc.PrintedTextMap[0].R;
    ASSERT_NE(printed.Doc.GetPrintedTextAt(0, R.Left, R.Top), nullptr);
    printed.Doc.FreeElement(printed.Doc.GetElementbyId(QStringLiteral("p")));
    EXPECT_EQ(printed.Doc.GetPrintedTextAt(0, R.Left, R.Top), nullptr);
}

} // namespace

namespace {

// Each page shows only its band: the slices of a tall framed box and of a paragraph that
// belong to other pages never paint into this page's margins, and the box's slices meet
// without a gap or a repeat.
TEST(PageGeneration, EachPageIsClippedToItsBand)
{
    QString lines;
    for (int32_t i = 1; i <= 60; ++i)
        lines += QStringLiteral("line%1<br>").arg(i);
    TPrintedDocument printed(QStringLiteral("<style>p { margin: 0; line-height: 20px }</style>"
                                            "<div style='height: 2000px; border: 6px solid #0000ff;"
                                            " background-color: #ffff00'></div>"
                                            "<p style='background-color: #00ffff'>") +
                             lines + QStringLiteral("</p>"));
    EXPECT_TRUE(printed.Complete);
    ASSERT_GE(printed.PageCount(), 3);
    // 4 mm margins on an A4 page of 794 x 1123 pixels.
    const TRect band = Rect(15, 15, 779, 1108);
    EXPECT_EQ(printed.Doc.PageBand(), band);
    int32_t boxRows = 0;
    for (int32_t page = 0; page < printed.PageCount(); ++page) {
        const QImage image = printed.PageImage(page);
        EXPECT_EQ(InkOutside(image, band), 0) << page;
        for (int32_t y = 0; y < image.height(); ++y)
            boxRows += image.pixel(400, y) == 0xFFFFFF00u || image.pixel(400, y) == 0xFF0000FFu;
    }
    // The box with its frame: 2,000 + 2 x 6 rows, each printed once.
    EXPECT_EQ(boxRows, 2012);
    // The paragraph's background goes on at the top of the band where its lines go on.
    for (const char* line : {"line1", "line60"})
        EXPECT_EQ(printed.PagesOf(QString::fromLatin1(line)).size(), 1u) << line;
}

// A page paints one box over another as the screen does: a float over the border and
// the background of the block beside it, a positioned box over the float.
TEST(PageGeneration, PagesPaintBoxesOverOneAnotherAsTheScreenDoes)
{
    const QString html = QStringLiteral(
        "<div style='position:absolute; left:60px; top:60px; width:20px; height:20px; background:#0000ff'></div>"
        "<div style='float:left; width:100px; height:100px; background:#00ff00'></div>"
        "<div style='border-top:6px solid #ff0000; height:200px; background:#ffff00'>text</div>");
    THtDocument doc;
    doc.Parse(html);
    QImage screen = WhiteImage(400, 300);
    DrawOn(doc, screen, Rect(0, 0, 400, 300));
    TPrintedDocument printed(html);
    ASSERT_EQ(printed.PageCount(), 1);
    const QImage page = printed.PageImage(0);
    const TPoint band{15, 15}; // where the page's band starts
    const struct
    {
        TPoint At;
        uint32_t Color;
    } spots[] = {{{50, 2}, Lime}, {{50, 50}, Lime}, {{70, 70}, Blue}, {{150, 2}, Red}, {{150, 50}, Yellow}};
    for (const auto& spot : spots) {
        EXPECT_EQ(screen.pixel(spot.At.X, spot.At.Y), spot.Color) << "screen at " << spot.At.X << ", " << spot.At.Y;
        EXPECT_EQ(page.pixel(band.X + spot.At.X, band.Y + spot.At.Y), spot.Color)
            << "page at " << spot.At.X << ", " << spot.At.Y;
    }
}

// The same document printed again gives the same pages: page breaks, printed lines and
// table rows start afresh with every run.
TEST(PageGeneration, ASecondRunGivesTheSamePages)
{
    QString html = QStringLiteral("<style>p, div { margin: 0; line-height: 20px } td { padding: 0 }</style>"
                                  "<p>first</p><p style='page-break-before: always'>second</p>"
                                  "<p style='page-break-after: always'>third</p>"
                                  "<div style='height: 1000px'></div>"
                                  "<div style='page-break-inside: avoid'>kept1<br>kept2<br>kept3</div>"
                                  "<table style='border: 2px solid #ff0000' cellspacing=0>"
                                  "<thead><tr><th>Head</th></tr></thead><tbody>");
    for (int32_t i = 1; i <= 120; ++i)
        html += QStringLiteral("<tr><td>r%1</td></tr>").arg(i);
    html += QStringLiteral("</tbody></table><p>last</p>");
    TPrintedDocument printed(html);
    EXPECT_TRUE(printed.Complete);
    const int32_t count = printed.PageCount();
    ASSERT_GE(count, 5);
    std::vector<QImage> first;
    for (int32_t page = 0; page < count; ++page)
        first.push_back(printed.PageImage(page));
    const size_t mapped = printed.Doc.PrintedTextMap.size();
    const int32_t lastPage = printed.Doc.Page;

    for (int32_t run = 2; run <= 3; ++run) {
        printed.PrintAgain();
        EXPECT_TRUE(printed.Complete) << run;
        ASSERT_EQ(printed.PageCount(), count) << run;
        EXPECT_EQ(printed.Doc.Page, lastPage) << run;
        EXPECT_EQ(printed.Doc.PrintedTextMap.size(), mapped) << run;
        for (int32_t page = 0; page < count; ++page)
            EXPECT_EQ(printed.PageImage(page), first[size_t(page)]) << "run " << run << " page " << page;
    }
    EXPECT_EQ(printed.PagesOf(QStringLiteral("second")), std::vector<int32_t>{1});
}

} // namespace

// A running footer stays on every page, of the first run and of the next, when the
// document is restyled between two pages (an image sized by its attributes does so).
TEST(PageGeneration, RunningElementsSurviveARestyleBetweenPages)
{
    QString html = QStringLiteral("<style>td { padding: 0; line-height: 20px } .foot { position: running(footer) }</style>"
                                  "<div class=foot>Foot</div><img width=200 height=100><table>");
    for (int32_t i = 1; i <= 150; ++i)
        html += QStringLiteral("<tr><td>row %1</td></tr>").arg(i);
    TPrintedDocument printed(html + QStringLiteral("</table>"));
    ASSERT_GE(printed.PageCount(), 3);
    std::vector<int32_t> everyPage(size_t(printed.PageCount()));
    std::iota(everyPage.begin(), everyPage.end(), 0);
    EXPECT_EQ(printed.PagesOf(QStringLiteral("Foot")), everyPage);
    printed.PrintAgain();
    EXPECT_EQ(printed.PagesOf(QStringLiteral("Foot")), everyPage);
}
