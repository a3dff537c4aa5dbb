/*
 * Checks how a CSS length becomes pixels, both through a style that supplies zoom, font size and
 * percentage base and through a bare TMeasure. Text enters by Apply, Decode or Parse. It comes out
 * as whole pixels from MeasureToPixels, as fractional ones from FPixels, or as text from Describe.
 * Whole-pixel results are cached, so the order of writes and reads matters: a style's Zoom is
 * either written before the first measurement or changed through SetZoom.
 */
#include "html/engine/style/measure.h"

#include "html/engine/support/style_test_util.h"

#include <limits>
#include <gtest/gtest.h>

namespace {

struct LengthCase
{
    const char* value;  // the width declaration's value
    float zoom;
    float fontSize;     // the style's font size in px
    int32_t base;       // percentage base
    int32_t pixels;
};

// A style not bound to an element is a root at 96 DPI.
int32_t WidthPixels(const LengthCase& c)
{
    TElementStyle style;
    // A direct write is enough here because nothing has been measured yet, so no cached pixel
    // count can go stale.
    style.Zoom = c.zoom;
    // The cast drops fractions, so a row with a font size of 10.5 would be tested at 10.
    style.FontSize.SetMeasurePixels(static_cast<int32_t>(c.fontSize));
    style.Width.SetBaseValue(c.base);
    Apply(style, QStringLiteral("width: ") + QString::fromLatin1(c.value));
    return style.Width.MeasureToPixels();
}

} // namespace

TEST(Measure, LengthToPixels)
{
    // Zoom is applied before rounding: 0.5px at 1.5 is 0.75 and gives 1, whereas rounding first
    // would give 1 * 1.5 = 1.5 and so 2. Absolute units go through 96 DPI, so 12pt is 12 * 96 / 72
    // = 16. Times keep their bare number and ignore zoom, as 2s at zoom 3 shows.
    const LengthCase cases[] = {
        {"12px", 1, 16, 0, 12},
        {"12px", 1.5, 16, 0, 18},
        {"12", 1, 16, 0, 12},
        {"2.5px", 1, 16, 0, 3},    // halves away from zero
        {"-0.5px", 1, 16, 0, -1},
        {"-2.5px", 1, 16, 0, -3},
        {"50%", 1, 16, 301, 151},  // 150.5
        {"50%", 2, 16, 301, 151},  // the base is already in pixels: no zoom
        {"-50%", 1, 16, 301, -151},
        {"1in", 1, 16, 0, 96},
        {"1in", 2, 16, 0, 192},
        {"10mm", 1, 16, 0, 38},    // 37.795
        {"1cm", 1, 16, 0, 38},
        {"12pt", 1, 16, 0, 16},
        {"12pt", 1.5, 16, 0, 24},
        {"1pc", 1, 16, 0, 16},
        {"2ex", 1, 16, 0, 22},
        {"2ex", 2, 16, 0, 44},
        {"2em", 1, 16, 0, 32},
        {"2em", 1, 10, 0, 20},
        {"2em", 1.5, 16, 0, 48},   // zoom enters once, not through the font size again
        {"2rem", 1, 10, 0, 20},    // the unbound style is its own root
        {"300ms", 1, 16, 0, 300},
        {"2s", 3, 16, 0, 2},
        {"auto", 2, 16, 0, 0},
        // Nothing is nothing in any unit, at any zoom and base.
        {"0", 2, 16, 0, 0},
        {"-0px", 1.5, 16, 0, 0},
        {"0em", 1.5, 10, 0, 0},
        {"0rem", 3, 10, 0, 0},
        {"0%", 2, 16, 301, 0},
        {"0in", 2, 16, 0, 0},
        {"0vw", 1, 16, 0, 0},
        // Fractions of a pixel once zoomed.
        {"0.3px", 1.5, 16, 0, 0},  // 0.45
        {"0.5px", 1.5, 16, 0, 1},  // 0.75
        {"-1.7px", 1.5, 16, 0, -3}, // -2.55
        {"99999999999px", 1, 16, 0, INT32_MAX}, // limited, not undefined
    };
    for (const LengthCase& c : cases)
        EXPECT_EQ(WidthPixels(c), c.pixels) << c.value << " zoom " << c.zoom;
}

TEST(Measure, FloatPixelsFollowTheSameRule)
{
    TElementStyle style;
    style.Zoom = 2;
    style.FontSize.SetMeasurePixels(20);
    // The em row is 1.5 * 20 * 2 = 60; starting from the already zoomed font size of 40 would give
    // 120. The margin stays at 2.5 because FPixels does not round.
    Apply(style, u"width: 1.5em; height: 3ms; margin-top: 1.25px");
    EXPECT_FLOAT_EQ(style.Width.FPixels(), 60);  // em by the font size, zoom once
    EXPECT_FLOAT_EQ(style.Height.FPixels(), 0);  // times are no lengths here
    EXPECT_FLOAT_EQ(style.Margin()[0].FPixels(), 2.5f);
    EXPECT_FLOAT_EQ(style.FontSize.FPixels(), 40);
    EXPECT_EQ(style.FontSize.MeasureToPixels(), 40);
}

TEST(Measure, PixelsRoundHalvesAwayFromZeroWithinTheIntegerRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.49999999999999994 is the double just below 0.5; adding 0.5 and truncating would turn it
    // into 1. The values next to the limits round exactly onto INT32_MAX and INT32_MIN, so they
    // must be limited without overflowing. NaN fails every ordered comparison, so a range check
    // alone would not settle it, and 0 is expected.
    const std::pair<double, int32_t> cases[] = {
        {0, 0},           {0.49999999999999994, 0}, {0.5, 1},      {1.5, 2},   {2.5, 3},
        {-0.5, -1},       {-2.5, -3},               {-2.4999, -2}, {7.75, 8},  {-7.25, -7},
        {2147483646.5, INT32_MAX},                  {1e12, INT32_MAX},         {-1e12, INT32_MIN},
        {-2147483647.7, INT32_MIN},                 {nan, 0},
    };
    for (const auto& [value, pixels] : cases)
        EXPECT_EQ(PixelsOf(value), pixels) << value;
}

TEST(Measure, RootFontSizeRelativeToInitialSize)
{
    // Only the first entry spells out std::pair: the list's element type is deduced from it, and
    // the other braces convert to that type.
    for (auto [value, pixels] : {std::pair{"1.2em", 19}, {"120%", 19}, {"larger", 19}, {"smaller", 13},
                                 {"2rem", 32}, {"12pt", 16}}) {
        // A new root for each value makes every relative size count from 16, so 1.2em is 19.2 and
        // gives 19. Reusing one root would compound the sizes.
        TElementStyle root;
        root.FontSize.SetMeasurePixels(16);
        Apply(root, QStringLiteral("font-size: ") + QString::fromLatin1(value));
        EXPECT_EQ(root.FontSize.MeasureToPixels(), pixels) << value;
        EXPECT_EQ(root.IntFontSize, pixels) << value;
    }
}

TEST(Measure, CacheIsKeptUntilChanged)
{
    TElementStyle style;
    Apply(style, u"width: 10px");
    EXPECT_EQ(style.Width.MeasureToPixels(), 10);
    style.Zoom = 2; // a direct write leaves the cache
    EXPECT_EQ(style.Width.MeasureToPixels(), 10);
    // Zoom already holds 2 from the direct write, so a setter that returned early on an equal
    // value would leave the stale 10 in place.
    style.SetZoom(2); // the setter resets it
    EXPECT_EQ(style.Width.MeasureToPixels(), 20);
    style.Width.SetMeasureValue(7);
    EXPECT_EQ(style.Width.MeasureToPixels(), 14);
    // The unit changes but the 7 stays: 7 * 96 / 72 * 2 = 18.67 gives 19, while rounding to 9
    // before the zoom would give 18.
    style.Width.SetMeasureUnit(muPt);
    EXPECT_EQ(style.Width.MeasureToPixels(), 19); // 7pt = 9.33 px, zoom 2

    TMeasure pct;
    pct.SetMeasureValue(50);
    pct.SetMeasureUnit(muPercent);
    pct.SetBaseValue(100);
    EXPECT_EQ(pct.MeasureToPixels(), 50);
    pct.SetBaseValue(300); // percentages follow their base at once
    EXPECT_EQ(pct.MeasureToPixels(), 150);
}

TEST(Measure, DecodeKeywords)
{
    struct Case
    {
        const char* value;
        const char* measure;
        bool center, right, bottom;
    };
    // Position words become percentages, and center, right and bottom also set a flag, which is
    // what tells right from bottom at the same 100%. Keywords match in any case here, and words
    // that are no length leave 0px.
    const Case cases[] = {
        {"AUTO", "auto", false, false, false},  {"center", "50%", true, false, false},
        {"right", "100%", false, true, false},  {"bottom", "100%", false, false, true},
        {"top", "0%", false, false, false},     {"left", "0%", false, false, false},
        {"bold", "0px", false, false, false},   {"#fff", "0px", false, false, false},
    };
    for (const Case& c : cases) {
        TMeasure m;
        TValueTokens v(QString::fromLatin1(c.value));
        m.Decode(*v.TS);
        EXPECT_EQ(Describe(m), QString::fromLatin1(c.measure)) << c.value;
        EXPECT_EQ(m.Flags.Contains(mfCenter), c.center) << c.value;
        EXPECT_EQ(m.Flags.Contains(mfRight), c.right) << c.value;
        EXPECT_EQ(m.Flags.Contains(mfBottom), c.bottom) << c.value;
    }
    TMeasure m;
    TValueTokens autoValue(QStringLiteral("auto"));
    m.Decode(*autoValue.TS);
    EXPECT_EQ(m.fValue, -1);
    EXPECT_EQ(m.MeasureToPixels(), 0);
    // Decoding into the same measure shows that inherit also clears the auto state left by the
    // previous value.
    TValueTokens inherit(QStringLiteral("inherit"));
    m.Decode(*inherit.TS);
    EXPECT_TRUE(m.Flags.Contains(mfInherit));
    EXPECT_FALSE(m.GetMeasureAuto());
}

// A background position given as "right" and then as 10px is placed at 10px.
TEST(Measure, DecodedValuesReplaceEarlierKeywords)
{
    struct Case
    {
        const char* first;
        const char* then;
        const char* measure;
        bool center, right, bottom;
    };
    // Each row starts with a word that sets a flag, so a Decode that only added flags would fail:
    // after right and then 10px, mfRight would still be set.
    const Case cases[] = {
        {"right", "10px", "10px", false, false, false},
        {"center", "bottom", "100%", false, false, true},
        {"bottom", "auto", "auto", false, false, false},
    };
    for (const Case& c : cases) {
        TMeasure m;
        TValueTokens first(QString::fromLatin1(c.first)), then(QString::fromLatin1(c.then));
        m.Decode(*first.TS);
        m.Decode(*then.TS);
        EXPECT_EQ(Describe(m), QString::fromLatin1(c.measure)) << c.first << " " << c.then;
        EXPECT_EQ(m.Flags.Contains(mfCenter), c.center) << c.first << " " << c.then;
        EXPECT_EQ(m.Flags.Contains(mfRight), c.right) << c.first << " " << c.then;
        EXPECT_EQ(m.Flags.Contains(mfBottom), c.bottom) << c.first << " " << c.then;
    }
}

TEST(Measure, ParseAttributeText)
{
    struct Case
    {
        // The unit held before parsing survives a bare number, so 12 on a percent measure becomes
        // 12%, while a suffix such as em or % replaces it.
        TMeasureUnit before;
        const char* text;
        const char* after;
    };
    const Case cases[] = {
        {muPX, "100", "100px"},      {muPercent, "12", "12%"},   {muPX, "50%", "50%"},
        {muPX, "2em", "2em"},        {muPX, "3rem", "3rem"},     {muPX, "1.5in", "1.5in"},
        {muPX, "-4mm", "-4mm"},      {muPX, "2vw", "2vw"},       {muPt, "300ms", "300pt"},
        {muPX, "2s", "2s"},          {muPX, "7PX", "7px"},       {muPX, "abc", "0px"},
    };
    for (const Case& c : cases) {
        TMeasure m;
        m.SetMeasureUnit(c.before);
        m.Parse(QString::fromLatin1(c.text));
        EXPECT_EQ(Describe(m), QString::fromLatin1(c.after)) << c.text;
    }
    // Parsing auto keeps the stored 5, unlike Decode, which sets fValue to -1. The steps share one
    // measure on purpose: inherit has already cleared auto, so the last check proves that the
    // capitalised word does not set it again.
    TMeasure m = TMeasure::Pixels(5);
    m.Parse(u"auto");
    EXPECT_TRUE(m.GetMeasureAuto());
    EXPECT_EQ(m.fValue, 5);
    m.Parse(u"inherit");
    EXPECT_FALSE(m.GetMeasureAuto());
    EXPECT_TRUE(m.Flags.Contains(mfInherit));
    m.Parse(u"Auto"); // exact words only
    EXPECT_FALSE(m.GetMeasureAuto());
}
