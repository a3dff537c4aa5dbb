/*
 * Checks how fonts are cached, measured, coloured and built, on a surface bound to a small bitmap
 * canvas. Where exact numbers matter, a test first puts a fixed text measurer in force, which
 * lasts as long as the scoped object lives. Cached fonts are borrowed from the surface's cache as
 * raw pointers, so comparing addresses tells whether two requests share one font. The tests of
 * colour and of failed building make their own font on the surface instead.
 */
#include "html/markup/graphics/html_font.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/exception.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/text_measurer.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Members are built in the order declared and destroyed in reverse. The canvas points at the image
// and the surface at the canvas, so the surface has to stay last.
class FontTest : public testing::Test
{
protected:
    FontTest() : image(NewBitmapImage(20, 20)), canvas(&image) { surface.SetCanvas(&canvas); }

    QImage image;
    TCanvas canvas;
    TSurface surface;
};

} // namespace

TEST_F(FontTest, CacheKeysKeepTheNameAsGiven)
{
    TScopedTextMeasurer fixed(std::make_shared<TFixedTextMeasurer>());
    // The style set ends the key as one character: bold with underline gives code 5, and the empty
    // set gives code 0, as the lookup by key further down relies on.
    EXPECT_EQ(TFontCache::Key("Arial", 16, {fsBold, fsUnderline}), QString("Arial|16|") + QChar(5));
    TGPHtmlFont* upper = surface.FontCache->GetFont("Arial", 16, {});
    TGPHtmlFont* lower = surface.FontCache->GetFont("arial", 16, {});
    EXPECT_NE(upper, lower);
    EXPECT_EQ(surface.FontCache->GetFont("Arial", 16, {}), upper);
    EXPECT_NE(surface.FontCache->GetFont("Arial", 16, {fsItalic}), upper);
    EXPECT_EQ(surface.FontCache->Count(), 3);
    // A font knows the key it is kept under, as given.
    EXPECT_TRUE(upper->IsCachedAs("Arial", 16, {}));
    EXPECT_FALSE(upper->IsCachedAs("arial", 16, {}));
    EXPECT_TRUE(lower->IsCachedAs("arial", 16, {}));
    EXPECT_FALSE(upper->IsCachedAs("Arial", 17, {}));
    EXPECT_FALSE(upper->IsCachedAs("Arial", 16, {fsItalic}));

    // An empty name builds an Arial font but is filed under the empty name, so the font does not
    // answer to "Arial".
    TGPHtmlFont* unnamed = surface.FontCache->GetFont("", 16, {});
    EXPECT_EQ(surface.FontCache->Find(QString("|16|") + QChar(0)), unnamed);
    EXPECT_EQ(unnamed->Family, "Arial");
    EXPECT_TRUE(unnamed->IsCachedAs("", 16, {}));
    EXPECT_FALSE(unnamed->IsCachedAs("Arial", 16, {}));
    EXPECT_EQ(unnamed->Font->GetFamilyName(), "Arial");
}

TEST_F(FontTest, SmallFontsTakeTheirLineHeightFromTheTextMetrics)
{
    // Fixed metrics: ascent 0.8, descent 0.2, external leading 0.1 of the size (rounded),
    // family line spacing 1.25 em, every advance half the size.
    TScopedTextMeasurer fixed(std::make_shared<TFixedTextMeasurer>());
    struct Case { int32_t size; double lineHeight; };
    // From size 60 the family spacing decides: 60 x 1.25 = 75. Size 59 still sums the rounded
    // metrics: 47.2, 11.8 and 5.9 become 47, 12 and 6, so 65.
    const Case cases[] = {{20, 16 + 4 + 2}, {59, 47 + 12 + 6}, {60, 75}, {72, 90}};
    for (const Case& c : cases) {
        TGPHtmlFont* font = surface.FontCache->GetFont("Arial", c.size, {});
        EXPECT_DOUBLE_EQ(font->LineHeight, c.lineHeight) << c.size;
        EXPECT_EQ(font->Ascent, std::round(0.8 * c.size)) << c.size;
        EXPECT_EQ(font->Descent, std::round(0.2 * c.size)) << c.size;
        EXPECT_FLOAT_EQ(font->SpaceWidth, c.size / 2.0f) << c.size;
        EXPECT_FLOAT_EQ(font->MinCharWidth, c.size / 2.0f) << c.size;
        EXPECT_FLOAT_EQ(font->Height, float(c.size));
    }
}

TEST_F(FontTest, RealFontMetrics)
{
    TGPHtmlFont* large = surface.FontCache->GetFont("Arial", 72, {});
    EXPECT_NEAR(large->LineHeight, 72.0 * 2355 / 2048, 0.5); // the family's line spacing
    TGPHtmlFont* small = surface.FontCache->GetFont("Arial", 16, {fsBold});
    EXPECT_GT(small->SpaceWidth, 2);
    EXPECT_GT(small->MaxCharWidth, small->MinCharWidth);
    EXPECT_GE(small->LineHeight, small->Ascent + small->Descent);
}

TEST_F(FontTest, ColourAndOpacityMakeTheBrush)
{
    TGPHtmlFont font(&surface);
    // The colour's own top byte, 0xAA, is dropped; the alpha comes from the opacity alone, 0.5 x
    // 255.
    font.SetColor(0xAA123456, 0.5f);
    EXPECT_EQ(font.Brush->GetColor(), 0x80123456u); // alpha Round(127.5) = 128, halves to even
    TGPSolidBrush* brush = font.Brush.get();
    font.SetColor(0xAA123456, 0.5f);
    EXPECT_EQ(font.Brush.get(), brush); // unchanged values keep the brush
    font.SetColor(0x123456, 7);
    EXPECT_EQ(font.Brush->GetColor(), 0xFF123456u); // opacity limited to 1
}

TEST_F(FontTest, AFontThatCannotBeBuiltStaysAsItWas)
{
    TScopedTextMeasurer fixed(std::make_shared<TFixedTextMeasurer>());
    TGPHtmlFont font(&surface);
    font.SetFont("Arial", 20, {});
    // Noted before the failing call, so that a font replaced ahead of the exception would show as
    // another address.
    const TGPFont* built = font.Font.get();
    QString message;
    try {
        font.SetFont("Arial", NAN, {});
    } catch (const Exception& e) {
        message = e.Message();
    }
    // The message stays empty if nothing is thrown, so this line also proves that the call failed.
    EXPECT_EQ(message, "Invalid font parameter");
    EXPECT_EQ(font.Font.get(), built);
    EXPECT_EQ(font.Height, 20);
    font.SetFont("Arial", 0, {}); // a zero height still gives a usable one-pixel font
    EXPECT_EQ(font.Font->GetSize(), 1);
}
