/*
 * Exercises the surface: its transform, visibility test, shared pens and brushes, text, rounded
 * frames and paging. A surface draws on a canvas through its graphics object G, or records into a
 * page's metafile once paging starts, until SetMetafile(nullptr) leads it back. Scale and rotation
 * belong to the surface and are applied to whichever graphics object is current. Tests that
 * inspect pixels use the fixture and must call Finished before they read the image.
 */
#include "html/markup/graphics/html_font.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/exception.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/text_measurer.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A surface drawing on a white 200 x 100 bitmap, with the fixed-metric measurer.
class SurfaceTest : public testing::Test
{
protected:
    // The image is made white before the surface is bound to it, so a pixel that is not white was
    // drawn by the test.
    SurfaceTest() : image(NewBitmapImage(200, 100)), canvas(&image)
    {
        image.fill(Qt::white);
        surface.SetCanvas(&canvas);
    }

    // Painting is ended first so that the image is complete; later drawing on the canvas simply
    // starts again. Callers that keep the result while they draw on take a deep copy of it.
    QImage Finished()
    {
        canvas.EndPaint();
        return image;
    }

    // Declared first, so the fixed measurer is in force before the surface exists and until after
    // it is destroyed.
    TScopedTextMeasurer fixed{std::make_shared<TFixedTextMeasurer>()};
    QImage image;
    TCanvas canvas;
    TSurface surface;
};

bool Dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Gives an empty string if nothing is thrown. Exceptions of other types pass through and fail the
// test.
QString Message(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(Surface, ScaleRoundsHalvesToEven)
{
    TSurface surface;
    struct Case { float factor, x; int32_t expected; };
    // The products are exact halves in binary, so these are true ties: 1.5 x 3 = 4.5 goes to 4,
    // and 2 x 1.25 = 2.5 goes to 2.
    const Case cases[] = {{1, 2.5f, 2}, {1, 3.5f, 4}, {1, -2.5f, -2}, {1.5f, 3, 4}, {2, 1.25f, 2}};
    for (const Case& c : cases) {
        surface.SetScaleFactor(c.factor);
        EXPECT_EQ(surface.Scale(c.x), c.expected) << c.factor << " " << c.x;
    }
}

TEST_F(SurfaceTest, ScaleAndRotationRebuildTheTransformInsteadOfCompounding)
{
    surface.SetScaleFactor(2);
    // Setting the same factor twice must still give 2; multiplying onto the old transform would
    // give 4.
    surface.SetScaleFactor(2);
    EXPECT_EQ(surface.G->GetTransform().TransformPoint({1, 0}), (TGPPointF{2, 0}));
    surface.SetRotation(90); // the scale stays
    TGPPointF p = surface.G->GetTransform().TransformPoint({1, 0});
    // The point is compared with a tolerance because the cosine of 90 degrees is not exactly 0 in
    // floating point.
    EXPECT_NEAR(p.X, 0, 1e-5);
    EXPECT_NEAR(p.Y, 2, 1e-5);
    surface.G->TranslateTransform(50, 50); // as element painting does
    // Rebuilding the transform also discards the translation made directly on G, so no offset is
    // left in the result.
    surface.SetRotation(0);
    EXPECT_EQ(surface.G->GetTransform().TransformPoint({1, 0}), (TGPPointF{2, 0}));

    // A graphics object made later (another canvas) starts with both values.
    QImage other = NewBitmapImage(10, 10);
    TCanvas otherCanvas(&other);
    surface.SetRotation(90);
    surface.SetCanvas(&otherCanvas);
    p = surface.G->GetTransform().TransformPoint({1, 0});
    EXPECT_NEAR(p.Y, 2, 1e-5);
}

TEST(Surface, InViewAgainstTheClipOrThePage)
{
    // The canvas outlives the surface that draws on it.
    QImage image = NewBitmapImage(10, 10);
    TCanvas canvas(&image);
    TSurface surface;
    EXPECT_TRUE(surface.InView({5000, 5000, 1, 1})); // no clip
    // The arguments are edges, not a size: a rectangle starting at x = 111 is outside, though a
    // width of 110 would reach to 120.
    surface.SetClipRect(10, 10, 110, 60);
    struct Case { TSRect r; bool inView; };
    // Rectangles are given as left, top, width and height, and touching an edge counts as in view.
    // The last one ends at -20 + 29 = 9, one short of the left edge at 10.
    const Case cases[] = {
        {{50, 20, 10, 10}, true},  {{110, 20, 10, 10}, true}, // touches the right edge
        {{0, 0, 10, 10}, true},                               // touches the top-left corner
        {{111, 20, 10, 10}, false}, {{50, 61, 10, 10}, false}, {{-20, 20, 29, 10}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(surface.InView(c.r), c.inView) << c.r.Left << "," << c.r.Top;

    surface.SetCanvas(&canvas);
    surface.StartPaging(210, 297); // 794 x 1123 at 96 dpi; the clip no longer counts
    // The right edge of the page still counts as in view, but the bottom edge does not: 794 is in,
    // 1123 is out.
    EXPECT_TRUE(surface.InView({794, 0, 10, 10}));
    EXPECT_FALSE(surface.InView({795, 0, 10, 10}));
    EXPECT_TRUE(surface.InView({0, 1122, 10, 10}));
    EXPECT_FALSE(surface.InView({0, 1123, 10, 10}));
    EXPECT_TRUE(surface.InView({0, -5000, 10, 10})); // above the page still counts
    // The offset is added to the rectangle's top: 123 + 1000 = 1123, which is just past the page.
    surface.Pages->OffsetY = 1000;
    EXPECT_FALSE(surface.InView({0, 123, 10, 10}));
    surface.SetMetafile(nullptr);
}

// A surface outlives the paint whose canvas it drew on: once that canvas is freed the
// surface no longer reaches it, and moving on to another canvas touches nothing freed.
TEST(Surface, ACanvasFreedAfterItsPaintIsForgotten)
{
    // Declared outside the inner block so that it lives longer than the first canvas.
    TSurface surface;
    QImage first = NewBitmapImage(10, 10);
    {
        TCanvas canvas(&first);
        surface.SetCanvas(&canvas);
        ASSERT_NE(surface.G, nullptr);
        surface.G->SetSmoothingMode(SmoothingModeNone); // the graphics object sets the canvas's state
    }
    EXPECT_EQ(surface.Canvas(), nullptr);
    QImage second = NewBitmapImage(10, 10);
    // Declared after the surface and so destroyed before it, which repeats the same situation when
    // the test ends.
    TCanvas next(&second);
    surface.SetCanvas(&next);
    EXPECT_EQ(surface.Canvas(), &next);
    EXPECT_NE(surface.G, nullptr);
}

TEST(Surface, PensAndBrushesAreSharedByColour)
{
    TSurface surface;
    TGPPen* pen = surface.GetPen(0xFF000000);
    EXPECT_EQ(surface.GetPen(0xFF000000), pen);
    // Alpha is part of the colour looked up, so 0xFE and 0xFF give different pens.
    EXPECT_NE(surface.GetPen(0xFE000000), pen);
    EXPECT_EQ(pen->GetWidth(), 1.0f);
    EXPECT_EQ(pen->GetColor(), 0xFF000000u);
    TGPSolidBrush* brush = surface.GetBrush(0xFF000000);
    EXPECT_EQ(surface.GetBrush(0xFF000000), brush);
    // Pens and brushes are kept apart, even for the same colour.
    EXPECT_NE(static_cast<void*>(brush), static_cast<void*>(pen));
    EXPECT_EQ(brush->GetColor(), 0xFF000000u);
}

TEST(Surface, TextNeedsAGraphicsObject)
{
    TSurface surface;
    TGPHtmlFont font(&surface);
    EXPECT_EQ(Message([&] { surface.TextWidth("a", &font); }), "No graphics created");
    EXPECT_EQ(Message([&] { surface.DrawText("a", {0, 0, 10, 10}, &font, false); }), "No graphics created");
    EXPECT_EQ(Message([&] { surface.FontCache->GetFont("Arial", 16, {}); }), "No graphics created");
    // The failed request must leave no half-made entry behind.
    EXPECT_EQ(surface.FontCache->Count(), 0);
    // Empty text is answered before the graphics object is asked for, so nothing is thrown.
    EXPECT_EQ(surface.TextWidth("", &font), 0); // nothing to measure
    // Without a clip everything is in view, which is why DrawText failed above. With this clip the
    // text is skipped before a graphics object is needed.
    surface.SetClipRect(0, 0, 10, 10);
    surface.DrawText("a", {50, 50, 10, 10}, &font, false); // out of view: nothing to do
}

TEST_F(SurfaceTest, BlankTextDrawsNothingAndLineBreaksDrawAsSpaces)
{
    TGPHtmlFont* font = surface.FontCache->GetFont("Arial", 20, {});
    font->SetColor(0x000000, 1);
    // Each advance of the fixed measurer is half the font size, so one space at size 20 is 10
    // wide.
    EXPECT_EQ(surface.TextWidth(" ", font), 10); // trailing spaces count
    // Carriage return and line feed each become a space, so both strings have four characters.
    EXPECT_EQ(surface.TextWidth(QString("a\r\nb"), font), surface.TextWidth("a  b", font));

    for (QString blank : {QString("  "), QString(QChar(0x00A0)), QString("\r\n")})
        surface.DrawText(blank, {0, 0, 200, 50}, font, false);
    QImage before = NewBitmapImage(200, 100);
    before.fill(Qt::white);
    EXPECT_EQ(Finished(), before);

    surface.DrawText("a\r\nb", {0, 0, 200, 50}, font, false);
    // A deep copy, because the image is cleared and drawn on again before the two pictures are
    // compared.
    QImage broken = Finished().copy();
    image.fill(Qt::white);
    surface.DrawText("a  b", {0, 0, 200, 50}, font, false);
    QImage spaced = Finished();
    EXPECT_EQ(broken, spaced);
    // Rules out that the two pictures are equal only because both are blank.
    EXPECT_NE(spaced, before);
}

TEST_F(SurfaceTest, RightToLeftStaysSetUntilCleared)
{
    TGPHtmlFont* font = surface.FontCache->GetFont("Arial", 20, {});
    font->SetColor(0x000000, 1);
    surface.DrawText("a", {0, 0, 200, 50}, font, true);
    EXPECT_TRUE(surface.SF->GetFormatFlags() & StringFormatFlagsDirectionRightToLeft);
    QImage rtl = Finished().copy();
    // Right-to-left text starts at the right edge, x = 200. Several columns are tried because it
    // depends on the glyph where its dark part falls.
    EXPECT_TRUE(Dark(rtl, 195, 15) || Dark(rtl, 196, 15) || Dark(rtl, 197, 15) || Dark(rtl, 198, 15));
    surface.DrawText("a", {0, 0, 200, 50}, font, false);
    EXPECT_FALSE(surface.SF->GetFormatFlags() & StringFormatFlagsDirectionRightToLeft);
}

TEST_F(SurfaceTest, RoundRectEdgesFallOnThePixelsOfTheFrame)
{
    struct Case { float width; int inside; }; // pixels per edge
    // The stroke lies wholly inside the frame, which covers x 20 to 119 and y 20 to 69. With width
    // 3, rows 20 to 22 are dark, while rows 19 and 23 stay white; a stroke centred on the edge
    // would spill outside.
    for (Case c : {Case{1, 1}, Case{3, 3}}) {
        image.fill(Qt::white);
        TGPPen pen(0xFF000000, c.width);
        surface.DrawSimpleRoundRect({20, 20, 100, 50}, 8, pen);
        EXPECT_EQ(surface.G->GetSmoothingMode(), SmoothingModeAntiAlias);
        QImage result = Finished();
        for (int i = 0; i < c.inside; ++i) {
            EXPECT_TRUE(Dark(result, 70, 20 + i)) << "top " << c.width;
            EXPECT_TRUE(Dark(result, 70, 69 - i)) << "bottom " << c.width;
            EXPECT_TRUE(Dark(result, 20 + i, 45)) << "left " << c.width;
            EXPECT_TRUE(Dark(result, 119 - i, 45)) << "right " << c.width;
        }
        EXPECT_EQ(result.pixel(70, 19), 0xFFFFFFFFu);
        EXPECT_EQ(result.pixel(70, 20 + c.inside), 0xFFFFFFFFu);
        EXPECT_EQ(result.pixel(70, 70), 0xFFFFFFFFu);
        EXPECT_EQ(result.pixel(19, 45), 0xFFFFFFFFu);
        EXPECT_EQ(result.pixel(120, 45), 0xFFFFFFFFu);
        EXPECT_EQ(result.pixel(119 - c.inside, 45), 0xFFFFFFFFu);
        EXPECT_EQ(result.pixel(20, 20), 0xFFFFFFFFu) << "the corner is rounded";
        // With a radius of 8 the arc passes about 8 x (1 - 0.707) = 2.3 pixels in from the corner
        // on both axes.
        EXPECT_TRUE(Dark(result, 23, 23) || Dark(result, 22, 22) || Dark(result, 23, 22)) << "the arc";
    }
}

TEST_F(SurfaceTest, PagingRecordsPagesInMillimetresAtTheSurfaceDpi)
{
    // Set before paging starts, because the page size in pixels is worked out from it: 210 / 25.4
    // x 96 gives 794.
    surface.DPI = 96;
    surface.StartPaging(210, 297);
    ASSERT_TRUE(surface.Pages);
    EXPECT_TRUE(surface.Paged());
    EXPECT_EQ(surface.Pages->PageWidthMM, 210);
    EXPECT_EQ(surface.Pages->PageHeightMM, 297);
    ASSERT_EQ(surface.Pages->Count(), 1);
    THtPage* first = surface.Pages->CurrentPage;
    EXPECT_EQ(first->Width, 794);
    EXPECT_EQ(first->Height, 1123);
    EXPECT_EQ(surface.Metafile(), first->Meta.get());

    surface.G->FillRectangle(*surface.GetBrush(0xFFFF0000), {99.5f, 99.5f, 100, 100});
    surface.SetMetafile(first->Meta.get()); // the same page again keeps what was drawn
    surface.NewPage();
    EXPECT_EQ(surface.Pages->Count(), 2);
    EXPECT_EQ(surface.Pages->CurrentPage->Number, 1);
    // Rendered at the page's own width, so bitmap coordinates equal page coordinates: 150 lies
    // inside the square and 50 outside.
    QImage page = QImage::fromData(first->AsBitmap(794).toLatin1());
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.pixel(150, 150), 0xFFFF0000u);
    EXPECT_EQ(page.pixel(50, 50), 0xFFFFFFFFu);

    // Paging is already on, so this adds no page and keeps the two recorded ones; 100 / 25.4 x 96
    // = 377.95 gives 378.
    surface.StartPaging(100, 100); // a new size for the pages to come
    EXPECT_EQ(surface.Pages->Count(), 2);
    EXPECT_EQ(surface.Pages->PageWidth, 378);
    surface.SetMetafile(nullptr); // back to the canvas
    EXPECT_TRUE(surface.Paged());
    // Leaving the metafile ends its recording, while the pages themselves stay with the surface.
    EXPECT_FALSE(surface.Pages->CurrentPage->Meta->IsRecording());
}
