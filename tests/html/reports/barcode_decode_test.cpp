// Barcodes drawn by a document, read back by an independent decoder (zbarimg): the
// pixels carry the data that was given, check digits included.
#include "html/controls/svg/svg_page.h"
#include "html/reports/support/barcode_markup.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The barcode of markup painted at three times its size, 20 pixels from the edges of a
// white picture, and what zbarimg reads from it ("TYPE:data").
QString Decoded(const QString& Markup, const QString& Folder)
{
    TSVGPage page(QStringLiteral("<div style='margin:20px'>") + WrittenBarcode(Markup) + QStringLiteral("</div>"), 300, 80);
    page.Layout();
    const QImage painted = page.Paint(3);
    QImage flat(painted.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const QRgb p = painted.pixel(x, y);
            const int a = qAlpha(p);
            const int g = (qGray(p) * a + 255 * (255 - a)) / 255;
            flat.setPixelColor(x, y, QColor(g, g, g));
        }
    const QString file = Folder + QStringLiteral("/code.png");
    EXPECT_TRUE(flat.save(file));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), file});
    EXPECT_TRUE(zbar.waitForFinished(30000));
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(BarcodeDecode, ADecoderReadsWhatWasGiven)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        << "zbarimg is missing: run scripts/install-deps";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char* Markup;
        const char* Read;
    } cases[] = {
        {"<barcode code=400638133393 type=CodeEAN13>", "EAN-13:4006381333931"},
        {"<barcode code=96385074 type=CodeEAN8>", "EAN-8:96385074"},
        {"<barcode code=9638507 type=CodeEAN8>", "EAN-8:96385074"},
        {"<barcode code=03600029145 type=CodeUPC_A>", "EAN-13:0036000291452"},
        // The decoder reports UPC-A and UPC-E as the EAN-13 numbers they stand for.
        {"<barcode code=425261 type=CodeUPC_E0>", "EAN-13:0042100005264"},
        {"<barcode code=Wikipedia type=Code128B>", "CODE-128:Wikipedia"},
        {"<barcode code=1234 type=Code128C>", "CODE-128:1234"},
        // An odd count of digits ends in set B: the digits given, no "0" in front.
        {"<barcode code=123 type=Code128C>", "CODE-128:123"},
        // An odd count of digits with the check digit 3: no "0" in front.
        {"<barcode code=10123 type=CodeEAN128C>", "CODE-128:101233"},
        {"<barcode code=CODE39 type=Code39>", "CODE-39:CODE39W"},
        {"<barcode code=TEST93 type=Code93>", "CODE-93:TEST93"},
        {"<barcode code=123456 type=Code25interleaved>", "I2/5:123456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decoded(QString::fromUtf8(c.Markup), folder.path()), QString::fromUtf8(c.Read)) << c.Markup;
}
