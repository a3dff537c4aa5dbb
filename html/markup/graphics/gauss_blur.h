#pragma once

#include "platform/runtime/geometry.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

// Gaussian blur in fixed-point arithmetic for box shadows and blurred backgrounds.
// Kernel weights are integers summing to about 2^24, so each tap is one integer
// multiply-add per byte and the division is a shift. Works on 32-bit bitmaps (QImage
// Format_ARGB32 or Format_ARGB32_Premultiplied), on the four bytes of each pixel alike.

inline constexpr int32_t kGaussMaxRadius = 30;
inline constexpr int32_t kGaussTaps = 2 * kGaussMaxRadius + 1;

struct TGaussKernel
{
    // Taps used on each side of the centre (1 to kGaussMaxRadius).
    int32_t Radius = 1;
    // Indexed by offset + kGaussMaxRadius. The used float weights sum to 1; the used
    // integer weights are the same in 24-bit fixed point.
    std::array<float, kGaussTaps> Weights{};
    std::array<int32_t, kGaussTaps> IntWeights{};

    int32_t IntWeight(int32_t offset) const { return IntWeights[offset + kGaussMaxRadius]; }
};

// Fills K for the standard deviation Deviation (in pixels): the kernel ends at the
// largest offset whose dropped tails (both sides together) still reach
// CutMass / (2 * MassDivisor) of the whole mass. Integer weights beyond the radius are
// left as they were. A deviation that is not positive gives the narrowest kernel.
void MakeGaussKernel(TGaussKernel& K, double Deviation, float MassDivisor, float CutMass);

// True when any of the Count pixels at P differs from Value.
bool PixelsDiffer(const uint32_t* P, uint32_t Value, int32_t Count);

// Blurs Data[Lo..Hi] in place (Data has Last + 1 pixels; Lo and Hi are limited to it).
// Taps outside Lo..Hi read the pixel at that end. Positions within the kernel radius of
// either end are always computed; the others only when they lie outside SkipLo..SkipHi.
// Scratch must hold at least Last + 1 pixels.
void BlurLine(uint32_t* Data, int32_t Last, const TGaussKernel& K, int32_t SkipHi, int32_t SkipLo,
              int32_t Hi, int32_t Lo, uint32_t* Scratch);

// Blurs the region (corners inclusive, limited to the bitmap) first along its rows,
// skipping the columns Inner.Left..Inner.Right, then along its columns that lie outside
// Inner.Left..Inner.Right, skipping the rows Inner.Top..Inner.Bottom. Lines whose
// pixels are all equal are left alone; a region one pixel wide or high does nothing.
void BlurRegion(QImage& Bitmap, const TGaussKernel& K, TRect Region, const TRect& Inner);

// Copies the square (corners inclusive) upside down: its row y lands on row RowSum - y.
// Parts outside the bitmap are neither read nor written.
void MirrorRows(QImage& Bitmap, const TRect& Square, int64_t RowSum);
// Copies the square left-right: its column x lands on column ColumnSum - x.
void MirrorColumns(QImage& Bitmap, const TRect& Square, int64_t ColumnSum);

// The blurred cross-section of a shadow edge, 8e + 1 pixels: 2e transparent, 4e of the
// colour, 2e + 1 transparent, the first 8e blurred. Away from the two colour edges the
// blurred profile is constant, so only a window of fixed length is stored and At maps
// any index onto it; a huge e costs no memory.
class TShadowProfile
{
public:
    TShadowProfile(int64_t e, uint32_t Color, const TGaussKernel& K);
    int64_t Length() const { return 8 * fE + 1; }
    uint32_t At(int64_t index) const;

private:
    int64_t fE;
    int64_t fStoredE;
    std::vector<uint32_t> fPixels;
};

// Columns FirstColumn..LastColumn take profile pixels from FirstIndex on, one per
// column, in every row Top..Bottom; what lies outside the bitmap is left out.
void CopyProfileToColumns(QImage& Bitmap, const TShadowProfile& Profile, int64_t FirstColumn,
                          int64_t LastColumn, int64_t FirstIndex, int64_t Top, int64_t Bottom);
// Rows FirstRow..LastRow take profile pixels from FirstIndex on, one per row, across the
// columns Left..Right.
void CopyProfileToRows(QImage& Bitmap, const TShadowProfile& Profile, int64_t FirstRow,
                       int64_t LastRow, int64_t FirstIndex, int64_t Left, int64_t Right);

// Blurs the edges of a shape of colour ARGB that the caller has filled into the bitmap
// inside R, leaving its interior untouched. Nothing happens for Radius < 0.1; a bitmap
// that is not 32-bit raises "Blur only works for 32-bit bitmaps". With UniformCorners
// one corner is blurred and mirrored into the three others.
void DrawShadowBlur(QImage& Bitmap, const TRect& R, uint32_t ARGB, bool UniformCorners,
                    int32_t CornerRadius, float Radius);
