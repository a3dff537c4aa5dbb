#pragma once

#include "html/controls/panel/ht_panel.h"
#include "html/controls/tiles/metro_item.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class THtMetroPanel;

using TMetroItemEvent = std::function<void(THtMetroItem* Sender)>;
using TItemMoveEvent =
    std::function<void(THtMetroPanel* Sender, THtMetroItem* Item, int32_t OldIndex, int32_t NewIndex)>;

// A panel that shows a page of coloured tiles under a title. The application fills Items
// and calls Render. A click on a tile reaches OnItemClick, a click on the close button
// OnCloseClick. A tile dragged with the left button and dropped beside another takes its
// place in the page and in Items (OnItemMoved), and every tile glides from its old place
// to its new one through the left and top transitions of the built-in sheet.
class THtMetroPanel : public THtPanel
{
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(int ItemWidth READ ItemWidth WRITE SetItemWidth)
    Q_PROPERTY(int CloseButtonIndex READ CloseButtonIndex WRITE SetCloseButtonIndex)

public:
    explicit THtMetroPanel(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THtMetroPanel() override;

    // The built-in style sheet, the panel's Styles after creation.
    static const QString DefaultStyles;

    int32_t ItemHeight() const { return fItemHeight; }
    void SetItemHeight(int32_t Value);
    int32_t ItemWidth() const { return fItemWidth; }
    void SetItemWidth(int32_t Value);
    // The image-list index of the close button's image; -1 for no button. Shown by the
    // next Render.
    int32_t CloseButtonIndex() const { return fCloseButton; }
    void SetCloseButtonIndex(int32_t Value) { fCloseButton = Value; }

    TMetroItemEvent OnItemClick;
    TPanelNotifyEvent OnCloseClick;
    TItemMoveEvent OnItemMoved;
    THtMetroList& Items() { return *fItems; }

    // Writes the page of the title, the close button and the tiles into HTML, which
    // builds the document again.
    void Render();
    // The panel's link clicks: the close button or a tile.
    void MetroUrlClick(TElement* Sender);

    void CreateDocument(void* Sender) override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
    // The drop of a tile that moved: the new order and the glide. The old and new index
    // when the tile took another place.
    std::optional<std::pair<int32_t, int32_t>> DropTile(TElement* Dragged, THtMetroItem* Item);
    // The child of Container on the line nearest to the container point (X, Y) that
    // lies nearest to X; null without one.
    static TElement* DropTarget(TElement* Container, int32_t X, int32_t Y);
    // Moves Dragged before or after Target in the page and in Items, by their centres;
    // nothing when the target names no item.
    std::optional<std::pair<int32_t, int32_t>> Reorder(TElement* Dragged, THtMetroItem* Item, TElement* Target,
                                                       int32_t X);

    int32_t fItemHeight = 120;
    int32_t fItemWidth = 180;
    int32_t fCloseButton = -1;
    std::unique_ptr<THtMetroList> fItems;
    // Counts the documents built, so that code running across a handler can tell whether
    // its document is still the panel's.
    uint64_t fGeneration = 0;
};
