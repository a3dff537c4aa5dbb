#include "html/controls/svg/svg_element.h"

#include "html/controls/svg/svg_base_element.h"

#include "html/engine/document/document.h"
#include "html/engine/layout/flow.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/surface.h"
#include "html/markup/nodes/html_parser.h"
#include "html/markup/strings/string_parser.h"
#include "platform/graphics/graphics.h"

#include <optional>

THtmlNodeClass TSVGElement::NodeClass()
{
    return NodeClassOf<TSVGElement>("TSVGElement");
}

TRect ReadViewBox(const QString& Value)
{
    TStringParser SP(Value);
    int32_t v[4] = {0, 0, 0, 0};
    for (int32_t& n : v) {
        n = SP.ReadInt();
        // The fraction of a number is no part of the next one.
        if (SP.Current() == u'.') {
            SP.Skip(1);
            while (!SP.Empty() && SP.Current() >= u'0' && SP.Current() <= u'9')
                SP.Skip(1);
        }
    }
    TRect R;
    R.Left = v[0];
    R.Top = v[1];
    R.Right = v[2];
    R.Bottom = v[3];
    return R;
}

void TSVGElement::ParseAttribute(const QString& Name, const QString& Value)
{
    if (Name == u"viewbox")
        ViewBox = ReadViewBox(Value);
    else if (Name == u"shape-rendering" && Value == u"crispEdges")
        ShapeRendering = srCrispEdges;
    TElement::ParseAttribute(Name, Value);
}

void TSVGElement::InternalParse(THtmlParser& HP, QString& CloseTag)
{
    CloseOpenShape(*this);
    const bool saved = HP.SlashClosesUnquoted;
    HP.SlashClosesUnquoted = true;
    TElement::InternalParse(HP, CloseTag);
    HP.SlashClosesUnquoted = saved;
}

double ViewBoxRatio(int32_t Pixels, int64_t Extent)
{
    return Extent > 0 ? double(Pixels) / double(Extent) : 1.0;
}

void TSVGElement::Calc(TFlow* Flow)
{
    VXRatio = VYRatio = 1;
    // Right and Bottom are edges, not sizes: Left and Top only enter the divisors.
    if (fStyle && (ViewBox.Right != 0 || ViewBox.Bottom != 0)) {
        VXRatio = ViewBoxRatio(fStyle->Width.MeasureToPixels(), int64_t(ViewBox.Right) - ViewBox.Left);
        VYRatio = ViewBoxRatio(fStyle->Height.MeasureToPixels(), int64_t(ViewBox.Bottom) - ViewBox.Top);
    }
    TElement::Calc(Flow);
    if (!SelfFlow)
        return;
    for (int32_t i = 0; i < SelfFlow->LineCount(); ++i) {
        TLineInfo& line = *SelfFlow->GetLine(i);
        line.Width = 0;
        line.LeftOffset = 0;
        line.RightOffset = 0;
    }
    SelfFlow->R = TRect{};
}

bool TSVGElement::StartsPage() const
{
    // A box that begins a page stands below nothing but the top insets (margin, border,
    // padding) of the document and of the boxes around it.
    const THtDocument* doc = Document();
    if (!doc)
        return true;
    int64_t inset = doc->InnerRect.Top - doc->OuterRect.Top;
    for (const TElement* c = Container; c && c != doc; c = c->Container)
        inset += c->InnerRect.Top - c->OuterRect.Top;
    return int64_t(SurfaceTop()) + OuterRect.Top <= inset;
}

void TSVGElement::DrawBlock(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    const THtDocument* doc = Document();
    const TSurface* S = doc ? doc->Surface.get() : nullptr;
    if (S && S->Paged() && fStyle && !IsOutOfFlow()) {
        // The page's band ends above the bottom margin: an svg reaching below it would be
        // cut there.
        const bool fits = SurfaceTop() + OuterRect.Bottom <= doc->PageBottom();
        // One taller than a page gains nothing on the next page once it begins this one:
        // it is drawn there, and the page cuts it.
        if (!fits && !StartsPage()) {
            Flags.reset(efCompletelyDrawn);
            if (Flow)
                Flow->StopAt(StartLine); // the svg starts the next page
            return;
        }
    }
    TElement::DrawBlock(Canvas, Flow, ZIndex);
}

void TSVGElement::DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    TSurface* S = PaintSurface(*this);
    std::optional<TClipScope> clip;
    if (S && S->G) {
        clip.emplace(*S->G);
        S->G->SetClip(PixelRectF(OnSurface(*this, InnerRect)), CombineModeIntersect);
    }
    TElement::DrawInnerElements(Canvas, Flow, ZIndex);
}
