// Text runs: line rectangles, character lookups and mouse selection.
#include "html/engine/document/document.h"
#include "html/engine/layout/flow.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/rounding.h"

#include <cmath>
#include <cstdlib>

// Gives the rectangle relative to the run's own position; Rects adds that. The index is not
// checked here, so a caller must pass one that lies within SelfRects.
TRect TTextElement::LineRect(int32_t Line) const
{
    TRect R = SelfRects[size_t(Line)];
    const TFlow* flow = Container ? Container->SelfFlow.get() : nullptr;
    if (flow)
        R.Offset(flow->LineOffset(StartLine + Line), 0);
    // Within the line: the run's line height L places a rectangle h high.
    const double L = LineHeight;
    const double h = R.Height();
    // With L = 20 and h = 12 the rectangle moves down by 6 on the baseline, 8 at the bottom, 4 in
    // the middle, 8 for sub (8.4 rounded) and 4 for super (3.6 rounded). A rectangle higher than
    // the line gets a negative shift and rises above it.
    const double baseline = 0.75 * L - 0.75 * h;
    double d = 0;
    switch (XStyle() ? XStyle()->VAlign : vaBaseLine) {
    case vaBaseLine: d = baseline; break;
    case vaBottom: d = L - h; break;
    case vaMiddle: d = (L - h) / 2; break;
    case vaSub: d = baseline + h / 5; break;
    case vaSuper: d = baseline - h / 5; break;
    default: break;
    }
    R.Offset(0, int32_t(RoundHalfEven(d)));
    return R;
}

TRect TTextElement::Rects(int32_t Line) const
{
    const TElementStyle* S = XStyle();
    // Tested before the index, so a run without line rectangles never throws, whatever line is
    // asked for.
    if (SelfRects.empty()) {
        if (OwnsStyle() && S && S->Display() != dsInline)
            return TElement::Rects(Line);
        return Rect(0, 0, -1, -1);
    }
    if (Line < 0 || Line >= int32_t(SelfRects.size()))
        throw Exception(QStringLiteral("Line index (%1) out of lines range").arg(Line));
    TRect R = LineRect(Line);
    R.Offset(GetRealLeft(), GetRealTop());
    return R;
}

// Takes the same coordinates as Rects gives. The first rectangle hit wins; -1 means the point is
// on no line of this run.
int32_t TTextElement::LineAt(int32_t X, int32_t Y) const
{
    for (int32_t i = 0; i < int32_t(SelfRects.size()); ++i)
        if (PtInRect(Rects(i), {X, Y}))
            return i;
    return -1;
}

// Returns a caret position: p stands before character p, and Start + Count stands after the line's
// last character.
int32_t TTextElement::NearestSpace(int32_t X, int32_t Line) const
{
    if (Line < 0 || Line >= int32_t(Lines.size()) || Line >= int32_t(SelfRects.size()))
        throw Exception(QStringLiteral("Line number out of range"));
    const TTextLine& line = Lines[size_t(Line)];
    const TRect R = Rects(Line);
    if (X <= R.Left)
        return line.Start;
    // Beyond the line's end the caret stands after its last character.
    if (X >= R.Right)
        return line.Start + line.Count;
    X -= R.Left;
    int32_t previous = 0;
    for (int32_t i = 1; i <= line.Count; ++i) {
        const int32_t w = int32_t(RoundHalfEven(PrefixWidth(Line, line.Start + i)));
        // With Start = 5 and prefix widths 10, 20 and 30, X = 14 stops at i = 2 and gives caret 6,
        // as 10 is nearer than 20; X = 15 is a tie and gives 7. The test for the last character
        // forces an answer when the measured widths end short of X.
        if (w >= X || i == line.Count) {
            // Between two caret positions the nearer wins, the later one on a tie.
            const bool later = std::abs(w - X) <= std::abs(X - previous);
            return line.Start + i - 1 + (later ? 1 : 0);
        }
        previous = w;
    }
    return line.Start;
}

// Unlike NearestSpace this names the character under the point, not the nearer gap: anywhere
// across a character gives that character. 0 means none, as positions count from 1.
int32_t TTextElement::CharAtPoint(int32_t X, int32_t Y) const
{
    const int32_t index = LineAt(X, Y);
    if (index < 0 || index >= int32_t(Lines.size()))
        return 0;
    const TTextLine& line = Lines[size_t(index)];
    const int32_t x = X - Rects(index).Left;
    for (int32_t i = 1; i <= line.Count; ++i) {
        const double w = std::ceil(PrefixWidth(index, line.Start + i));
        if (w >= x || i == line.Count)
            return line.Start + i - 1;
    }
    return line.Start;
}

TPoint TTextElement::CharPoint(int32_t CharIndex) const
{
    // One past the text's end is allowed: it is the caret position after the last character.
    if (CharIndex < 1 || CharIndex > int32_t(fText.size()) + 1 || Lines.empty())
        return {-1, -1};
    // Characters ahead of the first piece belong to no line. Answering here also keeps CharLine
    // from returning -1 below.
    if (CharIndex < Lines[0].Start)
        return Rects(0).TopLeft();
    const int32_t index = CharLine(CharIndex);
    const TRect R = Rects(index);
    return {R.Left + int32_t(RoundHalfEven(PrefixWidth(index, CharIndex))), R.Top};
}

// The width of the line's characters before position To, which is itself excluded. The prefix is
// measured as one string, with tabs expanded from the line's origin.
double TTextElement::PrefixWidth(int32_t Line, int32_t To) const
{
    const int32_t start = Lines[size_t(Line)].Start;
    if (To <= start)
        return 0;
    return PlacedWidth(QStringView(fText).mid(start - 1, To - start), TabOrigin(Line));
}

// Relies on the pieces' Start values ascending. A character left out at a break counts to the line
// before it; -1 means n lies before the first line.
int32_t TTextElement::CharLine(int32_t n) const
{
    int32_t result = -1;
    for (int32_t i = 0; i < int32_t(Lines.size()) && Lines[size_t(i)].Start <= n; ++i)
        result = i;
    return result;
}

int32_t TTextElement::FirstChar() const
{
    return Lines.empty() ? 0 : Lines.front().Start;
}

int32_t TTextElement::LastChar() const
{
    // For a last piece with no characters this is one less than its Start.
    return Lines.empty() ? 0 : Lines.back().Start + Lines.back().Count - 1;
}

// --- Selection ---

int32_t TTextElement::CaretAt(int32_t X, int32_t Y) const
{
    const THtDocument* doc = Document();
    if (!doc || !doc->EnableSelection || Lines.empty())
        return 0;
    const int32_t line = LineAt(X, Y);
    // NearestSpace measures text, so without a surface to measure on there is no caret. 0 can
    // stand for that because real positions start at 1.
    if (line < 0 || !doc->Surface || !doc->Surface->G)
        return 0;
    return NearestSpace(X, line);
}

void TTextElement::MouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore, int32_t ZIndex)
{
    if (!Down)
        return;
    const int32_t caret = CaretAt(X, Y);
    if (caret <= 0)
        return;
    // Not null here: CaretAt gives a positive position only when there is a document.
    THtDocument* doc = Document();
    doc->Selection.StartElement = this;
    doc->Selection.StartPos = caret;
    doc->NeedRepaint = true;
}

bool TTextElement::MouseMove(int32_t X, int32_t Y, TShiftState State, bool Handled, int32_t ZIndex)
{
    const TElementStyle* S = XStyle();
    if (!State[ssLeft] || !S || ZIndex != S->ZIndex)
        return false;
    const int32_t caret = CaretAt(X, Y);
    // Off this run's lines the selection's end stays where it was last set.
    if (caret <= 0)
        return false;
    THtDocument* doc = Document();
    doc->Selection.EndElement = this;
    doc->Selection.EndPos = caret;
    doc->NeedRepaint = true;
    return false;
}

// First and Last are inclusive, 1-based characters, and are left untouched when the result is
// false. Last may be less than First: both ends at caret 5 give 5 and 4, an empty range.
bool TTextElement::SelectionRange(int32_t& First, int32_t& Last) const
{
    const THtDocument* doc = Document();
    if (!doc || !doc->Selection.InSelection(this))
        return false;
    const TDocSelection& sel = doc->Selection;
    // A run lying between the two end elements keeps this full range; only a run holding an end is
    // cut below.
    First = 1;
    Last = int32_t(fText.size());
    // The caret positions of the ends, in whichever order they were chosen, select the
    // characters between them.
    if (sel.Inverted()) {
        // Dragging back from caret 8 to caret 3 within one run selects characters 3 to 7.
        if (sel.StartElement == this)
            Last = sel.StartPos - 1;
        if (sel.EndElement == this)
            First = sel.EndPos;
    } else {
        if (sel.StartElement == this)
            First = sel.StartPos;
        if (sel.EndElement == this)
            Last = sel.EndPos - 1;
    }
    return true;
}

void TTextElement::UpdateSelection()
{
    // The range is kept in the rare record, made for a run the selection reaches.
    int32_t first = 0;
    int32_t last = 0;
    // When the run leaves the selection, the rare record keeps its old range, so InSelection has
    // to be tested before SelStart and SelEnd are used.
    InSelection = SelectionRange(first, last);
    if (InSelection) {
        TElementRare& rare = NeedRare();
        rare.SelStart = first;
        rare.SelEnd = last;
    }
}

// Read from the document's selection as it is now, not as it was when last drawn.
QString TTextElement::SelectedText() const
{
    int32_t first = 0;
    int32_t last = 0;
    if (!SelectionRange(first, last))
        return QString();
    // The stored caret positions are not tied to the present text's length, so the range is cut to
    // it before characters are taken.
    first = std::max(first, 1);
    last = std::min(last, int32_t(fText.size()));
    if (last < first)
        return QString();
    return fText.mid(first - 1, last - first + 1);
}
