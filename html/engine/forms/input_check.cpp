// The input element's painting and clicks: the check box and the edit's place.
#include "html/engine/document/document.h"
#include "html/engine/events/label_element.h"
#include "html/engine/forms/input_element.h"
#include "html/engine/forms/native_host.h"
#include "html/markup/graphics/check_frame.h"
#include "platform/editors/edit.h"

namespace {

// Whether a label around the input clicks it: a release on the input is on the label
// as well, and the input must not toggle a second time.
bool ClickedByEnclosingLabel(const TInputElement& Input)
{
    for (const TElement* e = Input.Parent(); e; e = e->Parent())
        if (const auto* label = dynamic_cast<const THtLabelElement*>(e); label && label->Target() == &Input)
            return true;
    return false;
}

} // namespace

void TInputElement::DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    if (!fStyle || ZIndex != fStyle->ZIndex)
        return;
    if (InputType == itText) {
        PlaceNativeControl(fEdit.get(), NativeControlOrigin(*this));
        return;
    }
    if (fStyle->Opacity() == 0)
        return;
    const int32_t left = RealLeft() + InnerRect.Left;
    const int32_t top = RealTop() + InnerRect.Top;
    DrawCheck(Canvas, DocRectToCanvas(left, top, left + ContentWidth, top + ContentWidth));
}

void TInputElement::DrawCheck(TCanvas* Canvas, const TRect& R) const
{
    const TCSSPseudo& pc = fStyle->CurrentPC;
    DrawCheckFrame(Canvas, R, Checked(), Disabled, pc[pcHover], pc[pcActive]);
}

void TInputElement::MouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore, int32_t ZIndex)
{
    // Once per release: the document offers it in every z pass.
    if (!Down && !Ignore && fStyle && ZIndex == fStyle->ZIndex && HitTest(X, Y, false) &&
        !ClickedByEnclosingLabel(*this))
        DoMouseDown(X, Y, Down, Ignore);
    TElement::MouseDown(X, Y, Down, Ignore, ZIndex);
}

void TInputElement::DoMouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore)
{
    if (InputType != itCheck || !fStyle)
        return;
    const bool checked = !Checked();
    SetChecked(checked);
    SetAttr(QStringLiteral("checked"), checked ? QStringLiteral("true") : QString());
    if (THtDocument* doc = Document())
        doc->SetChanged(true);
    ++fStyle->StyleCounter;
}
