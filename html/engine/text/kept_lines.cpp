#include "html/engine/layout/kept_lines.h"

#include "html/engine/document/document.h"
#include "html/engine/layout/flow.h"
#include "html/engine/layout/layout_steps.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/surface.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <typeinfo>

namespace {

// The stamp under which a layout on screen keeps lines; 0 for none (pages are laid out
// with breaks of their own).
uint32_t ScreenLayoutStamp(const TElement& Box)
{
    const THtDocument* doc = Box.Document();
    if (!doc || !doc->Surface || doc->Surface->Paged())
        return 0;
    return doc->LayoutKeepStamp();
}

// Whether a run takes its decisions by the room on its lines in ways the flow's range of
// widths tells (TFlow::HoldsFrom): wrapping and nowrap text, and preformatted text, which
// breaks at its line feeds only. Generated text is placed by rules of its own.
bool RunHolds(const TTextElement& Run)
{
    if (Run.OwnsStyle())
        return false;
    const TElementStyle* s = Run.XStyle();
    const TWhiteSpace mode = s ? s->WhiteSpace : wsNormal;
    return mode == wsNormal || mode == wsNowrap || mode == wsPre;
}

// Whether the inline content of Parent decides nothing by the width of its box but what
// its runs decide. Inline boxes take what their content and their own edges take.
bool InlineContentHolds(const TElement& Parent)
{
    for (int32_t i = 0; i < Parent.Count(); ++i) {
        const TElement& child = *Parent.Element(i);
        if (const TTextElement* run = AsTextRun(&child)) {
            if (!RunHolds(*run))
                return false;
            continue;
        }
        const TElementStyle* s = child.Style();
        if (typeid(child) != typeid(TElement) || !s)
            return false;
        if (s->Display() == dsNone)
            continue; // not laid out
        if (s->Display() != dsInline || child.Before() || child.After() || s->Direction == cdRTL ||
            (s->Position() != epStatic && s->Position() != epRelative) || !layout::SteadyLengths(*s))
            return false;
        if (!InlineContentHolds(child))
            return false;
    }
    return true;
}

// The box itself: a plain block, left to right, without generated content, whose text
// (the runs right inside it take its style) follows no viewport. Not an absolute or fixed
// one either, whose runs would be placed again as positioned boxes of their own.
bool PlainBlock(const TElement& Box)
{
    const TElementStyle* s = Box.Style();
    if (typeid(Box) != typeid(TElement) || !s || Box.Container == &Box || Box.Before() || Box.After() ||
        layout::IsAbsoluteOrFixed(s))
        return false;
    const TDisplayStyle display = s->Display();
    return (display == dsBlock || display == dsListItem) && s->Direction != cdRTL &&
           !s->FontSizeFollowsViewport() && !layout::FollowsViewport(s->LineHeight);
}

} // namespace

namespace layout {

void KeepLines(const TElement& Box, TFlow& F, int32_t ChildMinWidth)
{
    if (F.Kept) {
        // Nothing kept of the lines before, but what the content was found to be.
        const uint32_t plain = F.Kept->PlainStamp;
        *F.Kept = TKeptLines();
        F.Kept->PlainStamp = plain;
    }
    // The pen stands on the last line, where the lines closed before it end, and the
    // last line holds content (or is the empty line a closing line feed opened): all
    // TakeKeptLines finds again from the lines, which a paint of the flow keeps but for
    // an empty last line (it drops trailing lines without height).
    const TLineInfo& last = *F.GetLine(F.Line);
    if (F.X < 0 || (F.X == 0 ? F.Line == 0 : last.Height <= 0) || F.Y != last.Y || F.Height != last.Y ||
        !PlainBlock(Box) || FloatsOnContainerChain(&Box))
        return;
    const uint32_t stamp = ScreenLayoutStamp(Box);
    if (stamp == 0)
        return;
    for (int32_t i = 0; i < F.Line; ++i)
        if (F.GetLine(i)->Height <= 0)
            return;
    // What the content is stays as long as the tree and the styles do: it is looked at
    // once for them, not at every layout.
    if (!(F.Kept && F.Kept->PlainStamp == stamp)) {
        if (!InlineContentHolds(Box))
            return;
        if (!F.Kept)
            F.Kept = std::make_unique<TKeptLines>();
        F.Kept->PlainStamp = stamp;
    }
    // Every run's range holds the width it was laid out at, and so does theirs together.
    TKeptLines& kept = *F.Kept;
    kept.Stamp = stamp;
    kept.Need = F.HoldsFrom;
    kept.Limit = F.HoldsTo;
    kept.Line = F.Line;
    kept.X = F.X;
    kept.ContentWidth = F.ContentWidth;
    kept.WordWidth = F.WordWidth;
    kept.ChildMinWidth = ChildMinWidth;
}

bool TakeKeptLines(const TElement& Box, TFlow& F)
{
    if (!F.Kept)
        return false;
    TKeptLines& kept = *F.Kept;
    const int32_t width = F.R.Width();
    kept.Taken = kept.Stamp != 0 && kept.Stamp == ScreenLayoutStamp(Box) && width >= kept.Need && width <= kept.Limit &&
                 (kept.Line < F.LineCount() || (kept.X == 0 && kept.Line == F.LineCount())) &&
                 !FloatsOnContainerChain(&Box);
    if (!kept.Taken)
        return false;
    // The lines up to the current one are as the children's layout left them; the line
    // the box's end opened after them goes, and an empty current line that a paint
    // dropped comes back as the line feed before it opened it.
    F.fLines.resize(size_t(kept.Line) + 1);
    if (kept.X == 0) {
        const TLineInfo& above = *F.GetLine(kept.Line - 1);
        TLineInfo& current = *F.GetLine(kept.Line);
        current.Y = above.Y + above.Height;
        current.Align = above.Align;
    }
    F.Line = kept.Line;
    F.X = kept.X;
    F.Y = F.GetLine(kept.Line)->Y;
    F.Height = F.Y;
    F.ContentWidth = kept.ContentWidth;
    F.WordWidth = kept.WordWidth;
    F.ContainerDeclaredWidth.reset();
    F.ContainerAncestorsShown.reset();
    return true;
}

} // namespace layout
