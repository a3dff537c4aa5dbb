#pragma once

#include "platform/controls/bounds_hint.h"
#include "platform/widgets/button_category.h"
#include "platform/controls/panel.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/geometry.h"
#include "platform/system/shift_state.h"

#include <QWidget>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

class TCanvas;

// The state a button is drawn in.
enum TButtonDrawStateItem : uint8_t { bdsSelected, bdsHot, bdsFocused, bdsDown };
using TButtonDrawState = std::bitset<bdsDown + 1>;

// The kit's category buttons: categories stacked from the top, each a caption row
// followed by its buttons, every row ButtonHeight pixels high and as wide as the
// control, with a gap of RowGap pixels below each row. The button under the mouse is
// hot, the one pressed is down while the button is held over it, a click selects it and
// makes it the focused one, which is drawn focused while the control has the focus.
// DrawButton draws one button; descendants override it.
//
// The control is its own widget and its own control: Widget() is the control.
class TCategoryButtons : public QWidget, public TWinControl
{
public:
    // The gap under each row, where a button may draw a separator.
    static constexpr int32_t RowGap = 2;

    explicit TCategoryButtons(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TCategoryButtons() override;
    // A layout gives the control its bounds.
    QSize sizeHint() const override { return fBoundsHint.SizeHint(*this); }

    const TComponentState& ComponentState() const { return fComponentState; }

    TButtonCategory* AddCategory(const QString& Caption);
    int32_t CategoryCount() const { return int32_t(fCategories.size()); }
    TButtonCategory* Categories(int32_t Index) const { return fCategories.at(size_t(Index)).get(); }

    int32_t ButtonHeight() const { return fButtonHeight; }
    void SetButtonHeight(int32_t Value);
    QString FontName() const;
    // The character height in pixels.
    int32_t FontHeight() const;

    TButtonItem* SelectedItem() const { return fSelected; }
    void SetSelectedItem(TButtonItem* Value);
    TButtonItem* FocusedItem() const { return fFocused; }
    TButtonItem* HotButton() const { return fHot; }
    TButtonItem* DownButton() const { return fDown; }

    // The button under a client point; null for none.
    TButtonItem* GetButtonAt(int32_t X, int32_t Y) const;
    // The button's rectangle in client coordinates; empty for a button of no category
    // of this control.
    TRect GetButtonRect(const TButtonItem* Button) const;
    // The state the button is drawn in now.
    TButtonDrawState ButtonState(const TButtonItem* Button) const;

protected:
    // Draws one button into Rect on Canvas: by default its caption, on the highlight
    // colour when selected and a lighter one when hot.
    virtual void DrawButton(const TButtonItem* Button, TCanvas* Canvas, const TRect& Rect, TButtonDrawState State);

    void MarkDestroying() { fComponentState.set(csDestroying); }

    void paintEvent(QPaintEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void leaveEvent(QEvent* E) override;
    void focusInEvent(QFocusEvent* E) override;
    void focusOutEvent(QFocusEvent* E) override;

private:
    // Calls Visit(category, caption row) and Visit(button, its row) top to bottom until
    // Visit returns true.
    template <class F>
    void ForEachRow(F&& Visit) const;

    TComponentState fComponentState;
    std::vector<std::unique_ptr<TButtonCategory>> fCategories;
    int32_t fButtonHeight = 32;
    TButtonItem* fSelected = nullptr;
    TButtonItem* fFocused = nullptr;
    TButtonItem* fHot = nullptr;
    TButtonItem* fDown = nullptr;
    TBoundsHint fBoundsHint;
};
