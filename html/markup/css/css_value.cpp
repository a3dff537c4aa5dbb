/*
 * Turns a parsed declaration back into text and reads colours from its value tokens. A
 * TCSSTokenSequence walks the token array through T, which points into the vector, so the vector
 * must outlive the cursor and not be resized while it is in use. ReadColor resolves the token at
 * the cursor; for function notation it moves the cursor through the arguments, clamps them and
 * packs the result as ARGB.
 */
#include "html/markup/css/css_value.h"

#include "html/markup/css/colors.h"
#include "html/markup/css/css_errors.h"
#include "platform/runtime/rounding.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>
#include <atomic>
#include <cmath>

QString TCSSValue::AsString() const
{
    QString s = Prop.Name + u':';
    // Punctuation is appended bare and other tokens bring a leading blank, so the tokens a, comma
    // and b give "prop: a, b".
    for (const TCSSToken& t : Value) {
        switch (t.CType) {
        case ctHash:
            s += u" #";
            s += t.Name;
            break;
        case ctSpace:
            s += u' ';
            break;
        case ctBlockStart:
        case ctBlockEnd:
        case ctColon:
        case ctSemicolon:
        case ctComma:
        case ctOpenPar:
        case ctClosePar:
        case ctOpenBr:
        case ctCloseBr:
            s += t.Name;
            break;
        default:
            s += u' ';
            s += t.Name;
            break;
        }
    }
    if (Important)
        s += u" !important";
    s = s.trimmed();
    s += u';';
    return s;
}

TCSSTokenSequence::TCSSTokenSequence(PCSSTokens PTokens)
    : Count(PTokens ? static_cast<int32_t>(PTokens->size()) : 0), fPTokens(PTokens)
{
    if (Count == 0)
        throw ECSSParserError(QStringLiteral("No tokens in array"));
    T = &(*fPTokens)[0];
}

bool TCSSTokenSequence::Next(int32_t steps)
{
    // Index moves even when the step leaves the array, so a step back can return: with 3 tokens,
    // Next(1) from index 2 gives 3 and a null T, and Next(-1) then lands on 2 again.
    Index += steps;
    bool result = Index >= 0 && Index < Count;
    Eof = !result;
    T = result ? &(*fPTokens)[Index] : nullptr;
    return result;
}

bool TCSSTokenSequence::ReadColor(uint32_t& Color)
{
    if (!T)
        return false;
    switch (T->CType) {
    case ctIdent: {
        // Style sheets are shared between documents that may be styled on different
        // threads, so the cached colour is read and written atomically.
        std::atomic_ref<uint32_t> cell(T->Color);
        Color = cell.load(std::memory_order_relaxed);
        // 0 marks an empty cell, so a name that parses to 0 is parsed again on each read. The cell
        // guards no other data, so relaxed order is enough.
        if (Color == 0) {
            Color = ParseHtmlColor(T->Name);
            cell.store(Color, std::memory_order_relaxed);
        }
        return true;
    }
    case ctHash:
        Color = T->Color;
        return true;
    case ctFunction:
        return ReadColorFunction(Color);
    default:
        return false;
    }
}

namespace {

// A channel given as a number (0..255) or a percentage (0..100 %), clamped.
uint32_t Channel(const TCSSToken& t)
{
    double v = t.AsFloat;
    // NaN fails each comparison in clamp and would reach the integer conversion, so it becomes 0
    // first. For a percentage of 50 the result is 127.5, which rounds to the even 128.
    if (std::isnan(v))
        v = 0;
    if (t.CType == ctPercentage)
        v = v * 255 / 100;
    return static_cast<uint32_t>(RoundHalfEven(std::clamp(v, 0.0, 255.0)));
}

// An alpha value given as a number (0..1) or a percentage (0..100 %), as a byte.
uint32_t Alpha(const TCSSToken& t)
{
    double v = t.AsFloat;
    if (std::isnan(v))
        v = 0;
    v = t.CType == ctPercentage ? v / 100 : v;
    return static_cast<uint32_t>(RoundHalfEven(std::clamp(v, 0.0, 1.0) * 255));
}

// Hue in degrees, saturation and lightness as fractions 0..1.
uint32_t HslToRgb(double h, double s, double l)
{
    if (!std::isfinite(h))
        h = 0;
    // fmod keeps the sign, so -120 stays negative and needs the added turn to become 240.
    h = std::fmod(h, 360.0);
    if (h < 0)
        h += 360;
    h /= 360;
    // m2 and m1 are the highest and lowest channel levels. For hue 120, full saturation and
    // lightness 0.5 they are 1 and 0, which yields 0x00FF00.
    double m2 = l <= 0.5 ? l * (s + 1) : l + s - l * s;
    double m1 = l * 2 - m2;
    auto hue = [&](double t) {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        if (t * 6 < 1)
            return m1 + (m2 - m1) * t * 6;
        if (t * 2 < 1)
            return m2;
        if (t * 3 < 2)
            return m1 + (m2 - m1) * (2.0 / 3 - t) * 6;
        return m1;
    };
    auto byte = [](double v) {
        return static_cast<uint32_t>(RoundHalfEven(std::clamp(v, 0.0, 1.0) * 255));
    };
    return byte(hue(h + 1.0 / 3)) << 16 | byte(hue(h)) << 8 | byte(hue(h - 1.0 / 3));
}

bool NameIs(const QString& name, QStringView expected)
{
    return SameText(name, expected);
}

} // namespace

// rgb()/rgba() with numbers or percentages, hsl()/hsla() with a hue and two
// percentages; an optional fourth value is the alpha (0..1 or a percentage). Values
// outside their range are clamped. Fewer than three values give the colour 0.
bool TCSSTokenSequence::ReadColorFunction(uint32_t& Color)
{
    const QString& name = T->Name;
    const bool hsl = NameIs(name, u"hsl") || NameIs(name, u"hsla");
    if (!hsl && !NameIs(name, u"rgb") && !NameIs(name, u"rgba"))
        return false;
    double values[4] = {0, 0, 0, 1};
    uint32_t channels[3] = {0, 0, 0};
    uint32_t alpha = 255;
    int n = 0;
    // A missing ")" also ends the loop; T is then null and the values read so far still count.
    while (Next(1) && T->CType != ctClosePar) {
        TCSSTokenType kind = T->CType;
        if (kind != ctNumber && kind != ctPercentage && kind != ctDimension)
            continue; // commas and anything else
        // A number with a unit counts only as the hue, as in hsl(120deg, 100%, 50%); elsewhere it
        // is skipped without using up a position.
        if (kind == ctDimension && !(hsl && n == 0))
            continue;
        if (n < 3) {
            double v = std::isnan(T->AsFloat) ? 0 : T->AsFloat;
            values[n] = v;
            if (!hsl)
                channels[n] = Channel(*T);
        } else if (n == 3) {
            alpha = Alpha(*T);
        }
        ++n;
    }
    if (n < 3) {
        Color = 0;
        return true;
    }
    uint32_t rgb = hsl ? HslToRgb(values[0], std::clamp(values[1], 0.0, 100.0) / 100,
                                  std::clamp(values[2], 0.0, 100.0) / 100)
                       : channels[0] << 16 | channels[1] << 8 | channels[2];
    Color = alpha << 24 | rgb;
    return true;
}
