// Laying out, painting and hit testing tables as the table model sees them: the cached
// position, the frame and the rows (header rows repeated on every printed page), the
// page change, and the rows' views and hits.
#include "html/engine/document/document.h"
#include "html/engine/layout/flow.h"
#include "html/engine/layout/layout_steps.h"
#include "html/engine/layout/overflow_data.h"
#include "html/engine/paint/box_decorations.h"
#include "html/engine/tables/cell_reuse.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/on_exit.h"

#include <algorithm>

// --- The table ---

void TTableElement::Calc(TFlow* Flow)
{
    fLaidOut = false;
    CachedRealLeft = TElement::GetRealLeft();
    CachedRealTop = TElement::GetRealTop();
    TElement::Calc(Flow);
    CachedRealLeft = TElement::GetRealLeft();
    CachedRealTop = TElement::GetRealTop();
}

void TTableElement::Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    CachedRealLeft = TElement::GetRealLeft();
    CachedRealTop = TElement::GetRealTop();
    TElement::Draw(Canvas, Flow, ZIndex);
}

bool TTableElement::Paged() const
{
    const THtDocument* doc = Document();
    return doc && doc->Surface && doc->Surface->Paged() && !InRunningBox();
}

bool TTableElement::Fits(const TTableRow* Row) const
{
    return Row->SurfaceTop() + Row->OuterRect.Bottom <= Document()->PageBottom();
}

int32_t TTableElement::FrameTop() const
{
    return InnerRect.Top - BorderRect.Top;
}

void TTableElement::FindLastPageRow(int32_t From)
{
    LastPageRow = From;
    for (; LastPageRow < int32_t(Body->size()); ++LastPageRow) {
        TTableRow* row = (*Body)[size_t(LastPageRow)];
        row->CalcPosition();
        if (!Fits(row))
            break;
    }
    --LastPageRow;
}

void TTableElement::DrawTable(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    if (!Body) {
        DrawBlock(Canvas, Flow, ZIndex);
        return;
    }
    THtDocument* doc = Document();
    const bool paged = Paged() && doc;
    const bool own = ZIndex == fStyle->ZIndex;
    if (paged && Flow && !IsOutOfFlow() && TakeBreakBefore(Canvas, Flow, ZIndex))
        return;
    const int32_t headerCount = int32_t(Header->size());
    const int32_t bodyCount = int32_t(Body->size());
    // Nothing above the table is printed on this page yet.
    const bool freshPage = paged && !doc->PagePrinted;
    // The first body row not printed yet.
    const auto firstBodyRow = [this, headerCount] { return FirstRow > 0 ? std::max(FirstRow - headerCount, 0) : 0; };
    // The table stops on this page before Row (-1: before the row it stood at): the
    // next page shows it from its top, or from that row on below its repeated header.
    const auto stopAt = [this, Flow, doc](int32_t Row) {
        Flags.reset(efCompletelyDrawn);
        if (Row >= 0)
            FirstRow = Row;
        if (FirstRow <= 0) {
            if (Flow)
                Flow->StopAt(StartLine);
            return;
        }
        if (Flow)
            Flow->FirstLinetoPrint = StartLine;
        if (doc) // placed as in the flow, not where repeated header rows stand
            doc->PageStopsAt(TElement::GetRealTop() + doc->DocOffsetY - doc->Surface->OffsetY + InnerRect.Top +
                             ContinuationTop());
    };

    // The height the header rows and the frame's top edge take at the top of a
    // continuation page, above its first body row.
    const auto headerRoom = [this, headerCount] {
        return headerCount > 0 ? Header->back()->OuterRect.Bottom + VCellSpacing + FrameTop() : FrameTop();
    };
    // The first body row of the page is printed in slices: it does not fit although it
    // stands at the top of the page's band (or of a fresh page), so no page holds it whole.
    const auto sliced = [&](int32_t Row) {
        return Row == firstBodyRow() && (FirstRow > 0 || freshPage) && !Fits((*Body)[size_t(Row)]);
    };

    // The frame: on a page it ends below the page's last row, in every pass. A table
    // continued from an earlier page is framed from the top of the page's band, where its
    // header rows are repeated; a page that shows none of its body rows shows no frame.
    if (paged && bodyCount > 0) {
        FindLastPageRow(firstBodyRow());
        if (LastPageRow < firstBodyRow() && firstBodyRow() < bodyCount && sliced(firstBodyRow()))
            LastPageRow = firstBodyRow(); // framed down to the page end, where the page cuts it
        const bool rowsHere = LastPageRow >= firstBodyRow();
        LastPageRow = std::max(LastPageRow, 0);
        const int32_t top = BorderRect.Top, bottom = BorderRect.Bottom;
        const TOnExit restore([this, top, bottom] {
            BorderRect.Top = top;
            BorderRect.Bottom = bottom;
        });
        // The rows stand in the content box: below the last of them come the spacing,
        // the bottom padding and the bottom border.
        BorderRect.Bottom = (*Body)[size_t(LastPageRow)]->OuterRect.Bottom + InnerRect.Top + VCellSpacing +
                            (bottom - InnerRect.Bottom);
        BorderRect.Top = std::max(BorderRect.Top, doc->PageBand().Top - SurfaceTop());
        if (rowsHere && BorderRect.Bottom > BorderRect.Top) {
            DrawBackground(Canvas);
            DrawBorder();
        }
    } else if (own) {
        DrawBackground(Canvas);
        DrawBorder();
    }

    if (Count() > 0) {
        TFlow* flow = EnsureSelfFlow();
        flow->R = InnerRect;
        // Rows are placed by their boxes: each is painted from the flow's first line.
        const auto drawRow = [&](TTableRow* Row) {
            if (!Row->InView())
                return;
            flow->Reset(false);
            Row->Draw(Canvas, flow, ZIndex);
        };

        if (headerCount > 0) {
            // A table whose first body row does not fit goes to the next page whole.
            // (A table at the top of a fresh page stays: its first row is printed in slices.)
            if (paged && FirstRow == 0 && bodyCount > 0 && !freshPage && !Fits(Body->front()))
                stopAt(-1);
            if (Flags[efCompletelyDrawn]) {
                int32_t i = FirstRow;
                const bool repeat = FirstRow >= headerCount; // a continuation page
                if (repeat) {
                    // The header rows stand below the frame's top edge at the band's top.
                    fTempTableTop = doc ? doc->InnerRect.Top - doc->DocOffsetY + FrameTop() : 0;
                    i = 0;
                }
                for (; i < headerCount; ++i) {
                    TTableRow* row = (*Header)[size_t(i)];
                    if (paged && !Fits(row)) {
                        stopAt(i);
                        break;
                    }
                    if (repeat)
                        row->ResetPrintedLines();
                    drawRow(row);
                }
            }
        }
        fTempTableTop = -1;

        if (Flags[efCompletelyDrawn]) {
            int32_t i = firstBodyRow();
            if (paged)
                FindLastPageRow(i);
            for (; i < bodyCount; ++i) {
                TTableRow* row = (*Body)[size_t(i)];
                if (paged && !Fits(row)) {
                    if (!sliced(i)) {
                        stopAt(i + headerCount);
                        break;
                    }
                    // The row stands first on its page and still does not fit: it is taller
                    // than a page, and is printed in slices, its cells breaking between
                    // their lines at the page end. Their first lines not printed start the
                    // next page, which takes the row up again.
                    const int32_t stop = doc->PageStop;
                    {
                        // Below the header rows repeated at the top of a continuation page.
                        TSurface* S = doc->Surface.get();
                        const TClipScope clip(*S->G);
                        if (FirstRow >= headerCount && headerCount > 0)
                            S->G->SetClip(TGPRectF{-1e7f, float(doc->PageBand().Top + headerRoom()), 2e7f, 2e7f},
                                          CombineModeIntersect);
                        drawRow(row);
                    }
                    // The next page repeats the header rows above the row's first lines
                    // not printed.
                    if (headerCount > 0 && doc->PageStop < stop)
                        doc->PageStop -= headerRoom();
                    if (!row->CellsDrawn()) {
                        Flags.reset(efCompletelyDrawn);
                        FirstRow = i + headerCount;
                        if (Flow)
                            Flow->FirstLinetoPrint = StartLine;
                        break;
                    }
                    continue;
                }
                if (paged)
                    row->UpdateRowspans();
                drawRow(row);
            }
        }
        if (own && Flags[efDesignerSelected])
            DrawSelectionOutline();
    }

    if (own && Flow && !IsOutOfFlow() && Flags[efCompletelyDrawn])
        Flow->NextLine(false, true, nullptr);
    if (paged)
        TakeBreakAfter();
    if (Rare().OverflowData)
        Rare().OverflowData->Updatepos();
}

void TTableElement::PageChanged()
{
    CalcPosition();
    CachedRealTop = TElement::GetRealTop();
}

int32_t TTableElement::ContinuationTop() const
{
    const int32_t headerCount = int32_t(Header->size());
    int32_t y;
    if (FirstRow < headerCount) {
        y = (*Header)[size_t(FirstRow)]->OuterRect.Top;
    } else {
        // The rows go on below the header rows repeated at the top of the next page.
        const size_t i = size_t(FirstRow - headerCount);
        y = (i < Body->size() ? (*Body)[i]->OuterRect.Top : 0) -
            (headerCount > 0 ? Header->back()->OuterRect.Bottom : 0) - VCellSpacing;
    }
    // Room for the frame's top edge, drawn at the top of the next page's band.
    return y - FrameTop();
}

bool TTableElement::HitTest(int32_t X, int32_t Y, bool SelfOnly)
{
    if (fStyle->Display() == dsNone)
        return false;
    return PtInRect(BorderRect, TPoint{X - TElement::GetRealLeft(), Y - TElement::GetRealTop()});
}

// --- Rows ---

int32_t TTableRow::SpanExtent() const
{
    return std::max(SpanHeight, OuterRect.Height());
}

bool TTableRow::InView() const
{
    const THtDocument* doc = Document();
    const TSurface* s = doc ? doc->Surface.get() : nullptr;
    if (!s)
        return true;
    return s->InView(TSRect{float(BorderRect.Left + SurfaceLeft()), float(BorderRect.Top + SurfaceTop()),
                            float(BorderRect.Width()), float(SpanExtent())});
}

bool TTableRow::HitTest(int32_t X, int32_t Y, bool SelfOnly)
{
    if (Flags[efHSizeTracking] || Flags[efVSizeTracking])
        return true;
    if (fStyle->Display() == dsNone)
        return false;
    TRect R = Rects(0);
    R.Bottom = R.Top + SpanExtent();
    if (fStyle->BorderCollapse == bcCollapse) {
        R.Right -= fStyle->GetBorder(1)->W();
        R.Bottom -= fStyle->GetBorder(2)->W();
    }
    if (SelfOnly || !PtInRect(R, TPoint{X - RealLeft(), Y - RealTop()}))
        return false;
    return HitTestChildren(X, Y);
}

bool TTableRow::CellsDrawn()
{
    for (int32_t i = 0; i < Count(); ++i)
        if (TTableCell* cell = AsTableCell(Element(i)); cell && !cell->Flags[efCompletelyDrawn])
            return false;
    return true;
}

void TTableRow::UpdateRowspans()
{
    if (Count() == 0 || !Table || !Table->Body || Table->LastPageRow < 0 ||
        Table->LastPageRow >= int32_t(Table->Body->size()))
        return;
    const TTableRow* last = (*Table->Body)[size_t(Table->LastPageRow)];
    const int32_t D = last->InnerRect.Bottom - InnerRect.Top;
    for (int32_t i = 0; i < Count(); ++i) {
        TTableCell* cell = AsTableCell(Element(i));
        if (!cell || cell->OuterRect.Bottom <= D)
            continue;
        cell->OuterRect.Bottom = D;
        cell->CalcRects();
        cell->CalcInnerElements();
        cell->CalcHeight = cell->OuterRect.Height();
        cell_reuse::Forget(cell);
    }
}

void TTableRow::DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    // Only the cells: text between them is never laid out. Each cell is painted from the
    // row's first line, since the cells stand side by side, not on lines of their own.
    // The row's flow holds no lines of the layout (made here on the first paint).
    TFlow* flow = EnsureSelfFlow();
    flow->R = InnerRect;
    for (int32_t i = 0; i < Count(); ++i)
        if (TTableCell* cell = AsTableCell(Element(i))) {
            flow->Reset(false);
            cell->Draw(Canvas, flow, ZIndex);
        }
}

// --- Cells ---

void TTableCell::DrawBlock(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    const TTableElement* table = Table();
    const bool outline = table && table->Prepared() && table->SelectedColumn >= 0 &&
                         table->SelectedColumn == Col() && !Flags[efDesignerSelected];
    if (!outline) {
        TElement::DrawBlock(Canvas, Flow, ZIndex);
        return;
    }
    Flags.set(efDesignerSelected);
    const TOnExit clear([this] { Flags.reset(efDesignerSelected); });
    TElement::DrawBlock(Canvas, Flow, ZIndex);
}
