#include "html/engine/style/measure.h"

#include "html/engine/style/element_style.h"
#include "html/markup/css/css_value.h"
#include "html/markup/strings/text_routines.h"
#include "platform/runtime/text_compare.h"

TMeasure TMeasure::Pixels(float n)
{
    TMeasure m;
    m.fValue = n;
    return m;
}

void TMeasure::SetMeasureUnit(TMeasureUnit U)
{
    if (U == fMUnit)
        return;
    fMUnit = U;
    Reset();
}

void TMeasure::SetMeasureValue(float X)
{
    if (X == fValue)
        return;
    SetMeasureAuto(false);
    fValue = X;
    Reset();
}

void TMeasure::SetMeasurePixels(int32_t N)
{
    SetMeasureValue(static_cast<float>(N));
    SetMeasureAuto(false);
    SetMeasureUnit(muPX);
}

void TMeasure::SetBaseValue(int32_t Base)
{
    Parent = mbValue;
    ParentValue = Base;
}

void TMeasure::AssignValue(const TMeasure& Source)
{
    fValue = Source.fValue;
    fMUnit = Source.fMUnit;
    Flags = Source.Flags;
    Reset();
}

namespace {

// A length in pixels before zoom. Em is a multiple of em() pixels (a percentage of a
// font size a hundredth of it), rem of rem() pixels; the bases are computed only when
// the unit needs them.
template <class Em, class Rem>
float CssPixels(TMeasureUnit unit, float v, const TElementStyle* style, Em em, Rem rem)
{
    // The surface's resolution is looked up for the physical units only.
    const auto dpi = [style] { return style ? static_cast<float>(style->DPI()) : 96.0f; };
    switch (unit) {
    case muPX:
    case muMS:
    case muS:
        return v;
    case muPercent:
        return v * em() / 100;
    case muIN:
        return v * dpi();
    case muMM:
        return v * dpi() / 25.4f;
    case muPt:
        return v * dpi() / 72;
    case muCM:
        return v * dpi() / 2.54f;
    case muPC:
        return v * dpi() / 6;
    case muEM:
        return v * em();
    case muEX:
        return v * 11;
    case muREM:
        return v * rem();
    case muVW:
        return style ? v * static_cast<float>(style->ViewportWidth()) / 100 : 0;
    case muVH:
        return style ? v * static_cast<float>(style->ViewportHeight()) / 100 : 0;
    }
    return 0;
}

} // namespace

// The conversion shared by MeasureToPixels and FPixels. The font size of a style is
// kept before zoom (TElementStyle::FontSizeCss), so zoom enters every length exactly
// once, em lengths included.
float TMeasure::ConvertFloat(bool ForCache) const
{
    const float z = Style ? Style->Zoom : 1.0f;
    switch (fMUnit) {
    case muPercent:
        if (!Style || this != &Style->FontSize) {
            const int32_t base = Parent == mbValue ? ParentValue : Style ? Style->MeasureBase(Parent) : 0;
            return fValue * static_cast<float>(base) / 100; // the base is in pixels already
        }
        break;
    case muMS:
    case muS:
        return ForCache ? fValue : 0;
    default:
        break;
    }
    // A style's own font size, whatever its unit, is the style's unzoomed size.
    if (Style && this == &Style->FontSize)
        return Style->FontSizeCss() * z;
    auto em = [this] { return Style ? Style->FontSizeCss() : InitialFontSize; };
    auto rem = [this] { return Style ? Style->RootStyle()->FontSizeCss() : InitialFontSize; };
    return CssPixels(fMUnit, fValue, Style, em, rem) * z;
}

// The font size in pixels before zoom. A size relative to the parent's (%, em) takes
// the parent's size; at the root, and for a style not bound to an element, that is
// the initial 16 px.
float TElementStyle::FontSizeCss() const
{
    if (FontSize.GetMeasureAuto())
        return 0;
    auto parent = [this] {
        const TElementStyle* p = ParentStyle();
        return p ? p->FontSizeCss() : InitialFontSize;
    };
    auto root = [this] {
        const TElementStyle* r = RootStyle();
        return r == this ? InitialFontSize : r->FontSizeCss();
    };
    return CssPixels(FontSize.fMUnit, FontSize.fValue, this, parent, root);
}

bool TElementStyle::FontSizeFollowsViewport() const
{
    // The chain FontSizeCss follows, without the arithmetic.
    for (const TElementStyle* s = this; s;) {
        if (s->FontSize.GetMeasureAuto())
            return false;
        switch (s->FontSize.fMUnit) {
        case muVW:
        case muVH:
            return true;
        case muPercent:
        case muEM:
            s = s->ParentStyle();
            break;
        case muREM: {
            const TElementStyle* root = s->RootStyle();
            s = root == s ? nullptr : root;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

int32_t TMeasure::ConvertToPixels() const
{
    // Most lengths of a style are nothing or plain pixels (margins, paddings, offsets):
    // they are worked out here without the unit's conversion. Nothing of any unit and any
    // base is 0 whole pixels; a style's own font size is the style's, whatever its value.
    const bool ownFontSize = Style && this == &Style->FontSize;
    if (fValue == 0 && !ownFontSize)
        xPixels = 0;
    else if (fMUnit == muPX && !ownFontSize)
        xPixels = PixelsOf(fValue * (Style ? Style->Zoom : 1.0f));
    else
        xPixels = PixelsOf(ConvertFloat(true));
    return xPixels;
}

float TMeasure::FPixels() const
{
    return ConvertFloat(false);
}

// A token that is no length leaves the measure as it was (an auto width stays auto).
// Whatever it reads replaces the keywords read before: a background position that was
// "right" and is then given as 10px is no longer placed at the right edge.
void TMeasure::Decode(TCSSTokenSequence& TS)
{
    const TCSSToken* t = TS.T;
    if (!t)
        return;
    auto clearKeywords = [this] {
        for (TMeasureFlag f : {mfAuto, mfInherit, mfLeft, mfRight, mfCenter, mfTop, mfBottom})
            Flags.Exclude(f);
    };
    switch (t->CType) {
    case ctNumber:
        clearKeywords();
        SetMeasureValue(t->AsFloat);
        SetMeasureUnit(muPX);
        return;
    case ctPercentage:
        clearKeywords();
        SetMeasureValue(t->AsFloat);
        SetMeasureUnit(muPercent);
        return;
    case ctDimension:
        clearKeywords();
        SetMeasureValue(t->AsFloat);
        SetMeasureUnit(t->MUnit);
        return;
    case ctIdent:
        break;
    default:
        return;
    }
    struct Keyword
    {
        const char16_t* Text;
        float Percent;
        int Flag; // a TMeasureFlag, or -1
    };
    static constexpr Keyword keywords[] = {{u"smaller", 80, -1},       {u"larger", 120, -1},
                                           {u"center", 50, mfCenter},  {u"right", 100, mfRight},
                                           {u"left", 0, mfLeft},       {u"bottom", 100, mfBottom},
                                           {u"top", 0, mfTop}};
    const QString& name = t->Name;
    if (SameText(name, u"auto")) {
        clearKeywords();
        fValue = -1;
        SetMeasureAuto(true);
        return;
    }
    if (SameText(name, u"inherit")) {
        clearKeywords();
        Flags.Include(mfInherit);
        return;
    }
    for (const Keyword& k : keywords) {
        if (SameText(name, k.Text)) {
            clearKeywords();
            SetMeasureValue(k.Percent);
            SetMeasureUnit(muPercent);
            if (k.Flag >= 0)
                Flags.Include(static_cast<TMeasureFlag>(k.Flag));
            return;
        }
    }
}

void TMeasure::Parse(QStringView s)
{
    Reset();
    if (s.isEmpty())
        return;
    if (s == u"auto") {
        SetMeasureAuto(true);
        return;
    }
    SetMeasureAuto(false);
    if (s == u"inherit") {
        Flags.Include(mfInherit);
        return;
    }
    Flags.Exclude(mfInherit);
    qsizetype n = 0;
    while (n < s.size()) {
        const char16_t c = s[n].unicode();
        if (c != u'-' && c != u'.' && !(c >= u'0' && c <= u'9'))
            break;
        ++n;
    }
    SetMeasureValue(TextToFloatAnySeparator(s.left(n).toString()));
    const QStringView suffix = s.mid(n, 2);
    struct Suffix
    {
        const char16_t* Text;
        TMeasureUnit Unit;
    };
    static constexpr Suffix units[] = {{u"cm", muCM}, {u"em", muEM}, {u"ex", muEX}, {u"in", muIN},
                                       {u"mm", muMM}, {u"px", muPX}, {u"pt", muPt}, {u"pc", muPC},
                                       {u"vw", muVW}, {u"vh", muVH}};
    if (suffix.startsWith(u'%')) {
        SetMeasureUnit(muPercent);
    } else if (suffix.startsWith(u'r')) {
        SetMeasureUnit(muREM);
    } else if (suffix.startsWith(u's')) {
        SetMeasureUnit(muS);
    } else {
        for (const Suffix& u : units) {
            if (suffix == QStringView(u.Text)) {
                SetMeasureUnit(u.Unit);
                break;
            }
        }
    }
}
