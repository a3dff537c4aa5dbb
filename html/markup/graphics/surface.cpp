/*
 * Draws a document's text and frames through one graphics object, G, which targets either a canvas
 * or a metafile. SetCanvas and SetMetafile rebuild G through MakeGraphics, where a metafile takes
 * precedence, and UpdateTransform gives the new object the stored scale and rotation. In paged
 * mode NewPage makes each new page's picture the metafile, so the same drawing calls record
 * instead of paint. Text needs the string format from CheckStringFormat, which in turn needs G;
 * cached pens and brushes are kept when G changes.
 */
#include "html/markup/graphics/surface.h"

#include "html/markup/graphics/html_font.h"
#include "html/markup/graphics/pages.h"
#include "platform/runtime/exception.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// Line breaks and no-break spaces become plain spaces: a run is drawn on one line.
QString OneLine(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c == u'\n' || c == u'\r' || c == QChar(0x00A0))
            c = u' ';
    }
    return result;
}

// Empty text counts as blank, and so do control characters, since every unit up to U+0020 passes.
bool IsBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= u' '; });
}

float Frac(float x)
{
    return x - std::trunc(x);
}

} // namespace

TGPRectF SRectToGPRectF(const TSRect& R)
{
    return {R.Left, R.Top, R.width, R.height};
}

TSurface::TSurface() : FontCache(std::make_unique<TFontCache>(this))
{
}

// Members are destroyed in reverse order of declaration, and Pages is declared after G, so without
// the reset the pages would go first.
TSurface::~TSurface()
{
    // The graphics object may be recording into a page: it finishes before the pages go.
    G.reset();
}

void TSurface::MakeGraphics()
{
    G.reset(); // ends a recording before another one may start
    if (fMetafile)
        G = std::make_unique<TGPGraphics>(*fMetafile);
    else if (TCanvas* canvas = fCanvas.get())
        G = std::make_unique<TGPGraphics>(*canvas);
    // G stays null when there is neither a metafile nor a live canvas. Scale and rotation are
    // stored all the same and reach the next graphics object.
    if (!G)
        return;
    G->SetSmoothingMode(SmoothingModeAntiAlias);
    UpdateTransform();
}

void TSurface::SetCanvas(TCanvas* Value)
{
    // Null is not skipped even when fCanvas already reads null: the old canvas may have been
    // freed, and G must then be dropped.
    if (Value && Value == fCanvas.get())
        return;
    fCanvas = Value;
    // While a metafile is set the canvas is only remembered; SetMetafile(nullptr) brings it into
    // use.
    if (!fMetafile)
        MakeGraphics();
}

void TSurface::SetMetafile(TGPMetafile* Value)
{
    // Setting the current metafile again keeps its recording.
    if (Value && Value == fMetafile)
        return;
    fMetafile = Value;
    MakeGraphics();
}

void TSurface::SetScaleFactor(float Value)
{
    fScaleFactor = Value;
    UpdateTransform();
}

void TSurface::SetRotation(float Value)
{
    fRotation = Value;
    UpdateTransform();
}

void TSurface::UpdateTransform()
{
    if (!G)
        return;
    G->ResetTransform();
    if (fScaleFactor != 1)
        G->ScaleTransform(fScaleFactor, fScaleFactor);
    if (fRotation != 0)
        G->RotateTransform(fRotation);
}

int32_t TSurface::Scale(float x) const
{
    // At scale 1.25, 10 gives 12.5 and comes out as 12, the even neighbour.
    return int32_t(RoundHalfEven(double(x) * fScaleFactor));
}

void TSurface::SetClipRect(float x1, float y1, float x2, float y2)
{
    ClipRect = {x1, y1, x2 - x1, y2 - y1};
}

void TSurface::SetOffset(int32_t dx, int32_t dy)
{
    OffsetX = dx;
    OffsetY = dy;
}

// In paged mode only the right and bottom limits of the page are tested, so a box above or left of
// it still counts as in view. With OffsetY at -1782, a box at Top 1800 lands at 18 and passes.
// Outside paged mode, boxes that merely touch the clip rectangle count as visible.
bool TSurface::InView(const TSRect& R) const
{
    if (Pages) {
        const THtPage* page = Pages->CurrentPage;
        int32_t width = page ? page->Width : Pages->PageWidth;
        int32_t height = page ? page->Height : Pages->PageHeight;
        return R.Left <= width && Pages->OffsetY + R.Top < height;
    }
    if (ClipRect.width < 0)
        return true;
    return R.Left <= ClipRect.Left + ClipRect.width && R.Top <= ClipRect.Top + ClipRect.height &&
           ClipRect.Left <= R.Left + R.width && ClipRect.Top <= R.Top + R.height;
}

TGPPen* TSurface::GetPen(uint32_t Color)
{
    // A colour seen for the first time gets an empty entry, filled through the reference. The pen
    // has its own allocation, so the pointer returned stays valid when the map grows.
    std::unique_ptr<TGPPen>& pen = PenCache[Color];
    if (!pen)
        pen = std::make_unique<TGPPen>(Color, 1.0f);
    return pen.get();
}

TGPSolidBrush* TSurface::GetBrush(uint32_t Color)
{
    std::unique_ptr<TGPSolidBrush>& brush = BrushCache[Color];
    if (!brush)
        brush = std::make_unique<TGPSolidBrush>(Color);
    return brush.get();
}

void TSurface::CheckStringFormat()
{
    if (!G)
        throw Exception(QStringLiteral("No graphics created"));
    if (SF)
        return;
    SF = std::make_unique<TGPStringFormat>(TGPStringFormat::GenericTypographic());
    SF->SetTrimming(StringTrimmingNone);
    SF->SetAlignment(StringAlignmentNear);
    // Trailing spaces are measured so that a run ending in a space keeps its full width.
    SF->SetFormatFlags((SF->GetFormatFlags() | StringFormatFlagsMeasureTrailingSpaces | StringFormatFlagsNoWrap) &
                       ~StringFormatFlagsLineLimit);
}

void TSurface::DrawText(const QString& Text, const TSRect& R, THtmlFont* Font, bool RTL)
{
    // Tested before CheckStringFormat, so a run out of view raises nothing even without a graphics
    // object.
    if (!InView(R))
        return;
    CheckStringFormat();
    QString line = OneLine(Text);
    if (IsBlank(line))
        return;
    int32_t flags = SF->GetFormatFlags();
    // SF is shared by all text, so the direction is set or cleared for each run; otherwise a
    // left-to-right run would inherit it from the one before.
    SF->SetFormatFlags(RTL ? flags | StringFormatFlagsDirectionRightToLeft
                           : flags & ~StringFormatFlagsDirectionRightToLeft);
    auto* font = dynamic_cast<TGPHtmlFont*>(Font);
    if (!font || !font->Font || !font->Brush)
        return; // a font that was never built or coloured draws nothing
    G->DrawString(line, *font->Font, SRectToGPRectF(R), SF.get(), *font->Brush);
}

float TSurface::TextWidth(const QString& s, THtmlFont* Font)
{
    if (s.isEmpty())
        return 0;
    CheckStringFormat();
    auto* font = dynamic_cast<TGPHtmlFont*>(Font);
    if (!font || !font->Font)
        return 0;
    return TextWidth(s, *font->Font);
}

float TSurface::TextWidth(const QString& s, const TGPFont& Font)
{
    if (s.isEmpty())
        return 0;
    CheckStringFormat();
    // Measures the same one-line text that DrawText draws, so that widths and output agree.
    return G->MeasureString(OneLine(s), Font, {0, 0}, SF.get()).Width;
}

void TSurface::DrawSimpleRoundRect(const TGPRectF& Rect, float radius, const TGPPen& Pen)
{
    if (!G)
        return;
    float w = Pen.GetWidth();
    // Pen widths 1, 2 and 3 give an inset d of 0, 1 and 1. The half-pixel corrections depend on
    // parity: a is 0.5 for width 3 and b is 0.5 for width 2, while both are 0 for width 1.
    float a = w > 1 ? Frac(w / 2) : 0;
    float b = w > 1 ? Frac((w + 1) / 2) : 0;
    float d = float(int32_t(RoundHalfEven(w)) / 2);
    // The radius is held between 0 and half the shorter side: a 40 x 20 box with radius 15 uses
    // 10.
    float r = std::max(0.0f, std::min({radius, Rect.Width / 2, Rect.Height / 2}));
    float L = Rect.X + d, T = Rect.Y + d;
    float Rt = Rect.X + Rect.Width - d, Bt = Rect.Y + Rect.Height - d;

    G->SetSmoothingMode(SmoothingModeNone);
    G->DrawLine(Pen, L + r + 0.5f, T + 0.5f, Rt - r, T + 0.5f);
    G->DrawLine(Pen, Rt - a - 0.5f, T + r + 0.5f, Rt - a - 0.5f, Bt - r);
    G->DrawLine(Pen, Rt - r - 0.5f, Bt - a - 0.5f, L + r, Bt - a - 0.5f);
    G->DrawLine(Pen, L + 0.5f, T + r + 0.5f, L + 0.5f, Bt - r);

    // The straight edges were drawn without smoothing; the arcs need it, and it is also the mode
    // MakeGraphics sets.
    G->SetSmoothingMode(SmoothingModeAntiAlias);
    // Each arc starts w degrees early and ends w degrees late to overlap the edges: with a pen of
    // width 1 the top-left arc runs from 179 to 271 degrees.
    float size = 2 * r, sweep = 90 + 2 * w;
    float farX = Rt - 2 * r - 2 * a - b - 1, farY = Bt - 2 * r - 2 * a - b - 1;
    G->DrawArc(Pen, {L - b, T - b - a, size, size}, 180 - w, sweep);
    G->DrawArc(Pen, {farX, T - b - a, size, size}, 270 - w, sweep);
    G->DrawArc(Pen, {farX, farY, size, size}, 360 - w, sweep);
    G->DrawArc(Pen, {L - b, farY, size, size}, 90 - w, sweep);
}

void TSurface::StartPaging(int32_t PageWidthMM, int32_t PageHeightMM)
{
    // A repeated call keeps the recorded pages and the current one; the new size applies from the
    // next NewPage.
    if (Pages) {
        Pages->SetPageSize(float(PageWidthMM), float(PageHeightMM), float(DPI));
    } else {
        Pages = std::make_unique<THtPages>();
        Pages->SetPageSize(float(PageWidthMM), float(PageHeightMM), float(DPI));
        NewPage();
    }
    fPaged = true;
}

void TSurface::NewPage()
{
    if (!Pages)
        return;
    THtPage* page = Pages->NewPage();
    // This also ends the previous page's recording, because MakeGraphics drops the old G first.
    SetMetafile(page->Meta.get());
    if (G)
        G->Clear(0xFFFFFFFF);
}
