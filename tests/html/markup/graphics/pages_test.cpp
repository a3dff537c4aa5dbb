/*
 * Records pages as metafiles and follows them to bitmaps, bytes, a print target and a PDF file,
 * then checks the bitmap writer and the check box glyph. Most page tests start from MakePages,
 * whose red square at a known place shows whether scaling and copying kept positions. Print is run
 * against a target that logs its calls, which fixes their order, and against a real printer whose
 * file is then read back. Graphics objects and canvases live in inner scopes or loop bodies, so
 * drawing has ended before a result is read.
 */
#include "html/markup/graphics/bitmap_io.h"
#include "html/markup/graphics/check_frame.h"
#include "html/markup/graphics/pages.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/check_box_glyph.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/printer.h"
#include "support/recording_print_target.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Five pages, each with a red square at (100, 100) to (199, 199).
void MakePages(THtPages& pages, int count = 5)
{
    // The graphics object ends with each pass, so a page is complete before the next one is made.
    for (int i = 0; i < count; ++i) {
        THtPage* page = pages.NewPage();
        TGPGraphics g(*page->Meta);
        g.Clear(0xFFFFFFFF);
        // The edges at 99.5 and 199.5 fall between pixel centres, so pixels 100 to 199 are filled
        // completely and can be compared exactly.
        g.FillRectangle(TGPSolidBrush(0xFFFF0000), {99.5f, 99.5f, 100, 100});
    }
}

} // namespace

TEST(Pages, SizesInPixelsAndMillimetres)
{
    THtPages pages;
    EXPECT_EQ(pages.Count(), 0);
    EXPECT_EQ(pages.PageWidth, 1260);
    EXPECT_EQ(pages.PageHeight, 1782);
    THtPage* first = pages.NewPage();
    EXPECT_EQ(first->Number, 0);
    EXPECT_EQ(first->Width, 1260);
    EXPECT_EQ(first->Height, 1782);
    EXPECT_EQ(pages.CurrentPage, first);

    pages.SetPageSize(210, 297, 96);
    // 210 / 25.4 x 96 = 793.7 and 297 / 25.4 x 96 = 1122.5, rounded to whole pixels.
    EXPECT_EQ(pages.PageWidth, 794);
    EXPECT_EQ(pages.PageHeight, 1123);
    EXPECT_EQ(pages.PageWidthMM, 210);
    EXPECT_EQ(pages.PageHeightMM, 297);
    EXPECT_EQ(first->Width, 1260); // pages already made keep their size
    EXPECT_EQ(pages.NewPage()->Height, 1123);
    pages.SetPageSize(1.5f, 0.5f, 96); // millimetres round halves to even
    EXPECT_EQ(pages.PageWidthMM, 2);
    EXPECT_EQ(pages.PageHeightMM, 0);
}

TEST(Pages, AsBitmapScalesThePageOnWhite)
{
    THtPages pages;
    MakePages(pages, 1);
    // Only the width is given; the height keeps the proportions: 630 / 1260 is a half, so 1782
    // becomes 891. The bytes come back as text, one character each, which is why toLatin1 restores
    // them.
    QString text = pages.Items(0)->AsBitmap(630);
    ASSERT_FALSE(text.isEmpty());
    QImage bitmap = QImage::fromData(text.toLatin1());
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), QSize(630, 891));
    EXPECT_EQ(bitmap.pixel(10, 10), 0xFFFFFFFFu);
    // The square now spans 50 to 99, so 75 lies inside it and 48 just to its left.
    EXPECT_EQ(bitmap.pixel(75, 75), 0xFFFF0000u); // the square at half size
    EXPECT_EQ(bitmap.pixel(48, 75), 0xFFFFFFFFu);
    EXPECT_TRUE(pages.Items(0)->AsBitmap(0).isEmpty());
}

TEST(Pages, MetafileBytesLoadBackAndLeaveThePageUsable)
{
    THtPages pages;
    MakePages(pages, 1);
    THtPage* page = pages.Items(0);
    QByteArray bytes = page->AsMetaFileBytes();
    EXPECT_EQ(page->AsMetaFileString().toLatin1(), bytes);
    std::unique_ptr<TGPMetafile> copy = TGPMetafile::FromBytes(bytes);
    ASSERT_TRUE(copy);
    QImage image = NewBitmapImage(200, 200);
    {
        TGPGraphics g(image);
        // Drawn at the full page size, so page and image coordinates agree and the 200 x 200 image
        // shows the page's top-left part.
        g.DrawImage(*copy, {0, 0, 1260, 1782});
    }
    EXPECT_EQ(image.pixel(150, 150), 0xFFFF0000u);
    EXPECT_FALSE(page->AsBitmap(100).isEmpty()); // the page itself still renders
    // Taking the bytes uses nothing up: after rendering, a second call gives the same data.
    EXPECT_EQ(page->AsMetaFileBytes(), bytes);
}

TEST(Pages, PrintingTheChosenRange)
{
    THtPages pages;
    MakePages(pages);
    pages.Title = "Report";
    struct Case
    {
        const char* what;
        bool dialog, cancel;
        int from, to;
        QStringList events;
        std::vector<int> drawn;
    };
    const QStringList none;
    // The dialog counts pages from 1, while the last column holds indexes from 0: pages 2 to 3 are
    // items 1 and 2. A range of 5 to 9 is cut to page 5. "newpage" comes only between pages, so
    // five draws have four of them. An empty or cancelled choice must not even set the title or
    // begin a job.
    const Case cases[] = {
        {"no dialog: every page", false, false, 0, 0,
         {"title:Report", "begin", "draw", "newpage", "draw", "newpage", "draw", "newpage", "draw", "newpage",
          "draw", "end"},
         {0, 1, 2, 3, 4}},
        {"pages 2 to 3", true, false, 2, 3, {"title:Report", "begin", "draw", "newpage", "draw", "end"}, {1, 2}},
        {"range past the end", true, false, 5, 9, {"title:Report", "begin", "draw", "end"}, {4}},
        {"empty range", true, false, 4, 3, none, {}},
        {"cancelled", true, true, 0, 0, none, {}},
    };
    for (const Case& c : cases) {
        TRecordingPrintTarget target;
        TScriptedPrintDialog dialog;
        dialog.Cancel = c.cancel;
        dialog.ChooseFrom = c.from;
        dialog.ChooseTo = c.to;
        pages.Print(c.dialog ? &dialog : nullptr, target);
        EXPECT_EQ(target.Events, c.events) << c.what;
        // Compared by address and in order, so the target must receive the pages' own metafiles.
        std::vector<const TGPMetafile*> expected;
        for (int i : c.drawn)
            expected.push_back(pages.Items(i)->Meta.get());
        EXPECT_EQ(target.Drawn, expected) << c.what;
        if (c.dialog) {
            // The limits are filled in before the choice is looked at, so they hold for the
            // cancelled dialog too.
            EXPECT_EQ(dialog.MinPage, 1);
            EXPECT_EQ(dialog.MaxPage, 5);
        }
    }
}

TEST(Pages, APrintJobIsEndedAfterAnError)
{
    THtPages pages;
    MakePages(pages, 2);
    TRecordingPrintTarget target;
    target.FailOnDraw = true;
    EXPECT_THROW(pages.Print(nullptr, target), std::runtime_error);
    // The exception reaches the caller, yet the job is closed first and the second page is not
    // tried. There is no title event because the pages have no title.
    EXPECT_EQ(target.Events, (QStringList{"begin", "draw", "end"}));
}

TEST(Pages, PrintingIntoAPdfFile)
{
    QTemporaryDir dir;
    QString fileName = dir.filePath("pages.pdf");
    THtPages pages;
    MakePages(pages);
    TPrinter printer;
    printer.SetOutputFileName(fileName);
    TScriptedPrintDialog dialog;
    dialog.ChooseFrom = 2;
    dialog.ChooseTo = 3;
    pages.Print(&dialog, printer);
    EXPECT_FALSE(printer.Printing());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after "/Page" is part of the search, which keeps the page tree's "/Type
    // /Pages" out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
}

TEST(Pages, APdfKeepsTheTitleTheHostGaveThePrinterUnlessThePagesHaveOne)
{
    QTemporaryDir dir;
    const struct
    {
        const char* PagesTitle;
        const char* Expected;
    } cases[] = {{"", "Host title"}, {"Pages title", "Pages title"}};
    for (const auto& c : cases) {
        // Named after the expected title, so the two cases write separate files.
        const QString fileName = dir.filePath(QString::fromUtf8(c.Expected) + QStringLiteral(".pdf"));
        THtPages pages;
        MakePages(pages, 1);
        pages.Title = QString::fromUtf8(c.PagesTitle);
        {
            // The printer is gone at the end of this scope, before pdfinfo opens the file.
            TPrinter printer;
            printer.SetOutputFileName(fileName);
            printer.SetTitle(QStringLiteral("Host title"));
            pages.Print(nullptr, printer);
        }
        QProcess pdfinfo;
        pdfinfo.start(QStringLiteral("pdfinfo"), {fileName});
        ASSERT_TRUE(pdfinfo.waitForFinished(60000)) << "pdfinfo (poppler-utils) is needed";
        QString title;
        for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QStringLiteral("Title:")))
                title = line.mid(6).trimmed();
        EXPECT_EQ(title, QString::fromUtf8(c.Expected)) << c.PagesTitle;
    }
}

TEST(BitmapIo, BitmapBytesKeepAlpha)
{
    QImage translucent = NewBitmapImage(3, 2);
    translucent.fill(QColor(255, 0, 0, 128));
    // One opaque blue pixel marks the top-left corner; if the rows were flipped, it would come
    // back at (0, 1).
    translucent.setPixel(0, 0, qPremultiply(qRgba(0, 0, 255, 255)));
    QByteArray bytes = BitmapToBytes(translucent);
    EXPECT_TRUE(bytes.startsWith("BM"));
    QImage back = QImage::fromData(bytes, "BMP");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixel(0, 0), 0xFF0000FFu); // rows stay upright
    EXPECT_EQ(qAlpha(back.pixel(2, 1)), 128);
    EXPECT_EQ(BitmapToString(translucent), QString::fromLatin1(bytes));

    QImage opaque(4, 4, QImage::Format_RGB32);
    opaque.fill(Qt::green);
    EXPECT_EQ(QImage::fromData(BitmapToBytes(opaque), "BMP").pixel(3, 3), 0xFF00FF00u);
}

TEST(CheckFrame, DrawsTheGlyphInsideItsRectangle)
{
    auto draw = [](bool checked, bool themes) {
        QImage image = NewBitmapImage(40, 40);
        image.fill(Qt::white);
        // The visual style setting is global, so it is put back after drawing to leave other tests
        // unaffected.
        bool saved = VisualStylesEnabled();
        SetVisualStylesEnabled(themes);
        {
            TCanvas canvas(&image);
            DrawCheckFrame(&canvas, Bounds(10, 10, 16, 16), checked, false, false, false);
        }
        SetVisualStylesEnabled(saved);
        return image;
    };
    for (bool themes : {true, false}) {
        QImage checked = draw(true, themes), unchecked = draw(false, themes);
        EXPECT_NE(checked, unchecked) << themes;
        // Pixels 10 to 25 on both axes, the 16 x 16 rectangle, are painted over with white.
        // Whatever still differs from a white image was drawn outside it.
        QImage outside = checked.copy();
        for (int y = 10; y < 26; ++y)
            for (int x = 10; x < 26; ++x)
                outside.setPixel(x, y, 0xFFFFFFFF);
        QImage white = NewBitmapImage(40, 40);
        white.fill(Qt::white);
        EXPECT_EQ(outside, white) << themes;
    }
}
