// The document's mouse entries: moves, presses and releases, the wheel, the element
// under a point, and the events raised to the host and to scripts.
#include "html/engine/document/document.h"

#include "html/engine/dom/script_adapter.h"
#include "html/engine/events/mouse_event.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/on_exit.h"
#include "platform/runtime/rounding.h"

#include <iterator>
#include <vector>

namespace {

// The passes of a routing, the top layer first. A pass may file a new z-index (a style
// computed by a script): the walk goes over a copy.
std::vector<int32_t> PassesFromTop(const THtZList& ZList)
{
    return std::vector<int32_t>(std::make_reverse_iterator(ZList.end()), std::make_reverse_iterator(ZList.begin()));
}

} // namespace

TPoint THtDocument::ClientToPage(int32_t X, int32_t Y) const
{
    const double scale = Surface->ScaleFactor();
    return TPoint{int32_t(RoundHalfAway(X / scale)) - DocOffsetX, int32_t(RoundHalfAway(Y / scale)) - DocOffsetY};
}

void THtDocument::SetEventPage(int32_t X, int32_t Y)
{
    const TPoint page = ClientToPage(X, Y);
    Event->fPageX = page.X;
    Event->fPageY = page.Y;
}

void THtDocument::OnMouseMove(int32_t X, int32_t Y, TShiftState State)
{
    TEntryScope entry(this);
    RouteMouseMove(X, Y, State);
    entry.Close();
}

void THtDocument::RouteMouseMove(int32_t X, int32_t Y, TShiftState State)
{
    // Routing reads styles and boxes that the animation thread moves under the lock.
    std::lock_guard lock(Sc);
    if (!Flags[efDrawed])
        return;
    try {
        if (NeedRecalc)
            Recalc();
        fChanged = false;
        Cursor = crDefault;
        Event->fClientX = X;
        Event->fClientY = Y;
        Event->fMoved = true;
        SetEventPage(X, Y);
        const int32_t x = Event->fPageX;
        const int32_t y = Event->fPageY;
        if (DragElement) {
            DragElement->MouseMove(x, y, State, false, 0);
        } else if (SizingElement) {
            SizingElement->MouseMove(x, y, State, false, 0);
        } else {
            // A handler that replaced the tree ends the routing: the next move routes
            // over the new one.
            const uint32_t generation = TreeGeneration();
            bool handled = false;
            for (int32_t z : PassesFromTop(fZList)) {
                handled = MouseMove(x, y, State, handled, z) || handled;
                if (TreeGeneration() != generation)
                    break;
            }
        }

        if (!fChanged) {
            if (NeedRecalc)
                Recalc();
            if (NeedRepaint) {
                ResetCache();
                Repaint();
            }
        } else if (CalcStyle(Styles.get())) {
            fChanged = false;
            if (NeedRecalc)
                Recalc();
            // A hover that changes the layout can change which rules apply once more.
            if (NeedDoubleRecalc) {
                SetStyleCalculated(false);
                CalcStyle(Styles.get());
                Recalc();
                NeedDoubleRecalc = false;
            }
            Repaint();
        }
        if (NeedRepaint)
            Repaint();
        if (Cursor != Screen().Cursor())
            Screen().SetCursor(Cursor);
    } catch (...) {
        // A move is never worth an error: whatever a handler or a script raised is
        // dropped, and the next move routes again.
    }
}

void THtDocument::OnMouseDown(int32_t X, int32_t Y, bool Down)
{
    TEntryScope entry(this);
    // A press or release where no move brought the pointer (a window shown under it, a
    // touch, a release after a grab elsewhere) first routes a move there, so that what
    // lies under the pointer is hovered and a release clicks only what it is over.
    if (!Event->fMoved || Event->fClientX != X || Event->fClientY != Y) {
        TShiftState held;
        if (!Down)
            held.set(ssLeft);
        RouteMouseMove(X, Y, held);
    }
    RouteMouseDown(X, Y, Down);
    entry.Close();
}

void THtDocument::RouteMouseDown(int32_t X, int32_t Y, bool Down)
{
    std::lock_guard lock(Sc);
    fChanged = false;
    bool Ignore = false;
    SetEventPage(X, Y);
    const int32_t x = Event->fPageX;
    const int32_t y = Event->fPageY;
    if (Down) {
        Selection.Clear();
    } else {
        TElement* dragged = DragElement;
        DragElement = nullptr;
        if (dragged && dragged->Flags[efDragMoved]) {
            // The drag's end may free the element: it is no longer held anywhere.
            dragged->EndDrag(x, y);
            Ignore = true;
        }
        if (TElement* sized = SizingElement) {
            SizingElement = nullptr;
            if (sized->Flags[efHSizeTracking] && sized->Rare().FUserWidth > 0)
                sized->AddCSS(QStringLiteral("width:") + IntToStr(sized->Rare().FUserWidth) + QStringLiteral("px;"));
            if (sized->Flags[efVSizeTracking] && sized->Rare().FUserHeight > 0)
                sized->AddCSS(QStringLiteral("height:") + IntToStr(sized->Rare().FUserHeight) + QStringLiteral("px;"));
            if (OnElementResizeEnd)
                OnElementResizeEnd(sized);
        }
    }

    // Text runs measure the caret on the surface while a press is routed. DestCanvas
    // reads null once the canvas of the last paint is freed, and hosts paint on a canvas
    // that lasts one paint: between paints the surface keeps the graphics that paint left
    // it (with selection on), which still measure text though they draw nothing, so a
    // press can start a selection. Afterwards the surface keeps a canvas only where
    // painting would, so that it holds none that its owner may free before the next paint.
    if (TCanvas* canvas = DestCanvas)
        Surface->SetCanvas(canvas);
    const TOnExit release([this] {
        if (!EnableSelection)
            Surface->SetCanvas(nullptr);
        else if (TCanvas* canvas = DestCanvas)
            Surface->SetCanvas(canvas);
    });
    // A click whose handler or script fails must not leave the elements after it
    // pressed: the routing goes on, and the error is raised once the document is
    // restyled and repainted.
    std::exception_ptr clickError;
    fClickError = &clickError;
    const TOnExit routed([this] { fClickError = nullptr; });
    // A handler that replaced or cut the tree (a click that loads the next page) ends
    // the routing; what it left of the old tree is pressed no more. An element that
    // freed only itself (or another one) leaves the routing to go on with the rest.
    const uint32_t generation = TreeGeneration();
    {
        const TWalkFrame frame(*this, this);
        for (int32_t z : PassesFromTop(fZList)) {
            MouseDown(x, y, Down, Ignore, z);
            if (frame.Broken())
                break;
        }
    }
    // Elements whose release the routing did not reach stay pressed no more.
    if (!Down && TreeGeneration() != generation)
        ClearActive();
    // What a drop took out of the tree (a group tag) goes once nothing walks it.
    RemoveDeferredElements();

    if (fChanged) {
        fChanged = false;
        if (CalcStyle(Styles.get())) {
            if (NeedRecalc)
                Recalc();
            Repaint();
        }
    } else if (NeedRepaint) {
        Repaint();
    }
    if (clickError)
        std::rethrow_exception(clickError);
}

void THtDocument::OnMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos)
{
    TEntryScope entry(this);
    {
        std::lock_guard lock(Sc);
        Event->fPageX = MousePos.X;
        Event->fPageY = MousePos.Y;
        MouseWheel(Shift, WheelDelta, MousePos);
        if (NeedRepaint)
            Repaint();
    }
    entry.Close();
}

TElement* THtDocument::GetElementAt(int32_t X, int32_t Y, const QString& ATag, const QString& AStyleClass)
{
    std::lock_guard lock(Sc);
    // The point as the mouse routing takes it: the offsets are in document units, so they
    // come off after the scale (taking them off before would count a scrolled view's
    // offset once more for each step of scale).
    const TPoint page = ClientToPage(X, Y);
    TElement* found = nullptr;
    FindElementAt(page.X, page.Y, found, AStyleClass, ATag);
    return found;
}

void THtDocument::RunEventAttribute(TElement* Sender, const QString& Name)
{
    const QString script = Sender->GetAttr(Name);
    if (script.isEmpty())
        return;
    if (THtScriptAdapter* adapter = ScriptAdapter())
        adapter->Run(Sender, Name, script);
}

void THtDocument::DoOnClick(TElement* Sender)
{
    try {
        const uint32_t generation = TreeGeneration();
        if (OnClick)
            OnClick(Sender);
        // The host's handler may have replaced the tree, Sender with it.
        if (TreeGeneration() == generation)
            RunEventAttribute(Sender, QStringLiteral("onclick"));
    } catch (...) {
        if (!fClickError)
            throw;
        if (!*fClickError)
            *fClickError = std::current_exception();
    }
}

void THtDocument::DoElementEnter(TElement* Sender)
{
    const uint32_t generation = TreeGeneration();
    if (OnElementEnter)
        OnElementEnter(Sender);
    if (TreeGeneration() == generation)
        RunEventAttribute(Sender, QStringLiteral("onmouseover"));
}

void THtDocument::DoElementExit(TElement* Sender)
{
    const uint32_t generation = TreeGeneration();
    if (OnElementExit)
        OnElementExit(Sender);
    if (TreeGeneration() == generation)
        RunEventAttribute(Sender, QStringLiteral("onmouseout"));
}
