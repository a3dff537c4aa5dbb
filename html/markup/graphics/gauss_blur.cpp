/*
 * Softens the edges of a filled shape in a 32-bit bitmap with a separable Gaussian blur.
 * DrawShadowBlur builds a kernel, blurs corner squares in the bitmap itself, then paints the
 * straight edges between them from a profile that is blurred once. BlurRegion splits the
 * two-dimensional blur into a row pass followed by a column pass, and both hand single lines to
 * BlurLine. The shape must already be in the bitmap, because the corner blur reads its pixels.
 */
#include "html/markup/graphics/gauss_blur.h"

#include "html/markup/graphics/bitmap_effects.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Shadow radii beyond this are treated as this: the kernel stops at 30 taps anyway, and
// the geometry stays far inside 64-bit arithmetic.
constexpr float kMaxShadowRadius = 1 << 20;
// Half the length of the profile window kept in memory: twice this exceeds the widest
// kernel reach, so the blurred profile is constant beyond it.
constexpr int64_t kProfileWindowE = 32;

// The rectangle with its coordinates limited to -1..limit, which changes nothing for
// the pixels of a bitmap limit pixels wide or high.
TRect LimitRect(int64_t left, int64_t top, int64_t right, int64_t bottom, int32_t width, int32_t height)
{
    // The clamp runs in 64 bits before the narrowing cast, so a bound far outside the int32_t
    // range becomes -1 or max instead of wrapping.
    auto limit = [](int64_t v, int32_t max) { return static_cast<int32_t>(std::clamp<int64_t>(v, -1, max)); };
    return {limit(left, width), limit(top, height), limit(right, width), limit(bottom, height)};
}

// A skip range that contains no position.
constexpr TRect kNoInner{1, 1, 0, 0};

uint32_t* Row(QImage& Bitmap, int64_t y)
{
    // Non-const scanLine detaches a QImage that shares its pixels, so writes through this pointer
    // do not show up in other copies. The cast relies on four bytes per pixel, and y must lie
    // inside the bitmap.
    return reinterpret_cast<uint32_t*>(Bitmap.scanLine(static_cast<int>(y)));
}

} // namespace

void MakeGaussKernel(TGaussKernel& K, double Deviation, float MassDivisor, float CutMass)
{
    // Written as a negation so that NaN takes the fallback too.
    if (!(Deviation > 0))
        Deviation = 0.0001; // the smallest deviation of four decimals: one tap of weight 1
    std::array<double, kGaussTaps> w{};
    double sum = 0;
    for (int32_t i = -kGaussMaxRadius; i <= kGaussMaxRadius; ++i) {
        const double x = i / Deviation;
        w[i + kGaussMaxRadius] = std::exp(-x * x / 2);
        sum += w[i + kGaussMaxRadius];
    }
    for (int32_t i = 0; i < kGaussTaps; ++i) {
        w[i] /= sum;
        K.Weights[i] = static_cast<float>(w[i]);
    }

    // With deviation 1, MassDivisor 255 and CutMass 1 the cut is 1/510, about 0.00196. The tail
    // beyond offset 3 holds about 0.00027 and the tail beyond offset 2 about 0.0091, so the search
    // stops at r = 2 and the kernel has five taps.
    const double cut = CutMass / (2.0 * MassDivisor);
    K.Radius = 1;
    // Searched from the widest radius down; tail is the mass of the offsets beyond r on
    // both sides (offset r itself is added after r has been tested).
    double tail = 0;
    // At r = 30 the tail is still 0, so a positive cut gives a radius of at most 29. When no r
    // down to 2 qualifies, the radius stays 1.
    for (int32_t r = kGaussMaxRadius; r >= 2; --r) {
        if (tail >= cut) {
            K.Radius = r;
            break;
        }
        tail += w[kGaussMaxRadius + r] + w[kGaussMaxRadius - r];
    }

    // The kept weights are divided by their own sum; otherwise the mass lost with the tails would
    // make blurred bytes too small.
    double used = 0;
    for (int32_t i = -K.Radius; i <= K.Radius; ++i)
        used += w[i + kGaussMaxRadius];
    for (int32_t i = -K.Radius; i <= K.Radius; ++i) {
        const double v = w[i + kGaussMaxRadius];
        // Rounding down could leave the integer sum short by up to one unit per tap, and the
        // truncating shift in BlurLine would turn that into darker flat areas.
        K.IntWeights[i + kGaussMaxRadius] = static_cast<int32_t>(std::ceil(v * 16777215.0 / used));
        K.Weights[i + kGaussMaxRadius] = static_cast<float>(v / used);
    }
}

bool PixelsDiffer(const uint32_t* P, uint32_t Value, int32_t Count)
{
    for (int32_t i = 0; i < Count; ++i)
        if (P[i] != Value)
            return true;
    return false;
}

void BlurLine(uint32_t* Data, int32_t Last, const TGaussKernel& K, int32_t SkipHi, int32_t SkipLo,
              int32_t Hi, int32_t Lo, uint32_t* Scratch)
{
    Lo = std::max(Lo, 0);
    Hi = std::min(Hi, Last);
    if (Lo > Hi)
        return;
    // IntWeight does not check its index, so the radius is limited here before it is used as an
    // offset.
    const int32_t radius = std::clamp(K.Radius, 1, kGaussMaxRadius);
    // Skipped positions keep their old pixel only because the range is copied to Scratch first:
    // the copy back at the end writes the whole of Lo..Hi.
    std::copy(Data + Lo, Data + Hi + 1, Scratch + Lo);
    for (int32_t p = Lo; p <= Hi; ++p) {
        const bool nearEnd = p < Lo + radius || p > Hi - radius;
        if (!nearEnd && p >= SkipLo && p <= SkipHi)
            continue;
        // Ceiled weights sum to less than 2^24 + 61, so 255 times that fits 32 bits.
        uint32_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
        for (int32_t k = -radius; k <= radius; ++k) {
            // Taps read Data while results go to Scratch, so no tap sees a pixel that is already
            // blurred.
            const uint32_t px = Data[std::clamp(p + k, Lo, Hi)];
            const auto w = static_cast<uint32_t>(K.IntWeight(k));
            b0 += w * (px & 0xFF);
            b1 += w * ((px >> 8) & 0xFF);
            b2 += w * ((px >> 16) & 0xFF);
            b3 += w * (px >> 24);
        }
        // The shift by 24 divides by the fixed-point scale and drops the fraction: a byte of 200
        // under weights summing to 2^23, with 0 under the rest, gives 100.
        Scratch[p] = (b0 >> 24) | ((b1 >> 24) << 8) | ((b2 >> 24) << 16) | ((b3 >> 24) << 24);
    }
    std::copy(Scratch + Lo, Scratch + Hi + 1, Data + Lo);
}

void BlurRegion(QImage& Bitmap, const TGaussKernel& K, TRect Region, const TRect& Inner)
{
    // Other formats are ignored here without an error; DrawShadowBlur raises its exception before
    // it gets this far.
    if (!IsARGBBitmap(Bitmap))
        return;
    const int32_t width = Bitmap.width();
    const int32_t height = Bitmap.height();
    Region.Left = std::max(Region.Left, 0);
    Region.Top = std::max(Region.Top, 0);
    Region.Right = std::min(Region.Right, width - 1);
    Region.Bottom = std::min(Region.Bottom, height - 1);
    // Corners are inclusive, so a difference of 1 means two pixels. The test also stops a region
    // that lies wholly outside the bitmap, whose limited bounds cross over.
    if (Region.Right - Region.Left <= 1 || Region.Bottom - Region.Top <= 1)
        return;

    // Indexed by absolute x in the row pass and by absolute y in the column pass, hence the longer
    // side.
    std::vector<uint32_t> scratch(static_cast<size_t>(std::max(width, height)));
    for (int32_t y = Region.Top; y <= Region.Bottom; ++y) {
        uint32_t* row = Row(Bitmap, y);
        if (PixelsDiffer(row + Region.Left, row[Region.Left], Region.Right - Region.Left + 1))
            BlurLine(row, width - 1, K, Inner.Right, Inner.Left, Region.Right, Region.Left, scratch.data());
    }

    // BlurLine needs adjacent pixels, so each column is gathered here, blurred and written back.
    // Entries sit at their absolute y, which lets the region's bounds be passed on unchanged.
    std::vector<uint32_t> column(static_cast<size_t>(height));
    for (int32_t x = Region.Left; x <= Region.Right; ++x) {
        if (x >= Inner.Left && x <= Inner.Right)
            continue;
        for (int32_t y = Region.Top; y <= Region.Bottom; ++y)
            column[y] = Row(Bitmap, y)[x];
        if (!PixelsDiffer(column.data() + Region.Top, column[Region.Top], Region.Bottom - Region.Top + 1))
            continue;
        // The high bound comes before the low one in both pairs; swapping Bottom and Top of the
        // region would make the range empty and blur nothing.
        BlurLine(column.data(), height - 1, K, Inner.Bottom, Inner.Top, Region.Bottom, Region.Top,
                 scratch.data());
        for (int32_t y = Region.Top; y <= Region.Bottom; ++y)
            Row(Bitmap, y)[x] = column[y];
    }
}

namespace {

// A rectangle (inclusive bounds) limited to the bitmap; empty when Right < Left or Bottom < Top.
struct TClip
{
    int64_t Left, Top, Right, Bottom;
};

TClip ClipToBitmap(const QImage& Bitmap, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return {std::max<int64_t>(left, 0), std::max<int64_t>(top, 0), std::min<int64_t>(right, Bitmap.width() - 1),
            std::min<int64_t>(bottom, Bitmap.height() - 1)};
}

// Copies the visible part of the square to (ToX(x), ToY(y)); the source is read whole
// before anything is written, so source and target may overlap.
template <class MapX, class MapY>
void CopySquare(QImage& Bitmap, const TRect& Square, MapX ToX, MapY ToY)
{
    const TClip c = ClipToBitmap(Bitmap, Square.Left, Square.Top, Square.Right, Square.Bottom);
    // This has to precede the buffer: an empty clip could give a negative size, which becomes huge
    // as size_t.
    if (c.Right < c.Left || c.Bottom < c.Top)
        return;
    const int64_t w = c.Right - c.Left + 1;
    std::vector<uint32_t> copy(static_cast<size_t>(w * (c.Bottom - c.Top + 1)));
    for (int64_t y = c.Top; y <= c.Bottom; ++y)
        std::copy_n(Row(Bitmap, y) + c.Left, w, copy.begin() + (y - c.Top) * w);
    for (int64_t y = c.Top; y <= c.Bottom; ++y) {
        const int64_t ty = ToY(y);
        if (ty < 0 || ty >= Bitmap.height())
            continue;
        uint32_t* target = Row(Bitmap, ty);
        for (int64_t x = c.Left; x <= c.Right; ++x) {
            const int64_t tx = ToX(x);
            if (tx >= 0 && tx < Bitmap.width())
                target[tx] = copy[(y - c.Top) * w + (x - c.Left)];
        }
    }
}

} // namespace

void MirrorRows(QImage& Bitmap, const TRect& Square, int64_t RowSum)
{
    // With RowSum 58, rows 4..16 land on rows 54..42.
    CopySquare(Bitmap, Square, [](int64_t x) { return x; }, [RowSum](int64_t y) { return RowSum - y; });
}

void MirrorColumns(QImage& Bitmap, const TRect& Square, int64_t ColumnSum)
{
    CopySquare(Bitmap, Square, [ColumnSum](int64_t x) { return ColumnSum - x; }, [](int64_t y) { return y; });
}

TShadowProfile::TShadowProfile(int64_t e, uint32_t Color, const TGaussKernel& K)
    : fE(std::max<int64_t>(e, 0)), fStoredE(std::min(fE, kProfileWindowE))
{
    // For e = 5 this gives 41 pixels with the colour at 10..29. For e = 0 a single transparent
    // pixel remains and there is nothing to blur.
    const int64_t n = 8 * fStoredE + 1;
    fPixels.assign(static_cast<size_t>(n), 0);
    std::fill(fPixels.begin() + 2 * fStoredE, fPixels.begin() + 6 * fStoredE, Color);
    if (fStoredE > 0) {
        std::vector<uint32_t> scratch(fPixels.size());
        const auto last = static_cast<int32_t>(n - 1);
        // The range ends at last - 1, so the final pixel is neither blurred nor read by a tap and
        // stays transparent.
        BlurLine(fPixels.data(), last, K, kNoInner.Right, kNoInner.Left, last - 1, 0, scratch.data());
    }
}

uint32_t TShadowProfile::At(int64_t index) const
{
    // Each half is measured from its own colour edge and limited to the stored window. With e =
    // 100 and 32 stored, index 200 maps to 64, the first coloured pixel, index 300 is held at 127
    // and index 600 maps to 192. Up to e = 32 the mapping changes nothing.
    index = std::clamp<int64_t>(index, 0, 8 * fE);
    const int64_t s = fStoredE;
    int64_t stored;
    if (index < 4 * fE)
        stored = 2 * s + std::clamp<int64_t>(index - 2 * fE, -2 * s, 2 * s - 1);
    else
        stored = 6 * s + std::clamp<int64_t>(index - 6 * fE, -2 * s, 2 * s);
    return fPixels[static_cast<size_t>(stored)];
}

void CopyProfileToColumns(QImage& Bitmap, const TShadowProfile& Profile, int64_t FirstColumn,
                          int64_t LastColumn, int64_t FirstIndex, int64_t Top, int64_t Bottom)
{
    const TClip c = ClipToBitmap(Bitmap, FirstColumn, Top, LastColumn, Bottom);
    if (c.Right < c.Left || c.Bottom < c.Top)
        return;
    std::vector<uint32_t> line(static_cast<size_t>(c.Right - c.Left + 1));
    // Counted from FirstColumn, not from the clipped edge, so a strip cut off at the bitmap's left
    // side keeps its alignment.
    for (int64_t x = c.Left; x <= c.Right; ++x)
        line[x - c.Left] = Profile.At(FirstIndex + (x - FirstColumn));
    for (int64_t y = c.Top; y <= c.Bottom; ++y)
        std::copy(line.begin(), line.end(), Row(Bitmap, y) + c.Left);
}

void CopyProfileToRows(QImage& Bitmap, const TShadowProfile& Profile, int64_t FirstRow,
                       int64_t LastRow, int64_t FirstIndex, int64_t Left, int64_t Right)
{
    const TClip c = ClipToBitmap(Bitmap, Left, FirstRow, Right, LastRow);
    // Only the columns need a test, because a reversed range would break std::fill; an empty row
    // range simply ends the loop below.
    if (c.Right < c.Left)
        return;
    for (int64_t y = c.Top; y <= c.Bottom; ++y) {
        uint32_t* row = Row(Bitmap, y);
        std::fill(row + c.Left, row + c.Right + 1, Profile.At(FirstIndex + (y - FirstRow)));
    }
}

void DrawShadowBlur(QImage& Bitmap, const TRect& R, uint32_t ARGB, bool UniformCorners,
                    int32_t CornerRadius, float Radius)
{
    // NaN fails the comparison and returns as well. The test precedes the format check, so a tiny
    // radius raises nothing on any bitmap.
    if (!(Radius >= 0.1f))
        return;
    if (!IsARGBBitmap(Bitmap))
        throw Exception(QStringLiteral("Blur only works for 32-bit bitmaps"));
    Radius = std::min(Radius, kMaxShadowRadius);
    const int32_t width = Bitmap.width();
    const int32_t height = Bitmap.height();

    // The strips are painted in this premultiplied colour, so they match the corners only if the
    // caller's fill has the same form.
    const uint32_t color = PremultiplyARGB(ARGB);
    TGaussKernel K;
    MakeGaussKernel(K, static_cast<double>(RoundHalfEven(Radius * 10000.0)) / 10000.0, 255, 1);

    const int64_t ceilRadius = static_cast<int64_t>(std::ceil(Radius));
    const int64_t corner = 2 * static_cast<int64_t>(CornerRadius);
    // b is half the side of a corner square and d the inset of the untouched interior. Radius 2.3
    // without rounded corners gives b = 6 and d = 5; CornerRadius 4 raises both to 8.
    const int64_t b = std::max(2 * ceilRadius, corner);
    const int64_t d = std::max(static_cast<int64_t>(std::ceil(2 * Radius)), corner);
    const int64_t left = R.Left, top = R.Top, right = R.Right, bottom = R.Bottom;
    const int64_t innerLeft = left + d, innerTop = top + d, innerRight = right - d, innerBottom = bottom - d;

    // Too small for separate edges: at d = 5 a shape with right - left = 11 leaves an inner
    // difference of 1, so the whole shape plus a margin of d is blurred in one go.
    if (innerRight - innerLeft <= 1 || innerBottom - innerTop <= 1) {
        BlurRegion(Bitmap, K, LimitRect(left - d, top - d, right + d, bottom + d, width, height), kNoInner);
        return;
    }

    const TRect inner = LimitRect(innerLeft, innerTop, innerRight, innerBottom, width, height);
    auto square = [&](int64_t x, int64_t y) { return LimitRect(x - b, y - b, x + b, y + b, width, height); };

    const int64_t e = std::max(ceilRadius, corner);
    const TShadowProfile profile(e, color, K);

    BlurRegion(Bitmap, K, square(left, top), inner);
    // A square cut off by the bitmap's border would mirror incompletely, so the other corners are
    // then blurred one by one.
    const bool topLeftInside = left - b >= 0 && top - b >= 0 && left + b <= width - 1 && top + b <= height - 1;
    if (UniformCorners && topLeftInside) {
        const TRect topLeft = square(left, top);
        // The sum takes row top to bottom - 2, which is also where the bottom strip has its last
        // coloured profile pixel.
        MirrorRows(Bitmap, topLeft, top + bottom - 2);
        MirrorColumns(Bitmap, topLeft, left + right - 2);
        // Reads the top right corner, so it must follow MirrorColumns, which puts it there.
        MirrorRows(Bitmap, square(right, top), top + bottom - 2);
    } else {
        BlurRegion(Bitmap, K, square(right, top), inner);
        BlurRegion(Bitmap, K, square(left, bottom), inner);
        BlurRegion(Bitmap, K, square(right, bottom), inner);
    }

    // The strips replace pixels instead of blending and come after the corners, overwriting the
    // row or column they share with a corner square. Index 2e, the first coloured pixel, falls on
    // column left.
    CopyProfileToColumns(Bitmap, profile, left - 2 * e, left + 2 * e - 1, 0, top + b, bottom - b);
    CopyProfileToColumns(Bitmap, profile, right - 1 - 2 * e, right - 1 + 2 * e, 4 * e, top + b, bottom - b);
    CopyProfileToRows(Bitmap, profile, top - 2 * e, top + 2 * e, 0, left + b, right - b);
    CopyProfileToRows(Bitmap, profile, bottom - 1 - 2 * e, bottom - 1 + 2 * e, 4 * e, left + b, right - b);
}
