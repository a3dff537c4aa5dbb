// The print preview's markup, a preview document showing the pages, and printing them.
#include "html/engine/support/paint_test_util.h"
#include "html/engine/support/paging_test_util.h"

#include "platform/graphics/canvas.h"
#include "platform/printing/printer.h"
#include "support/recording_print_target.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A document of Count pages, page i showing "page i+1".
QString PagesHtml(int32_t Count)
{
    // Page 1 has no break of its own, so the loop starts at 2 and puts one forced break before
    // each later page: a Count of 3 gives two breaks. A Count below 1 still yields page 1.
    QString html = QStringLiteral("<p>page 1</p>");
    for (int32_t i = 2; i <= Count; ++i)
        html += QStringLiteral("<p style='page-break-before: always'>page %1</p>").arg(i);
    return html;
}

QString Head(int32_t W, int32_t H, int32_t M)
{
    // Tests compare this text whole or as a prefix, so it must match the generator's output
    // character for character, double spaces included. The third arg fills both %3 places; the
    // percent signs after 99.5 have no digit behind them and stay as they are.
    return QStringLiteral("<style> .page {width: %1px; height: %2px; margin: %3px %3px; transition: width 0.3s "
                          "linear; transition: height 0.3s linear;} .pageimage {width: 99.5%; height: 99.5%; }  "
                          ".title {text-align: center; color: #fe9; font-size: 18px; font-family: Arial; "
                          "padding-top: 5px;}  </style><div class=\"title\" id=\"title\"></div>")
        .arg(W)
        .arg(H)
        .arg(M);
}

// The preview of a printed document of Count A4 pages (794 x 1123 px).
QString Preview(int32_t Count, int32_t Zoom, int32_t HPages, int32_t VPages)
{
    TPrintedDocument printed(PagesHtml(Count));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_EQ(printed.PageCount(), Count);
    THtDocument preview;
    return preview.GeneratePrintPreviewTemplate(&printed.Doc, Zoom, HPages, VPages);
}

// Expected sizes are 794 x 1123 times the zoom percentage, with the sides swapped where a sheet
// holds two or six pages: 20 percent of 1123 x 794 is 224.6 x 158.8, so 225 x 159. One or four a
// sheet stay upright: 21 percent gives 166.74 x 235.83, so 167 x 236.
TEST(PrintPreview, TheMarkupOfEveryLayout)
{
    struct Case
    {
        int32_t count, zoom, h, v;
        QString expected;
    };
    // A picture's src is the zero-based page index, while pagenum and the ids count from 1. Sheets
    // are filled up to their full number of cells, so a one-page document at 3 x 2 still has src 0
    // to 5. With one page a sheet the id sits on the img, otherwise on the sheet's div.
    const Case cases[] = {
        // One page a sheet: half of 1,123 is 561.5, rounded to the even 562.
        {2, 50, 1, 1,
         Head(397, 562, 20) +
             uR"(<div class="page"><div class="pagenum">1</div><img id="page1" class="pageimage" src="0"></div>)"
             uR"(<div class="page"><div class="pagenum">2</div><img id="page2" class="pageimage" src="1"></div>)"_qs},
        // Two a sheet, one above the other, on a landscape sheet: 198.5 rounds to 198.
        {3, 25, 1, 2,
         Head(281, 198, 20) +
             uR"(<div id="page1" class="page"><div class="pagenum">1</div><table cellspacing="0"><tr height="50%">)"
             uR"(<td width="100%" style="border-bottom: solid #ea5 1px"><img class="pageimage" src="0"></td></tr>)"
             uR"(<tr height="50%"><td width="100%"><img class="pageimage" src="1"></td></tr></table></div>)"
             uR"(<div id="page2" class="page"><div class="pagenum">2</div><table cellspacing="0"><tr height="50%">)"
             uR"(<td width="100%" style="border-bottom: solid #ea5 1px"><img class="pageimage" src="2"></td></tr>)"
             uR"(<tr height="50%"><td width="100%"><img class="pageimage" src="3"></td></tr></table></div>)"_qs},
        // Two side by side; at zoom 20 the margin is 15.
        {2, 20, 2, 1,
         Head(225, 159, 15) +
             uR"(<div id="page1" class="page"><div class="pagenum">1</div><table cellspacing="0"><tr height="100%">)"
             uR"(<td width="50%" style="border-right: solid #ea5 1px"><img class="pageimage" src="0"></td>)"
             uR"(<td width="50%"><img class="pageimage" src="1"></td></tr></table></div>)"_qs},
        // Four a sheet; at zoom 21 the margin is 20.
        {4, 21, 2, 2,
         Head(167, 236, 20) +
             uR"(<div id="page1" class="page"><div class="pagenum">1</div>)"
             uR"(<table cellspacing="0" style="height: 100%"><tr height="50%">)"
             uR"(<td width="50%" style="border-bottom: solid #ea5 1px;border-right: solid #ea5 1px;">)"
             uR"(<img class="pageimage" src="0"></td>)"
             uR"(<td width="50%" style="border-bottom: solid #ea5 1px;"><img class="pageimage" src="1"></td>)"
             uR"(</tr><tr height="50%"><td width="50%" style="border-right: solid #ea5 1px;">)"
             uR"(<img class="pageimage" src="2"></td><td width="50%"><img class="pageimage" src="3"></td>)"
             uR"(</tr></table></div>)"_qs},
        // Six a sheet, three across and two down.
        {1, 10, 3, 2,
         Head(112, 79, 15) +
             uR"(<div id="page1" class="page"><div class="pagenum">1</div>)"
             uR"(<table cellspacing="0" style="height: 100%"><tr height="50%">)"
             uR"(<td width="33.3%" style="border-bottom: solid #ea5 1px;border-right: solid #ea5 1px;">)"
             uR"(<img class="pageimage" src="0"></td>)"
             uR"(<td width="33.3%" style="border-bottom: solid #ea5 1px;border-right: solid #ea5 1px;">)"
             uR"(<img class="pageimage" src="1"></td>)"
             uR"(<td width="33.3%" style="border-bottom: solid #ea5 1px;"><img class="pageimage" src="2"></td>)"
             uR"(</tr><tr height="50%"><td width="33.3%" style="border-right: solid #ea5 1px;">)"
             uR"(<img class="pageimage" src="3"></td>)"
             uR"(<td width="33.3%" style="border-right: solid #ea5 1px;"><img class="pageimage" src="4"></td>)"
             uR"(<td width="33.3%"><img class="pageimage" src="5"></td></tr></table></div>)"_qs},
        // Six a sheet, two across and three down.
        {1, 100, 2, 3,
         Head(1123, 794, 20) +
             uR"(<div id="page1" class="page"><div class="pagenum">1</div>)"
             uR"(<table cellspacing="0" style="height: 100%"><tr height="33.3%">)"
             uR"(<td width="50%" style="border-bottom: solid #ea5 1px;border-right: solid #ea5 1px;">)"
             uR"(<img class="pageimage" src="0"></td>)"
             uR"(<td width="50%" style="border-bottom: solid #ea5 1px;"><img class="pageimage" src="1"></td>)"
             uR"(</tr><tr height="33.3%">)"
             uR"(<td width="50%" style="border-bottom: solid #ea5 1px;border-right: solid #ea5 1px;">)"
             uR"(<img class="pageimage" src="2"></td>)"
             uR"(<td width="50%" style="border-bottom: solid #ea5 1px;"><img class="pageimage" src="3"></td>)"
             uR"(</tr><tr height="33.3%"><td width="50%" style="border-right: solid #ea5 1px;">)"
             uR"(<img class="pageimage" src="4"></td><td width="50%"><img class="pageimage" src="5"></td>)"
             uR"(</tr></table></div>)"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Preview(c.count, c.zoom, c.h, c.v), c.expected) << c.h << " x " << c.v;
}

// Just enough sheets for every page: two a sheet, five pages give three sheets, four two.
TEST(PrintPreview, SheetsHoldEveryPage)
{
    // Fits only layouts with several pages a sheet; at 1 x 1 the id is on the img and nothing
    // would match.
    const QRegularExpression sheet(QStringLiteral("<div id=\"page\\d+\" class=\"page\">"));
    EXPECT_EQ(Preview(5, 50, 2, 1).count(sheet), 3);
    EXPECT_EQ(Preview(4, 50, 2, 1).count(sheet), 2);
    EXPECT_TRUE(Preview(5, 50, 2, 1).contains(u"src=\"5\""_qs)); // the empty half of the last sheet
    EXPECT_EQ(Preview(7, 50, 2, 2).count(sheet), 2);
    EXPECT_EQ(Preview(7, 50, 3, 2).count(sheet), 2);
}

TEST(PrintPreview, OddArgumentsGiveLittleMarkupAndNoError)
{
    THtDocument preview;
    // A null document gives no style block either, unlike the odd layouts below. QString treats
    // null and empty strings as equal, so either would pass.
    EXPECT_EQ(preview.GeneratePrintPreviewTemplate(nullptr, 50, 1, 1), QString());
    TPrintedDocument printed(PagesHtml(2));
    // For each pair just the head comes back, in the upright size of zoom 50, with no sheet after
    // it. The first element spells out std::pair so that the braced ones take the same type.
    for (const auto& [h, v] : {std::pair{1, 0}, {3, 3}, {0, 0}, {2, 4}, {-1, 0}})
        EXPECT_EQ(preview.GeneratePrintPreviewTemplate(&printed.Doc, 50, h, v), Head(397, 562, 20)) << h << v;
    // Zoom 0: sheets of no size, the small margin.
    EXPECT_TRUE(preview.GeneratePrintPreviewTemplate(&printed.Doc, 0, 1, 1).startsWith(Head(0, 0, 15)));
    // A document never printed has no pages to show.
    THtDocument unprinted;
    // Zoom 100 leaves the size unscaled, so 1260 x 1782 shows that an unprinted document does not
    // use the 794 x 1123 of a printed one.
    EXPECT_EQ(preview.GeneratePrintPreviewTemplate(&unprinted, 100, 1, 1), Head(1260, 1782, 20));
}

// The preview document shows each page's picture in its sheet: its URL handler answers a
// page index with that page's recorded data.
TEST(PrintPreview, APreviewDocumentShowsEachPageInItsSheet)
{
    TPrintedDocument printed(QStringLiteral("<div style='height: 400px; background-color: #ff0000'></div>"
                                            "<div style='page-break-before: always; height: 400px;"
                                            "background-color: #0000ff'></div>"));
    ASSERT_EQ(printed.PageCount(), 2);
    // Borrowed from printed and held by the handler below, so printed is declared before preview
    // and outlives it.
    const THtPages& pages = printed.Pages();
    THtDocument preview;
    preview.OnGetUrl = [&pages](THtDocument*, const QString& Url, TElement*) {
        bool number = false;
        const int32_t index = Url.toInt(&number);
        // toInt gives 0 for text that is not a number, so without the flag such a URL would be
        // answered with page 0. An index outside the document gets an empty string.
        return number && index >= 0 && index < pages.Count() ? pages.Items(index)->AsMetaFileString() : QString();
    };
    preview.Parse(preview.GeneratePrintPreviewTemplate(&printed.Doc, 50, 1, 1));
    // Two sheets of 397 x 562 with 20 px margins need 437 px across and about 1200 px down, so
    // both fit.
    QImage image = WhiteImage(500, 1300);
    DrawOn(preview, image, Rect(0, 0, 500, 1300));

    // Counts both colours inside the img with this id. A missing element leaves an empty
    // rectangle, so the checks fail without a null access.
    const auto sheetColors = [&](const char* Id) {
        const TElement* img = preview.GetElementbyId(QString::fromLatin1(Id));
        EXPECT_NE(img, nullptr) << Id;
        TRect R = img ? img->BorderRect : TRect();
        // The offsets bring the rectangle to document coordinates, which equal picture coordinates
        // because the document was drawn at 0, 0.
        if (img)
            R.Offset(img->RealLeft(), img->RealTop());
        EXPECT_GT(R.Width(), 300) << Id; // nearly the sheet's 397 px
        return std::pair{CountColor(image, 0xFFFF0000, R), CountColor(image, 0xFF0000FF, R)};
    };
    const auto [red1, blue1] = sheetColors("page1");
    const auto [red2, blue2] = sheetColors("page2");
    // At half size the 400 px band is about 200 rows tall, so 10000 pixels is a strip just 50 px
    // wide. The zero counts rule out the other page's picture.
    EXPECT_GT(red1, 10000);
    EXPECT_EQ(blue1, 0);
    EXPECT_GT(blue2, 10000);
    EXPECT_EQ(red2, 0);
}

TEST(Printing, EveryGeneratedPageIsDrawnOnce)
{
    TPrintedDocument printed(PagesHtml(3));
    THtPages& pages = *printed.Doc.Surface->Pages;
    pages.Title = QStringLiteral("three pages");
    TRecordingPrintTarget target;
    pages.Print(nullptr, target);
    // A newpage comes only between two pages: three draws have two of them, with none before the
    // first or after the last.
    EXPECT_EQ(target.Events, (QStringList{u"title:three pages"_qs, u"begin"_qs, u"draw"_qs, u"newpage"_qs, u"draw"_qs,
                                          u"newpage"_qs, u"draw"_qs, u"end"_qs}));
    ASSERT_EQ(target.Drawn.size(), 3u);
    // Pointers are compared, so each page's own recorded metafile must be drawn, in page order,
    // and not a copy of it.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(target.Drawn[size_t(i)], pages.Items(i)->Meta.get());
}

TEST(Printing, ARealRunWritesAPdfFile)
{
    TPrintedDocument printed(PagesHtml(2));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("pages.pdf"));
    TPrinter printer;
    printer.SetOutputFileName(file);
    printed.Doc.Surface->Pages->Print(nullptr, printer);
    QFile pdf(file);
    // The file is read while printer still exists, so Print itself must have finished writing it.
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    // fromLatin1 maps each byte to one character, so binary data can be searched. The class [^s]
    // keeps out the /Pages tree node, leaving one match for each page object.
    EXPECT_EQ(QString::fromLatin1(data).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2);
}

} // namespace
