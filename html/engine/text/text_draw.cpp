// Text runs: painting of the line pieces with vertical alignment, text shadow and the
// selection highlight.
#include "html/engine/document/document.h"
#include "html/engine/layout/flow.h"
#include "html/engine/text/text_chars.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/html_font.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/on_exit.h"
#include "platform/runtime/rounding.h"

#include <cmath>

namespace {

bool RangesOverlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2)
{
    return a1 <= b2 && b1 <= a2;
}

} // namespace

void TTextElement::Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    SetFlag(efDrawed, true);
    SetFlag(efCompletelyDrawn, true);
    const TElementStyle* S = XStyle();
    if (fText.isEmpty() || SelfRects.empty() || !S) {
        if (OwnsStyle())
            TElement::Draw(Canvas, Flow, ZIndex);
        return;
    }
    // Generated content is moved by its transform in its own pass, and may be a box.
    const bool transformed = OwnsStyle() && ZIndex == S->ZIndex;
    if (transformed)
        ApplyTransform();
    const TOnExit reset([this, transformed] {
        if (transformed)
            ResetTransform();
    });
    if (OwnsStyle() && S->Display() != dsInline) {
        if (S->Display() == dsBlock || S->Display() == dsInlineBlock)
            DrawBlock(Canvas, Flow, ZIndex);
        else
            DrawInline(Canvas, Flow, ZIndex);
    }
    DrawPieces(Flow, ZIndex);
}

void TTextElement::DrawPieces(TFlow* Flow, int32_t ZIndex)
{
    const TElementStyle* S = XStyle();
    if (Empty && NearBlock)
        return;
    if (ZIndex != S->ZIndex) {
        AdvanceX(Flow->X, SelfRects.back().Width());
        return;
    }
    THtDocument* doc = Document();
    TSurface* surface = MeasuringSurface();
    if (!doc || !surface)
        return;
    if (doc->EnableSelection)
        UpdateSelection();
    else
        InSelection = false;
    const bool blank = IsBlankRun(fText);
    if (!blank && !ApplyFont())
        return;
    const bool placedAlone = PlacedAlone();
    const int32_t left = GetSurfaceLeft();
    const int32_t top = GetSurfaceTop();
    // A page shows nothing above its band, nor a line that an earlier page printed whole
    // in its band: those belong to an earlier page (of a box the page takes up again for
    // what it left out). A line an earlier page cut at its end shows here what the band
    // holds of it.
    const bool pageCut = surface->Paged() && !InRunningBox();
    const TRect band = pageCut ? doc->PageBand() : TRect{};
    const int32_t bandTop = pageCut ? band.Top : INT32_MIN;
    for (int32_t i = 0; i < int32_t(Lines.size()) && i < int32_t(SelfRects.size()); ++i) {
        const int32_t flowLine = StartLine + i;
        if (flowLine < Flow->FirstLinetoPrint)
            continue;
        // A run placed alone took no room in the flow, so its line may be one the flow
        // dropped as empty: it is drawn where it was placed all the same.
        const bool lineKept = flowLine < Flow->LineCount();
        if (!lineKept && !placedAlone)
            break;
        if (lineKept && !Flow->GotoLine(flowLine, this)) {
            // The page ends here: the rest of the run goes to the next page.
            SetFlag(efCompletelyDrawn, false);
            Flow->StopAt(flowLine);
            break;
        }
        const TTextLine& line = Lines[size_t(i)];
        TRect R = SelfRects[size_t(i)];
        R.Offset(left + (placedAlone ? 0 : Flow->LineOffset(flowLine)), top);
        if (!blank && R.Bottom > bandTop && !(pageCut && doc->PrintedBefore(this, i))) {
            const bool whole = Lines.size() == 1 && line.Start == 1 && line.Count == int32_t(fText.size());
            const QString piece = whole ? fText : fText.mid(line.Start - 1, line.Count);
            DT(piece, Flow, line.Start, TSRect{float(R.Left), float(R.Top), float(R.Width()), float(R.Height())},
               Container ? Container->InnerWidth : 0);
            if (pageCut) {
                // Whole in the band: the line's box where the flow keeps it, else the piece.
                const TLineInfo* kept = lineKept ? Flow->FindLine(flowLine) : nullptr;
                const int32_t lineTop = kept ? Flow->LineTopOnSurface(*kept) : R.Top;
                const int32_t lineBottom = kept ? lineTop + kept->Height : R.Bottom;
                if (lineTop >= band.Top && lineBottom <= band.Bottom)
                    doc->NotePrinted(this, i, int32_t(Lines.size()));
            }
        }
        AdvanceX(Flow->X, line.Width);
    }
}

void TTextElement::DT(const QString& s, TFlow* Flow, int32_t sPos, TSRect R, int32_t ContainerWidth)
{
    TSurface* surface = MeasuringSurface();
    const TElementStyle* S = XStyle();
    if (!surface || !S || !Font)
        return;
    const TLineInfo* current = Flow->FindLine(Flow->Line);
    const double H = current ? current->Height : 0;
    const double base = double(RoundHalfEven(0.75 * H));
    double r = 0;
    switch (S->VAlign) {
    case vaBaseLine: r = base - Font->Ascent; break;
    case vaBottom: r = H - LineHeight; break;
    case vaMiddle: r = (H - LineHeight) / 2; break;
    case vaSub: r = base - Font->Ascent + H / 5; break;
    case vaSuper: r = base - Font->Ascent - H / 5; break;
    default: break;
    }
    R.Top += float(r - 0.5);
    const bool rtl = S->Direction == cdRTL;

    if (S->TextShadow() && !S->TextShadow()->NoShadow()) {
        const TElementShadow& shadow = *S->TextShadow();
        Font->SetColor(S->UsedColor(shadow.Color), S->Opacity());
        TSRect shadowRect = R;
        shadowRect.Left += shadow.HOffset.FPixels();
        shadowRect.Top += shadow.VOffset.FPixels();
        DrawChars(s, sPos, 0, s.size(), shadowRect, rtl);
        Font->SetColor(S->TextColor(), S->Opacity());
    }

    if (surface->Paged())
        if (THtDocument* doc = Document())
            doc->AddPrintedText(this, Rect(int32_t(Trunc(R.Left)), int32_t(Trunc(R.Top)),
                                           int32_t(Trunc(R.Left + R.width)), int32_t(Trunc(R.Top + R.height))));

    DrawChars(s, sPos, 0, s.size(), R, rtl);

    const int32_t last = sPos + int32_t(s.size()) - 1;
    if (!InSelection)
        return;
    const int32_t selStart = SelStart();
    const int32_t selEnd = SelEnd();
    if (!RangesOverlap(sPos, last, selStart, selEnd) || !surface->G)
        return;
    const double origin = TabOrigin(CharLine(sPos));
    const float x1 = selStart > sPos ? float(PlacedWidth(QStringView(s).left(selStart - sPos), origin)) : 0;
    const float x2 = selEnd < last ? float(PlacedWidth(QStringView(s).left(selEnd - sPos + 1), origin)) : R.width + 1;
    if (x2 - x1 <= 1)
        return;
    surface->G->FillRectangle(*surface->GetBrush(ColorToARGB(clHighlight)),
                              TGPRectF{R.Left + x1, float(R.Top - r), x2 - x1 + 1, float(H)});
    const qsizetype from = std::max(selStart - sPos, 0);
    const qsizetype to = std::min(selEnd - sPos + 1, int32_t(s.size()));
    Font->SetColor(ColorToARGB(clHighlightText), S->Opacity());
    DrawChars(s, sPos, from, to, R, rtl);
    Font->SetColor(S->TextColor(), S->Opacity());
}

// Under pre a tab moves the text after it to the next tab stop, which the surface does not
// know: the parts between tabs are drawn one by one where layout put them.
void TTextElement::DrawChars(const QString& s, int32_t sPos, qsizetype From, qsizetype To, TSRect R, bool RTL)
{
    TSurface* surface = MeasuringSurface();
    const bool tabs = ExpandsTabs();
    const double origin = tabs ? TabOrigin(CharLine(sPos)) : 0;
    qsizetype p = From;
    while (p < To) {
        qsizetype q = tabs ? s.indexOf(u'\t', p) : -1;
        if (q < 0 || q > To)
            q = To;
        if (q > p) {
            TSRect part = R;
            const float x = p > 0 ? float(PlacedWidth(QStringView(s).left(p), origin)) : 0;
            part.Left += x;
            part.width -= x;
            surface->DrawText(p == 0 && q == s.size() ? s : s.mid(p, q - p), part, Font, RTL);
        }
        p = q + 1;
    }
}
