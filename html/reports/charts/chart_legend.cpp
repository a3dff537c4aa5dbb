#include "html/reports/charts/chart_legend.h"

#include <cmath>

void THtChartLegend::CalcLegendRect(TRect& SR, int32_t ACount, int32_t AItemWidth, int32_t AItemHeight)
{
    Count = ACount;
    ItemWidth = AItemWidth;
    ItemHeight = AItemHeight;
    // A chart too narrow for one item puts each item on a line of its own; no items take
    // no lines (and no columns) rather than dividing by nothing.
    const int32_t width = SR.Width();
    Lines = width > 0 ? int32_t(std::ceil(double(Count) * ItemWidth / width)) : Count;
    Cols = Lines > 0 ? (Count + Lines - 1) / Lines : 0;
    switch (Position) {
    case lpLeft:
    case lpRight:
        R.Left = Position == lpLeft ? 10 : width - ItemWidth - 10;
        R.Right = R.Left + ItemWidth;
        R.Top = 10;
        R.Bottom = Count * ItemHeight + 10;
        if (Position == lpLeft)
            SR.Left += ItemWidth + 20;
        else
            SR.Right -= ItemWidth + 20;
        break;
    case lpTop:
    case lpBottom:
        R.Top = Position == lpTop ? 10 : SR.Height() - Lines * ItemHeight - 10;
        R.Bottom = R.Top + Lines * ItemHeight;
        R.Left = (width - Cols * ItemWidth) / 2;
        R.Right = R.Left + Cols * ItemWidth;
        if (Position == lpTop)
            SR.Top += Lines * ItemHeight + 10;
        else
            SR.Bottom -= Lines * ItemHeight + 10;
        break;
    case lpNone:
        break;
    }
}
