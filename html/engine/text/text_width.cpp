// Text runs: fonts and widths. Widths of words are measured once per font and cached with
// it; a run sums them over the words and blanks of its prepared text.
#include "html/engine/document/document.h"
#include "html/engine/text/text_chars.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/html_font.h"
#include "html/markup/graphics/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    if (Font && fFontSurface == surface && stamp != 0 && fFontStamp == stamp)
        return true;
    const TElementStyle* S = XStyle();
    if (!S)
        return false;
    // The style's font size already includes its zoom.
    const int32_t size = PixelsOf(S->FontSize.FPixels());
    if (!Font || fFontSurface != surface || fFontName != S->FontName || fFontSize != size ||
        fFontStyle != S->TextStyle) {
        Font = surface->FontCache->GetFont(S->FontName, size, S->TextStyle);
        fFontSurface = surface;
        fFontName = S->FontName;
        fFontSize = size;
        fFontStyle = S->TextStyle;
        SavedWidth = 0;
        fSegments.clear();
        ClearLargestWord();
    }
    fFontStamp = S->FontSizeFollowsViewport() ? 0 : stamp;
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
    TSurface* surface = MeasuringSurface();
    if (s.isEmpty() || !Font || !surface || fFontSurface != surface)
        return 0;
    TStrWidthList& cache = Font->TextWidths;
    const float cached = cache.GetWidth(s);
    if (cached >= 0)
        return cached;
    // s may borrow its characters: one copy of its own serves the measuring and the cache.
    const QString text(s.constData(), s.size());
    const float w = surface->TextWidth(text, Font);
    cache.AddWidth(text, w);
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
            SavedWidth = CeilPixels(RangeWidth(From, To));
            fSavedLength = To - From;
        }
        return SavedWidth;
    }
    return CeilPixels(RangeWidth(From, To));
}

int32_t TTextElement::SegmentStart(size_t i) const
{
    return i ? fSegments[i - 1].End : 1;
}

void TTextElement::BuildSegments()
{
    fSegments.clear();
    const qsizetype n = fText.size();
    const QChar* text = fText.constData();
    // One allocation: a segment starts wherever a word follows a blank or a line break.
    size_t count = 1;
    auto isBreak = [](QChar c) { return c == u'\n' || c == u'\r'; };
    for (qsizetype k = 1; k < n; ++k)
        count += IsBlankChar(text[k]) != IsBlankChar(text[k - 1]) || isBreak(text[k]) || isBreak(text[k - 1]);
    fSegments.reserve(count);
    double x = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        qsizetype j = i + 1;
        if (isBreak(c)) {
            // a line break is a segment of its own: pieces end there
        } else if (IsBlankChar(c)) {
            while (j < n && IsBlankChar(text[j]) && !isBreak(text[j]))
                ++j;
        } else {
            while (j < n && !IsBlankChar(text[j]))
                ++j;
        }
        // The segment's characters are looked up where they are, without a copy.
        x += TextWidth(QString::fromRawData(text + i, j - i));
        fSegments.push_back({int32_t(j) + 1, x});
        i = j;
    }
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
        i = size_t(std::lower_bound(fSegments.begin() + std::ptrdiff_t(i), fSegments.end(), p,
                                    [](const TSegment& S, int32_t Pos) { return S.End < Pos; }) -
                   fSegments.begin());
    fSegmentHint = uint32_t(i);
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

void TTextElement::FindLargestWord()
{
    fLargestWordLength = 0;
    fLargestWordWidth = 0;
    if (IsBlankRun(fText))
        return;
    if (fSegments.empty())
        BuildSegments();
    // at(), not operator[]: the text is often shared with the content, and a write access
    // would copy it.
    auto isWord = [this](size_t i) { return !IsBlankChar(fText.at(SegmentStart(i) - 1)); };
    auto length = [this](size_t i) { return fSegments[i].End - SegmentStart(i); };
    auto width = [this](size_t i) { return fSegments[i].Right - (i ? fSegments[i - 1].Right : 0.0); };
    size_t best = fSegments.size();
    for (size_t i = 0; i < fSegments.size(); ++i)
        if (isWord(i) && (best == fSegments.size() || length(i) >= length(best)))
            best = i;
    if (best == fSegments.size())
        return;
    const int32_t longest = length(best);
    const double ratio = Font && Font->MaxCharWidth > 0 ? double(Font->MinCharWidth) / Font->MaxCharWidth : 0;
    size_t winner = best;
    for (size_t i = 0; i < fSegments.size(); ++i)
        if (i != best && isWord(i) && length(i) >= ratio * longest && width(i) > width(winner))
            winner = i;
    fLargestWordStart = SegmentStart(winner) - 1;
    fLargestWordLength = length(winner);
    fLargestWordWidth = width(winner);
}
