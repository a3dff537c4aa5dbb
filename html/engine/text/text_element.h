#pragma once

#include "html/engine/dom/element.h"
#include "html/engine/text/text_line.h"
#include "html/markup/strings/inline_vector.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <typeinfo>
#include <vector>

class TGPHtmlFont;
class TSurface;

// A run of character data: a text node of the document, or the generated content of a
// ::before / ::after rule. The run prepares its text for the white-space mode, lays it
// out in its container's flow as one piece per line (Lines, with one rectangle per line in
// SelfRects), draws the pieces, and answers the character lookups of text selection.
//
// A plain run shares its parent's style object; a pseudo-element run has one of its own
// (UseOwnStyle). All character positions are 1-based positions in the prepared text
// (Text()), which is what the lines index and what is displayed: a caret position p
// stands before character p.
class TTextElement : public TElement
{
public:
    TTextElement();
    ~TTextElement() override;

    static THtmlNodeClass NodeClass();

    // Gives the run a style object of its own (generated content); the run is then laid
    // out and painted as a box too when that style's display is not inline.
    void UseOwnStyle();
    bool FreeStyle() const { return OwnsStyle(); }
    // The style the run follows: its own, else its parent's (the object it shares).
    TElementStyle* XStyle() const;
    // The prepared text (see PrepareText).
    const QString& Text() const { return fText; }

    // --- Overrides of the element ---
    // New text drops what was measured of the old, and ends what layout keeps of the
    // tree (THtDocument::LayoutKeepStamp).
    void SetContent(const QString& Value) override;
    // Runs make no style of their own (their parent's is shared).
    void CreateStyle() override {}
    // Lays the run out in Flow, the container's flow in layout mode, at its pen.
    void Calc(TFlow* Flow) override;
    // The width of the run laid out alone from the start of an empty line Room wide that
    // no float narrows, when it comes out as one piece on that line (wrapping white
    // space only), and the width of its widest word: what the layout of a box holding
    // just this run would measure, without placing it. False otherwise.
    bool WidthAlone(int32_t Room, int32_t& Width, int32_t& Word);
    // The text, the widths of its words and the lines of the latest layout.
    void PrefetchForLayout() const override;
    // Updates the container; an own style takes its parent's z-index and, while the
    // parent's style is not computed in this pass, inherits from it. Reports no change.
    bool CalcStyle(THtStyleSheet* Styles) override;
    // Draws the pieces, replaying Flow (the container's flow in drawing mode).
    void Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    // With the left button held, moves the end of the document's selection to the caret
    // position under the point (document coordinates). A run never takes the move
    // (false): its parent decides about hover.
    bool MouseMove(int32_t X, int32_t Y, TShiftState State, bool Handled, int32_t ZIndex) override;
    // On a press, starts the document's selection at the caret position under the point.
    void MouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore, int32_t ZIndex) override;
    // Hidden as an element is, and when it is blank between blocks.
    bool ShownItself() const override;
    // The rectangle of a text line in document coordinates, moved by the line's offset and
    // aligned vertically. (0, 0, -1, -1) without lines; Exception "Line index (%d) out of
    // lines range" for a line the run does not have.
    TRect Rects(int32_t Line) const override;

    // --- Text and fonts ---
    // Takes the font for the style's name, size and text style from the surface's font
    // cache (a change drops what the run measured). False when the run has no surface to
    // measure on.
    bool SelectFont();
    // Selects the font and sets its colour, for drawing.
    bool ApplyFont();
    // The width of s in the run's font; widths are cached with the font, for every run
    // that uses it.
    float TextWidth(const QString& s);
    // The same for s whose TStrWidthList::Hash is given.
    float WordWidth(QStringView s, uint64_t Hash);
    // Draws one line piece s, which starts at sPos, at R (surface coordinates): aligned
    // in the flow's current line, with the text shadow and the selection highlight.
    void DT(const QString& s, TFlow* Flow, int32_t sPos, TSRect R, int32_t ContainerWidth);

    // --- Character lookups (document coordinates) ---
    // The index of the first text line whose rectangle holds the point; -1 when none.
    int32_t LineAt(int32_t X, int32_t Y) const;
    // The caret position on the line nearest to X (a point midway between two
    // characters gives the later position). Exception "Line number out of range".
    int32_t NearestSpace(int32_t X, int32_t Line) const;
    // The character under the point; 0 when no line holds the point.
    int32_t CharAtPoint(int32_t X, int32_t Y) const;
    // Where the caret before the character stands: the top-left of its place on its line;
    // (-1, -1) outside 1 .. length + 1 or without lines.
    TPoint CharPoint(int32_t CharIndex) const;
    // The text line holding position n; -1 before the first line.
    int32_t CharLine(int32_t n) const;
    // The first and last laid-out character; 0 without lines.
    int32_t FirstChar() const;
    int32_t LastChar() const;
    // Whether the run begins (ends) a line: no visible element before (after) it in the
    // same container, a br there, or one that ends on an earlier (starts on a later) line.
    bool IsLineStart() const;
    bool IsLineEnd() const;
    // The next visible run with content in document order; null when none.
    TTextElement* NextTextElement() const;
    // Generated content placed by absolute or fixed position: laid out from the pen like
    // inline text but taking no room in its container's flow, and drawn where placed.
    bool PlacedAlone() const;

    // --- Selection ---
    // Reads the document's selection into InSelection, SelStart and SelEnd.
    void UpdateSelection();
    // The first and last selected character as last read (meaningful while InSelection).
    int32_t SelStart() const { return Rare().SelStart; }
    int32_t SelEnd() const { return Rare().SelEnd; }
    // The characters of the run that the document's selection covers, as displayed.
    QString SelectedText() const override;

    // --- State ---
    // (Fields of a kind sit together: a document holds a run per text node, and holes
    // between one-byte and wider fields would cost every one of them.)
    // The widest word of the text; empty while not looked for yet, or for a blank text.
    // Layout needs only its width: the word itself is kept as its place in the text, which
    // saves a copy of a word per run.
    QString LargestWord() const;
    // Forgets the widest word, for a new text or font.
    void ClearLargestWord() { fLargestWordLength = -1; }
    TGPHtmlFont* Font = nullptr;
    // One per line, in step with SelfRects; a run on one line keeps its piece inline.
    TInlineVector<TTextLine> Lines;
    int32_t SavedWidth = 0;    // width of the run's first piece; 0 = unknown
    float LineHeight = 0;      // the run's line height in pixels

private:
    struct TLayoutPass;

    // Draws the line pieces in the pass, replaying Flow.
    void DrawPieces(TFlow* Flow, int32_t ZIndex);
    // Makes the prepared text from the content for the white-space mode.
    void PrepareText();
    void PrepareTextFor(TWhiteSpace ws);
    // The run's line height for its style's line-height and the font.
    float ComputeLineHeight() const;
    void LayoutNoWrap(TLayoutPass& P);
    void LayoutPre(TLayoutPass& P);
    void LayoutWrapped(TLayoutPass& P);
    void FindLargestWord();
    // Words at least this share of the longest word's length may be wider than it, by
    // the font's narrowest and widest characters.
    double LengthRatio() const;
    // Places the current piece (the characters from the text line's Start up to the
    // parser) w pixels wide at the pen.
    void PlacePiece(TLayoutPass& P, int32_t w, int32_t MaxWidth);
    // Starts a new text line at the parser (after skipping blanks when asked).
    void NextTextLine(TLayoutPass& P, bool SkipBlanks);
    // Closes the flow's line after the placed piece; the run continues on the next.
    void BreakLine(TLayoutPass& P, bool SkipBlanks);
    // Closes the flow's line before anything of the current piece is placed on it.
    void BreakBefore(TLayoutPass& P, int32_t MaxWidth);
    // The first guess of how many words of the piece from the parser to PieceEnd fit in
    // Room: sets Sum and Taken when the guess fits.
    void GuessLine(TLayoutPass& P, int32_t Room, int32_t FontHeight, int32_t PieceEnd, int32_t& Sum, int32_t& Taken);
    // The width left on the flow's current line, floats taken off.
    int32_t FreeWidth(const TLayoutPass& P) const;
    // Whether the run begins or ends the inline content of a block; sets NearBlock. The
    // answer found last is taken again while the tree and the styles stay as they were.
    void FindNeighbours(bool& AtBlockStart, bool& AtBlockEnd);
    // The search itself, through the siblings and up to the container; Owner is the
    // run's parent element.
    void FindNeighboursInTree(TElement* Owner, bool& AtBlockStart, bool& AtBlockEnd);
    // The width of the characters From .. To - 1, whole pixels rounded up; the run's first
    // piece is remembered in SavedWidth.
    int32_t PieceWidth(int32_t From, int32_t To);
    // The width of the characters From .. To - 1 in layout: the sum of the widths of the
    // words and blank runs it spans (each measured once per font), parts of words
    // measured on their own.
    double RangeWidth(int32_t From, int32_t To);
    // The width of the characters before position p.
    double Offset(int32_t p);
    // Keeps the text's segments: taken from the thread's segment buffer when they are this
    // run's there, segmented otherwise.
    void BuildSegments();
    // Segments the text into the thread's segment buffer, which lends them to this run (see
    // TSegmentBuffer), and finds the widest word on the way in most texts.
    void SegmentText();
    // The width of From .. To - 1 as RangeWidth gives it, from segments the buffer lends
    // when the run keeps none yet; -1 when a bound lies inside a word (the run keeps its
    // segments then) or the run is laid out again (it keeps them from then on).
    double LentRangeWidth(int32_t From, int32_t To);
    // RangeWidth for PieceWidth: from lent segments while the run keeps none.
    double PieceRangeWidth(int32_t From, int32_t To)
    {
        if (fSegments.empty())
            if (const double lent = LentRangeWidth(From, To); lent >= 0)
                return lent;
        return RangeWidth(From, To);
    }
    // Forgets the segments kept or lent, for a new text or font.
    void DropSegments()
    {
        if (!fSegments.empty())
            fSegments.clear();
        // Only a run that was lent segments can hold a loan.
        if (fSegmentsLent) {
            fSegmentsLent = false;
            EndSegmentLoan();
        }
    }
    // The run the thread's segment buffer lends its segments to; null when none.
    static inline thread_local const TTextElement* fSegmentBorrower = nullptr;
    // Ends a loan of the buffer's segments to the run (at the end of a layout of it).
    void EndSegmentLoan() const
    {
        if (fSegmentBorrower == this)
            fSegmentBorrower = nullptr;
    }
    // Ends the loan when the scope of a layout of the run ends.
    struct TSegmentLoan
    {
        const TTextElement& Run;
        explicit TSegmentLoan(const TTextElement& ARun) : Run(ARun) {}
        ~TSegmentLoan() { Run.EndSegmentLoan(); }
        TSegmentLoan(const TSegmentLoan&) = delete;
        TSegmentLoan& operator=(const TSegmentLoan&) = delete;
    };
    struct TSegmentBuffer;
    static thread_local TSegmentBuffer fSegmentBuffer;
    // The width of s (hashed as given) from the font's cache, measured on Surface on a miss
    // (MeasureWord, which adds it to the cache).
    float CachedWidth(TSurface* Surface, QStringView s, uint64_t Hash);
    float MeasureWord(TSurface* Surface, QStringView s, uint64_t Hash);
    int32_t SegmentStart(size_t i) const { return SegmentStartIn(fSegments.data(), i); }
    // The width of the characters From .. To - 1 measured on the surface as one text.
    float MeasureRange(int32_t From, int32_t To) const;
    float Measure(QStringView s) const;
    // Whether a tab in the text moves the pen on to the next tab stop (pre text).
    bool ExpandsTabs() const;
    // The width of s when it starts Origin pixels from the start of its line: where the
    // run expands tabs, a tab reaches to the next multiple of eight blanks' width.
    double PlacedWidth(QStringView s, double Origin) const;
    // How far the text line's piece starts from the start of its flow line.
    double TabOrigin(int32_t Line) const;
    // The width of the characters of text line Line before position To.
    double PrefixWidth(int32_t Line, int32_t To) const;
    // Draws the characters From .. To - 1 of the piece s (drawn at R, starting at sPos).
    void DrawChars(const QString& s, int32_t sPos, qsizetype From, qsizetype To, TSRect R, bool RTL);
    TSurface* MeasuringSurface() const;
    // The line's rectangle in the container's content frame, offset and aligned.
    TRect LineRect(int32_t Line) const;
    // The selected characters from the document's selection; false when it does not
    // cover the run.
    bool SelectionRange(int32_t& First, int32_t& Last) const;
    // The caret position for the point on a line found under it; 0 when none.
    int32_t CaretAt(int32_t X, int32_t Y) const;

    // The prepared text in segments (words, blank runs, line breaks), each with the width
    // of the text up to its end; built on first need for the text and font. A run of one
    // word keeps its one segment inline.
    // Packed to 12 bytes: a text holds a segment per word and per blank run.
    struct [[gnu::packed]] TSegment
    {
        int32_t End;  // 1-based position after the segment
        double Right; // width of the characters before End
    };
    static_assert(sizeof(TSegment) == 12);
    // Where segment i of Segments starts (1-based).
    static int32_t SegmentStartIn(const TSegment* Segments, size_t i) { return i ? Segments[i - 1].End : 1; }
    // Whether S ends before position Pos: the order in which std::lower_bound finds the
    // segment holding Pos.
    static bool EndsBefore(const TSegment& S, int32_t Pos) { return S.End < Pos; }
    // The widest word is the segment's of the Count segments (none past them).
    void SetLargestWord(const TSegment* Segments, size_t Count, size_t Segment);

    // Sets the prepared text; a change drops what was measured of it.
    void SetText(const QString& Text);

    QString fText;
    TInlineVector<TSegment> fSegments;
    double fLargestWordWidth = 0;
    // The surface whose font cache Font came from (the font itself knows the name, size
    // and style it was taken for).
    TSurface* fFontSurface = nullptr;
    int32_t fSavedLength = 0;        // characters SavedWidth measures
    int32_t fLargestWordStart = 0;   // 0-based
    int32_t fLargestWordLength = -1; // -1 = not looked for yet; 0 = none (a blank text)
    // What the run keeps of a layout, under the document's layout stamp it was found
    // with (see THtDocument::LayoutKeepStamp): FindNeighbours' answer, for the parent's
    // child count it was found with (fNeighboursKept), and that Font follows the style
    // (fFontKept, see SelectFont). A stamp never comes back once the tree or the styles
    // changed, so one stamp serves both: keeping one under a new stamp drops the other.
    int32_t fNeighboursCount = -1;
    uint32_t fKeptStamp = 0;
    // The segment Offset found last; a hint only, so one beyond its range is held at
    // its largest (the search goes on from there).
    uint16_t fSegmentHint = 0;
    uint8_t fPreparedMode : 3 = wsNormal; // the TWhiteSpace mode fText was prepared for
    static_assert(wsInherit < 8, "every white-space mode fits fPreparedMode");
    bool fAtBlockStart : 1 = false;
    bool fAtBlockEnd : 1 = false;
    bool fNeighboursKept : 1 = false;
    bool fFontKept : 1 = false;

    // Keeps what follows under Stamp: what was kept under another stamp is dropped.
    void KeepUnder(uint32_t Stamp)
    {
        if (fKeptStamp != Stamp) {
            fKeptStamp = Stamp;
            fNeighboursKept = false;
            fFontKept = false;
        }
    }

public:
    // The flags close the record, after the private ones, as bits of one byte: with the
    // byte before it and the segment hint they take half a word.
    bool InSelection : 1 = false;  // the document's selection covers the run (as last drawn)
    bool TextPrepared : 1 = false; // the prepared text follows the content
    bool Empty : 1 = false;        // no content, or spaces only where spaces collapse
    bool NearBlock : 1 = false;    // borders on a box that is neither inline nor inline-block
    // The last layout put the whole text, as one piece, into the room left on its line
    // (wrapping text that fitted with its trailing blanks, or nowrap text that stayed on
    // its line): any room at least as wide gives the same layout.
    bool PlacedWhole : 1 = false;

private:
    // A layout measured the text with segments the buffer lent (the run keeps none): a
    // later layout keeps them, so relayouts at other widths find the words' widths kept.
    bool fSegmentsLent : 1 = false;
};

// The element as a text run; null for other elements. No class derives from the run: its
// exact type tells it, without a search of the class tree. A run has no tag, so an
// element with one is passed by before the types are compared (two different types are
// compared by their names).
inline const TTextElement* AsTextRun(const TElement* E)
{
    return E && E->Tag().isEmpty() && typeid(*E) == typeid(TTextElement) ? static_cast<const TTextElement*>(E)
                                                                          : nullptr;
}
inline TTextElement* AsTextRun(TElement* E)
{
    return const_cast<TTextElement*>(AsTextRun(static_cast<const TElement*>(E)));
}

