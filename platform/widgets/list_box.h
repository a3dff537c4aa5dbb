#pragma once

#include "platform/controls/panel.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/geometry.h"
#include "platform/system/shift_state.h"
#include "platform/graphics/system_colors.h"

#include <QListView>
#include <QString>
#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

class QStyleOptionViewItem;
class TCanvas;
class TListBox;
class TListBoxDelegate;
class TListBoxModel;

// How a list box sizes and draws its items: the box itself, one line of its font per
// item; or its owner, item by item, each as high as MeasureItem says.
enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawVariable };

enum TOwnerDrawStateItem : uint8_t { odSelected, odFocused };
using TOwnerDrawState = std::bitset<odFocused + 1>;

using TMeasureItemEvent = std::function<void(TListBox* Control, int32_t Index, int32_t& Height)>;
using TDrawItemEvent =
    std::function<void(TListBox* Control, int32_t Index, const TRect& Rect, TOwnerDrawState State)>;

// The item strings of a list box, each with an object slot that the box never reads nor
// frees. Deleting and clearing go through the box, so that a descendant frees what it
// keeps for its items; SetText replaces every item at once and empties every slot.
class TListBoxStrings
{
public:
    explicit TListBoxStrings(TListBox& Owner) : fOwner(Owner) {}

    int32_t Count() const;
    QString Strings(int32_t Index) const;
    void* Objects(int32_t Index) const;
    void SetObject(int32_t Index, void* Value);
    // The new item's index.
    int32_t Add(const QString& S) { return AddObject(S, nullptr); }
    int32_t AddObject(const QString& S, void* Object);
    void Delete(int32_t Index);
    void Clear();
    // Every item followed by a line feed.
    QString Text() const;
    // Lines split at CR LF, LF or CR.
    void SetText(const QString& Value);

private:
    TListBox& fOwner;
};

// The kit's list box over Qt's list view: one column of items, one of them selected at
// a time, measured once when the view first lays them out (and again after SetText) and
// drawn through the virtual operations below in the viewport's coordinates, which are
// the box's client coordinates.
//
// The list box is its own widget and its own control: Widget() is the list box.
class TListBox : public QListView, public TWinControl
{
public:
    explicit TListBox(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TListBox() override;

    TListBoxStrings& Items() { return fStrings; }
    const TListBoxStrings& Items() const { return fStrings; }
    TListBoxStyle Style() const { return fStyle; }
    void SetStyle(TListBoxStyle Value);
    // The height an item is proposed before it is measured: a line of the font.
    int32_t ItemHeight() const;
    TColor Color() const { return fColor; }
    void SetColor(TColor Value);
    TColor FontColor() const { return fFontColor; }
    void SetFontColor(TColor Value);
    QString FontName() const;
    // The character height in pixels.
    int32_t FontHeight() const;

    int32_t ItemIndex() const;
    void SetItemIndex(int32_t Value);
    bool Selected(int32_t Index) const;
    // The item at a client point; without one -1 when Existing, otherwise Count when the
    // point lies below the last item and -1 elsewhere.
    int32_t ItemAtPos(TPoint P, bool Existing) const;
    // The item's rectangle in client coordinates; empty for no such item.
    TRect ItemRect(int32_t Index) const;
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;

    // Removes every item.
    virtual void Clear();

    // Items (as text), ItemIndex and Style (lbStandard, lbOwnerDrawVariable) besides the base's.
    QStringList KitProperties() const override;

    // Ends the setting up of the box: whoever builds a form calls it after setting the
    // properties.
    virtual void Loaded() {}

    TMeasureItemEvent OnMeasureItem;
    TDrawItemEvent OnDrawItem;

protected:
    friend class TListBoxStrings;
    friend class TListBoxDelegate;
    friend class TListBoxModel;

    struct TItem
    {
        QString Text;
        void* Object = nullptr;
        int32_t Height = -1; // not measured yet
    };

    void SetKitProperty(const QString& PropName, const QString& Text) override;
    // Measures every item again: at once in a box that shows, keeping the item at the
    // top there, otherwise at the next layout; the items, their objects and the
    // selection stay.
    void MeasureItemsAgain();
    // Every item is measured again at the next layout.
    void ForgetItemHeights();
    // Removes one item.
    virtual void DeleteString(int32_t Index);
    // Height starts at ItemHeight: the base asks OnMeasureItem.
    virtual void MeasureItem(int32_t Index, int32_t& Height);
    // The base asks OnDrawItem, or without one fills the rectangle with the selection's
    // or the box's colour and writes the item's text.
    virtual void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State);
    // The canvas of the item being drawn; null outside the drawing.
    TCanvas* Canvas() const { return fCanvas; }

    // Client coordinates throughout; each after the view's own handling.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseLeave() {}

    void mousePressEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    bool viewportEvent(QEvent* E) override;

private:
    // Lays the items out now when a change of items is waiting for it, so that places
    // are read from the items as they are.
    void LayoutNow() const;
    // The item's height, measured now when it has none.
    int32_t HeightOf(int32_t Index);
    void PaintItem(QPainter& Painter, const QStyleOptionViewItem& Option, int32_t Index);
    void ResetItems(std::vector<TItem> Items);

    std::vector<TItem> fItems;
    TListBoxStrings fStrings{*this};
    TListBoxModel* fModel;
    TListBoxDelegate* fDelegate;
    TListBoxStyle fStyle = lbStandard;
    TColor fColor = clWindow;
    TColor fFontColor = clWindowText;
    TCanvas* fCanvas = nullptr;
};
