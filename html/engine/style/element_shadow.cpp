/*
 * Reads, compares and copies box and text shadows. Parse and ParseTextShadow both go through
 * ParseValues and differ only in what they do with the opacity. The lengths convert through the
 * style given to BindTo, whereas Assign stores whole pixels converted with the source's style.
 */
#include "html/engine/style/element_shadow.h"

#include "html/markup/css/css_value.h"
#include "platform/runtime/text_compare.h"

#include <iterator>

namespace {

bool IsLength(const TCSSToken& t)
{
    return t.CType == ctNumber || t.CType == ctPercentage || t.CType == ctDimension;
}

bool IsWord(const TCSSToken& t, QStringView word)
{
    return t.CType == ctIdent && SameText(t.Name, word);
}

} // namespace

bool TElementShadow::ParseValues(TCSSTokenSequence& TS)
{
    TMeasure* const lengths[] = {&HOffset, &VOffset, &Blur};
    auto clear = [&] {
        for (TMeasure* m : lengths)
            m->AssignValue(TMeasure::Pixels(0));
        Color = clCurrentColor;
    };
    clear();
    bool shown = true;
    size_t count = 0;
    for (; TS.T && TS.T->CType != ctComma; TS.Next()) {
        const TCSSToken& t = *TS.T;
        if (IsWord(t, u"none") || IsWord(t, u"inset")) {
            shown = false;
        } else if (IsLength(t)) {
            // Lengths are taken by their order alone, whatever stands between them: "2px 3px red
            // 4px" gives offsets 2px and 3px and blur 4px. The count runs on, so a fourth length
            // finds no place.
            if (count < std::size(lengths))
                lengths[count]->Decode(TS);
            ++count;
        } else {
            ReadDecorationColor(TS, Color);
        }
    }
    // Values may have been read before or after the word: "inset 2px 2px red" has filled the
    // offsets and the colour by now.
    if (!shown)
        clear();
    return shown;
}

void TElementShadow::Parse(TCSSTokenSequence& TS)
{
    Opacity = ParseValues(TS) ? 1 : 0;
}

void TElementShadow::ParseTextShadow(TCSSTokenSequence& TS)
{
    if (!ParseValues(TS))
        Opacity = 0;
}

bool TElementShadow::NoShadow() const
{
    return HOffset.fValue == 0 && VOffset.fValue == 0 && Blur.fValue == 0 && Opacity == 0;
}

bool TElementShadow::Same(const TElementShadow& ES) const
{
    return Color == ES.Color && HOffset.fValue == ES.HOffset.fValue && VOffset.fValue == ES.VOffset.fValue
           && Blur.fValue == ES.Blur.fValue && Opacity == ES.Opacity;
}

void TElementShadow::Assign(const TElementShadow& ES)
{
    HOffset.SetMeasurePixels(ES.HOffset.MeasureToPixels());
    VOffset.SetMeasurePixels(ES.VOffset.MeasureToPixels());
    Blur.SetMeasurePixels(ES.Blur.MeasureToPixels());
    Color = ES.Color;
    Opacity = ES.Opacity;
}

void TElementShadow::BindTo(TElementStyle* Style)
{
    HOffset.Style = Style;
    VOffset.Style = Style;
    Blur.Style = Style;
}
