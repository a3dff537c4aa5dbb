#include "html/engine/tables/cell_reuse.h"

#include "html/engine/layout/flow.h"
#include "html/engine/layout/layout_steps.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/text/text_element.h"
#include "platform/runtime/serial_number.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

namespace {

// Text alone, left to right, without generated content, whose lines no float narrows.
bool PlainContent(const TTableCell* Cell)
{
    if (Cell->Before() || Cell->After() || Cell->Style()->Direction == cdRTL || !Cell->SelfFlow)
        return false;
    for (int32_t i = 0; i < Cell->Count(); ++i)
        if (!layout::IsTextRun(Cell->Element(i)))
            return false;
    const auto& lines = Cell->SelfFlow->fLines;
    return std::all_of(lines.begin(), lines.end(),
                       [](const TLineInfo& L) { return L.LeftOffset == 0 && L.RightOffset == 0; });
}

// Plain content of one run of collapsing white space that its layout placed whole.
bool WholeText(const TTableCell* Cell)
{
    if (Cell->Count() != 1 || Cell->ContentWidth < 2 || layout::FloatsOnContainerChain(Cell))
        return false;
    const TTextElement* run = AsTextRun(Cell->Element(0));
    if (!run || !run->PlacedWhole || run->OwnsStyle())
        return false;
    const TWhiteSpace ws = Cell->Style()->WhiteSpace;
    return ws == wsNormal || ws == wsNowrap;
}

// Lengths that may come out otherwise at the next layout although the tree and the
// styles stay: shares of the row's width or height (margins, paddings and minimums enter
// the cell's minimum width) and of the viewport. The cell's own width and height are read
// by the table at every layout.
bool SteadyLengths(const TTableCell* Cell)
{
    return Cell->Rare().FUserWidth == 0 && layout::SteadyLengths(*Cell->Style());
}

} // namespace

namespace cell_reuse {

uint32_t NextPass()
{
    static std::atomic<uint32_t> last{0};
    return NextSerialNumber(last);
}

void LaidOut(TTableCell* Cell, uint32_t Pass, uint32_t Stamp)
{
    TCellMemo& m = Cell->Memo;
    m.LayoutPass = Pass;
    m.LayoutStamp = Stamp;
    m.LayoutWidth = Cell->InnerRect.Width();
    m.LayoutContent = Cell->ContentWidth;
    m.Plain = PlainContent(Cell);
    // Only what may be kept past this layout needs looking into.
    // Widths measured under the stamp were kept only for a cell whose lengths hold: the
    // styles have not changed since (a change ends the stamp).
    m.Lasting = m.Plain && Stamp != 0 && WholeText(Cell) &&
                (m.MeasureStamp == Stamp ? Cell->Rare().FUserWidth == 0 : SteadyLengths(Cell));
}

void Forget(TTableCell* Cell)
{
    TCellMemo& m = Cell->Memo;
    m.LayoutPass = 0;
    m.LayoutStamp = 0;
    m.Plain = false;
    m.Lasting = false;
}

bool Holds(const TTableCell* Cell, int32_t Width, uint32_t Pass, uint32_t Stamp)
{
    const TCellMemo& m = Cell->Memo;
    if (!Cell->SelfFlow || Width < m.LayoutContent)
        return false;
    // Within one table layout: the measuring layout stands for the final one while its
    // lines fit the column, which is no wider than the measuring box.
    if (m.LayoutPass == Pass)
        return m.Plain && Width <= m.LayoutWidth;
    // Across layouts: the same layout comes out in any box wide enough for its line.
    return m.Lasting && Stamp != 0 && m.LayoutStamp == Stamp && Cell->Rare().FUserWidth == 0;
}

bool Recall(const TTableCell* Cell, int32_t Box, uint32_t Stamp, TCellWidths& Widths)
{
    const TCellMemo& m = Cell->Memo;
    // A spanning cell is measured every time: the spans read its content width from the
    // content it holds.
    if (Stamp == 0 || m.MeasureStamp != Stamp || Cell->ColSpan != 1 || Cell->Rare().FUserWidth != 0)
        return false;
    if (Box < m.Measured.Content)
        return false;
    Widths = m.Measured;
    return true;
}

bool MeasureAlone(TTableCell* Cell, int32_t Box, uint32_t Stamp, TCellWidths& Widths)
{
    const TElementStyle& s = *Cell->Style();
    if (Cell->Count() != 1 || Cell->ColSpan != 1 || Cell->Rare().FUserWidth != 0 || !s.Width.GetMeasureAuto() ||
        s.Direction == cdRTL || Cell->Before() || Cell->After())
        return false;
    TTextElement* run = AsTextRun(Cell->Element(0));
    if (!run || layout::FloatsOnContainerChain(Cell))
        return false;
    int32_t width = 0;
    int32_t word = 0;
    if (!run->WidthAlone(Box, width, word))
        return false;
    // What the cell's layout would leave: its minimum from its style and its run, its
    // widest line, its widest word.
    Cell->MinWidth = std::max(s.MinWidth().MeasureToPixels(), run->MinWidth);
    Cell->ContentWidth = std::max(width, run->MinWidth);
    Cell->WordWidth = word;
    Widths = {Cell->ContentWidth, Cell->MinWidth, Cell->WordWidth};
    // The run placed whole in this box is placed whole in every box as wide as its text.
    if (Stamp != 0 && SteadyLengths(Cell)) {
        Cell->Memo.MeasureStamp = Stamp;
        Cell->Memo.Measured = Widths;
    }
    return true;
}

void Remember(TTableCell* Cell, uint32_t Stamp, const TCellWidths& Widths)
{
    TCellMemo& m = Cell->Memo;
    // Lasting was just found for this very layout.
    if (Stamp == 0 || !m.Lasting || m.LayoutStamp != Stamp || Cell->ColSpan != 1)
        return;
    m.MeasureStamp = Stamp;
    m.Measured = Widths;
}

} // namespace cell_reuse
