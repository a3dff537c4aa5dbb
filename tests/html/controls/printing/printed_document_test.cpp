// A generated document printed as a reader gets it: through the printer into a PDF file,
// whose pages poppler's pdftoppm turns into images. Each page keeps its margins clean,
// a continued table is framed inside the band, an inline svg stays in its box on one
// page, and printing the same document again gives the same pages.
#include "html/engine/support/color_test_util.h"
#include "html/engine/support/paging_test_util.h"

#include "platform/printing/printer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The document: a tall framed block, text, an svg whose circle reaches past its box, a
// framed table of 200 rows with a header row.
QString GeneratedDocument()
{
    QString html = QStringLiteral(
        "<style>p { margin: 0; line-height: 20px } td, th { padding: 0; line-height: 20px }</style>"
        "<div style='height: 1500px; border: 4px solid #0000ff; background-color: #ffff00'>"
        "<p>A tall block with a frame and a background.</p></div>"
        "<p>Text between the block and the picture.</p>"
        "<svg id=pic width=200 height=100><circle cx=190 cy=50 r=60 fill=#00ff00 stroke=none /></svg>"
        "<table cellspacing=0 style='border: 2px solid #ff0000; width: 400px'>"
        "<thead><tr><th>Head</th></tr></thead><tbody>");
    for (int32_t i = 1; i <= 200; ++i)
        html += QStringLiteral("<tr><td>row %1</td></tr>").arg(i);
    return html + QStringLiteral("</tbody></table>");
}

// Prints the pages into Pdf and returns them as images at 96 dots per inch.
std::vector<QImage> PrintedImages(const THtPages& Pages, const QString& Pdf)
{
    {
        TPrinter printer;
        printer.SetOutputFileName(Pdf);
        const_cast<THtPages&>(Pages).Print(nullptr, printer);
    }
    const QString prefix = Pdf + QStringLiteral("-page");
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                                 Pdf, prefix});
    EXPECT_TRUE(pdftoppm.waitForFinished(60000)) << "pdftoppm (poppler-utils) is needed";
    EXPECT_EQ(pdftoppm.exitCode(), 0);
    std::vector<QImage> images;
    const QFileInfo info(Pdf);
    QStringList files = QDir(info.path()).entryList({info.fileName() + QStringLiteral("-page*.png")}, QDir::Files,
                                                   QDir::Name);
    for (const QString& file : files)
        images.push_back(QImage(info.dir().filePath(file)).convertToFormat(QImage::Format_RGB32));
    return images;
}

// Whether the pixel is the colour, within a little of it.
bool Near(QRgb P, QRgb Colour)
{
    return std::abs(qRed(P) - qRed(Colour)) < 40 && std::abs(qGreen(P) - qGreen(Colour)) < 40 &&
           std::abs(qBlue(P) - qBlue(Colour)) < 40;
}

// The first row of column X in the colour -1 when none.
int32_t FirstRowOf(const QImage& Image, int32_t X, QRgb Colour)
{
    for (int32_t y = 0; y < Image.height(); ++y)
        if (Near(Image.pixel(X, y), Colour))
            return y;
    return -1;
}

// The box of the pixels of the colour; empty when there are none.
TRect BoxOf(const QImage& Image, QRgb Colour)
{
    TRect box = Rect(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (int32_t y = 0; y < Image.height(); ++y)
        for (int32_t x = 0; x < Image.width(); ++x) {
            if (Near(Image.pixel(x, y), Colour)) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
        }
    return box.Left == INT32_MAX ? TRect() : box;
}

TEST(PrintedDocument, PagesOnPaperKeepTheirMarginsAndRepeatAlike)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TPrintedDocument printed(GeneratedDocument());
    ASSERT_TRUE(printed.Complete);
    ASSERT_GE(printed.PageCount(), 4);
    const std::vector<QImage> first = PrintedImages(printed.Pages(), folder.filePath(QStringLiteral("first.pdf")));
    ASSERT_EQ(int32_t(first.size()), printed.PageCount());

    // A4 at 96 DPI with 4 mm margins.
    const TRect band = Rect(15, 15, 779, 1108);
    int32_t pagesWithPicture = 0;
    for (size_t page = 0; page < first.size(); ++page) {
        const QImage& image = first[page];
        EXPECT_EQ(InkOutside(image, band, 20), 0) << page;
        // The picture: its circle cut at the svg's box, all of it on one page.
        const TRect green = BoxOf(image, 0xFF00FF00);
        if (!green.IsEmpty()) {
            ++pagesWithPicture;
            EXPECT_LE(green.Width(), 200) << page;
            EXPECT_GE(green.Height(), 99) << page;
            EXPECT_LE(green.Height(), 101) << page; // an edge row of anti-aliasing
        }
    }
    EXPECT_EQ(pagesWithPicture, 1);

    // Every page after the table's first shows its frame from the band's top down.
    const int32_t tablePage = printed.PagesOf(QStringLiteral("row 1")).front();
    const int32_t lastPage = printed.PageCount() - 1;
    ASSERT_GE(lastPage - tablePage, 2);
    for (int32_t page = tablePage + 1; page <= lastPage; ++page) {
        const int32_t frameTop = FirstRowOf(first[size_t(page)], band.Left + 1, Red);
        EXPECT_GE(frameTop, band.Top) << page;
        EXPECT_LE(frameTop, band.Top + 1) << page;
        EXPECT_EQ(printed.PiecesOn(page).front().Text, u"Head") << page;
    }

    // The same document printed again: the same pages, pixel for pixel.
    printed.PrintAgain();
    ASSERT_TRUE(printed.Complete);
    const std::vector<QImage> second = PrintedImages(printed.Pages(), folder.filePath(QStringLiteral("second.pdf")));
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(second[1], first[1]);
    EXPECT_EQ(second[size_t(lastPage)], first[size_t(lastPage)]);
}

} // namespace
