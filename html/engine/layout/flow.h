#pragma once

#include "html/engine/layout/kept_lines.h"
#include "html/engine/style/style_enums.h"
#include "html/markup/strings/inline_vector.h"
#include "platform/runtime/geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class TElement;

// One line box of a flow, in the container's content frame.
struct TLineInfo
{
    int32_t Y = 0;           // top of the line
    int32_t Height = 0;
    int32_t Width = 0;       // width of the content: |pen X| when the line was closed
    int32_t LeftOffset = 0;  // how far floats reach into the line from the left
    int32_t RightOffset = 0; // ... and from the right
    THAlign Align = thInherit;
};
using PLineInfo = TLineInfo*;

// The line boxes of one container and the pen (X, Y) that layout advances while it places
// boxes and words. Layout mode (Calc true) creates and measures lines; drawing mode
// replays the stored lines, and on a paged surface stops at page boundaries.
class TFlow
{
public:
    explicit TFlow(TElement* AContainer);

    // Closes the current line and opens the next. Raises "No container assigned to flow"
    // without a container. In layout mode an empty line at its start is never closed;
    // in drawing mode on a paged surface a line that does not fit the page stays current.
    void NextLine(bool Calc, bool SetWidth, TElement* Sender);
    // Rewinds: layout mode starts again from one empty line; drawing mode drops trailing
    // lines without height.
    void Reset(bool Calc);
    // Drawing mode: steps forward to NewLine; false when a page boundary stops it first.
    bool GotoLine(int32_t NewLine, TElement* Sender);
    // Paged output: the flow stops on this page before ALine, which the next page prints
    // first. The document learns how high on the page that line starts.
    void StopAt(int32_t ALine);
    // Surface y of the top of a line, for the page tests of drawing mode.
    int32_t LineTopOnSurface(const TLineInfo& L) const;
    bool IsLineStart() const { return X == 0; }
    // The width left on the current line for a box of BlockHeight, with floats.
    int32_t SpaceLeft(int32_t BlockHeight, const TElement* E) const;
    int32_t LineCount() const { return int32_t(fLines.size()); }
    // The line at Index; raises "flow line index out of range" outside the lines.
    // Inline: layout asks for the current line at every piece it places.
    PLineInfo GetLine(int32_t Index) { return const_cast<PLineInfo>(std::as_const(*this).GetLine(Index)); }
    const TLineInfo* GetLine(int32_t Index) const
    {
        if (const TLineInfo* line = FindLine(Index))
            return line;
        ThrowNoLine();
    }
    PLineInfo Lines(int32_t Index) { return GetLine(Index); }
    // The line at Index, or null outside the lines (for callers replaying stale indexes).
    const TLineInfo* FindLine(int32_t Index) const
    {
        return Index >= 0 && Index < LineCount() ? &fLines[size_t(Index)] : nullptr;
    }
    // The in-flow, visible child of the container on Line whose rectangle there lies
    // nearest to X (inside counts 0; nothing 10000 or more away); null without one.
    TElement* GetLineElement(int32_t Line, int32_t AX) const;
    // Where the line's content starts from the left of the content box, by its
    // alignment; 0 for a line the flow does not have.
    int32_t AlignOffset(int32_t ALine) const;
    int32_t LineOffset(int32_t ALine) const;

    // Never empty. Most boxes hold one line of content and the empty line opened after it:
    // two line boxes are kept inline (no heap block).
    TInlineVector<TLineInfo, 2> fLines;

    [[noreturn]] static void ThrowNoLine();
    TRect R;                       // the container's content box; its width is the line width
    int32_t X = 0;                 // the pen on the current line (below 0 for right-to-left content)
    int32_t Y = 0;                 // top of the current line
    int32_t Line = 0;              // the current line
    int32_t Height = 0;            // bottom of the lowest line closed in layout mode
    TElement* Container = nullptr;
    int32_t ContentWidth = 0;      // the widest line or block seen
    int32_t WordWidth = 0;         // the widest unbreakable word seen
    // The widths of R in which every run of text laid out since the flow was reset takes
    // the same decisions by the room left on its lines (the runs narrow it as they go).
    int32_t HoldsFrom = INT32_MIN;
    int32_t HoldsTo = INT32_MAX;
    int32_t FirstLinetoPrint = 0;  // paged output: the first line not printed yet
    // The container's DeclaredWidth, found for the first block inside that asks and
    // forgotten when layout starts the flow again.
    std::optional<int32_t> ContainerDeclaredWidth;
    // Whether every ancestor of the container shows (TElement::Visible), found for the
    // first inline box that asks and forgotten likewise.
    std::optional<bool> ContainerAncestorsShown;
    // Some box or run of right-to-left direction was laid out in the flow since it was
    // reset: only then may the container's children need mirroring (TElement::MirrorRTL).
    bool RightToLeftSeen = false;
    // What the container keeps of the layout of its inline content for later layouts;
    // null until a layout keeps some (most boxes never do).
    std::unique_ptr<TKeptLines> Kept;

private:
    int32_t ContainerLineHeight() const;
    bool FitsOnPage(const TLineInfo& L) const;
};

// Every box laid out holds a flow: it has no virtual table and its one-byte fields sit
// together (see RightToLeftSeen), which keeps it in a 144-byte heap block.
static_assert(sizeof(TFlow) <= 136, "a flow per laid-out box");

// A flow's pen and lines at one moment. Something laid out from the pen that must take
// no room in the flow (generated content placed by absolute or fixed position) is laid
// out after a bookmark is taken and the flow is put back with Restore: the lines it
// added go, and the line it started on gets its height and width back.
class TFlowBookmark
{
public:
    explicit TFlowBookmark(const TFlow& F);
    void Restore(TFlow& F) const;

private:
    size_t fLineCount;
    TLineInfo fCurrentLine;
    int32_t fX, fY, fLine, fHeight, fContentWidth, fWordWidth;
};
