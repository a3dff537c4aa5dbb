#include "html/engine/tables/column_widths.h"

#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_row.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace {

// Whole pixels of a float, halves away from zero, within the Integer range.
int32_t Round(double x)
{
    return PixelsOf(x);
}

int32_t TruncTo(double x)
{
    return PixelsOf(std::trunc(x));
}

int32_t CeilTo(double x)
{
    return PixelsOf(std::ceil(x));
}

int32_t HorizontalExtras(const TElement* E)
{
    return E->InnerDeltaX() + E->OuterDeltaX();
}

} // namespace

TColumnWidths::TColumnWidths(TTableElement& Table, TColumnPass& Pass)
    : fTable(Table), fPass(Pass), N(Table.ColCount)
{
}

int32_t TColumnWidths::Width(int32_t c) const
{
    return fTable.Cols[size_t(c)].MeasureToPixels();
}

void TColumnWidths::SetPixels(int32_t c, int32_t N)
{
    // A new length without a style: the pixels are final, no zoom applies to them again.
    fTable.Cols[size_t(c)] = TMeasure::Pixels(float(N));
}

bool TColumnWidths::IsPercent(int32_t c) const
{
    const TMeasure& m = fTable.Cols[size_t(c)];
    return IsFixed(c) && m.fMUnit == muPercent && !m.GetMeasureAuto();
}

int32_t TColumnWidths::TableExtras() const
{
    return HorizontalExtras(&fTable);
}

int32_t TColumnWidths::ColumnsRight() const
{
    const bool separate = fTable.Style()->BorderCollapse != bcCollapse;
    int32_t x = fTable.HCellSpacing;
    for (int32_t c = 0; c < N; ++c)
        x += Width(c) + fTable.HCellSpacing + (separate ? fTable.BorderWidth : 0);
    return x;
}

void TColumnWidths::ZeroColumns()
{
    for (int32_t c = 0; c < N; ++c)
        SetPixels(c, 0);
}

void TColumnWidths::SetPercentBase(int32_t Base)
{
    for (int32_t c = 0; c < N; ++c)
        if (IsPercent(c))
            fTable.Cols[size_t(c)].SetBaseValue(Base);
}

void TColumnWidths::SetInnerWidth(int32_t Value)
{
    fTable.InnerWidth = Value;
    SetPercentBase(Value);
}

void TColumnWidths::Merge()
{
    for (int32_t c = 0; c < N; ++c) {
        uint16_t& pref = fPass.Pref[size_t(c)];
        uint16_t& min = fTable.minwidths[size_t(c)];
        pref = std::max(min, pref);
        if (!IsFixed(c))
            SetPixels(c, pref);
        else if (fTable.Cols[size_t(c)].fMUnit == muPX)
            min = std::min(min, SaturatedWidth(Width(c)));
    }
}

// --- Every column fixed ---

void TColumnWidths::FitFixed()
{
    TTableElement& T = fTable;
    T.CalcWidth = T.InnerWidth + TableExtras();
    int32_t avail = T.InnerWidth - 2 * T.BorderWidth - (N + 1) * T.HCellSpacing;
    if (T.Style()->BorderCollapse != bcCollapse)
        avail -= (N - 1) * T.BorderWidth;
    if (avail <= 0) {
        ZeroColumns();
        return;
    }

    // Fixed columns count by their pixels, whatever unit they were written in.
    for (int32_t c = 0; c < N; ++c) {
        if (IsPercent(c)) {
            PctSum += T.Cols[size_t(c)].fValue;
            T.Cols[size_t(c)].Reset();
        } else {
            FixedSum += float(Width(c));
        }
    }
    SetPercentBase(avail);
    float rest = float(avail) - FixedSum;
    if (rest < 0)
        rest = float(std::max(avail - 100, 0));
    const int32_t share = TruncTo(rest * 100 / float(avail));

    // The percentages become whole pixels; the rounding error is carried on, so that
    // they add up to their share of the room.
    if (PctSum != 0) {
        float error = 0;
        for (int32_t c = 0; c < N; ++c) {
            if (!IsPercent(c))
                continue;
            TMeasure& m = T.Cols[size_t(c)];
            if (PctSum > 0 && float(share) != PctSum)
                m.SetMeasureValue(float(share) * m.fValue / PctSum);
            int32_t pixels = m.MeasureToPixels();
            error += m.FPixels() - float(pixels);
            if (std::fabs(error) >= 0.5f) {
                const int32_t carry = Round(error);
                pixels += carry;
                error -= float(carry);
            }
            SetPixels(c, pixels);
        }
    }

    // What is still over or under the table's width comes off (or goes to) the columns,
    // a pixel each from the first.
    int32_t d = ColumnsRight() - T.InnerWidth;
    for (int32_t c = 0; c < N && d != 0; ++c) {
        const int32_t w = Width(c);
        if (w == 0)
            continue;
        const int32_t step = d > 0 ? 1 : -1;
        SetPixels(c, w - step);
        d -= step;
    }
}

// --- The table's width given ---

void TColumnWidths::FitTableWidth()
{
    TTableElement& T = fTable;
    T.InnerWidth = T.Style()->Width.MeasureToPixels() - T.InnerDeltaX();
    T.CalcWidth = T.InnerWidth + TableExtras();
    T.InnerWidth -= (T.BorderWidth + T.HCellSpacing) * (N + 1);
    if (T.InnerWidth <= 0) {
        ZeroColumns();
        return;
    }

    for (int32_t c = 0; c < N; ++c) {
        if (IsPercent(c)) {
            PctSum += T.Cols[size_t(c)].fValue;
            T.Cols[size_t(c)].Reset();
        } else if (IsFixed(c)) {
            FixedSum += float(Width(c));
        } else {
            ++FreeCount;
            FreeSum += Pref(c);
        }
    }
    SetPercentBase(T.InnerWidth);
    const float rest = std::max(float(T.InnerWidth) - FixedSum, 0.0f);
    // The free columns keep at least their minimum widths: the percentages are shares of
    // what those leave.
    int32_t minFree = 0;
    for (int32_t c = 0; c < N; ++c)
        if (!IsFixed(c))
            minFree += Min(c);
    const float room = std::max(rest - float(minFree), 0.0f);
    const int32_t share = TruncTo(room * 100 / float(T.InnerWidth));
    // Percentages that ask for more shrink in proportion to fill that share.
    if (float(share) < PctSum)
        for (int32_t c = 0; c < N; ++c)
            if (IsPercent(c)) {
                TMeasure& m = T.Cols[size_t(c)];
                m.SetMeasureValue(float(share) * m.fValue / PctSum);
            }

    float left = rest;
    for (int32_t c = 0; c < N; ++c)
        if (IsPercent(c))
            left -= float(Width(c));
    ShareOutFree(std::max(left, 0.0f));
}

void TColumnWidths::ShareOutFree(float Left)
{
    // By preferred widths (equally when none has one); a column whose share would be
    // below its minimum width takes that minimum, and the others share what is left.
    std::bitset<MaxTableColumns> atMin;
    float pool = Left;
    int32_t poolSum = FreeSum, poolCount = FreeCount;
    const auto shareOf = [&](int32_t c) {
        return poolSum > 0 ? pool * float(Pref(c)) / float(poolSum) : pool / float(std::max(poolCount, 1));
    };
    for (bool settled = true; settled && poolCount > 0;) {
        settled = false;
        for (int32_t c = 0; c < N; ++c)
            if (!IsFixed(c) && !atMin[size_t(c)] && shareOf(c) < float(Min(c))) {
                atMin.set(size_t(c));
                pool -= float(Min(c));
                poolSum -= Pref(c);
                --poolCount;
                settled = true;
            }
    }
    for (int32_t c = 0; c < N; ++c)
        if (!IsFixed(c))
            SetPixels(c, atMin[size_t(c)] ? Min(c) : Round(shareOf(c)));
}

// --- Automatic table width ---

void TColumnWidths::SpreadSpan(int32_t First, int32_t Span, int32_t Need)
{
    TTableElement& T = fTable;
    const int32_t last = std::min(First + Span, N) - 1;
    int32_t sum = 0, freeIn = 0, lastFree = -1;
    for (int32_t c = First; c <= last; ++c) {
        sum += Width(c);
        if (!IsFixed(c)) {
            ++freeIn;
            lastFree = c;
        }
    }
    if (freeIn == 0)
        return;
    const int32_t spacing = (T.HCellSpacing + T.BorderWidth) * (Span + 1);
    const int32_t extra = spacing + Need - sum;
    if (extra < 1)
        return;
    for (int32_t c = First; c <= last; ++c)
        if (!IsFixed(c)) {
            SetPixels(c, Width(c) + extra / freeIn);
            fPass.Fixed[size_t(c)] = 1;
        }
    SetPixels(lastFree, Width(lastFree) + extra % freeIn);
    FixedSum += float(Need + spacing);
    FreeSum -= sum;
}

void TColumnWidths::SpreadSpans()
{
    for (const TTableRowList* list : {fTable.Header.get(), fTable.Body.get()})
        for (TTableRow* row : *list)
            for (int32_t i = 0; i < row->Count(); ++i) {
                const TTableCell* cell = AsTableCell(row->Element(i));
                if (!cell || cell->ColSpan <= 1)
                    continue;
                const int32_t need =
                    cell->Rare().FUserWidth != 0 ? cell->Rare().FUserWidth : cell->ContentWidth + HorizontalExtras(cell);
                SpreadSpan(cell->Col(), cell->ColSpan, need);
            }
}

void TColumnWidths::FitContent()
{
    TTableElement& T = fTable;
    int32_t total = 0, minFree = 0, slack = 0;
    for (int32_t c = 0; c < N; ++c) {
        total += Pref(c);
        if (!IsFixed(c)) {
            ++FreeCount;
            FreeSum += Pref(c);
            minFree += Min(c);
            slack += Pref(c) - Min(c);
            SetPixels(c, Pref(c));
        } else if (IsPercent(c)) {
            PctSum += T.Cols[size_t(c)].fValue;
            T.Cols[size_t(c)].Reset();
        } else {
            FixedSum += float(Width(c));
        }
    }
    SetPercentBase(T.InnerWidth);
    SpreadSpans();
    const int32_t spacing = (T.HCellSpacing + T.BorderWidth) * N + T.HCellSpacing;

    // The width the content wants, at most the width offered.
    int32_t want = PctSum < 100
                       ? Round(FixedSum + float(FreeSum) / (1 - PctSum / 100))
                       : Round(float(FreeSum) + FixedSum + float(std::min(total, T.InnerWidth)) * PctSum / 100);
    want = std::min(want, T.InnerWidth);
    int32_t pctNeed = 0;
    for (int32_t c = 0; c < N; ++c)
        if (IsPercent(c) && T.Cols[size_t(c)].fValue > 1)
            pctNeed = std::max(pctNeed, Round(float(Pref(c)) * 100 / T.Cols[size_t(c)].fValue));
    if (pctNeed > want)
        want = std::min(T.InnerWidth, pctNeed);
    // Room enough: the free columns keep their preferred widths and the table shrinks.
    if (float(T.InnerWidth) >= float(FreeSum) + FixedSum + float(want) * PctSum / 100) {
        SetInnerWidth(want);
        return;
    }

    // Too narrow for the fixed columns beside the free ones at their minimum: the fixed
    // columns shrink in proportion, not below their own minimum.
    const float inner = float(T.InnerWidth);
    const float room = inner - float(spacing) - float(minFree) - inner * PctSum / 100;
    if (FixedSum > std::max(room, 1.0f)) {
        const int32_t h = Round(room);
        float sum = 0;
        for (int32_t c = 0; c < N; ++c)
            if (IsFixed(c)) {
                SetPixels(c, std::max(Min(c), Round(float(h) / FixedSum * float(Width(c)))));
                sum += float(Width(c));
            }
        FixedSum = sum;
    }

    // Room for the minimum widths: each free column gives up width in proportion to what
    // it can spare (preferred - minimum).
    if (slack > 0 && inner - float(spacing) >= float(minFree) + FixedSum + inner * PctSum / 100) {
        const int32_t e = Round(inner - float(spacing) - FixedSum - inner * PctSum / 100);
        const int32_t s = FreeSum - e;
        for (int32_t c = 0; c < N; ++c)
            if (!IsFixed(c) && Min(c) != Pref(c))
                SetPixels(c, std::max(Min(c), Round(float(Width(c)) - float(Pref(c) - Min(c)) * float(s) / float(slack))));
        return;
    }

    // Not even that: the free columns take their minimum widths, and percentages share
    // what the container leaves.
    for (int32_t c = 0; c < N; ++c)
        if (!IsFixed(c))
            SetPixels(c, Min(c));
    FreeSum = minFree;
    if (PctSum <= 0)
        return;
    const int32_t cw = T.Container->InnerWidth - 1 - TableExtras() - (N + 1) * T.HCellSpacing;
    if (cw <= 0) {
        ZeroColumns();
        SetInnerWidth((N + 1) * T.HCellSpacing);
        T.CalcWidth = T.InnerWidth + TableExtras();
        return;
    }
    const float base = float(FreeSum) + FixedSum;
    // Percentages of 100 or more leave the free and fixed columns no share: the table
    // takes the container's width (a sum above 100 would divide by a negative number).
    float target = PctSum >= 100 ? float(cw) : std::min(float(cw), base / (1 - PctSum / 100));
    int32_t k = Round(100 - base * 100 / float(cw));
    if (float(k) < PctSum) {
        const int32_t a = cw - Round(FixedSum);
        const int32_t b = a - Round(float(a) * PctSum / 100);
        if (b > 0) {
            for (int32_t c = 0; c < N; ++c)
                if (!IsFixed(c))
                    SetPixels(c, FreeSum > 0 ? Round(float(Pref(c)) * float(b) / float(FreeSum))
                                             : Round(float(b) / float(FreeCount)));
            FreeSum = b;
            k = CeilTo(PctSum);
            target = float(cw);
        } else {
            k = Round(100 - FixedSum * 100 / float(cw));
        }
    }
    if (float(k) < PctSum) {
        float sum = 0;
        for (int32_t c = 0; c < N; ++c)
            if (IsPercent(c)) {
                TMeasure& m = T.Cols[size_t(c)];
                m.SetMeasureValue(float(k) * m.fValue / PctSum);
                sum += m.fValue;
            }
        PctSum = sum;
    }
    if (target != float(cw) && PctSum == 100) {
        float widest = 0;
        for (int32_t c = 0; c < N; ++c)
            if (IsPercent(c) && T.Cols[size_t(c)].fValue > 0)
                widest = std::max(widest, float(Pref(c)) * 100 / T.Cols[size_t(c)].fValue);
        target = std::min(widest, float(cw));
    }
    if (target != float(cw)) {
        const int32_t g = Round(target - PctSum * target / 100 - FixedSum);
        if (FreeSum > 0 && g < FreeSum)
            for (int32_t c = 0; c < N; ++c)
                if (!IsFixed(c))
                    SetPixels(c, std::max(Min(c), Round(float(Width(c)) * float(g) / float(FreeSum))));
    }
    const auto setWidth = [&] {
        SetInnerWidth(Round(target) + (N + 1) * T.HCellSpacing);
        T.CalcWidth = T.InnerWidth + TableExtras();
    };
    setWidth();
    // Columns still wider than the target: the last free column gives up the rest.
    const int32_t right = ColumnsRight();
    if (float(right) > target) {
        const int32_t over = CeilTo(float(right) - target);
        for (int32_t c = N - 1; c >= 0; --c)
            if (!IsFixed(c)) {
                SetPixels(c, std::max(1, Round(Width(c) - over)));
                break;
            }
        setWidth();
    }
}
