// Scrolling the panel's document: offsets, the window bars and their messages, the wheel,
// bringing elements into view, and the scroll bars of elements with overflow.
#include "html/controls/panel/ht_panel.h"

#include "html/engine/layout/scroll_bar.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/surface.h"
#include "platform/components/application_errors.h"
#include "platform/runtime/rounding.h"

#include <QScrollBar>
#include <algorithm>

namespace {

int32_t Rnd(double Value)
{
    return int32_t(RoundHalfEven(Value));
}

} // namespace

TRect THtPanel::ViewDrawRect() const
{
    const double scale = Scale();
    TRect R = ClientRect();
    R.Left -= Rnd(OffsetX / scale);
    R.Top -= Rnd(OffsetY / scale);
    return R;
}

void THtPanel::FollowView()
{
    if (!fDoc || fDoc->Painting)
        return;
    fDoc->DrawRect = ViewDrawRect();
    fDoc->DocOffsetX = fDoc->DrawRect.Left;
    fDoc->DocOffsetY = fDoc->DrawRect.Top;
}

void THtPanel::Scroll(int32_t DX, int32_t DY, bool)
{
    if (!fDoc)
        return;
    const float scale = Scale();
    const int32_t H = Rnd(std::max(fDoc->CalcHeight, fDoc->ContentHeight) * double(scale));
    const int32_t W = Rnd(std::max(fDoc->CalcWidth, fDoc->ContentWidth) * double(scale));
    const int32_t cw = ClientWidth();
    const int32_t ch = ClientHeight();
    if (ch >= H)
        DY = 0;
    if (cw >= W)
        DX = 0;
    if (DX == 0 && DY == 0)
        return;
    // In 64 bits: a delta from outside may be anything.
    int64_t x = int64_t(OffsetX) + DX;
    if (W - x < cw)
        x = int64_t(W) - cw;
    int64_t y = int64_t(OffsetY) + DY;
    if (H - y < ch)
        y = int64_t(H) - ch;
    x = std::max<int64_t>(x, 0);
    y = std::max<int64_t>(y, 0);
    DX = int32_t(x - OffsetX);
    DY = int32_t(y - OffsetY);
    OffsetX = int32_t(x);
    OffsetY = int32_t(y);
    fDoc->ResetCache();
    if (std::abs(DY) >= ch || std::abs(DX) >= cw || scale != 1 || fDoc->NeedFullRepaint() || fDoc->NeedRecalc ||
        fDoc->NeedRepaint)
        Invalidate();
    else if (DX != 0 || DY != 0)
        // The client area's pixels and child widgets move; the window bars stay.
        ScrollWindow(-DX, -DY);
    UpdateScrollBars();
}

void THtPanel::UpdateScrollBars()
{
    if (!fDoc)
        return;
    const float scale = Scale();
    const int32_t HV = Rnd(fDoc->CalcHeight * double(scale));
    const int32_t HW = Rnd(fDoc->CalcWidth * double(scale));
    // Content that fits goes back to the top even without the fits test of Scroll.
    if (HV < ClientHeight() && OffsetY != 0) {
        OffsetY = 0;
        fDoc->ResetCache();
        Invalidate();
    }
    if (VBarVisible) {
        if (OffsetY > 0 && HV - OffsetY < ClientHeight())
            ScrollY(HV - OffsetY - ClientHeight());
        // The bar's last position is the view's last offset, as the horizontal one's.
        TScrollInfo info;
        info.nMin = 0;
        info.nMax = std::max(HV, Rnd(fDoc->ContentHeight * double(scale))) - 1;
        info.nPage = ClientHeight();
        info.nPos = OffsetY;
        SetScrollInfo(true, info);
    }
    if (HBarVisible) {
        if (HW <= ClientWidth() && OffsetX != 0) {
            OffsetX = 0;
            fDoc->ResetCache();
            Invalidate();
        }
        // The bar's last position is the view's last offset (the page's width, or its
        // content's when wider, less the client width), so that the two always agree.
        TScrollInfo info;
        info.nMin = 0;
        info.nMax = std::max(HW, Rnd(fDoc->ContentWidth * double(scale))) - 1;
        info.nPage = ClientWidth();
        info.nPos = OffsetX;
        SetScrollInfo(false, info);
    }
    FollowView();
}

void THtPanel::WMVScroll(TScrollCode Code, int32_t)
{
    if (!VBarVisible)
        return;
    const TScrollInfo info = GetScrollInfo(true);
    switch (Code) {
    case SB_LINEUP:
        ScrollY(-5);
        SetScrollPos(true, std::max(0, info.nPos - 5));
        break;
    case SB_LINEDOWN:
        ScrollY(5);
        SetScrollPos(true, std::min(info.nMax, info.nPos + 5));
        break;
    case SB_PAGEUP:
    case SB_PAGEDOWN:
        PageScroll(true, Code);
        break;
    case SB_ENDSCROLL:
        break;
    default:
        if (OffsetY != info.nPos || OffsetY != info.nTrackPos) {
            ScrollY(info.nTrackPos - OffsetY);
            SetScrollPos(true, info.nTrackPos);
        }
        break;
    }
    // The bar stands where the view is, also where a step or a thumb went past the end.
    SetScrollPos(true, OffsetY);
    // The style hook paints the bar again.
    if (QScrollBar* bar = VScrollBar())
        bar->update();
}

void THtPanel::WMHScroll(TScrollCode Code, int32_t Pos)
{
    if (!HBarVisible)
        return;
    const TScrollInfo info = GetScrollInfo(false);
    switch (Code) {
    case SB_LINEUP:
        ScrollX(-5);
        SetScrollPos(false, std::max(0, info.nPos - 5));
        break;
    case SB_LINEDOWN:
        ScrollX(5);
        SetScrollPos(false, std::min(info.nMax, info.nPos + 5));
        break;
    case SB_PAGEUP:
    case SB_PAGEDOWN:
        PageScroll(false, Code);
        break;
    case SB_ENDSCROLL:
        break;
    default:
        // The full tracking position: a message's 16-bit position would cut wide pages.
        if (info.nTrackPos != OffsetX) {
            ScrollX(info.nTrackPos - OffsetX);
            SetScrollPos(false, info.nTrackPos);
        }
        break;
    }
    SetScrollPos(false, OffsetX);
}

// A page up or down (left or right) on a window bar.
void THtPanel::PageScroll(bool Vertical, TScrollCode Code)
{
    const TScrollInfo info = GetScrollInfo(Vertical);
    const int32_t offset = Vertical ? OffsetY : OffsetX;
    auto scroll = [&](int32_t D) { Vertical ? ScrollY(D) : ScrollX(D); };
    if (Code == SB_PAGEUP) {
        scroll(-(offset < info.nPage ? offset : info.nPage));
        SetScrollPos(Vertical, std::max(0, info.nPos - info.nPage));
        return;
    }
    // The bar's last position (maximum - page + 1) is the view's last offset.
    int32_t D = info.nPage;
    const int64_t last = int64_t(info.nMax) - info.nPage + 1;
    if (int64_t(offset) + info.nPage > last)
        D = int32_t(last - offset);
    // Nothing left to scroll leaves the position where it is (the bar may have moved
    // its thumb already).
    if (D <= 0) {
        SetScrollPos(Vertical, info.nPos);
        return;
    }
    scroll(D);
    SetScrollPos(Vertical, std::min(info.nMax, info.nPos + D));
}

bool THtPanel::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos)
{
    if (!fDoc)
        return false;
    const int32_t pos = std::max(0, GetScrollInfo(true).nPos - WheelDelta / 3);
    SetScrollPos(true, pos);
    WMVScroll(SB_THUMBPOSITION, pos);
    const float scale = Scale();
    const QPoint local = Viewport()->mapFromGlobal(QPoint(MousePos.X, MousePos.Y));
    const TPoint P{local.x() + Rnd(OffsetX / double(scale)), local.y() + Rnd(OffsetY / double(scale))};
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, P, handled);
    fDoc->OnMouseWheel(Shift, WheelDelta, P);
    return handled;
}

TRect THtPanel::ViewRect(TElement* E) const
{
    if (auto* run = dynamic_cast<TTextElement*>(E)) {
        TRect R = run->Rects(0);
        if (run->Lines.size() > 1)
            R.Bottom = run->Rects(int32_t(run->Lines.size()) - 1).Bottom;
        return R;
    }
    const TRect R = E->Rects(0);
    return Rect(R.Left + E->RealLeft(), R.Top + E->RealTop(), R.Right + E->RealLeft(), R.Bottom + E->RealTop());
}

void THtPanel::ScrollIntoView(TElement* E)
{
    if (!fDoc || !E)
        return;
    // The element's place in the view, in device pixels.
    const double scale = Scale();
    const TRect R = ViewRect(E);
    const int32_t T = Rnd((fDoc->DocOffsetY + R.Top) * scale);
    const int32_t B = Rnd((fDoc->DocOffsetY + R.Bottom) * scale);
    if (T < 0)
        ScrollY(T);
    else if (B > ClientHeight())
        ScrollY(B - ClientHeight());
}

void THtPanel::ScrollIntoTop(TElement* E)
{
    if (!fDoc || !E)
        return;
    ScrollY(Rnd((fDoc->DocOffsetY + ViewRect(E).Top) * double(Scale())) - 10);
}

void THtPanel::ScrollBarCreated(THtScrollBar* Bar)
{
    auto* widget = new QScrollBar(Bar->Kind() == sbVertical ? Qt::Vertical : Qt::Horizontal, Viewport());
    widget->hide();
    QObject::connect(widget, &QAbstractSlider::valueChanged, widget, [Bar](int Value) {
        RunGuarded([&] { Bar->SetPosition(Value); });
    });
    fElementBars.emplace_back(Bar, widget);
}

void THtPanel::ScrollBarDestroyed(THtScrollBar* Bar)
{
    const auto at = std::find_if(fElementBars.begin(), fElementBars.end(),
                                 [Bar](const auto& item) { return item.first == Bar; });
    if (at == fElementBars.end())
        return;
    delete at->second;
    fElementBars.erase(at);
}

void THtPanel::SyncElementBars()
{
    for (const auto& [bar, widget] : fElementBars) {
        if (!bar->Visible) {
            widget->hide();
            continue;
        }
        const QSignalBlocker quiet(widget);
        widget->setRange(bar->Min(), bar->MaxPosition());
        widget->setPageStep(std::max(bar->PageSize(), 1));
        widget->setValue(bar->Position());
        widget->setGeometry(bar->Left, bar->Top, bar->Width, bar->Height);
        widget->show();
    }
}

void THtPanel::ScrollArea(int32_t dx, int32_t dy, const TRect& Area)
{
    Viewport()->scroll(dx, dy, QRect(Area.Left, Area.Top, Area.Width(), Area.Height()));
}
