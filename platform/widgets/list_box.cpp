/*
 * Keeps a list of strings with attached objects and shows it through a Qt list view, with fModel
 * and fDelegate between fItems and the view. Changes to the rows go through the model's begin and
 * end calls. Heights are measured on demand by HeightOf and cached in the items until
 * ForgetItemHeights drops them; position queries first run LayoutNow so that they see the current
 * layout. PaintItem lends fCanvas to DrawItem for one item at a time, and TListBoxStrings offers
 * the same items as a string list.
 */
#include "platform/widgets/list_box.h"

#include "platform/components/application_errors.h"
#include "platform/components/published_properties.h"
#include "platform/controls/mouse_events.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/color_names.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"
#include "platform/widgets/list_box_model.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The low byte is red, so 0x0000FF is pure red and 0xFF0000 pure blue.
QColor ColorOf(uint32_t BGR)
{
    return QColor(int(BGR & 0xFF), int((BGR >> 8) & 0xFF), int((BGR >> 16) & 0xFF));
}

} // namespace

TListBox::TListBox(TComponent* AOwner, QWidget* Parent)
    : QListView(Parent), TWinControl(this, AOwner, false), fModel(new TListBoxModel(*this)),
      fDelegate(new TListBoxDelegate(*this))
{
    SetClassName(QStringLiteral("TListBox"));
    setModel(fModel);
    setItemDelegate(fDelegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Heights may differ from item to item with lbOwnerDrawVariable, so the view must not take the
    // first item's size for all of them.
    setUniformItemSizes(false);
    // Items are as wide as the client area and are laid out again when it changes.
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    resize(121, 97);
}

TListBox::~TListBox()
{
    // The view lets the model go before the items it answers from do.
    setModel(nullptr);
}

void TListBox::SetStyle(TListBoxStyle Value)
{
    if (Value == fStyle)
        return;
    fStyle = Value;
    MeasureItemsAgain();
}

void TListBox::MeasureItemsAgain()
{
    // A box not shown yet has no item at the top, and its items are measured when it
    // lays them out for its first paint, at the width it has then: a layout that places
    // the box while it is hidden gives it its width only when it shows.
    if (!isVisible()) {
        ForgetItemHeights();
        return;
    }
    // Asked before the heights are forgotten: ItemAtPos runs a pending layout, which would measure
    // anew and could find another item at the top.
    const int32_t top = ItemAtPos(TPoint{0, 0}, true);
    ForgetItemHeights();
    doItemsLayout();
    // The item at the top stays there, whatever heights the items above it take now.
    if (top >= 0)
        scrollTo(fModel->index(top), QAbstractItemView::PositionAtTop);
}

void TListBox::ForgetItemHeights()
{
    // -1 marks a height as not measured, which is what HeightOf tests for. The layout is only
    // scheduled, so several changes in a row can share one.
    for (TItem& item : fItems)
        item.Height = -1;
    scheduleDelayedItemsLayout();
}

int32_t TListBox::ItemHeight() const
{
    return QFontMetrics(font()).height();
}

void TListBox::SetColor(TColor Value)
{
    fColor = Value;
    // The palette's base colours the area no item covers; the items are filled from fColor by
    // DrawItem.
    QPalette p = palette();
    p.setColor(QPalette::Base, ColorOf(ColorToRGB(fColor, ControlPalette(this))));
    setPalette(p);
    viewport()->update();
}

void TListBox::SetFontColor(TColor Value)
{
    fFontColor = Value;
    viewport()->update();
}

QString TListBox::FontName() const
{
    return font().family();
}

int32_t TListBox::FontHeight() const
{
    return font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
}

// Reads the selection, not Qt's current index, which can remain on a row after the selection is
// cleared. -1 means nothing is selected.
int32_t TListBox::ItemIndex() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TListBox::SetItemIndex(int32_t Value)
{
    // An index out of range, such as -1, clears the selection. Otherwise making the row current
    // also selects it, as the box is in single selection mode.
    if (Value < 0 || size_t(Value) >= fItems.size())
        clearSelection();
    else
        setCurrentIndex(fModel->index(Value));
}

bool TListBox::Selected(int32_t Index) const
{
    return selectionModel() && Index >= 0 && selectionModel()->isRowSelected(Index, QModelIndex());
}

// Runs a layout that is still pending, so that positions read next fit the present items and
// heights. The cast lets const queries do this.
void TListBox::LayoutNow() const
{
    const_cast<TListBox*>(this)->executeDelayedItemsLayout();
}

int32_t TListBox::ItemAtPos(TPoint P, bool Existing) const
{
    LayoutNow();
    const QModelIndex index = indexAt(QPoint(P.X, P.Y));
    if (index.isValid())
        return index.row();
    if (Existing)
        return -1;
    // Below the last item (or anywhere in an empty box) is the place of a new one.
    const int32_t count = int32_t(fItems.size());
    if (count == 0)
        return 0;
    // Bottom is exclusive. With three items of 16 pixels, unscrolled, the last ends at 48: Y = 47
    // is item 2, and Y = 48 gives 3, the place after it.
    return P.Y >= ItemRect(count - 1).Bottom ? count : -1;
}

TRect TListBox::ItemRect(int32_t Index) const
{
    if (Index < 0 || size_t(Index) >= fItems.size())
        return TRect();
    LayoutNow();
    const QRect r = visualRect(fModel->index(Index));
    // Right and bottom are computed because QRect's own right() is one less than left plus width:
    // a row at 0 that is 100 wide has right() 99, but Right 100 here. The result is in viewport
    // coordinates, so Top is negative for a row scrolled partly out above.
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

int32_t TListBox::ClientWidth() const
{
    return viewport()->width();
}

int32_t TListBox::ClientHeight() const
{
    return viewport()->height();
}

void TListBox::Clear()
{
    ResetItems({});
}

void TListBox::DeleteString(int32_t Index)
{
    if (Index < 0 || size_t(Index) >= fItems.size())
        throw EStringListError(QStringLiteral("SListIndexError"));
    // The erase must stand between these two calls, so that the view learns of the removal and
    // keeps its rows in step with fItems.
    fModel->BeginRemove(Index);
    fItems.erase(fItems.begin() + Index);
    fModel->EndRemove();
}

// Height comes in holding the font's line height and keeps it if there is no handler or the
// handler leaves it alone.
void TListBox::MeasureItem(int32_t Index, int32_t& Height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, Index, Height);
}

void TListBox::DrawItem(int32_t Index, const TRect& R, TOwnerDrawState State)
{
    // A handler replaces the default drawing entirely, and is called in either style; only
    // measuring depends on lbOwnerDrawVariable.
    if (OnDrawItem) {
        OnDrawItem(this, Index, R, State);
        return;
    }
    QPainter* painter = fCanvas ? fCanvas->Painter() : nullptr;
    if (!painter)
        return;
    const QPalette palette = ControlPalette(this);
    const bool selected = State[odSelected];
    const QRect r(R.Left, R.Top, R.Width(), R.Height());
    painter->fillRect(r, ColorOf(ColorToRGB(selected ? clHighlight : fColor, palette)));
    painter->setFont(font());
    painter->setPen(ColorOf(ColorToRGB(selected ? clHighlightText : fFontColor, palette)));
    painter->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, fItems[size_t(Index)].Text);
}

int32_t TListBox::HeightOf(int32_t Index)
{
    if (Index < 0 || size_t(Index) >= fItems.size())
        return ItemHeight();
    if (fItems[size_t(Index)].Height < 0) {
        int32_t height = ItemHeight();
        if (fStyle == lbOwnerDrawVariable)
            RunGuarded([&] { MeasureItem(Index, height); });
        // The measuring may have changed the list; the item is looked up again.
        if (size_t(Index) < fItems.size())
            fItems[size_t(Index)].Height = std::max(height, 0);
        return std::max(height, 0);
    }
    return fItems[size_t(Index)].Height;
}

void TListBox::PaintItem(QPainter& Painter, const QStyleOptionViewItem& Option, int32_t Index)
{
    // The canvas test turns away an item painted while another is being drawn, so fCanvas is never
    // replaced halfway.
    if (Index < 0 || size_t(Index) >= fItems.size() || fCanvas)
        return;
    TOwnerDrawState state;
    state.set(odSelected, Option.state.testFlag(QStyle::State_Selected));
    state.set(odFocused, Option.state.testFlag(QStyle::State_HasFocus));
    const QRect r = Option.rect;
    Painter.save();
    TCanvas canvas(&Painter);
    fCanvas = &canvas;
    // Undoes the loan on every way out, an exception from DrawItem included. Being declared after
    // the canvas, it is destroyed first, so fCanvas is null before the canvas goes. The painter is
    // restored because the view uses it for other items too.
    struct TReset
    {
        TListBox* Box;
        QPainter& P;
        ~TReset()
        {
            Box->fCanvas = nullptr;
            P.restore();
        }
    } reset{this, Painter};
    DrawItem(Index, Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()), state);
}

// Replaces the whole list in one model reset, which also makes the view drop its selection.
void TListBox::ResetItems(std::vector<TItem> Items)
{
    fModel->BeginReset();
    fItems = std::move(Items);
    fModel->EndReset();
}

void TListBox::mousePressEvent(QMouseEvent* E)
{
    // The view goes first, so when MouseDown runs, ItemIndex already reflects the press. The point
    // is in viewport coordinates, the same that ItemAtPos takes.
    QListView::mousePressEvent(E);
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseDown(ButtonOf(E->button()), ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

void TListBox::mouseMoveEvent(QMouseEvent* E)
{
    QListView::mouseMoveEvent(E);
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseMove(ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

void TListBox::mouseReleaseEvent(QMouseEvent* E)
{
    QListView::mouseReleaseEvent(E);
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseUp(ButtonOf(E->button()), ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

bool TListBox::viewportEvent(QEvent* E)
{
    // Items are laid out, and so measured, before the painting starts rather than in the middle of
    // it.
    if (E->type() == QEvent::Paint)
        LayoutNow();
    const bool result = QListView::viewportEvent(E);
    // The mouse is over the viewport, whose events come through here, so its leaving is caught in
    // this method.
    if (E->type() == QEvent::Leave)
        RunGuarded([&] { MouseLeave(); });
    return result;
}

// --- The item strings ---

int32_t TListBoxStrings::Count() const
{
    return int32_t(fOwner.fItems.size());
}

QString TListBoxStrings::Strings(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EStringListError(QStringLiteral("SListIndexError"));
    return fOwner.fItems[size_t(Index)].Text;
}

void* TListBoxStrings::Objects(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EStringListError(QStringLiteral("SListIndexError"));
    return fOwner.fItems[size_t(Index)].Object;
}

void TListBoxStrings::SetObject(int32_t Index, void* Value)
{
    if (Index < 0 || Index >= Count())
        throw EStringListError(QStringLiteral("SListIndexError"));
    fOwner.fItems[size_t(Index)].Object = Value;
}

// The new row's index is the count before the insertion, and that is also what the caller gets
// back.
int32_t TListBoxStrings::AddObject(const QString& S, void* Object)
{
    const int32_t index = Count();
    fOwner.fModel->BeginInsert(index);
    fOwner.fItems.push_back({S, Object});
    fOwner.fModel->EndInsert();
    return index;
}

void TListBoxStrings::Delete(int32_t Index)
{
    fOwner.DeleteString(Index);
}

void TListBoxStrings::Clear()
{
    fOwner.Clear();
}

// Ends each item with a line feed, the last one too. SetText drops one such ending, so the items
// "a" and "" become "a\n\n" and are read back as the same two.
QString TListBoxStrings::Text() const
{
    QString text;
    for (const TListBox::TItem& item : fOwner.fItems)
        text += item.Text + u'\n';
    return text;
}

void TListBoxStrings::SetText(const QString& Value)
{
    QString text = Value;
    // The pairs go first, or each would count as two line ends. "a\r\nb\r" becomes "a\nb\n", loses
    // its last line feed and gives the items "a" and "b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    std::vector<TListBox::TItem> items;
    // Splitting an empty string would give one empty line, so an empty Value is kept apart and
    // leaves no items. A lone line feed does give one empty item.
    if (!Value.isEmpty())
        for (const QString& line : text.split(u'\n'))
            items.push_back({line});
    fOwner.ResetItems(std::move(items));
}

QStringList TListBox::KitProperties() const
{
    return TWinControl::KitProperties() << QStringLiteral("Items") << QStringLiteral("ItemIndex")
                                        << QStringLiteral("Style");
}

// Items has to be set before ItemIndex: an index beyond the present list clears the selection, and
// setting Items resets it. For Style, any result but 1, the place of lbOwnerDrawVariable, gives
// lbStandard.
void TListBox::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Items"))
        Items().SetText(Text);
    else if (SameText(PropName, u"ItemIndex"))
        SetItemIndex(PropertyInteger(Text));
    else if (SameText(PropName, u"Style"))
        SetStyle(PropertyIdent(Text, {QStringLiteral("lbStandard"), QStringLiteral("lbOwnerDrawVariable")}) == 1
                     ? lbOwnerDrawVariable
                     : lbStandard);
    else if (SameText(PropName, u"Color"))
        SetColor(StringToColor(Text.trimmed()));
    else
        TWinControl::SetKitProperty(PropName, Text);
}
