/*
 * Keeps an element's two scroll offsets in step with its pair of scroll bars and with the host
 * control. A bar's change event enters through Change and a program's request through SetHOffset
 * or SetVOffset; both end in SetOffset, which clamps the value, moves the bar and has the host
 * shift the content area. Updatepos separately shows and places the bars in host pixels.
 */
#include "html/engine/layout/overflow_data.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/rounding.h"

#include <algorithm>

TOverflowData::TOverflowData(TElement* E)
    : HBar(std::make_unique<THtScrollBar>(sbHorizontal)),
      VBar(std::make_unique<THtScrollBar>(sbVertical)),
      Element(E)
{
    const THtDocument* doc = E ? E->Document() : nullptr;
    fControl = doc ? doc->Control : nullptr;
    for (THtScrollBar* bar : {HBar.get(), VBar.get()}) {
        bar->OnChange = [this](THtScrollBar* Sender) { Change(Sender); };
        if (fControl)
            fControl->ScrollBarCreated(bar);
    }
}

TOverflowData::~TOverflowData()
{
    // The control is told while the bars still exist: members are destroyed after the destructor's
    // body.
    if (fControl)
        for (THtScrollBar* bar : {HBar.get(), VBar.get()})
            fControl->ScrollBarDestroyed(bar);
}

int32_t TOverflowData::Scaled(int32_t length) const
{
    const THtDocument* doc = Element ? Element->Document() : nullptr;
    const float scale = doc && doc->Surface ? doc->Surface->ScaleFactor() : 1.0f;
    return int32_t(RoundHalfEven(double(length) * scale));
}

int32_t TOverflowData::HostX(int32_t x) const
{
    const THtDocument* doc = Element->Document();
    return (doc ? doc->DocOffsetX : 0) + Scaled(Element->RealLeft() + x);
}

int32_t TOverflowData::HostY(int32_t y) const
{
    const THtDocument* doc = Element->Document();
    return (doc ? doc->DocOffsetY : 0) + Scaled(Element->RealTop() + y);
}

void TOverflowData::SetOffset(THtScrollBar& Bar, int32_t& Offset, int32_t Value)
{
    // The inner min goes below zero when a page is larger than Max, and the outer max then gives
    // 0. With Max 100 and PageSize 20, a Value of 95 becomes 80.
    Value = std::max(0, std::min(Value, Bar.Max() - Bar.PageSize()));
    if (Value == Offset)
        return;
    const int32_t old = Offset;
    // The handler is taken off while the bar moves: Change would otherwise re-enter here with
    // Offset still old, and the host would scroll the area twice.
    auto onChange = std::move(Bar.OnChange);
    Bar.OnChange = nullptr;
    Bar.SetPosition(Value);
    Bar.OnChange = std::move(onChange);
    Offset = Value;
    if (!fControl)
        return;
    // The content box, placed as the element's box is on the host.
    const TRect& inner = Element->InnerRect;
    const TRect& outer = Element->OuterRect;
    const int32_t left = HostX(inner.Left - outer.Left);
    const int32_t top = HostY(inner.Top - outer.Top);
    const TRect area{left, top, left + Scaled(inner.Width()), top + Scaled(inner.Height())};
    // Content moves against the offset: going from 10 to 30 at scale 1.5 shifts it by -30.
    const int32_t delta = Scaled(old - Value);
    if (&Bar == HBar.get())
        fControl->ScrollArea(delta, 0, area);
    else
        fControl->ScrollArea(0, delta, area);
}

void TOverflowData::SetHOffset(int32_t Value)
{
    SetOffset(*HBar, fHOffset, Value);
}

void TOverflowData::SetVOffset(int32_t Value)
{
    SetOffset(*VBar, fVOffset, Value);
}

void TOverflowData::Change(THtScrollBar* Sender)
{
    // Both bars are read whichever one sent the event; an axis whose offset already matches leaves
    // SetOffset early.
    SetVOffset(VBar->Position());
    SetHOffset(HBar->Position());
    if (THtDocument* doc = Element ? Element->Document() : nullptr)
        doc->NeedRepaint = true;
}

void TOverflowData::Updatepos()
{
    if (!Element->Visible()) {
        HBar->Visible = false;
        VBar->Visible = false;
        return;
    }
    const TElementStyle* s = Element->Style();
    HBar->Visible = s && s->OverflowX == eoScroll;
    VBar->Visible = s && s->OverflowY == eoScroll;
    const int32_t left = HostX(0);
    const int32_t top = HostY(0);
    if (HBar->Visible) {
        HBar->Left = left;
        HBar->Width = Scaled(Element->CalcWidth) - VBar->Width;
        HBar->Top = top + Scaled(Element->CalcHeight) - HBar->Height;
    }
    if (VBar->Visible) {
        VBar->Left = left + Scaled(Element->OuterRect.Width()) + 1 - VBar->Width;
        VBar->Top = top;
        VBar->Height = Scaled(Element->CalcHeight);
    }
}
