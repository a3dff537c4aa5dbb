// Dragging tiles: the press arms the engine's drag on the tile under the pointer; the
// release of a tile that moved drops it beside the tile nearest to where it was let go,
// in the page and in Items, and lets every tile glide from its old place to its new one.
#include "html/controls/tiles/metro_panel.h"

#include "html/engine/events/mouse_event.h"
#include "html/engine/layout/flow.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// A style length in pixels, 0 for auto.
int32_t Px(const TMeasure& M)
{
    return M.GetMeasureAuto() ? 0 : M.MeasureToPixels();
}

void SetPixels(TMeasure& M, int32_t N)
{
    M.SetMeasureAuto(false);
    M.SetMeasureUnit(muPX);
    M.SetMeasureValue(float(N));
}

// The tiles: the links among the container's children, with their document positions.
std::vector<std::pair<TElement*, TPoint>> TilePositions(TElement& Container)
{
    std::vector<std::pair<TElement*, TPoint>> tiles;
    for (int32_t i = 0; i < Container.Count(); ++i) {
        TElement* child = Container.Element(i);
        if (child->Tag() == u"a" && child->Style())
            tiles.emplace_back(child, child->ClienttoDocument({0, 0}));
    }
    return tiles;
}

// Takes back what the start of a drag raised: the z-index above normal content and the
// relative position of a static element.
void Lower(TElement* E)
{
    TElementStyle* s = E->Style();
    if (TElementStyle* base = s->Base())
        base->ZIndex = 0;
    s->SetPosition(E->Rare().fSavedPosition);
    E->SetStyleCalculated(false);
}

} // namespace

void THtMetroPanel::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    THtPanel::MouseDown(Button, Shift, X, Y);
    THtDocument* doc = Doc();
    if (Button != mbLeft || !doc)
        return;
    if (TElement* link = doc->GetElementAt(X, Y, QStringLiteral("a"), QString())) {
        std::lock_guard lock(doc->Sc);
        // The engine drags in page coordinates: the press as the document took it, so
        // that a scrolled or zoomed panel starts the drag under the pointer.
        link->BeginDrag(doc->Event->PageX(), doc->Event->PageY());
    }
}

void THtMetroPanel::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    THtDocument* doc = Doc();
    if (Button != mbLeft || !doc) {
        THtPanel::MouseUp(Button, Shift, X, Y);
        return;
    }
    // A release where no drag started is not the document's business.
    TElement* dragged = doc->DragElement;
    if (!dragged)
        return;
    const uint64_t generation = fGeneration;
    bool moved;
    {
        std::lock_guard lock(doc->Sc);
        dragged->Flags.reset(efDrag);
        doc->DragElement = nullptr;
        moved = dragged->Flags[efDragMoved];
    }
    THtMetroItem* item = moved ? fItems->FindItem(dragged->Id()) : nullptr;
    std::optional<std::pair<int32_t, int32_t>> move;
    if (item)
        move = DropTile(dragged, item);
    {
        std::lock_guard lock(doc->Sc);
        doc->DragX = 0;
        doc->DragY = 0;
        // A click, or the drag of a link that is no tile, ends as the engine's own drag
        // end does: the link goes back below the page's other content. Left raised, the
        // close button's image would cover its link and take every later click.
        if (!item)
            Lower(dragged);
    }
    // The handler runs once the page is settled: it may even build a new one.
    if (move && OnItemMoved) {
        OnItemMoved(this, item, move->first, move->second);
        if (generation != fGeneration)
            return;
    }
    // The release clears :active. A tile that was dragged still counts as moved while
    // it goes through, so that the drop is no click on it.
    THtPanel::MouseUp(Button, Shift, X, Y);
    if (generation == fGeneration) {
        std::lock_guard lock(doc->Sc);
        dragged->Flags.reset(efDragMoved);
    }
}

std::optional<std::pair<int32_t, int32_t>> THtMetroPanel::DropTile(TElement* Dragged, THtMetroItem* Item)
{
    THtDocument& doc = *Doc();
    std::lock_guard lock(doc.Sc);
    TElement* container = Dragged->Container;
    if (!container || container == Dragged)
        return std::nullopt;
    // Where every tile is now, to glide from.
    const std::vector<std::pair<TElement*, TPoint>> old = TilePositions(*container);

    // Where the tile was let go, in its container's frame (as the lines are).
    const TElementStyle& ds = *Dragged->Style();
    const int32_t x = doc.DragX + Px(ds.Left()) + Dragged->OuterRect.Left;
    const int32_t y = doc.DragY + Px(ds.Top()) + Dragged->OuterRect.Top;

    std::optional<std::pair<int32_t, int32_t>> move;
    if (TElement* target = DropTarget(container, x, y); target && target != Dragged)
        move = Reorder(Dragged, Item, target, x);

    doc.Recalc();
    // Each tile starts from where it was drawn (the dropped one from where it was let
    // go) and its transitions take it to its new place.
    for (const auto& [tile, from] : old) {
        TElementStyle& s = *tile->Style();
        const TPoint p = tile->ClienttoDocument({0, 0});
        const int32_t left = from.X + Px(s.Left()) - p.X + (tile == Dragged ? doc.DragX : 0);
        const int32_t top = from.Y + Px(s.Top()) - p.Y + (tile == Dragged ? doc.DragY : 0);
        if (left != 0 || Px(s.Left()) != 0)
            SetPixels(s.NeedLengths().Left, left);
        if (top != 0 || Px(s.Top()) != 0)
            SetPixels(s.NeedLengths().Top, top);
        // The sheet's offsets, which the styles return to.
        if (TElementStyle* base = s.Base()) {
            SetPixels(base->NeedLengths().Left, 0);
            SetPixels(base->NeedLengths().Top, 0);
        }
        tile->SetStyleCalculated(false);
    }
    doc.CalcStyle(doc.Styles.get());
    return move;
}

TElement* THtMetroPanel::DropTarget(TElement* Container, int32_t X, int32_t Y)
{
    const TFlow* flow = Container->SelfFlow.get();
    if (!flow)
        return nullptr;
    // The nearest line by its top; on a tie the earlier one. The first line holds the
    // title, so a drop nearest to it goes to the first line of tiles.
    int32_t best = 0;
    for (int32_t i = 1; i < flow->LineCount(); ++i)
        if (std::abs(flow->GetLine(i)->Y - Y) < std::abs(flow->GetLine(best)->Y - Y))
            best = i;
    return flow->GetLineElement(best == 0 ? 1 : best, X);
}

std::optional<std::pair<int32_t, int32_t>> THtMetroPanel::Reorder(TElement* Dragged, THtMetroItem* Item,
                                                                  TElement* Target, int32_t X)
{
    THtMetroItem* targetItem = fItems->FindItem(Target->Id());
    TElement* parent = Target->Parent();
    if (!targetItem || !parent)
        return std::nullopt;
    const int32_t oldIndex = fItems->IndexOf(Item);
    const int32_t targetIndex = fItems->IndexOf(targetItem);
    // Both centres in document coordinates: X is in the container's frame, whose origin
    // is where the container puts its tiles (the dragged tile's own left, now that it no
    // longer moves with the pointer).
    const int32_t draggedCentre = Dragged->RealLeft() + X + Dragged->CalcWidth / 2;
    const int32_t targetCentre = Target->RealLeft() + Target->OuterRect.Left + Target->OuterRect.Width() / 2;
    int32_t newIndex;
    if (draggedCentre < targetCentre) {
        parent->InsertBefore(Target, Dragged);
        newIndex = targetIndex > oldIndex ? targetIndex - 1 : targetIndex;
    } else {
        parent->InsertAfter(Target, Dragged);
        newIndex = targetIndex < oldIndex ? targetIndex + 1 : targetIndex;
    }
    fItems->Move(oldIndex, newIndex);
    Dragged->Document()->SetChanged(true);
    return std::pair{oldIndex, newIndex};
}
