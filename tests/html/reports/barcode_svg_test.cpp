// The SVG text of barcodes and the barcode element: its output, its attributes and the
// picture a document draws from it. (Texts print readably through the engine's test
// helpers, which the SVG page brings.)
#include "support/error_text.h"

#include "html/controls/svg/svg_page.h"
#include "html/reports/barcodes/barcode.h"
#include "html/reports/barcodes/barcode_element.h"
#include "html/reports/support/barcode_markup.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

namespace {

QString SVGOf(TBarcodeKind Kind, const QString& Code, int32_t Height = 20)
{
    TBarCode bc;
    return bc.AsSVG(Kind, Code, 0, 0, Height);
}

} // namespace

TEST(BarcodeSVG, PathText)
{
    TBarCode bc;
    EXPECT_EQ(bc.ModulesToSVG(u"6050A"_qs, 7, 20),
              u"<svg width=\"7\" height=\"20\" shape-rendering=\"crispEdges\">"
              "<rect width=\"7\" height=\"20\" fill=\"#FFFFFF\" stroke=\"none\"/><path fill=\"#000000\" "
              "stroke=\"none\" d=\"M0 0 h2 v20 h-2 zM3 0 h1 v20 h-1 zM5 12 h1 v8 h-1 z\"/></svg>"_qs);
    EXPECT_EQ(bc.ModulesToSVG(QString(), 0, 5),
              u"<svg width=\"0\" height=\"5\" shape-rendering=\"crispEdges\">"
              "<rect width=\"0\" height=\"5\" fill=\"#FFFFFF\" stroke=\"none\"/><path fill=\"#000000\" "
              "stroke=\"none\" d=\"\"/></svg>"_qs);
    EXPECT_EQ(ErrorText([&] { bc.ModulesToSVG(u"5950"_qs, 4, 20); }), u"Invalid barcode");

    // POSTNET "1": frame bars and the digit's two tall bars full height, its three short
    // bars from three fifths down to the bottom edge, inside the box; x and y do not move
    // anything.
    EXPECT_EQ(bc.AsSVG(bkCodePostNet, u"1"_qs, 5, 7, 10).section(u"d=\""_qs, 1),
              u"M0 0 h1 v10 h-1 zM3 6 h1 v4 h-1 zM6 6 h1 v4 h-1 zM9 6 h1 v4 h-1 z"
              "M12 0 h1 v10 h-1 zM15 0 h1 v10 h-1 zM18 0 h1 v10 h-1 z\"/></svg>"_qs);
    // An odd height: the short bar still ends at the bottom edge (11 + 8 = 19).
    EXPECT_TRUE(bc.ModulesToSVG(u"A"_qs, 1, 19).contains(u"M0 11 h1 v8 h-1 z"_qs));

    // The colours of the encoder: bars and background.
    bc.BarColor = 0x1E90FF;
    bc.BackgroundColor = 0x202020;
    EXPECT_EQ(bc.ModulesToSVG(u"5"_qs, 1, 4),
              u"<svg width=\"1\" height=\"4\" shape-rendering=\"crispEdges\">"
              "<rect width=\"1\" height=\"4\" fill=\"#202020\" stroke=\"none\"/><path fill=\"#1E90FF\" "
              "stroke=\"none\" d=\"M0 0 h1 v4 h-1 z\"/></svg>"_qs);

    // Wide modules stay whole numbers; the widths are those of the last encoding.
    bc.BarUnit = 100;
    bc.Encode(bkCode128B, QString());
    EXPECT_EQ(bc.ModulesToSVG(u"81"_qs, 450, 20).section(u"d=\""_qs, 1), u"M0 0 h300 v20 h-300 z\"/></svg>"_qs);
}

TEST(BarcodeSVG, KindNames)
{
    const struct
    {
        const char* Name;
        TBarcodeKind Kind;
    } cases[] = {
        {"CodeEAN13", bkCodeEAN13}, {"codeean13", bkCodeEAN13},  {"code-128c", bkCode128C},
        {"Code-128-B", bkCode128B}, {"CODEUPC_E1", bkCodeUPC_E1}, {"Code25interleaved", bkCode25interleaved},
        {"", bkCode128A},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BarcodeKindFromName(QString::fromUtf8(c.Name)), c.Kind) << c.Name;

    // Any other name is refused with the names there are, never drawn as Code 128 A.
    const QString known = u"Known types: Code25interleaved, Code25industrial, Code25matrix, Code39, Code39Extended, "
                          "Code128A, Code128B, Code128C, Code93, Code93Extended, CodeMSI, CodePostNet, CodeCodabar, "
                          "CodeEAN8, CodeEAN13, CodeUPC_A, CodeUPC_E0, CodeUPC_E1, CodeUPC_Supp2, CodeUPC_Supp5, "
                          "CodeEAN128A, CodeEAN128B, CodeEAN128C"_qs;
    for (const char* name : {"EAN13", "EAN-13", "nosuch", "bkCode39", "Code 39", " "})
        EXPECT_EQ(ErrorText([&] { BarcodeKindFromName(QString::fromUtf8(name)); }),
                  u"Unknown barcode type \""_qs + QString::fromUtf8(name) + u"\". "_qs + known);
}

TEST(BarcodeSVG, ElementWritesTheSVGOfItsAttributes)
{
    // Twelve digits of EAN-13 draw 95 modules, the check digit added.
    EXPECT_EQ(WrittenBarcode(u"<barcode code=400638133393 type=CodeEAN13>"_qs), SVGOf(bkCodeEAN13, u"4006381333931"_qs));
    EXPECT_TRUE(WrittenBarcode(u"<barcode code=400638133393 type=CodeEAN13>"_qs).startsWith(u"<svg width=\"95\" height=\"20\""_qs));

    const struct
    {
        const char* Markup;
        TBarcodeKind Kind;
        int32_t Height;
    } cases[] = {
        {"<barcode code=AB1 type=code-128b height=35>", bkCode128B, 35},
        {"<barcode code=AB1 height=''>", bkCode128A, 20},
        {"<barcode code=AB1 type='' height=0>", bkCode128A, 20},
        {"<barcode code=12 type=CodePostNet height=-5>", bkCodePostNet, -5},
    };
    for (const auto& c : cases) {
        const QString markup = QString::fromUtf8(c.Markup);
        EXPECT_EQ(WrittenBarcode(markup), SVGOf(c.Kind, markup.section(u'=', 1, 1).section(u' ', 0, 0).remove(u'>'), c.Height))
            << c.Markup;
    }
    // No code (a NULL column) draws no bars, which padding would turn into a valid
    // number such as 0000000000000, and says so.
    const QString none = u"<span class=\"barcode-empty\">No barcode: the code is empty</span>"_qs;
    EXPECT_EQ(WrittenBarcode(u"<barcode type=CodeEAN13>"_qs), none);
    EXPECT_EQ(WrittenBarcode(u"<barcode code='' type=CodeEAN8 height=30>"_qs), none);
    EXPECT_EQ(WrittenBarcode(u"<barcode code=''>"_qs), none);
}

TEST(BarcodeSVG, ElementLeavesTemplatesAndRaises)
{
    // A template expression in the code is written back as the tag, for a later pass.
    EXPECT_EQ(WrittenBarcode(u"<barcode code='{{sku}}' type=CodeEAN13 height=30></barcode>"_qs),
              u"<barcode code=\"{{sku}}\" height=\"30\" type=\"CodeEAN13\"/>"_qs);
    EXPECT_EQ(WrittenBarcode(u"<barcode code='12{' >"_qs), u"<barcode code=\"12{\"/>"_qs);

    EXPECT_THROW(WrittenBarcode(u"<barcode code=12 height=tall>"_qs), EConvertError);
    EXPECT_EQ(ErrorText([] { WrittenBarcode(u"<barcode code=12a type=CodeEAN13>"_qs); }), u"Invalid barcode: 12a");
    // An unknown type fails the report, also over an empty code.
    for (const char* markup : {"<barcode code=4006381333931 type=EAN13>", "<barcode code='' type=EAN-13>"})
        EXPECT_TRUE(ErrorText([&] { WrittenBarcode(QString::fromUtf8(markup)); }).startsWith(u"Unknown barcode type \"EAN"_qs))
            << markup;
}

namespace {

bool Dark(uint32_t pixel)
{
    return AlphaOf(pixel) > 200 && qGray(pixel) < 80;
}

// White, or outside the barcode, where nothing is drawn.
bool Light(uint32_t pixel)
{
    return AlphaOf(pixel) < 50 || qGray(pixel) > 200;
}

bool OpaqueWhite(uint32_t pixel)
{
    return AlphaOf(pixel) > 200 && qGray(pixel) > 200;
}

// The modules of a barcode and where the document drew its SVG.
struct TDrawnBarcode
{
    TDrawnBarcode(const char* markup, TBarcodeKind Kind, const QString& Code)
        : Page(WrittenBarcode(QString::fromUtf8(markup)), 200, 60)
    {
        TBarCode bc;
        Modules = bc.Encode(Kind, Code);
        Width = bc.BarWidth(Kind, Code);
        Page.Layout();
        Image = Page.Paint();
        // The first module is a full bar, so the ink starts at the SVG's corner.
        for (Top = 0; Top < Image.height() && !Found(Top); ++Top) {
        }
    }

    bool Found(int32_t y)
    {
        for (Left = 0; Left < Image.width(); ++Left)
            if (Dark(Image.pixel(Left, y)))
                return true;
        return false;
    }

    uint32_t At(int32_t x, int32_t y) const { return Image.pixel(Left + x, Top + y); }

    TSVGPage Page;
    QString Modules;
    int32_t Width = 0;
    QImage Image;
    int32_t Left = 0, Top = 0;
};

} // namespace

TEST(BarcodeSVG, DrawnByTheDocument)
{
    TDrawnBarcode ean("<barcode code=400638133393 type=CodeEAN13>", bkCodeEAN13, u"400638133393"_qs);
    ASSERT_LT(ean.Top, 60);
    const int32_t row = 15; // in the lower part
    int32_t x = 0;
    for (QChar c : ean.Modules) {
        const int32_t w = c.unicode() >= u'5' ? c.unicode() - u'5' + 1 : c.unicode() - u'0' + 1;
        if (c >= u'5') {
            EXPECT_TRUE(Dark(ean.At(x + w / 2, row))) << x;
        } else if (w > 1) {
            // The spaces are white, never transparent: on a dark page they must show.
            EXPECT_TRUE(OpaqueWhite(ean.At(x + w / 2, row))) << x;
        }
        x += w;
    }
    EXPECT_EQ(x, 95);
    EXPECT_TRUE(Light(ean.At(95, row)));

    // POSTNET "1": the short bars at 3, 6 and 9 are light above 12 and dark below.
    TDrawnBarcode postnet("<barcode code=1 type=CodePostNet>", bkCodePostNet, u"1"_qs);
    for (int32_t bar : {3, 6, 9}) {
        for (int32_t y : {0, 5, 11})
            EXPECT_TRUE(Light(postnet.At(bar, y))) << bar << ' ' << y;
        for (int32_t y : {12, 16, 19})
            EXPECT_TRUE(Dark(postnet.At(bar, y))) << bar << ' ' << y;
    }
    for (int32_t y : {0, 10, 19})
        EXPECT_TRUE(Dark(postnet.At(12, y))) << y;
    // Nothing is drawn below the barcode's box.
    for (int32_t bar : {0, 3, 12})
        for (int32_t y : {20, 25, 31})
            EXPECT_FALSE(Dark(postnet.At(bar, y))) << bar << ' ' << y;
}
