#pragma once

#include <cstdint>

// Value types and enumerations of the graphics layer. Names and numeric values follow
// the drawing interface the engine was written against, so that the engine's
// arithmetic and its stored values carry over unchanged.

// Result of an operation that does not raise (object construction, parameter checks).
enum class TGPStatus : int32_t {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    WrongState = 8,
};

struct TGPPointF
{
    float X = 0;
    float Y = 0;

    friend bool operator==(const TGPPointF&, const TGPPointF&) = default;
};

struct TGPRectF
{
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    float GetRight() const { return X + Width; }
    float GetBottom() const { return Y + Height; }
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }

    friend bool operator==(const TGPRectF&, const TGPRectF&) = default;
};

inline TGPRectF MakeRect(float x, float y, float width, float height)
{
    return {x, y, width, height};
}

// Colours are ARGB: alpha in bits 24..31, red 16..23, green 8..15, blue 0..7.
using TGPColor = uint32_t;

inline TGPColor MakeColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

enum TSmoothingMode : int32_t {
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

enum TCompositingMode : int32_t { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };

enum TFillMode : int32_t { FillModeAlternate = 0, FillModeWinding = 1 };

// Prepend applies the new operation before the existing transform (it multiplies on
// the left); append applies it after.
enum TMatrixOrder : int32_t { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

enum TCombineMode : int32_t {
    CombineModeReplace = 0,
    CombineModeIntersect = 1,
    CombineModeUnion = 2,
    CombineModeXor = 3,
    CombineModeExclude = 4,
};

enum TDashStyle : int32_t {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
};

// Center strokes on the outline; Inset keeps closed shapes' strokes inside the outline.
enum TPenAlignment : int32_t { PenAlignmentCenter = 0, PenAlignmentInset = 1 };

enum TLineCap : int32_t { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2 };

enum TLineJoin : int32_t { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2 };

enum TWrapMode : int32_t {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};

enum TLinearGradientMode : int32_t {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
};

enum TBrushType : int32_t {
    BrushTypeSolidColor = 0,
    BrushTypeTextureFill = 2,
    BrushTypeLinearGradient = 4,
};

// Font style bits of the drawing layer; the same values as the byte of TFontStyles.
enum TGPFontStyleBits : int32_t {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};
