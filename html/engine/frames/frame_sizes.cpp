// A frame set's list of sizes: reading the "rows" or "cols" text, and the pixel size of
// each frame from it.
#include "html/engine/frames/frame_set_element.h"

#include "html/markup/strings/string_parser.h"
#include "platform/runtime/rounding.h"

#include <algorithm>

namespace {

bool IsPercentage(const TMeasure& m)
{
    return m.fMUnit == muPercent;
}

// An entry's pixels; a negative length takes no room.
int64_t EntryPixels(const TMeasure& m)
{
    return std::max(m.MeasureToPixels(), 0);
}

} // namespace

void TFrameSetElement::ParseFrameSizes(const QString& Text, bool AsRows)
{
    IsRows = AsRows;
    Rows.clear();
    TStringParser parser(Text);
    QString param;
    while (!parser.Empty()) {
        parser.ReadParam(param);
        // The cursor keeps the blanks after a comma; the length reader would see no
        // number in " 75%".
        param = param.trimmed();
        if (param.isEmpty())
            continue;
        TMeasure m;
        m.Style = fStyle;
        m.SetBase(IsRows ? mbOwnHeight : mbOwnWidth);
        m.Parse(param); // no number, as in "*", leaves 0 pixels
        Rows.push_back(m);
    }
}

void TFrameSetElement::CalcFrameSizes()
{
    Sizes.assign(Rows.size(), 0);
    const int32_t inner = std::max(IsRows ? InnerHeight : InnerWidth, 0);
    // Without a size yet there is nothing to divide: the next layout tries again.
    fSizesProvisional = inner == 0;
    if (inner == 0)
        return;
    for (TMeasure& m : Rows) {
        m.Style = fStyle; // the set's style of now, whose element gives the percentage base
        m.SetBase(IsRows ? mbOwnHeight : mbOwnWidth);
        m.Reset();
    }

    // Fixed entries that do not fit are scaled down together to fill the set.
    int64_t total = 0;
    for (const TMeasure& m : Rows)
        if (!IsPercentage(m))
            total += EntryPixels(m);
    if (total > inner)
        for (TMeasure& m : Rows)
            if (!IsPercentage(m))
                m.SetMeasureValue(float(double(m.fValue) * inner / double(total)));

    // No frame is larger than the set, whatever number an entry holds.
    int64_t sum = 0;
    for (size_t i = 0; i < Rows.size(); ++i) {
        Sizes[i] = int32_t(std::min<int64_t>(EntryPixels(Rows[i]), inner));
        if (!IsPercentage(Rows[i]))
            sum += Sizes[i];
    }
    if (inner - sum == 0)
        return;

    // The percentages share what the fixed entries leave, by their weights.
    double weights = 0;
    for (const TMeasure& m : Rows)
        if (IsPercentage(m))
            weights += std::max(double(m.fValue), 0.0);
    if (weights < 1)
        return;
    const int64_t rest = std::max<int64_t>(inner - sum, 0);
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (!IsPercentage(Rows[i]))
            continue;
        const double share = double(rest) * std::max(double(Rows[i].fValue), 0.0) / weights;
        Sizes[i] = int32_t(std::clamp<int64_t>(RoundHalfEven(share), 0, inner));
    }
}
