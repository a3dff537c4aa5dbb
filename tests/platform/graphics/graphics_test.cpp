/*
 * Draws with the TGP classes into small white images and reads the pixels back, mostly as lists of
 * dark rows or columns along one line; transforms, paths, regions and text measures are checked by
 * their values. Drawing usually sits in an inner block, so that the graphics object is gone before
 * its image is read. Whole coordinates are pixel centres: pixel n spans n - 0.5 to n + 0.5, which
 * is why many rectangles here start at a half.
 */
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/text_measurer.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

QImage WhiteImage(int w = 40, int h = 40)
{
    QImage image = NewBitmapImage(w, h);
    image.fill(Qt::white);
    return image;
}

// Less than half brightness counts as dark, so a pixel that an anti-aliased edge barely touches is
// not taken for part of the shape.
bool Dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Rows (or columns) of a line across the image that are dark.
std::vector<int> DarkRows(const QImage& image, int x)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (Dark(image, x, y))
            rows.push_back(y);
    return rows;
}

std::vector<int> DarkColumns(const QImage& image, int y)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (Dark(image, x, y))
            columns.push_back(x);
    return columns;
}

// Both ends are included: Range(10, 19) has ten values. A last below first gives an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> result;
    for (int i = first; i <= last; ++i)
        result.push_back(i);
    return result;
}

const TGPColor kBlack = 0xFF000000;

} // namespace

// The fill spans y from 9.5 to 19.5 and so covers pixels 10 to 19 exactly, which must hold with
// and without anti-aliasing.
TEST(Graphics, PixelCentresLieOnWholeCoordinates)
{
    struct Case
    {
        const char* what;
        TSmoothingMode mode;
        std::function<void(TGPGraphics&)> draw;
        std::vector<int> rows; // dark rows in column 20
    };
    // The brush and pen are captured by reference in the table below, so they have to be declared
    // before it and live as long.
    TGPSolidBrush black(kBlack);
    TGPPen pen(kBlack, 1);
    const Case cases[] = {
        {"fill, aliased", SmoothingModeNone, [&](TGPGraphics& g) { g.FillRectangle(black, {9.5f, 9.5f, 20, 10}); },
         Range(10, 19)},
        {"fill, anti-aliased", SmoothingModeAntiAlias,
         [&](TGPGraphics& g) { g.FillRectangle(black, {9.5f, 9.5f, 20, 10}); }, Range(10, 19)},
        {"line on a centre, anti-aliased", SmoothingModeAntiAlias,
         [&](TGPGraphics& g) { g.DrawLine(pen, 5, 10, 35, 10); }, {10}},
        {"line between centres goes up, aliased", SmoothingModeNone,
         [&](TGPGraphics& g) { g.DrawLine(pen, 5, 10.5f, 35, 10.5f); }, {10}},
    };
    for (const Case& c : cases) {
        QImage image = WhiteImage();
        {
            TGPGraphics g(image);
            g.SetSmoothingMode(c.mode);
            c.draw(g);
        }
        EXPECT_EQ(DarkRows(image, 20), c.rows) << c.what;
        if (c.mode == SmoothingModeAntiAlias) { // full coverage, no bleeding into neighbours
            EXPECT_EQ(image.pixel(20, c.rows.front() - 1), 0xFFFFFFFFu) << c.what;
        }
    }
}

// The right and bottom edges lie at 10 + 19.5 = 29.5, the outer border of pixel 29. The full pen
// width must fall inwards from there.
TEST(Graphics, InsetPenStaysInsideTheRectangle)
{
    for (float width : {1.0f, 2.0f, 3.0f}) {
        QImage image = WhiteImage();
        TGPPen pen(kBlack, width);
        pen.SetAlignment(PenAlignmentInset);
        {
            TGPGraphics g(image);
            g.DrawRectangle(pen, {10, 10, 19.5f, 19.5f});
        }
        int w = int(width);
        // For a width of 3 this gives 10 to 12 and 27 to 29. The rectangle is square, so the same
        // list serves columns and rows.
        std::vector<int> expected = Range(10, 10 + w - 1);
        std::vector<int> right = Range(30 - w, 29);
        expected.insert(expected.end(), right.begin(), right.end());
        EXPECT_EQ(DarkColumns(image, 20), expected) << width;
        EXPECT_EQ(DarkRows(image, 20), expected) << width;
    }
}

// With a width of 1 the pattern can be read in pixels: a dot is 1 on and 1 off, a dash 3 on and 1
// off. Caps that stuck out would darken the gaps.
TEST(Graphics, DashStylesCountInPenWidthsWithFlatCaps)
{
    struct Case
    {
        TDashStyle style;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {DashStyleSolid, Range(0, 11)},
        {DashStyleDot, {0, 2, 4, 6, 8, 10}},
        {DashStyleDash, {0, 1, 2, 4, 5, 6, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        QImage image = WhiteImage(12, 3);
        TGPPen pen(kBlack, 1);
        pen.SetDashStyle(c.style);
        {
            TGPGraphics g(image);
            // Starting at -0.5, the left border of pixel 0, lines the pattern up with whole
            // pixels.
            g.DrawLine(pen, -0.5f, 1, 11.5f, 1);
        }
        EXPECT_EQ(DarkColumns(image, 1), c.columns) << c.style;
    }
}

TEST(Graphics, TransformsPrependAndRotateClockwise)
{
    QImage image = WhiteImage();
    TGPGraphics g(image);
    // The order matters: scaling first gives 1 x 2 + 10 = 12, while translating first would give
    // (1 + 10) x 2 = 22.
    g.TranslateTransform(10, 0);
    g.ScaleTransform(2, 2); // prepended: scales before the translation
    EXPECT_EQ(g.GetTransform().TransformPoint({1, 0}), (TGPPointF{12, 0}));
    g.ScaleTransform(2, 2, MatrixOrderAppend); // after everything
    EXPECT_EQ(g.GetTransform().TransformPoint({1, 0}), (TGPPointF{24, 0}));

    TGPMatrix rotation;
    rotation.Rotate(90);
    TGPPointF p = rotation.TransformPoint({1, 0});
    // The rotation goes through sine and cosine in floating point, so the result is compared with
    // a tolerance.
    EXPECT_NEAR(p.X, 0, 1e-6);
    EXPECT_NEAR(p.Y, 1, 1e-6); // clockwise on a y-down surface
}

TEST(Graphics, ArcsRunClockwiseFromTheXAxis)
{
    QImage image = WhiteImage();
    {
        TGPGraphics g(image);
        TGPPen pen(kBlack, 2);
        // The circle has its centre at (20, 20) and a radius of 10; the four probes below look at
        // its outermost points.
        g.DrawArc(pen, {10, 10, 20, 20}, 0, 90);
    }
    EXPECT_TRUE(Dark(image, 20, 29));  // bottom of the circle: 90 degrees
    EXPECT_TRUE(Dark(image, 29, 20));  // right: 0 degrees
    EXPECT_FALSE(Dark(image, 20, 10)); // top: 270 degrees, not swept
    EXPECT_FALSE(Dark(image, 10, 20)); // left: 180 degrees

    // On an ellipse the angle points at the ellipse point seen at that angle.
    TGPGraphicsPath path;
    // The tiny sweep shrinks the bounds to nearly one point. With half axes 100 and 50 it lies
    // about 44.7 from the centre both ways; using 45 degrees as the ellipse parameter would give
    // 70.7 and 35.4 instead.
    path.AddArc({0, 0, 200, 100}, 45, 0.001f);
    TGPRectF b = path.GetBounds();
    EXPECT_NEAR(b.X - 100, b.Y - 50, 0.1); // on the diagonal through the centre
}

// A clip is converted by the transform in force when it is set, and GetClipBounds converts it back
// by the current one. The same clip therefore reads 5 wide under the scale of 2 and 10 wide after
// the reset.
TEST(Graphics, ClipIsKeptInDeviceSpace)
{
    QImage image = WhiteImage();
    TGPSolidBrush black(kBlack);
    {
        TGPGraphics g(image);
        g.ScaleTransform(2, 2);
        g.SetClip(TGPRectF{5, 5, 5, 5}); // device pixels 10..19
        TGPRectF bounds = g.GetClipBounds();
        EXPECT_NEAR(bounds.X, 5, 1e-4);
        EXPECT_NEAR(bounds.Width, 5, 1e-4);
        g.ResetTransform(); // the clip stays where it was set
        bounds = g.GetClipBounds();
        EXPECT_NEAR(bounds.X, 10, 1e-4);
        EXPECT_NEAR(bounds.Width, 10, 1e-4);
        // The intersection of 10 to 20 with 15 to 55 leaves 15 to 20 across, hence columns 15 to
        // 19; downwards the first clip still decides.
        g.SetClip(TGPRectF{15, 0, 40, 40}, CombineModeIntersect);
        g.FillRectangle(black, {0, 0, 40, 40});
    }
    EXPECT_EQ(DarkColumns(image, 12), Range(15, 19));
    EXPECT_EQ(DarkRows(image, 17), Range(10, 19));

    QImage other = WhiteImage();
    TGPGraphics g(other);
    g.SetClip(TGPRectF{5, 5, 5, 5});
    // The two rectangles do not meet. An empty clip must block all drawing and not be mistaken for
    // having no clip.
    g.SetClip(TGPRectF{20, 20, 5, 5}, CombineModeIntersect);
    EXPECT_TRUE(g.IsClipEmpty());
    g.FillRectangle(black, {0, 0, 40, 40});
    EXPECT_TRUE(DarkRows(other, 7).empty());
    // The empty clip has to survive being saved and set again, with an infinite clip in between.
    TGPRegion saved = g.GetClip();
    g.ResetClip();
    EXPECT_TRUE(g.GetClip().IsInfinite());
    g.SetClip(saved);
    EXPECT_TRUE(g.IsClipEmpty());
}

// Both graphics objects draw through one canvas, so each must bring its own clip into force when
// it draws. The three strips are one pixel high, on rows 0, 2 and 4.
TEST(Graphics, GraphicsObjectsOnOneCanvasKeepTheirOwnState)
{
    QImage image = WhiteImage();
    TCanvas canvas(&image);
    TGPSolidBrush black(kBlack);
    TGPGraphics clipped(canvas);
    TGPGraphics plain(canvas);
    clipped.SetClip(TGPRectF{0, 0, 10, 40});
    clipped.FillRectangle(black, {-0.5f, -0.5f, 40, 1});
    plain.FillRectangle(black, {-0.5f, 1.5f, 40, 1});
    // If clipped took over this painter state, its next strip would be 1 column wide instead of
    // 10.
    canvas.Painter()->setClipRect(0, 0, 1, 1); // direct drawing with its own state
    clipped.FillRectangle(black, {-0.5f, 3.5f, 40, 1});
    // Painting on the canvas is ended before the image is read.
    canvas.EndPaint();
    EXPECT_EQ(DarkColumns(image, 0).size(), 10u);
    EXPECT_EQ(DarkColumns(image, 2).size(), 40u);
    EXPECT_EQ(DarkColumns(image, 4).size(), 10u);
}

TEST(Graphics, TextureTexelsLandOnThePixelsOfTheBrushOrigin)
{
    // Four different colours make a shift or a swap of axes visible in a single pixel.
    TGPBitmap texture(2, 2);
    texture.Pixels().setPixel(0, 0, 0xFFFF0000);
    texture.Pixels().setPixel(1, 0, 0xFF00FF00);
    texture.Pixels().setPixel(0, 1, 0xFF0000FF);
    texture.Pixels().setPixel(1, 1, 0xFF000000);
    TGPTextureBrush brush(texture);
    // The origin moves to pixel (5, 5), so pixel x shows texel (x - 5) mod 2: at x = 7 that is
    // texel 0 again.
    brush.TranslateTransform(5, 5);
    QImage image = WhiteImage(12, 12);
    {
        TGPGraphics g(image);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.FillRectangle(brush, {4.5f, 4.5f, 4, 4});
    }
    EXPECT_EQ(image.pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(6, 5), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(7, 5), 0xFFFF0000u); // tiled
    EXPECT_EQ(image.pixel(5, 6), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(4, 5), 0xFFFFFFFFu);
    // A brush made from an empty image reports the failure through its status.
    EXPECT_EQ(TGPTextureBrush(TGPImage()).GetLastStatus(), TGPStatus::InvalidParameter);
}

TEST(Graphics, LinearGradientRunsAcrossItsRectangle)
{
    TGPLinearGradientBrush brush(TGPRectF{0, 0, 10, 100}, 0xFFFF0000, 0xFF0000FF, LinearGradientModeVertical);
    const TGPColor colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    // The positions fall from 0.8 to 0.5 and are refused by status; the same brush then accepts a
    // rising set.
    const float falling[] = {0, 0.8f, 0.5f};
    EXPECT_EQ(brush.SetInterpolationColors(colors, falling, 3), TGPStatus::InvalidParameter);
    const float positions[] = {0, 0.5f, 1};
    ASSERT_EQ(brush.SetInterpolationColors(colors, positions, 3), TGPStatus::Ok);
    QImage image = WhiteImage(10, 100);
    {
        TGPGraphics g(image);
        g.FillRectangle(brush, {-0.5f, -0.5f, 10, 100});
    }
    // The probes lie near both ends and at the middle, where one colour should dominate; 230
    // leaves room for the blend one or two pixels away from the exact stop.
    EXPECT_GT(qRed(image.pixel(5, 1)), 230);
    EXPECT_GT(qGreen(image.pixel(5, 50)), 230);
    EXPECT_GT(qBlue(image.pixel(5, 98)), 230);
}

TEST(Graphics, InsetPenKeepsInsideClosedPathsOnly)
{
    TGPGraphicsPath closed;
    closed.AddArc({10, 10, 10, 10}, 180, 90);
    closed.AddArc({20, 10, 10, 10}, 270, 90);
    closed.AddLine(30, 30, 10, 30);
    closed.CloseFigure();
    EXPECT_TRUE(closed.AllFiguresClosed());
    TGPGraphicsPath open(closed);
    // After CloseFigure a line starts a new figure, and one open figure is enough to make the
    // answer false. The line goes into a copy, so the path drawn below stays closed.
    open.AddLine(0, 0, 5, 5);
    EXPECT_FALSE(open.AllFiguresClosed());

    // A pen of 4 centred on the outline would reach 2 units beyond it; the inset must hold it
    // within 10 to 30.
    TGPPen pen(kBlack, 4);
    pen.SetAlignment(PenAlignmentInset);
    QImage image = WhiteImage();
    {
        TGPGraphics g(image);
        g.DrawPath(pen, closed);
    }
    EXPECT_EQ(DarkRows(image, 25).back(), 29); // bottom edge y = 30: pixel 29 is the last inside
    EXPECT_EQ(DarkRows(image, 25).front(), 10);
    EXPECT_EQ(DarkColumns(image, 25).front(), 10);
}

TEST(Graphics, PathFillModesAndRegions)
{
    TGPGraphicsPath path;
    path.AddRectangle({0, 0, 10, 10});
    // Both rectangles run the same way round, so the point (5, 5) is enclosed twice: even, hence
    // outside, for alternate; not zero, hence inside, for winding.
    path.AddRectangle({2, 2, 6, 6});
    EXPECT_FALSE(path.IsVisible(5, 5)); // alternate: the inner square is a hole
    path.SetFillMode(FillModeWinding);
    EXPECT_TRUE(path.IsVisible(5, 5));

    // A new region covers everything, so the first Intersect leaves just the rectangle. Excluding
    // its left half keeps x from 5 to 10.
    TGPRegion region;
    EXPECT_TRUE(region.IsInfinite());
    region.Intersect(TGPRectF{0, 0, 10, 10});
    region.Exclude(TGPRectF{0, 0, 5, 10});
    EXPECT_FALSE(region.IsVisible(2, 5));
    EXPECT_TRUE(region.IsVisible(7, 5));
    region.Intersect(TGPRectF{20, 20, 5, 5});
    EXPECT_TRUE(region.IsEmpty());
}

TEST(Graphics, MeasuringCountsTrailingSpacesOnlyWhenAsked)
{
    // The fixed measurer makes the numbers independent of installed fonts: at size 20 a character
    // is 10 wide, so four give 40 and two without the trailing spaces 20.
    TScopedTextMeasurer fixed(std::make_shared<TFixedTextMeasurer>());
    QImage image = WhiteImage();
    TGPGraphics g(image);
    TGPFont font("Arial", 20);
    TGPStringFormat withSpaces(StringFormatFlagsMeasureTrailingSpaces | StringFormatFlagsNoWrap);
    TGPStringFormat plain;
    EXPECT_FLOAT_EQ(g.MeasureString("ab  ", font, {3, 4}, &withSpaces).Width, 40);
    EXPECT_FLOAT_EQ(g.MeasureString("ab  ", font, {3, 4}, &plain).Width, 20);
    TGPRectF box = g.MeasureString("ab", font, {3, 4}, &plain);
    EXPECT_EQ(box.X, 3);
    EXPECT_FLOAT_EQ(box.Height, 25); // 20 px x 1.25 line spacing
    // A size that is too small shows in the font's status.
    EXPECT_EQ(TGPFont("Arial", 0.4f).GetLastStatus(), TGPStatus::InvalidParameter);
}

TEST(Graphics, RealFontsMeasureThroughQt)
{
    QImage image = WhiteImage();
    TGPGraphics g(image);
    TGPFont font("Arial", 72);
    TGPStringFormat withSpaces(StringFormatFlagsMeasureTrailingSpaces);
    EXPECT_GT(g.MeasureString(" ", font, {0, 0}, &withSpaces).Width, 10);
    // Arial's metric-compatible face: 2355 units of line spacing on an em of 2048.
    EXPECT_NEAR(font.GetHeight(), 72.0 * 2355 / 2048, 0.5);
}

// The project's fonts (DejaVu, Liberation) are installed; Arial and Times New Roman are
// had through their metric-compatible faces; a name the font configuration does not know
// falls to its fallback and is not had.
TEST(Graphics, FamiliesTheMachineHas)
{
    const TQtTextMeasurer qt;
    for (const char* family : {"DejaVu Sans", "dejavu serif", "Liberation Mono", "Arial", "Times New Roman"})
        EXPECT_TRUE(qt.HasFamily(QString::fromUtf8(family))) << family;
    for (const char* family : {"No Such Font Anywhere", "Frobnicate"})
        EXPECT_FALSE(qt.HasFamily(QString::fromUtf8(family))) << family;

    // Without a list of families the fixed measurer accepts even an invented name. With a list,
    // names outside it are refused and case is ignored.
    EXPECT_TRUE(TFixedTextMeasurer().HasFamily(QStringLiteral("Anything")));
    TFixedTextMeasurer::TSettings settings;
    settings.Families = QStringList{QStringLiteral("Liberation Mono")};
    const TFixedTextMeasurer fixed(settings);
    EXPECT_TRUE(fixed.HasFamily(QStringLiteral("liberation mono")));
    EXPECT_FALSE(fixed.HasFamily(QStringLiteral("Arial")));
}

// Near and far follow the reading direction: right-to-left text starts at the right, so near puts
// it there and far puts it at the left.
TEST(Graphics, StringsAlignNearFarAndRightToLeft)
{
    struct Case
    {
        TStringAlignment alignment;
        bool rtl;
        bool atLeft;
    };
    const Case cases[] = {{StringAlignmentNear, false, true},
                          {StringAlignmentFar, false, false},
                          {StringAlignmentNear, true, false},
                          {StringAlignmentFar, true, true}};
    TGPFont font("Arial", 20);
    TGPSolidBrush black(kBlack);
    for (const Case& c : cases) {
        QImage image = WhiteImage(200, 40);
        TGPStringFormat format(c.rtl ? StringFormatFlagsDirectionRightToLeft : 0);
        format.SetAlignment(c.alignment);
        {
            TGPGraphics g(image);
            g.DrawString("xx", font, {0, 0, 200, 40}, &format, black);
        }
        // The start values lie outside the image on opposite sides, so any dark pixel replaces
        // both; last still at -1 means that nothing was drawn.
        int first = image.width(), last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x : DarkColumns(image, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        ASSERT_GE(last, 0);
        // The outermost dark pixel must be within five pixels of its edge: below 5 on the left, or
        // 195 to 199 on the right.
        if (c.atLeft)
            EXPECT_LT(first, 5) << c.alignment << c.rtl;
        else
            EXPECT_GT(last, 194) << c.alignment << c.rtl;
    }
}

TEST(Graphics, RecordedPicturesReplayStretchedAtAnyResolution)
{
    TGPMetafile meta(100, 100);
    {
        TGPGraphics g(meta);
        EXPECT_TRUE(meta.IsRecording());
        // The data stays empty while a graphics object is recording; it is there once that object
        // is destroyed at the end of the block.
        EXPECT_TRUE(meta.Data().isEmpty());
        TGPSolidBrush red(0xFFFF0000);
        g.FillRectangle(red, {9.5f, 9.5f, 20, 20});
    }
    ASSERT_FALSE(meta.IsRecording());
    std::unique_ptr<TGPMetafile> copy = TGPMetafile::FromBytes(meta.Data());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), 100);
    // Bytes that are not a recording give a null pointer, not an empty picture.
    EXPECT_EQ(TGPMetafile::FromBytes("BM not a picture"), nullptr);

    for (int dpiFactor : {1, 4}) {
        QImage image = WhiteImage(200, 200);
        // The target size is given in pixels, so a fourfold resolution of the image must not
        // change where the picture lands.
        image.setDotsPerMeterX(image.dotsPerMeterX() * dpiFactor);
        image.setDotsPerMeterY(image.dotsPerMeterY() * dpiFactor);
        {
            TGPGraphics g(image);
            EXPECT_EQ(g.DrawImage(*copy, {0, 0, 200, 200}), TGPStatus::Ok);
        }
        // Drawn at twice its size, the red square goes from pixels 10 to 29 to about 20 to 59. The
        // probes outside it leave one pixel of room at each border.
        EXPECT_EQ(image.pixel(20, 20), 0xFFFF0000u) << dpiFactor;
        EXPECT_EQ(image.pixel(59, 59), 0xFFFF0000u) << dpiFactor;
        EXPECT_EQ(image.pixel(61, 61), 0xFFFFFFFFu) << dpiFactor;
        EXPECT_EQ(image.pixel(18, 18), 0xFFFFFFFFu) << dpiFactor;
    }

    TGPMetafile busy(10, 10);
    TGPGraphics recording(busy);
    QImage image = WhiteImage();
    TGPGraphics g(image);
    // The picture is still being recorded by the object above, so drawing it is refused.
    EXPECT_EQ(g.DrawImage(busy, {0, 0, 10, 10}), TGPStatus::InvalidParameter);
}

TEST(Graphics, RestoreOnExitGivesASharedPenBackAsItWas)
{
    TGPPen pen(0xFF102030, 1);
    const TGPPen before = pen;
    try {
        // The guard is made before the first change and restores in its destructor, which stack
        // unwinding runs before the catch block is entered.
        TRestoreOnExit<TGPPen> keep(pen);
        pen.SetWidth(3);
        pen.SetDashStyle(DashStyleDash);
        pen.SetAlignment(PenAlignmentInset);
        pen.SetColor(0x80FFFFFF);
        pen.SetLineJoin(LineJoinRound);
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    // Comparing whole pens covers all five changed settings at once.
    EXPECT_EQ(pen, before);
}
