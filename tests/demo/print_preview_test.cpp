// The print preview: pages of the text-flow page, the preview page, its page images and
// printing into a PDF file.
#include "support/demo_test_util.h"

#include "html/controls/panel/ht_panel.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/image.h"
#include "platform/printing/printer.h"
#include "platform/runtime/rounding.h"
#include "support/recording_print_target.h"

#include <QComboBox>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QTest>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

// Drives the main window's print preview from the text-flow editor through to a printed PDF.
// LongPage puts HTML with forced page breaks into the editor and applies it, a click on the
// preview button builds PrintDoc, and Pages and PreviewHtml then read the finished job and the
// preview panel. The tests compare page sizes, zoomed widths, page images and margins. PrintDoc
// exists only after a preview, so Pages may be called only then. Printing goes to a printer and a
// scripted dialog that the test plugs into the form.
class PrintPreviewTest : public DemoWindowTest
{
protected:
    // A text-flow page of Count printed pages.
    void LongPage(int Count)
    {
        // The first paragraph has no break and each later one starts a new page, so Count 3 gives
        // three pages. A Count of 0 would still give one.
        QString html = QStringLiteral("<p>page 1</p>");
        for (int i = 2; i <= Count; ++i)
            html += QStringLiteral("<p style='page-break-before: always'>page %1</p>").arg(i);
        Form->FlowEditor->setPlainText(html);
        // Applies the editor's text to the panel; setting the text alone does not change the page
        // that is previewed.
        Form->Button6Click();
    }
    // Dereferences PrintDoc without a check. The reference belongs to the current job, so call
    // this again after another preview instead of keeping the result.
    const THtPages& Pages() { return *Form->PrintDoc->Surface->Pages; }
    QString PreviewHtml() { return Form->PreviewPanel->HTMLText(); }
    // Both conditions matter: the sheet starts as a hidden tab, and a preview must reveal it as
    // well as bring it to the front.
    bool PreviewShown()
    {
        const int index = Form->PageControl1->indexOf(Form->PrintPreviewSheet);
        return Form->PageControl1->isTabVisible(index) && Form->PageControl1->currentIndex() == index;
    }
};

TEST_F(PrintPreviewTest, TheWindowStartsOnTextFlowWithThePreviewHidden)
{
    EXPECT_EQ(Form->PageControl1->currentWidget(), Form->TextFlowSheet);
    EXPECT_EQ(Form->PageControl1->tabText(Form->PageControl1->currentIndex()), "Text flow");
    EXPECT_FALSE(Form->PageControl1->isTabVisible(Form->PageControl1->indexOf(Form->PrintPreviewSheet)));
    EXPECT_EQ(Form->ComboBox1->currentText(), "50");
    EXPECT_EQ(Form->ComboBox1->itemText(0), "10");
    EXPECT_EQ(Form->ComboBox1->itemText(Form->ComboBox1->count() - 1), "400");
    // FormCreate applied the sample, whose pictures come from the window.
    EXPECT_EQ(Form->HtPanel1->HTMLText(), Form->FlowEditor->toPlainText());
    EXPECT_TRUE(Form->HtPanel1->HTMLText().contains("/form/form1/imagelist1/0"));
    EXPECT_EQ(Form->PreviewPanelGetURL(nullptr, "0", nullptr), ""); // no print job yet
}

TEST_F(PrintPreviewTest, PortraitAndLandscapePagesAndThePreviewPage)
{
    LongPage(3);
    Form->PrintPreviewBtnClick();
    ASSERT_NE(Form->PrintDoc, nullptr);
    EXPECT_EQ(Pages().PageWidthMM, 210);
    EXPECT_EQ(Pages().PageHeightMM, 297);
    EXPECT_EQ(Pages().Count(), 3);
    EXPECT_TRUE(PreviewShown());
    // Copied as a number, because after the next preview Pages answers for the landscape job.
    const int32_t portraitWidth = Pages().PageWidth;

    // Leaves the preview sheet, so that the later PreviewShown check proves the second click
    // brought it back.
    Form->PageControl1->setCurrentWidget(Form->TextFlowSheet);
    Form->OrientationCombo->setCurrentIndex(1);
    Form->PrintPreviewBtnClick();
    EXPECT_EQ(Form->OrientationCombo->currentText(), "Landscape");
    EXPECT_EQ(Pages().PageWidthMM, 297);
    EXPECT_EQ(Pages().PageHeightMM, 210);
    EXPECT_GT(Pages().PageWidth, portraitWidth);
    EXPECT_TRUE(PreviewShown());
    // Zoom 50: each page half its size.
    EXPECT_TRUE(PreviewHtml().contains(QStringLiteral("width: %1px").arg(RoundHalfEven(Pages().PageWidth * 0.5))));
    // One image element per page: the three pages remain three in landscape.
    EXPECT_EQ(PreviewHtml().count(u"class=\"pageimage\""), 3);

    // Changing the zoom text is enough to rebuild the preview; no button is clicked. At 100 the
    // width is PageWidth itself, with nothing to round.
    Form->ComboBox1->setCurrentText("100");
    EXPECT_TRUE(PreviewHtml().contains(QStringLiteral("width: %1px").arg(Pages().PageWidth)));
}

TEST_F(PrintPreviewTest, PageImagesByNumber)
{
    LongPage(2);
    Form->PrintPreviewBtnClick();
    ASSERT_EQ(Pages().Count(), 2);
    const auto url = [&](const QString& Url) { return Form->PreviewPanelGetURL(nullptr, Url, nullptr); };
    // Checked first, since the comparison below would also hold for two empty strings.
    EXPECT_FALSE(url("0").isEmpty());
    EXPECT_EQ(url("0"), Pages().Items(0)->AsMetaFileString());
    EXPECT_EQ(url("1"), Pages().Items(1)->AsMetaFileString());
    // With two pages the valid numbers are 0 and 1, so "2" is one past the end. The rest are a
    // negative number, text that is not plain digits, and a number too large for 32 bits.
    for (const char* bad : {"2", "-1", "x", "", " 0", "1e3", "99999999999"})
        EXPECT_EQ(url(bad), "") << bad;
    // The preview document shows the pages it asked for.
    EXPECT_NE(Form->PreviewPanel->Doc()->GetImage("1", nullptr), nullptr);
}

TEST_F(PrintPreviewTest, PrintingWritesTheChosenPagesIntoAPdf)
{
    LongPage(4);
    Form->PrintPreviewBtnClick();
    ASSERT_EQ(Pages().Count(), 4);
    // The form is given only a pointer to this printer, so it must stay alive through both clicks
    // below.
    TPrinter printer;
    const QString file = Folder.filePath("printed.pdf");
    printer.SetOutputFileName(file);
    Form->PrintTarget = &printer;
    bool cancel = true;
    // Stands in for the dialog the user would see. It captures cancel by reference, so the same
    // hook refuses the first job and accepts the second, with pages 2 to 3 chosen.
    Form->ChoosePrintDialog = [&](QWidget*) {
        auto made = std::make_unique<TScriptedPrintDialog>();
        made->Cancel = cancel;
        made->ChooseFrom = 2;
        made->ChooseTo = 3;
        return std::unique_ptr<TPrintDialog>(std::move(made));
    };

    Form->SpeedButton1Click(); // cancelled: no job
    EXPECT_FALSE(QFile::exists(file));

    cancel = false;
    Form->SpeedButton1Click();
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    // Counts page objects in the raw PDF. The [^s] keeps "/Type /Pages", the page tree's own node,
    // out of the count. Pages 2 to 3 of four make two.
    EXPECT_EQ(QString::fromLatin1(data).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2);
}

// The preview made twice from the same page, by clicking "Print" as a user would: the
// same pages, pixel for pixel. The sample's pages keep their margins clean.
TEST_F(PrintPreviewTest, PreviewingTwiceGivesTheSamePages)
{
    Form->OrientationCombo->setCurrentIndex(1); // the sample takes two landscape pages
    // Returns to the text-flow sheet, clicks the button and paints each page's recorded picture
    // into an image of the page's size.
    const auto preview = [&] {
        Form->PageControl1->setCurrentWidget(Form->TextFlowSheet);
        QTest::mouseClick(Form->PrintPreviewBtn, Qt::LeftButton);
        std::vector<QImage> images;
        for (int32_t i = 0; i < Pages().Count(); ++i) {
            const THtPage& page = *Pages().Items(i);
            QImage image(page.Width, page.Height, QImage::Format_RGB32);
            // A new QImage holds undefined pixels. Without the fill, neither the comparison of the
            // two runs nor the margin count would mean anything.
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.drawPicture(0, 0, page.Meta->Picture());
            images.push_back(image);
        }
        return images;
    };
    const std::vector<QImage> first = preview();
    ASSERT_TRUE(PreviewShown());
    const std::vector<QImage> second = preview();
    ASSERT_TRUE(PreviewShown());
    // At least two pages, so the loops below have something to compare; equal sizes make indexing
    // second with first's index valid.
    ASSERT_GE(first.size(), 2u);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(second[i], first[i]) << i;

    // Nothing of the page is printed in its margins (4 mm, and those the sample's page
    // rule asks for).
    const THtDocument& doc = *Form->PrintDoc;
    // The band comes from the second preview's document while the images checked are the first's;
    // the equality above ties the two together.
    const TRect band = doc.PageBand();
    EXPECT_GE(band.Left, 15);
    EXPECT_GE(band.Top, 15);
    EXPECT_LE(band.Right, Pages().PageWidth - 15);
    EXPECT_LE(band.Bottom, Pages().PageHeight - 15);
    for (size_t i = 0; i < first.size(); ++i) {
        // Counts the pixels outside the band that are not white. The mask drops the alpha byte,
        // and Right and Bottom are treated as already outside.
        int32_t ink = 0;
        for (int32_t y = 0; y < first[i].height(); ++y)
            for (int32_t x = 0; x < first[i].width(); ++x)
                if (x < band.Left || x >= band.Right || y < band.Top || y >= band.Bottom)
                    ink += (first[i].pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(ink, 0) << i;
    }
}

} // namespace
