// Text runs: fonts and widths. Widths of words are measured once per font and cached with
// it; a run sums them over the words and blanks of its prepared text.
#include "html/engine/document/document.h"
#include "html/engine/text/text_chars.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/html_font.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text_measurer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

TSurface* TTextElement::MeasuringSurface() const
{
    const THtDocument* doc = Document();
    return doc ? doc->Surface.get() : nullptr;
}

bool TTextElement::SelectFont()
{
    const THtDocument* doc = Document();
    TSurface* surface = doc ? doc->Surface.get() : nullptr;
    if (!surface)
        return false;
    // While the layout stamp holds, the styles are as they were when the font was last
    // checked: the font holds too, unless its size follows the viewport (reading the size
    // converts it through the style chain).
    const uint32_t stamp = doc->LayoutKeepStamp();
    if (Font && fFontSurface == surface && stamp != 0 && fKeptStamp == stamp && fFontKept)
        return true;
    const TElementStyle* S = XStyle();
    if (!S)
        return false;
    // The style's font size already includes its zoom.
    const int32_t size = PixelsOf(S->FontSize.FPixels());
    if (!Font || fFontSurface != surface || !Font->IsCachedAs(S->FontName, size, S->TextStyle)) {
        Font = surface->FontCache->GetFont(S->FontName, size, S->TextStyle);
        fFontSurface = surface;
        SavedWidth = 0;
        DropSegments();
        ClearLargestWord();
    }
    KeepUnder(stamp);
    fFontKept = !S->FontSizeFollowsViewport();
    return true;
}

bool TTextElement::ApplyFont()
{
    const TElementStyle* S = XStyle();
    if (!S || !SelectFont())
        return false;
    Font->SetColor(S->TextColor(), S->Opacity());
    return true;
}

float TTextElement::TextWidth(const QString& s)
{
    return WordWidth(s, TStrWidthList::Hash(s));
}

float TTextElement::WordWidth(QStringView s, uint64_t Hash)
{
    TSurface* surface = MeasuringSurface();
    if (s.isEmpty() || !Font || !surface || fFontSurface != surface)
        return 0;
    return CachedWidth(surface, s, Hash);
}

float TTextElement::CachedWidth(TSurface* Surface, QStringView s, uint64_t Hash)
{
    const float cached = Font->TextWidths.Find(s, Hash);
    return cached >= 0 ? cached : MeasureWord(Surface, s, Hash);
}

namespace {

// The widths of words measured in this thread, by the measurer and the font they were
// measured with: a word's width follows from them alone, so documents laid out one after
// another measure the words they share once. Bounded: a table that grows past its limit,
// or a thread that meets too many fonts, starts again.
struct TMeasuredWidths
{
    std::shared_ptr<const TTextMeasurer> Measurer; // kept alive: its address stays its own
    QString Family;
    float Size = 0;
    int32_t Style = 0;
    TStrWidthList Widths;
};

constexpr size_t MaxMeasuredFonts = 32;
constexpr int MaxMeasuredWidths = 1 << 14;

TStrWidthList& MeasuredWidths(const TGPFont& Font)
{
    static thread_local std::vector<std::unique_ptr<TMeasuredWidths>> fonts;
    std::shared_ptr<const TTextMeasurer> measurer = TextMeasurer();
    for (const auto& f : fonts)
        if (f->Measurer == measurer && f->Size == Font.GetSize() && f->Style == Font.GetStyle() &&
            f->Family == Font.GetFamilyName()) {
            if (f->Widths.Count() >= MaxMeasuredWidths)
                f->Widths.Clear();
            return f->Widths;
        }
    if (fonts.size() >= MaxMeasuredFonts)
        fonts.clear();
    auto f = std::make_unique<TMeasuredWidths>();
    f->Measurer = std::move(measurer);
    f->Family = Font.GetFamilyName();
    f->Size = Font.GetSize();
    f->Style = Font.GetStyle();
    fonts.push_back(std::move(f));
    return fonts.back()->Widths;
}

} // namespace

float TTextElement::MeasureWord(TSurface* Surface, QStringView s, uint64_t Hash)
{
    float w = -1;
    if (Font->Font) {
        TStrWidthList& measured = MeasuredWidths(*Font->Font);
        w = measured.Find(s, Hash);
        if (w < 0) {
            w = Surface->TextWidth(s.toString(), Font);
            measured.Add(s, Hash, w);
        }
    } else {
        w = Surface->TextWidth(s.toString(), Font);
    }
    Font->TextWidths.Add(s, Hash, w);
    return w;
}

float TTextElement::Measure(QStringView s) const
{
    TSurface* surface = MeasuringSurface();
    if (s.isEmpty() || !surface || !Font || fFontSurface != surface)
        return 0;
    return surface->TextWidth(s.toString(), Font);
}

float TTextElement::MeasureRange(int32_t From, int32_t To) const
{
    if (To <= From)
        return 0;
    return Measure(QStringView(fText).mid(From - 1, To - From));
}

bool TTextElement::ExpandsTabs() const
{
    const TElementStyle* S = XStyle();
    return S && S->WhiteSpace == wsPre;
}

double TTextElement::TabOrigin(int32_t Line) const
{
    if (Line < 0 || Line >= int32_t(SelfRects.size()))
        return 0;
    // Right-to-left lines grow from 0 towards negative pens: the distance counts.
    return std::abs(SelfRects[size_t(Line)].Left);
}

double TTextElement::PlacedWidth(QStringView s, double Origin) const
{
    if (!ExpandsTabs() || !s.contains(u'\t'))
        return Measure(s);
    // Tab stops lie every eight blanks' width from the start of the line. A pen that
    // stands on a stop (up to rounding of the widths summed) moves on to the next one.
    const double stop = 8 * double(Measure(u" "));
    double x = Origin;
    qsizetype p = 0;
    while (p < s.size()) {
        qsizetype q = s.indexOf(u'\t', p);
        if (q < 0)
            q = s.size();
        x += Measure(s.mid(p, q - p));
        if (q < s.size() && stop > 0)
            x = (std::floor((x + 0.01) / stop) + 1) * stop;
        p = q + 1;
    }
    return x - Origin;
}

int32_t TTextElement::PieceWidth(int32_t From, int32_t To)
{
    if (To <= From)
        return 0;
    if (From == 1) {
        if (SavedWidth <= 0 || fSavedLength != To - From) {
            SavedWidth = CeilPixels(PieceRangeWidth(From, To));
            fSavedLength = To - From;
        }
        return SavedWidth;
    }
    return CeilPixels(PieceRangeWidth(From, To));
}

// The segments of the text last segmented on this thread. They are lent to the run that
// segmented its text (fSegmentBorrower) for the rest of its layout: a run whose text fits
// its line whole needs only its width, and keeps no segments. The loan ends with that
// layout and when the run's text or font changes, so a run never takes another text's
// segments. The record is plain (read without a guard); the block it points to is owned
// by HeldSegments.
struct TTextElement::TSegmentBuffer
{
    TSegment* Items = nullptr;
    size_t Room = 0;
    size_t Count = 0;
    // A text this long is segmented into a buffer that is released after it, and so never
    // lent.
    static constexpr size_t MostKept = 4096;
};

thread_local TTextElement::TSegmentBuffer TTextElement::fSegmentBuffer;

namespace {
thread_local std::unique_ptr<std::byte[]> HeldSegments; // the block fSegmentBuffer.Items points to
} // namespace

double TTextElement::LentRangeWidth(int32_t From, int32_t To)
{
    TSegmentBuffer& buffer = fSegmentBuffer;
    if (fSegmentBorrower != this) {
        // A run laid out again keeps its segments: relayouts find its words measured.
        if (fSegmentsLent || size_t(fText.size()) > TSegmentBuffer::MostKept)
            return -1;
        SegmentText();
    }
    const TSegment* const segments = buffer.Items;
    const size_t n = buffer.Count;
    // Mostly the whole text: from its start to its end.
    if (From <= 1 && (n == 0 || To >= segments[n - 1].End)) {
        fSegmentsLent = true;
        const double right = n == 0 ? 0 : segments[n - 1].Right; // read out of the packed record
        return std::max(right, 0.0);
    }
    // Offset's answer for a position at the end of a segment (or before the text, or at its
    // end); false inside a word.
    const auto at = [&](int32_t p, double& x) {
        x = 0;
        if (p <= 1 || n == 0)
            return true;
        if (p >= segments[n - 1].End) {
            x = segments[n - 1].Right;
            return true;
        }
        const TSegment* s = std::lower_bound(segments, segments + n, p, EndsBefore);
        x = s->Right;
        return s->End == p;
    };
    double left = 0;
    double right = 0;
    if (!at(From, left) || !at(To, right))
        return -1;
    fSegmentsLent = true;
    return std::max(right - left, 0.0);
}

void TTextElement::BuildSegments()
{
    TSegmentBuffer& buffer = fSegmentBuffer;
    if (fSegmentBorrower != this)
        SegmentText();
    fSegments.assign(buffer.Items, buffer.Count);
    fSegmentBorrower = nullptr;
    // A very long text does not leave its buffer behind.
    if (buffer.Room > TSegmentBuffer::MostKept) {
        HeldSegments.reset();
        buffer.Items = nullptr;
        buffer.Room = 0;
        buffer.Count = 0;
    }
}

void TTextElement::SegmentText()
{
    TSegmentBuffer& buffer = fSegmentBuffer;
    fSegmentBorrower = nullptr;
    buffer.Count = 0;
    const qsizetype n = fText.size();
    const auto* text = reinterpret_cast<const char16_t*>(fText.constData());
    TSurface* surface = MeasuringSurface();
    const bool measures = Font && surface && fFontSurface == surface;
    // The segments are collected in a buffer kept between runs: no pass ahead to count
    // them, no growing. A text holds at most one segment per character, so the buffer is
    // made that large at once and written through a pointer.
    if (buffer.Room < size_t(n)) {
        HeldSegments = std::make_unique_for_overwrite<std::byte[]>(size_t(n) * sizeof(TSegment));
        buffer.Items = reinterpret_cast<TSegment*>(HeldSegments.get());
        buffer.Room = size_t(n);
    }
    // Words are looked up in the font's table in place, through a reader that holds where
    // the table lies; a miss is measured (MeasureWord), which adds to the table: the reader
    // is taken again after it.
    std::optional<TStrWidthList::TReader> widths;
    if (measures)
        widths.emplace(Font->TextWidths);
    const auto widthOf = [&](QStringView Word, uint64_t Hash) {
        const float cached = widths->Find(Word, Hash);
        if (cached >= 0)
            return cached;
        const float measured = MeasureWord(surface, Word, Hash);
        widths.emplace(Font->TextWidths);
        return measured;
    };
    TSegment* const first = buffer.Items;
    TSegment* out = first;
    auto isBreak = [](char16_t c) { return c == u'\n' || c == u'\r'; };
    auto isBlank = [](char16_t c) { return c <= u' '; };
    // Every other segment is a single space: its width is looked up once.
    float spaceWidth = -1;
    // The widest word is found on the way in most texts (see FindLargestWord): the
    // longest word by characters (a later one winning a tie) and the widest one (an
    // earlier one winning a tie).
    const TSegment* longest = nullptr;
    const TSegment* widest = nullptr;
    int32_t longestLength = 0;
    double longestWidth = 0;
    double widestWidth = 0;
    double x = 0;
    qsizetype i = 0;
    while (i < n) {
        // A segment is a word, a run of blanks or a line break (pieces end there). Its
        // characters are hashed as they are passed and looked up where they are.
        const char16_t c = text[i];
        uint64_t hash = TStrWidthList::HashStep(TStrWidthList::HashStart, c);
        qsizetype j = i + 1;
        if (!isBlank(c)) {
            for (; j < n && !isBlank(text[j]); ++j)
                hash = TStrWidthList::HashStep(hash, text[j]);
            if (measures) {
                const double before = x;
                x += widthOf(QStringView(text + i, j - i), hash);
                const double width = x - before; // as the segments give it
                if (int32_t(j - i) >= longestLength) {
                    longest = out;
                    longestLength = int32_t(j - i);
                    longestWidth = width;
                }
                if (!widest || width > widestWidth) {
                    widest = out;
                    widestWidth = width;
                }
            }
        } else {
            if (!isBreak(c))
                for (; j < n && isBlank(text[j]) && !isBreak(text[j]); ++j)
                    hash = TStrWidthList::HashStep(hash, text[j]);
            if (!measures) {
            } else if (c == u' ' && j == i + 1) {
                if (spaceWidth < 0)
                    spaceWidth = widthOf(QStringView(text + i, 1), hash);
                x += spaceWidth;
            } else {
                x += widthOf(QStringView(text + i, j - i), hash);
            }
        }
        *out++ = {int32_t(j) + 1, x};
        i = j;
    }
    buffer.Count = size_t(out - first);
    fSegmentBorrower = this;
    if (!measures)
        return;
    // The longest word wins unless a word that is wider is long enough to be compared:
    // then the widest wins. Otherwise FindLargestWord compares the words in question.
    const TSegment* winner = longest;
    if (widest != longest && widestWidth > longestWidth) {
        if (!widest || (widest->End - SegmentStartIn(first, size_t(widest - first))) < LengthRatio() * longestLength)
            return;
        winner = widest;
    }
    SetLargestWord(first, buffer.Count, winner ? size_t(winner - first) : buffer.Count);
}

double TTextElement::Offset(int32_t p)
{
    if (p <= 1)
        return 0;
    if (fSegments.empty())
        BuildSegments();
    // The end of the text (asked for the width of the rest of a run) is the last segment's.
    const size_t n = fSegments.size();
    if (n == 0 || p >= fSegments[n - 1].End)
        return n == 0 ? 0 : fSegments[n - 1].Right;
    // The segment holding p is the first one ending at p or after it. Wrapping asks for
    // positions from left to right, a word or two apart, and steps back a word at a
    // break: the search starts a few segments before the one found last and looks a few
    // segments on before it searches the rest.
    constexpr size_t Near = 4;
    size_t i = std::min<size_t>(fSegmentHint, n - 1);
    i = i > Near ? i - Near : 0;
    if (i > 0 && fSegments[i - 1].End >= p)
        i = 0; // further back
    for (const size_t stop = std::min(i + 2 * Near, n); i < stop && fSegments[i].End < p;)
        ++i;
    if (fSegments[i].End < p)
        i = size_t(std::lower_bound(fSegments.begin() + std::ptrdiff_t(i), fSegments.end(), p, EndsBefore) -
                   fSegments.begin());
    fSegmentHint = uint16_t(std::min<size_t>(i, UINT16_MAX));
    if (fSegments[i].End == p)
        return fSegments[i].Right;
    // Inside a word: the segment's start and the measured part of the word.
    return (i ? fSegments[i - 1].Right : 0.0) + MeasureRange(SegmentStart(i), p);
}

double TTextElement::RangeWidth(int32_t From, int32_t To)
{
    if (To <= From)
        return 0;
    const double left = Offset(From); // first: the searches go from left to right
    return std::max(Offset(To) - left, 0.0);
}

// The longest word by characters (a later one winning a tie) is the first candidate;
// every other word that could be wider, judged by the font's narrowest and widest
// characters, is compared by width. Words are the text's segments between blanks, so
// their widths are known already.
QString TTextElement::LargestWord() const
{
    return fLargestWordLength > 0 ? fText.mid(fLargestWordStart, fLargestWordLength) : QString();
}

double TTextElement::LengthRatio() const
{
    return Font && Font->MaxCharWidth > 0 ? double(Font->MinCharWidth) / Font->MaxCharWidth : 0;
}

void TTextElement::SetLargestWord(const TSegment* Segments, size_t Count, size_t Segment)
{
    if (Segment >= Count) {
        fLargestWordLength = 0;
        fLargestWordWidth = 0;
        return;
    }
    const int32_t start = SegmentStartIn(Segments, Segment);
    fLargestWordStart = start - 1;
    fLargestWordLength = Segments[Segment].End - start;
    fLargestWordWidth = Segments[Segment].Right - (Segment ? Segments[Segment - 1].Right : 0.0);
}

void TTextElement::FindLargestWord()
{
    if (IsBlankRun(fText)) {
        SetLargestWord(nullptr, 0, 0);
        return;
    }
    if (fSegments.empty()) {
        fLargestWordLength = -1;
        BuildSegments(); // finds it in most texts
        if (fLargestWordLength >= 0)
            return;
    }
    // constData(), not operator[]: the text is often shared with the content, and a write
    // access would copy it.
    const QChar* text = fText.constData();
    const TSegment* segments = fSegments.data();
    const size_t n = fSegments.size();
    size_t best = n;
    int32_t longest = 0;
    for (int32_t start = 1; const TSegment& s : fSegments) {
        if (!IsBlankChar(text[start - 1]) && (best == n || s.End - start >= longest)) {
            best = size_t(&s - segments);
            longest = s.End - start;
        }
        start = s.End;
    }
    if (best == n) {
        SetLargestWord(segments, n, n);
        return;
    }
    auto width = [segments](size_t i) { return segments[i].Right - (i ? segments[i - 1].Right : 0.0); };
    const double ratio = LengthRatio();
    size_t winner = best;
    double winnerWidth = width(best);
    for (size_t i = 0; i < n; ++i) {
        const int32_t start = SegmentStart(i);
        const int32_t length = segments[i].End - start;
        if (i != best && !IsBlankChar(text[start - 1]) && length >= ratio * longest && width(i) > winnerWidth) {
            winner = i;
            winnerWidth = width(i);
        }
    }
    SetLargestWord(segments, n, winner);
}
