// Text runs: layout of the prepared text into line pieces inside the container's flow.
#include "html/engine/layout/flow.h"
#include "html/engine/layout/layout_steps.h"
#include "html/engine/text/text_chars.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/html_font.h"
#include "html/markup/strings/prefetch.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

// The state of one layout of a run: its flow, the box that owns the flow, the parser
// position and the end of the text that is laid out (both 1-based; End is one past the
// last character).
struct TTextElement::TLayoutPass
{
    TFlow* Flow = nullptr;
    TElement* Box = nullptr;
    int32_t Pos = 1;
    int32_t End = 1;
    TWhiteSpace Mode = wsNormal;
    // Whether a float lies in the box or a container around it: the room of a line is
    // narrowed by none otherwise. Laying out a run places no float, so it holds for the
    // whole pass.
    bool Floats = false;
    // The rooms, as differences from the room each decision met, in which every decision
    // the pass took by the room left on a line comes out the same (TFlow::HoldsFrom).
    int64_t RoomLow = INT32_MIN;
    int64_t RoomHigh = INT32_MAX;

    // A decision taken with Room left that any room from Low to High takes alike.
    void Holds(int32_t Room, int64_t Low, int64_t High)
    {
        RoomLow = std::max(RoomLow, Low - Room);
        RoomHigh = std::min(RoomHigh, High - Room);
    }
    // A decision by whether the room is below Limit, taken with Room left.
    void Decides(int32_t Room, int64_t Limit)
    {
        if (Room < Limit)
            Holds(Room, INT64_MIN / 2, Limit - 1);
        else
            Holds(Room, Limit, INT64_MAX / 2);
    }

    bool AtEnd() const { return Pos >= End; }
    QChar At(const QString& s, int32_t p) const { return s[p - 1]; }
    void SkipBlanks(const QString& s)
    {
        while (!AtEnd() && IsBlankChar(At(s, Pos)))
            ++Pos;
    }
    // An empty rectangle at the pen: a text line's until a piece is placed.
    TRect PenRect() const { return Rect(Flow->X, Flow->Y, Flow->X, Flow->Y); }
};

float TTextElement::ComputeLineHeight() const
{
    const TMeasure& lh = XStyle()->LineHeight;
    const double fontLineHeight = Font ? Font->LineHeight : 0;
    // 0 (normal) and negative values take the font's line height; small numbers are
    // factors of it.
    if (lh.fValue == 0)
        return float(fontLineHeight);
    if (lh.fMUnit != muPX || lh.fValue >= 4)
        return float(lh.MeasureToPixels());
    if (lh.fValue > 0)
        return float(lh.fValue * (fontLineHeight + 1));
    return float(fontLineHeight);
}

static_assert(sizeof(TTextElement) <= TElement::PrefetchBytesOfObject);

void TTextElement::PrefetchForLayout() const
{
    // Wrapping reads the words of the text at the breaks only; a long text is asked for
    // as far as its first lines.
    constexpr size_t Most = 256;
    PrefetchBytes(fText.constData(), std::min(sizeof(QChar) * size_t(fText.size()), Most));
    PrefetchBytes(fSegments.data(), std::min(sizeof(TSegment) * fSegments.size(), 2 * Most));
    PrefetchBytes(Lines.data(), sizeof(TTextLine));
    PrefetchBytes(SelfRects.data(), sizeof(TRect));
}

void TTextElement::Calc(TFlow* Flow)
{
    if (fStyle && fStyle->Direction == cdRTL)
        Flow->RightToLeftSeen = true;
    Lines.clear();
    SelfRects.clear();
    PlacedWhole = false;
    StartLine = EndLine = Flow->Line;
    TElementStyle* S = XStyle();
    const TWhiteSpace ws = S ? S->WhiteSpace : wsNormal;
    const bool collapsible = ws == wsNormal || ws == wsNowrap;
    // Blanks of any kind, line breaks included, collapse to nothing to show.
    Empty = Content().isEmpty() || (collapsible && IsBlankRun(Content()));
    if (Content().isEmpty()) {
        // Generated content without text is still a box; a plain run is nothing (it must
        // not lay out its parent's style as if it were its own).
        if (OwnsStyle())
            TElement::Calc(Flow);
        return;
    }
    if (!S || (OwnsStyle() && S->Display() == dsNone))
        return;

    bool atBlockStart = false;
    bool atBlockEnd = false;
    FindNeighbours(atBlockStart, atBlockEnd);

    PrepareText();
    TLayoutPass P;
    P.Flow = Flow;
    P.Box = Flow->Container ? Flow->Container : Container;
    P.Floats = P.Box && layout::FloatsOnContainerChain(P.Box);
    P.End = int32_t(fText.size()) + 1;
    P.Mode = ws;
    if (collapsible) {
        if (Empty && NearBlock)
            return;
        if (Flow->IsLineStart() || atBlockStart)
            P.SkipBlanks(fText);
        if (atBlockEnd)
            while (P.End > P.Pos && IsBreakChar(P.At(fText, P.End - 1)))
                --P.End;
    }

    if (!SelectFont())
        return;
    LineHeight = ComputeLineHeight();
    const TSegmentLoan loan(*this);
    std::optional<TFlowBookmark> flowBefore;
    if (PlacedAlone())
        flowBefore.emplace(*Flow);
    NextTextLine(P, false);
    switch (ws) {
    case wsNowrap: LayoutNoWrap(P); break;
    case wsPre: LayoutPre(P); break;
    default: LayoutWrapped(P); break;
    }

    EndLine = Flow->Line;
    // The same pieces on the same lines in any width of the flow's box that leaves every
    // decision's room within the pass's range (as long as nothing before the run on its
    // lines changes and no float reaches in).
    const int64_t width = Flow->R.Width();
    Flow->HoldsFrom = int32_t(std::clamp<int64_t>(width + P.RoomLow, Flow->HoldsFrom, INT32_MAX));
    Flow->HoldsTo = int32_t(std::clamp<int64_t>(width + P.RoomHigh, INT32_MIN, Flow->HoldsTo));
    // A run that ended with a line break leaves an empty text line on the new flow line.
    if (Flow->IsLineStart() && Lines.size() > 1 && Lines.back().Count == 0) {
        Lines.pop_back();
        SelfRects.pop_back();
        --EndLine;
    }
    CalcHeight = OuterDeltaY() + InnerDeltaY() + PixelsOf(LineHeight);

    // Generated content displayed as a box takes its first line as its content box.
    if (OwnsStyle() && S->Display() != dsInline) {
        InnerRect = LineRect(0);
        OuterRect = InnerRect;
        OuterRect.Left -= LeftDelta();
        OuterRect.Right += RightDelta();
        OuterRect.Top -= S->Margin()[0].MeasureToPixels() + S->GetBorder(0)->W() + S->Padding()[0].MeasureToPixels();
        OuterRect.Bottom += S->Margin()[2].MeasureToPixels() + S->GetBorder(2)->W() + S->Padding()[2].MeasureToPixels();
        CalcRects();
        if (S->Position() == epAbsolute) {
            CalcWidth = OuterRect.Width();
            CalcPosition();
            SelfRects[0] = InnerRect;
        }
    }
    if (flowBefore)
        flowBefore->Restore(*Flow);
}

bool TTextElement::WidthAlone(int32_t Room, int32_t& Width, int32_t& Word)
{
    // As Calc and LayoutWrapped go for a run first on an empty line: the blanks that
    // begin it are skipped, the text up to its end is one piece when it fits the room.
    if (Content().isEmpty() || OwnsStyle() || (fStyle && fStyle->Direction == cdRTL))
        return false;
    const TElementStyle* S = XStyle();
    if (!S || S->WhiteSpace != wsNormal || S->Direction == cdRTL || IsBlankRun(Content()))
        return false;
    bool atBlockStart = false;
    bool atBlockEnd = false;
    FindNeighbours(atBlockStart, atBlockEnd);
    PrepareText();
    TLayoutPass P;
    P.End = int32_t(fText.size()) + 1;
    P.SkipBlanks(fText);
    if (atBlockEnd)
        while (P.End > P.Pos && IsBreakChar(P.At(fText, P.End - 1)))
            --P.End;
    if (!SelectFont())
        return false;
    const TSegmentLoan loan(*this);
    // The box measured here lays the run out next, mostly in another width: the run keeps
    // its segments.
    if (fSegments.empty())
        BuildSegments();
    const int32_t w = PieceWidth(P.Pos, P.End);
    // A piece of one pixel or none moves no pen: its line has no width.
    if (w <= 1 || w > Room)
        return false;
    if (fLargestWordLength < 0)
        FindLargestWord();
    Width = w;
    Word = CeilPixels(fLargestWordWidth);
    return true;
}

bool TTextElement::PlacedAlone() const
{
    const TElementStyle* S = Style();
    return OwnsStyle() && S && (S->Position() == epAbsolute || S->Position() == epFixed);
}

void TTextElement::NextTextLine(TLayoutPass& P, bool SkipBlanks)
{
    if (SkipBlanks)
        P.SkipBlanks(fText);
    TTextLine line;
    line.Start = P.Pos;
    Lines.push_back(line);
    SelfRects.push_back(P.PenRect());
}

void TTextElement::PlacePiece(TLayoutPass& P, int32_t w, int32_t MaxWidth)
{
    TFlow& flow = *P.Flow;
    const int32_t h = CeilPixels(LineHeight);
    SelfRects.back() = Rect(flow.X, flow.Y, flow.X + w, flow.Y + h);
    if (w > 1)
        AdvanceX(flow.X, w);
    if (w > 0) {
        TLineInfo& line = *flow.GetLine(flow.Line);
        line.Height = std::max(line.Height, h);
    }
    TTextLine& piece = Lines.back();
    piece.Count = P.Pos - piece.Start;
    piece.Width = w;
    piece.MaxWidth = MaxWidth;
}

void TTextElement::BreakLine(TLayoutPass& P, bool SkipBlanks)
{
    const int32_t before = P.Flow->Line;
    P.Flow->NextLine(true, true, nullptr);
    if (P.Flow->Line != before) {
        NextTextLine(P, SkipBlanks);
        return;
    }
    // The flow kept its line (nothing on it has height): the run's text line starts
    // again at the parser, as the only text line on that flow line.
    if (SkipBlanks)
        P.SkipBlanks(fText);
    TTextLine line;
    line.Start = P.Pos;
    Lines.back() = line;
    SelfRects.back() = P.PenRect();
}

void TTextElement::BreakBefore(TLayoutPass& P, int32_t MaxWidth)
{
    PlacePiece(P, 1, MaxWidth);
    const int32_t before = P.Flow->Line;
    P.Flow->NextLine(true, true, nullptr);
    if (P.Flow->Line == before)
        return;
    if (Lines.size() == 1) {
        // Nothing of the run stays on the line it leaves: the run starts on the new one.
        StartLine = P.Flow->Line;
        Lines.clear();
        SelfRects.clear();
    }
    NextTextLine(P, true);
}

// The first guess of a line's words: those up to the last space within Room / FontHeight
// characters (n), measured at once, when they fit. Any room with as many characters to the
// last space, on the same side of the end of the piece, and on the same side of the
// guess's width guesses alike.
void TTextElement::GuessLine(TLayoutPass& P, int32_t Room, int32_t FontHeight, int32_t PieceEnd, int32_t& Sum,
                             int32_t& Taken)
{
    const int32_t length = PieceEnd - P.Pos;
    const int32_t n = Room / FontHeight;
    P.Decides(Room, int64_t(length) * FontHeight);
    if (length <= n)
        return;
    int32_t k = n;
    while (k >= 0 && P.At(fText, P.Pos + k) != u' ')
        --k;
    int32_t nextSpace = n + 1;
    while (nextSpace < length && P.At(fText, P.Pos + nextSpace) != u' ')
        ++nextSpace;
    // n' = Room' / FontHeight within max(k, 0) .. nextSpace - 1 finds the same space.
    P.Holds(Room, int64_t(std::max(k, 0)) * FontHeight, int64_t(nextSpace) * FontHeight - 1);
    if (k < 2)
        return;
    const int32_t guess = CeilPixels(RangeWidth(P.Pos, P.Pos + k));
    P.Decides(Room, int64_t(guess) + 1);
    if (guess < Room) {
        Sum = guess;
        Taken = P.Pos + k;
    }
}

int32_t TTextElement::FreeWidth(const TLayoutPass& P) const
{
    const TFlow& flow = *P.Flow;
    const int32_t band = std::max(flow.GetLine(flow.Line)->Height, PixelsOf(LineHeight));
    int32_t w = flow.R.Width() - std::abs(flow.X);
    if (P.Floats)
        w -= P.Box->GetLeft(flow.Y, flow.Y + band, this) + P.Box->GetRight(flow.Y, flow.Y + band, this);
    return w;
}

// Nowrap text is one piece; it moves whole to the next line when it does not fit the
// rest of a line that holds something already.
void TTextElement::LayoutNoWrap(TLayoutPass& P)
{
    int32_t w = PieceWidth(P.Pos, P.End);
    const int32_t m = FreeWidth(P);
    const bool moves = !P.Flow->IsLineStart() && m < w && layout::MayBreakBefore(this, P.Box);
    if (!P.Flow->IsLineStart())
        P.Decides(m, w);
    if (moves) {
        const int32_t from = P.Pos;
        BreakBefore(P, m);
        if (P.Pos != from)
            w = PieceWidth(P.Pos, P.End);
    }
    P.Pos = P.End;
    PlacePiece(P, w, P.Flow->R.Width());
    PlacedWhole = !moves && Lines.size() == 1;
    P.Flow->WordWidth = std::max(P.Flow->WordWidth, w);
}

// Pre text breaks at its line feeds only.
void TTextElement::LayoutPre(TLayoutPass& P)
{
    // One text line per line feed: room for all of them at once. Line feeds are found
    // by the string's search, which passes many characters a step.
    const QStringView text(fText);
    const auto feedAt = [&](int32_t From) {
        const qsizetype at = text.indexOf(u'\n', From - 1);
        return at < 0 || at >= P.End - 1 ? P.End : int32_t(at) + 1;
    };
    size_t feeds = 0;
    for (int32_t at = feedAt(P.Pos); at < P.End; at = feedAt(at + 1))
        ++feeds;
    Lines.reserve(Lines.size() + feeds);
    SelfRects.reserve(SelfRects.size() + feeds);
    // Most texts hold no tab: their lines are not searched for one each.
    const bool tabs = text.mid(P.Pos - 1, P.End - P.Pos).contains(u'\t');
    bool first = true;
    while (!P.AtEnd()) {
        const int32_t to = feedAt(P.Pos);
        const QStringView chars = text.mid(P.Pos - 1, to - P.Pos);
        // A tab's width depends on where the piece starts on its line.
        int32_t w = tabs && chars.contains(u'\t') ? CeilPixels(PlacedWidth(chars, std::abs(P.Flow->X)))
                                          : PieceWidth(P.Pos, to);
        const bool emptyLine = to == P.Pos && to < P.End;
        // An empty line between two line feeds keeps its height (a width of 1 does not
        // move the pen); a line feed at the very start of a line only ends that line.
        if (emptyLine && !(first && P.Flow->IsLineStart()))
            w = 1;
        P.Pos = to;
        PlacePiece(P, w, P.Flow->R.Width());
        first = false;
        if (P.AtEnd())
            break;
        ++P.Pos; // the line feed
        BreakLine(P, false);
    }
}

void TTextElement::LayoutWrapped(TLayoutPass& P)
{
    TFlow& flow = *P.Flow;
    const int32_t lineHeight = PixelsOf(LineHeight);
    if (P.Box) {
        TLineInfo& line = *flow.GetLine(flow.Line);
        const int32_t left = P.Floats ? P.Box->GetLeft(flow.Y, flow.Y + lineHeight, this) : 0;
        line.LeftOffset = std::max(line.LeftOffset, left);
    }
    const bool byLines = P.Mode == wsPreLine || P.Mode == wsPreWrap;
    const int32_t firstLine = flow.Line;
    // Pre-wrap keeps the white space that begins a line after a line feed.
    const bool skipAfterFeed = P.Mode != wsPreWrap;
    const int32_t fontHeight = Font ? PixelsOf(Font->Height) : 0;

    while (!P.AtEnd()) {
        const int32_t m = FreeWidth(P);
        int32_t pieceEnd = P.End;
        if (byLines) {
            pieceEnd = P.Pos;
            while (pieceEnd < P.End && P.At(fText, pieceEnd) != u'\n')
                ++pieceEnd;
        }
        int32_t w = PieceWidth(P.Pos, pieceEnd);
        // A piece wider than its room is broken at its words: the run keeps its segments.
        if (w > m && fSegments.empty())
            BuildSegments();
        if (!byLines && w > m && Lines.size() == 1 && flow.R.Width() > 0) {
            // Text wider than the room left on its first line takes about its width over a
            // line's in lines: room for them at once rather than growing the lists line by
            // line. A line holds a segment at least (but for a word broken across lines),
            // which bounds the guess in a narrow box.
            const size_t lines = std::min(1 + size_t(w / flow.R.Width()), fSegments.size());
            Lines.reserve(lines);
            SelfRects.reserve(lines);
        }
        // Blanks at the end of a piece too wide for the room are left out of its width,
        // which then holds in that room only, not in any wider one.
        bool trimmed = false;
        if (pieceEnd > P.Pos && IsBlankChar(P.At(fText, pieceEnd - 1))) {
            P.Decides(m, 2);
            P.Decides(m, w);
            if (1 < m && m < w) {
                int32_t end = pieceEnd;
                while (end > P.Pos && IsBlankChar(P.At(fText, end - 1)))
                    --end;
                w = CeilPixels(RangeWidth(P.Pos, end));
                trimmed = true;
            }
        }

        P.Decides(m, w);
        if (w <= m) {
            P.Pos = pieceEnd;
            PlacePiece(P, std::max(w, 1), m);
            if (P.AtEnd()) {
                PlacedWhole = !byLines && !trimmed && Lines.size() == 1 && flow.Line == firstLine;
                break;
            }
            ++P.Pos; // the line feed
            BreakLine(P, skipAfterFeed);
            continue;
        }

        // The first word: its leading breaks and spaces, then up to the next break.
        int32_t wordEnd = P.Pos;
        while (wordEnd < pieceEnd && IsBreakChar(P.At(fText, wordEnd)))
            ++wordEnd;
        while (wordEnd < pieceEnd && !IsBreakChar(P.At(fText, wordEnd)))
            ++wordEnd;
        if (wordEnd < pieceEnd) {
            P.Decides(m, 2);
            if (m > 1)
                w = CeilPixels(RangeWidth(P.Pos, wordEnd));
        }

        if (!flow.IsLineStart()) {
            P.Decides(m, w);
            if (w > m) {
                BreakBefore(P, m);
                continue;
            }
        }

        P.Decides(m, int64_t(w) + 1);
        if (w < m) {
            // As many words as fit. A first guess takes the words up to the last space
            // within m / font height characters in one measurement.
            int32_t sum = 0;
            int32_t taken = P.Pos;
            if (fontHeight > 0)
                GuessLine(P, m, fontHeight, pieceEnd, sum, taken);
            while (taken < pieceEnd) {
                int32_t next = taken;
                while (next < pieceEnd && P.At(fText, next) == u' ')
                    ++next;
                while (next < pieceEnd && P.At(fText, next) != u' ')
                    ++next;
                const int32_t ww = CeilPixels(RangeWidth(taken, next) + 0.5);
                if (sum + ww >= m) {
                    P.Decides(m, int64_t(sum) + ww + 1);
                    break;
                }
                sum += ww;
                taken = next;
            }
            // Every word taken was one the sum then stayed below the room with: the last
            // one's sum says it for all (the sums grow).
            if (sum > 0)
                P.Decides(m, int64_t(sum) + 1);
            if (taken == P.Pos) {
                // Even the first word's rounded-up share reaches m, but the word fits.
                taken = wordEnd;
                sum = w;
            }
            P.Pos = taken;
            PlacePiece(P, sum, m);
            BreakLine(P, true);
            continue;
        }

        // A word at least as wide as an empty line is broken: the longest prefix that
        // stays narrower than the line, at least one character. Only this room breaks it
        // there.
        P.Holds(m, m, m);
        int32_t k = 1;
        int32_t width = 0;
        int32_t previousWidth = 0;
        for (; P.Pos + k <= wordEnd; ++k) {
            width = CeilPixels(RangeWidth(P.Pos, P.Pos + k));
            if (width >= m || P.Pos + k == wordEnd)
                break;
            previousWidth = width;
        }
        if (width >= m && k > 1) {
            --k;
            width = previousWidth;
        }
        P.Pos += k;
        PlacePiece(P, width, m);
        BreakLine(P, true);
    }

    if (fLargestWordLength < 0)
        FindLargestWord();
    flow.WordWidth = std::max(flow.WordWidth, CeilPixels(fLargestWordWidth));
}
