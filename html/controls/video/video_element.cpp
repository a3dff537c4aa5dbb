// The video element's box: its window made at layout, moved and shown while painting,
// and the clicks that start and stop it.
#include "html/controls/video/video_element.h"

#include "html/controls/video/video_control.h"
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"
#include "html/engine/forms/native_host.h"

#include <algorithm>
#include <mutex>

namespace {

// Opaque light green: the box shows where the video plays or would play.
constexpr uint32_t PlaceholderColor = 0xFFAAFFAA;

} // namespace

THtmlNodeClass TVideoElement::NodeClass()
{
    return NodeClassOf<TVideoElement>("TVideoElement");
}

void RegisterVideoElement()
{
    RegisterElementClass(QStringLiteral("video"), TVideoElement::NodeClass());
}

TElement* TVideoElement::FirstSource() const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (Element(i)->Tag() == u"source")
            return Element(i);
    return nullptr;
}

void TVideoElement::CalcInnerElements()
{
    TElement::CalcInnerElements();
    if (!Control)
        CreateControl();
    // Looked up again at every layout: a source taken out of the tree is never used.
    Source = FirstSource();
}

void TVideoElement::CreateControl()
{
    TWinControl* window = ControlsWindowOf(*this);
    if (!window || !window->Widget())
        return;
    Control = new TVideoControl(window->Widget());
    // The size of the content box, where the window is placed: the margins, borders and
    // paddings of the outer size would let it reach over what lies beside the box.
    Control->SetBounds(RealLeft() + InnerRect.Left, RealTop() + InnerRect.Top, std::max(InnerRect.Width(), 0),
                       std::max(InnerRect.Height(), 0));
    Control->OnClick = [this](TVideoControl* Sender) { ControlClick(Sender); };
    Control->OnMouseDown = [this](TVideoControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                                  int32_t Y) { ControlMouseDown(Sender, Button, Shift, X, Y); };
}

bool TVideoElement::WindowWanted() const
{
    return fStyle && CalcHeight > 0 && fStyle->Display() != dsNone;
}

void TVideoElement::Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    if (fStyle)
        fStyle->GetBackground()->Color = PlaceholderColor;
    if (Control && Playing)
        Control->setVisible(WindowWanted());
    TElement::Draw(Canvas, Flow, ZIndex);
}

void TVideoElement::DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    TElement::DrawInnerElements(Canvas, Flow, ZIndex);
    MoveNativeControl(Control, NativeControlOrigin(*this));
}

void TVideoElement::MouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore, int32_t ZIndex)
{
    THtDocument* doc = Document();
    const uint32_t generation = doc ? doc->TreeGeneration() : 0;
    TElement::MouseDown(X, Y, Down, Ignore, ZIndex);
    if (doc && doc->TreeGeneration() != generation)
        return; // a click's handler replaced the tree, this element with it
    // The document routes a press once per z-index in use; the video answers in its own
    // pass only, so that one click toggles it once.
    if (Down && !Ignore && fStyle && ZIndex == fStyle->ZIndex && HitTest(X, Y, false))
        Play();
}

void TVideoElement::ControlClick(TVideoControl*)
{
    Play();
}

void TVideoElement::ControlMouseDown(TVideoControl*, TMouseButton, TShiftState, int32_t X, int32_t Y)
{
    // The window lies over the content box: its point becomes the document point the
    // element's mouse handling takes.
    THtDocument* doc = Document();
    if (!doc || !fStyle)
        return;
    std::lock_guard lock(doc->Sc);
    bool Ignore = false;
    MouseDown(RealLeft() + InnerRect.Left + X, RealTop() + InnerRect.Top + Y, true, Ignore, fStyle->ZIndex);
}
