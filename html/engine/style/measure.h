#pragma once

#include "html/markup/css/css_tokenizer.h" // TMeasureUnit

#include <QStringView>
#include <cmath>
#include <cstdint>
#include <limits>

class TCSSTokenSequence;
class TElementStyle;

enum TMeasureFlag : uint8_t { mfAuto, mfInherit, mfLeft, mfRight, mfCenter, mfTop, mfBottom };

class TMeasureFlags
{
public:
    constexpr bool Contains(TMeasureFlag f) const { return (fBits >> f) & 1u; }
    constexpr void Include(TMeasureFlag f) { fBits |= uint8_t(1u << f); }
    constexpr void Exclude(TMeasureFlag f) { fBits &= uint8_t(~(1u << f)); }
    constexpr void Set(TMeasureFlag f, bool on) { on ? Include(f) : Exclude(f); }
    friend constexpr bool operator==(TMeasureFlags, TMeasureFlags) = default;

private:
    uint8_t fBits = 0;
};

// What a percentage is a percentage of. The base is named, not pointed at: it is looked
// up through the measure's style (its element, that element's container, parent,
// positioned ancestor) each time the measure converts, so copying a measure, or moving
// the element it belongs to, never leaves it reading another object's memory.
enum TMeasureBase : uint8_t {
    mbNone,             // no base: a percentage gives 0
    mbValue,            // the number in ParentValue (bases that are not an element field)
    mbContainerWidth,   // InnerWidth of the element's container
    mbContainerHeight,  // InnerHeight of the element's container
    mbPositionedWidth,  // InnerWidth of the element's positioned ancestor
    mbPositionedHeight, // InnerHeight of the element's positioned ancestor
    mbOffsetWidth,      // the offsets' base: mbPositionedWidth for an absolute or fixed
    mbOffsetHeight,     // box, mbContainerWidth otherwise (Height likewise)
    mbOwnWidth,         // InnerWidth of the element itself
    mbOwnHeight,        // InnerHeight of the element itself
    mbParentFontSize,   // font size of the parent element's style (16 px at the root)
    mbOwnFontSize       // font size of the measure's own style
};

// The marker of an empty pixel cache.
inline constexpr int32_t MeasureNotComputed = -123456;

// The font size every root starts from and the em base of a root's own font size.
inline constexpr float InitialFontSize = 16;

// A CSS length: the number as written with its unit, the percentage base, flags, and
// the cached whole pixels. Every length of the engine becomes pixels through
// MeasureToPixels (rounded half away from zero) or FPixels (unrounded).
//
// Copying copies everything, including the owning style and the base; a style that
// copies lengths (from another style, or from one side to another) uses AssignValue,
// which keeps the target's own style and percentage base and drops the cache.
struct TMeasure
{
    // The fields are ordered so that the one-byte ones share the padding after the
    // 32-bit ones: 24 bytes a length, and a computed style holds some thirty of them.
    float fValue = 0;
    mutable int32_t xPixels = MeasureNotComputed;
    // The style the length belongs to: its zoom, surface DPI, element and font size.
    // Without a style a length converts as on a root at 96 DPI: em and rem are 16 px,
    // vw and vh 0, and a percentage needs a base of mbValue.
    TElementStyle* Style = nullptr;
    int32_t ParentValue = 0; // the base when Parent is mbValue
    TMeasureUnit fMUnit = muPX;
    TMeasureBase Parent = mbNone;
    TMeasureFlags Flags;

    // A length of n pixels.
    static TMeasure Pixels(float n);

    bool GetMeasureAuto() const { return Flags.Contains(mfAuto); }
    void SetMeasureAuto(bool Value) { Flags.Set(mfAuto, Value); }
    void SetMeasureUnit(TMeasureUnit U);
    void SetMeasureValue(float X);
    void SetMeasurePixels(int32_t N);
    void Reset() const { xPixels = MeasureNotComputed; }
    bool MeasureIsRelative() const { return fMUnit == muPercent || fMUnit == muVW || fMUnit == muVH; }
    // Percentage base: a named one, or a fixed number (mbValue).
    void SetBase(TMeasureBase Base) { Parent = Base; }
    void SetBaseValue(int32_t Base);

    // Whole pixels; 0 for auto. Cached, except for %, vw and vh whose base can change.
    // Layout asks for the same lengths on every box of every layout, so the cached
    // answer is given inline.
    int32_t MeasureToPixels() const
    {
        if (GetMeasureAuto())
            return 0;
        if (xPixels != MeasureNotComputed && !MeasureIsRelative())
            return xPixels;
        return ConvertToPixels();
    }
    // Pixels without rounding and caching; the auto flag is ignored; ms and s give 0.
    float FPixels() const;

    // Reads the current token of TS: a number (px), percentage or dimension, or one of
    // the keywords auto, inherit, smaller, larger, center, left, right, top, bottom
    // (ignoring case); what it reads replaces the keyword flags read before. Anything
    // else leaves the length as it was. TS does not move.
    void Decode(TCSSTokenSequence& TS);
    // Reads attribute text such as "100", "50%", "2em", "auto"; a missing or unknown
    // unit keeps the current one.
    void Parse(QStringView s);

    // Value, unit and flags of Source; this length keeps its style and its base, its
    // cache is cleared.
    void AssignValue(const TMeasure& Source);

private:
    float ConvertFloat(bool ForCache) const;
    // Converts and caches: the rest of MeasureToPixels.
    int32_t ConvertToPixels() const;
};

static_assert(sizeof(TMeasure) <= 24, "a length is held in every style many times over");

// Whole pixels of a float length: rounded half away from zero, limited to the Integer
// range (NaN gives 0). Inline and without std::round, which is a library call on the
// baseline x86-64 target: layout rounds every length it reads.
inline int32_t PixelsOf(double x)
{
    if (!(x > double(std::numeric_limits<int32_t>::min())))
        return std::isnan(x) ? 0 : std::numeric_limits<int32_t>::min();
    if (!(x < double(std::numeric_limits<int32_t>::max())))
        return std::numeric_limits<int32_t>::max();
    // Truncated, then moved away from zero by a fraction of a half or more (the fraction
    // is exact in this range).
    int64_t whole = int64_t(x);
    const double fraction = x - double(whole);
    if (fraction >= 0.5)
        ++whole;
    else if (fraction <= -0.5)
        --whole;
    return int32_t(whole);
}
