/*
 * Builds texture and gradient brushes and checks their input. A constructor has no result to
 * return, so bad input is marked in the brush's status, which the caller reads with GetLastStatus.
 * SetInterpolationColors reports through its result instead and leaves that status alone.
 */
#include "platform/graphics/brush.h"

#include <algorithm>
#include <cmath>

TGPTextureBrush::TGPTextureBrush(const TGPImage& image, TWrapMode wrapMode)
    : TGPBrush(BrushTypeTextureFill), fTexture(image.Image()), fWrapMode(wrapMode)
{
    if (fTexture.isNull())
        fStatus = TGPStatus::InvalidParameter;
}

TGPLinearGradientBrush::TGPLinearGradientBrush(TGPPointF point1, TGPPointF point2, TGPColor color1,
                                               TGPColor color2)
    : TGPBrush(BrushTypeLinearGradient), fStart(point1), fEnd(point2), fStops{{0, color1}, {1, color2}}
{
    if (point1 == point2)
        fStatus = TGPStatus::InvalidParameter;
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, TGPColor color1, TGPColor color2,
                                               TLinearGradientMode mode)
    : TGPLinearGradientBrush({rect.X, rect.Y},
                             mode == LinearGradientModeVertical ? TGPPointF{rect.X, rect.GetBottom()}
                                                                : TGPPointF{rect.GetRight(), rect.Y},
                             color1, color2)
{
    if (rect.IsEmptyArea())
        fStatus = TGPStatus::InvalidParameter;
}

TGPStatus TGPLinearGradientBrush::SetInterpolationColors(const TGPColor* colors, const float* positions,
                                                         int32_t count)
{
    if (count < 2 || !colors || !positions)
        return TGPStatus::InvalidParameter;
    // Collected aside and moved in at the end, so a bad position halfway leaves the old stops
    // whole.
    std::vector<TStop> stops;
    stops.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        float p = positions[i];
        // NaN needs the finite test, since it compares as not smaller and would slip through.
        // Equal positions pass: 0, 0.5, 0.5, 1 puts two colours at 0.5, a hard edge.
        if (!std::isfinite(p) || (i > 0 && p < stops.back().Position))
            return TGPStatus::InvalidParameter;
        stops.push_back({std::clamp(p, 0.0f, 1.0f), colors[i]});
    }
    fStops = std::move(stops);
    return TGPStatus::Ok;
}
