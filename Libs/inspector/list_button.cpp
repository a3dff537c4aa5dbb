/*
 * Draws the button beside the in-place editor and runs the pick list and the check list that drop
 * from it. DropDown and DropDownCheckList fill a list from the current row and pass it to
 * ShowList; CloseUp ends either one and feeds Escape and Enter characters to the editor, so a
 * choice is stored the same way as typed text. FListVisible stands for both lists, and while it is
 * set a filter on the application watches for presses elsewhere. A press on the button can be
 * dragged into the pick list, and the mouse handlers then translate positions between the two.
 */
#include "Libs/inspector/list_button.h"

#include "Libs/inspector/check_box.h"
#include "Libs/inspector/inplace_edit.h"
#include "Libs/inspector/popup_lists.h"
#include "Libs/inspector/xsd_schema_editor.h"
#include "Libs/services/xml/dictionary_interfaces.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/components/application_errors.h"
#include "platform/controls/screen.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/graphics/canvas.h"
#include "platform/lists/string_list.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace framework {

namespace {

// The platform's file filter ("Text files|*.txt|All files (*.*)|*.*") in Qt's form:
// one "description (patterns)" per pair, joined with ";;".
QString QtFileFilter(const QString& Filter)
{
    const QStringList parts = Filter.split(u'|');
    QStringList filters;
    // "Text files|*.txt;*.log" becomes "Text files (*.txt *.log)". A description that already has
    // a parenthesis is used as it stands, and a last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts.at(i);
        const QString patterns = QString(parts.at(i + 1)).replace(u';', u' ');
        filters << (description.contains(u'(') ? description : description + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

QColor ColorOf(TColor Color, const QWidget* Widget)
{
    // The lowest byte is red, so 0xFF0000 is pure blue.
    const uint32_t bgr = ColorToRGB(Color, ControlPalette(Widget));
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

int32_t Clamp(int32_t Value, int32_t Low, int32_t High)
{
    return std::max(Low, std::min(Value, High));
}

} // namespace

TZListButton::TZListButton(TZInplaceEdit* Editor)
    : QWidget(Editor->PropList()->ControlWidget()), TWinControl(this, Editor, false), FEditor(Editor),
      FPropList(Editor->PropList())
{
    SetClassName(QStringLiteral("TZListButton"));
    QWidget::hide();
    setFocusPolicy(Qt::NoFocus); // takes the focus only when a list asks for it
    FButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Both lists must exist before setFont below, because a font change reaches changeEvent, which
    // uses them.
    FActiveList = new TZPopupList(this);
    FCheckList = new TZCheckList(this);
    setFont(FPropList->ControlFont());
    FListItemHeight = QFontMetrics(font()).height() + 2;
}

TZListButton::~TZListButton()
{
    // The button may end while a list is open and the filter installed; removing a filter that is
    // not installed does nothing.
    qApp->removeEventFilter(this);
}

void TZListButton::SetArrow(bool Value)
{
    if (FArrow == Value)
        return;
    FArrow = Value;
    update();
}

void TZListButton::Hide()
{
    // Asks for the button's own state, not for isVisible: under a hidden grid window the button is
    // invisible too, but would come back with the window if it were not hidden here.
    if (!isHidden())
        QWidget::hide();
}

// The two lists are not open together: DropDown refuses while the check list shows, and
// DropDownCheckList while either does. So the pick list is the open one whenever the check list is
// not visible.
QWidget* TZListButton::OpenList() const
{
    if (!FListVisible)
        return nullptr;
    if (FCheckList->Widget() && FCheckList->Widget()->isVisible())
        return FCheckList->Widget();
    return FActiveList;
}

// Climbs the parents, so a list's viewport or scroll bar counts as the list. Null gives false.
bool TZListButton::InLists(const QWidget* Widget) const
{
    for (const QWidget* w = Widget; w; w = w->parentWidget())
        if (w == FActiveList || w == FCheckList->Widget())
            return true;
    return false;
}

// At least the editor and the button plus one pixel, at most the grid's inner width. With an
// editor of 83 and a button of 17 the minimum is 101; a text 120 wide asks for 124, and a grid 110
// wide cuts that to 110. The one-pixel image merely provides a canvas for the row to measure on.
int32_t TZListButton::ListWidth(const QStringList& Items)
{
    int32_t width = FButtonWidth + FEditor->Width() + 1;
    TXMLPropEditor* row = FPropList->Editor();
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(&scratch);
    canvas.Painter()->setFont(font());
    const QFontMetrics metrics(font());
    for (const QString& item : Items) {
        int32_t itemWidth = metrics.horizontalAdvance(item) + 4;
        if (row)
            row->ListMeasureWidth(item, canvas, itemWidth);
        width = std::max(width, itemWidth);
    }
    if (const QWidget* parent = parentWidget())
        width = std::min(width, int32_t(parent->contentsRect().width()));
    return width;
}

void TZListButton::ShowList(QWidget* List, int32_t Width, int32_t Height)
{
    // The list's right edge lines up with the button's. It opens below unless it would pass the
    // screen's bottom: with the button from 980 to 1000, a height of 200 and a screen of 1080,
    // 1200 is too far and the list starts at 980 - 200 = 780.
    const QPoint bottomRight = mapToGlobal(QPoint(width(), height()));
    int32_t top = bottomRight.y();
    if (top + Height > ScreenHeight())
        top = mapToGlobal(QPoint(0, 0)).y() - Height;
    List->setGeometry(bottomRight.x() - Width, top, Width, Height);
    List->show(); // a window that stays on top
    // An open list comes through here again when typing refilters it; the filter is installed on
    // the first opening and stays until CloseUp.
    if (!FListVisible)
        qApp->installEventFilter(this);
    FListVisible = true;
}

void TZListButton::DropDown(bool Focus)
{
    TXMLPropEditor* row = FPropList->Editor();
    if (!row || (FCheckList->Widget() && FCheckList->Widget()->isVisible()))
        return;
    // An open list is refilled only when the typed prefix has changed since it was last filled.
    if (FListVisible && ListText == FEditor->AutoCompleteText)
        return;

    TStringList values;
    if (row->GetAttributes().Contains(paSortList))
        values.SetSorted(true);
    row->GetValues(nullptr, [&values](const QString& S) { values.Add(S); });
    // The comparison ignores case: the prefix "re" keeps "Red" and drops "Green", and an empty
    // prefix keeps everything.
    const QString prefix = FEditor->AutoCompleteText.toUpper();
    QStringList items;
    for (int32_t i = 0; i < values.Count(); ++i)
        if (prefix.isEmpty() || values.Strings(i).left(prefix.size()).toUpper() == prefix)
            items << values.Strings(i);
    FActiveList->Items().Clear();
    for (const QString& item : items)
        FActiveList->Items().Add(item);
    ListText = FEditor->AutoCompleteText;
    // Selects the completed value, because CloseUp accepts the selected item and treats a list
    // without one as cancelled.
    if (!FEditor->AutoCompleteFull.isEmpty()) {
        FActiveList->SetItemIndex(FActiveList->FindPrefix(FEditor->AutoCompleteFull));
    }

    int32_t itemHeight = FListItemHeight;
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(&scratch);
    row->ListMeasureHeight(items.value(0), canvas, itemHeight);
    // The first item's height stands for all. Three items of 17 give 3 * 17 + 2 = 53 pixels; an
    // empty list still gets the room of one row, and more than 20 items the room of 20.
    const int32_t shown = Clamp(int32_t(items.size()), 1, 20);
    ShowList(FActiveList, ListWidth(items), shown * itemHeight + 2);
    if (Focus)
        setFocus();
}

void TZListButton::DropDownCheckList()
{
    TXMLPropEditor* row = FPropList->Editor();
    if (FListVisible || !row)
        return;
    TStringList ids;
    QStringList values;
    row->GetValues(&ids, [&values](const QString& S) { values << S; });
    // Rows whose values are their own keys leave the keys out.
    QStringList keys;
    // Keys and texts are paired by position, so the keys are used only when there is one for each
    // text.
    if (ids.Count() == values.size())
        for (int32_t i = 0; i < ids.Count(); ++i)
            keys << ids.Strings(i);
    else
        keys = values;
    FCheckList->IdList = keys;
    FCheckList->SetItems(values);

    TXSDSchemaEditor* schemaRow = FEditor->SchemaRow();
    const QString stored = schemaRow ? schemaRow->GetRealValue() : row->GetValue();
    // With the keys "1", "2" and "3", a stored "1, 3" checks the first and third items. Blanks
    // round a key are ignored, and a key that is not in the list is passed over.
    for (const QString& key : stored.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype index = keys.indexOf(key.trimmed());
        if (index >= 0)
            FCheckList->SetChecked(int32_t(index), true);
    }

    const int32_t itemHeight = FListItemHeight + 2;
    if (QListWidget* list = FCheckList->ListWidget())
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSizeHint(QSize(0, itemHeight));
    const int32_t shown = Clamp(int32_t(values.size()), 1, 20);
    ShowList(FCheckList->Widget(), ListWidth(values), shown * itemHeight + 2);
    setFocus();
}

// Writes the checked keys straight into the row, so CloseUp has nothing left to store for a check
// list and does not look at Accept there.
void TZListButton::CheckListClicked()
{
    if (TXMLPropEditor* row = FPropList->Editor())
        row->SetValue(FCheckList->CheckedKeys());
}

// Hides the open list and settles the editor's text. For a pick list, Escape goes to the editor
// first, then an accepted value is set, marked as modified and stored by an Enter.
void TZListButton::CloseUp(bool Accept)
{
    // Also ends a nested call: giving the focus back to the editor below makes focusOutEvent call
    // CloseUp again, with FListVisible already false.
    if (!FListVisible)
        return;
    qApp->removeEventFilter(this);
    QChar escape(u'\x1b');
    if (OpenList() != FActiveList) {
        const bool hadFocus = hasFocus() || (FCheckList->Widget() && FCheckList->Widget()->hasFocus());
        FCheckList->Hide();
        FListVisible = false;
        FEditor->KeyPress(escape); // shows the value the check list stored
        if (hadFocus)
            FEditor->SetFocus();
        return;
    }
    QString chosen;
    // Without a selected item there is nothing to accept, so the call turns into a cancel.
    const int32_t index = FActiveList->ItemIndex();
    if (index >= 0 && index < FActiveList->Items().Count())
        chosen = FActiveList->Items().Strings(index);
    else
        Accept = false;
    if (!Accept) {
        // A row that takes values outside its list keeps what was typed.
        const TXSDSchemaEditor* schemaRow = FEditor->SchemaRow();
        if (schemaRow && !schemaRow->DictionaryOnly) {
            Accept = true;
            // Must be read before the Escape below, which may put the stored value back into the
            // editor.
            chosen = FEditor->Text();
        }
    }
    const bool hadFocus = hasFocus();
    FActiveList->Hide();
    FListVisible = false;
    FEditor->KeyPress(escape);
    if (Accept) {
        FEditor->SetText(chosen);
        // Cleared so that the next DropDown shows all the values and not just those that match the
        // old prefix.
        FEditor->AutoCompleteText.clear();
        FEditor->AutoCompleteFull.clear();
        // The Enter sent next stores only a modified text.
        FEditor->SetModified(true);
        QChar enter(u'\r');
        FEditor->KeyPress(enter);
    }
    if (hadFocus)
        FEditor->SetFocus();
}

// Three ways to a value, tried in this order: a file dialog when the row or its resolved type has
// the semantic "file", the row's dictionary selector, and finally the grid's own ButtonPressed.
// Without a schema row only the last remains.
void TZListButton::ButtonClick()
{
    TXSDSchemaEditor* row = FEditor->SchemaRow();
    const bool file = row
                      && (row->Semantic() == u"file"
                          || [&] {
                                 TXMLNode* type = ResolveType(*row->Schema(), row->ns);
                                 return type && type->GetAttr(QStringLiteral("semantic")) == u"file";
                             }());
    if (file) {
        QString chosen;
        if (DialogService().BrowseFile(QString(), QString(), QtFileFilter(QStringLiteral("All files (*.*)|*.*")),
                                       chosen)) {
            // Reached only when BrowseFile reports success; otherwise the row keeps its value.
            row->SetValue(chosen);
            FPropList->UpdateEditor(false);
        }
        return;
    }
    if (const std::shared_ptr<IDictionarySelector> selector = row ? row->Selector() : nullptr) {
        const QString answer = selector->SelectValue(row->GetRealValue());
        // An empty answer leaves the row and the text as they were.
        if (!answer.isEmpty()) {
            row->SetValue(answer);
            FEditor->SetText(row->GetValue());
            // The text shown is the stored value's display text, not an edit to store.
            FEditor->SetModified(false);
        }
        return;
    }
    FPropList->ButtonPressed();
}

// A left release over the items accepts the selected one; a release outside them closes the list
// without accepting.
void TZListButton::ListMouseUp(Qt::MouseButton Button, const QPoint& Pos)
{
    if (Button == Qt::LeftButton && FListVisible && OpenList() == FActiveList)
        CloseUp(FActiveList->viewport()->rect().contains(Pos));
}

void TZListButton::ListMeasureItem(int32_t Index, int32_t& Height)
{
    // Set before the checks, so a missing row or an index out of range still yields a usable
    // height.
    Height = FListItemHeight;
    TXMLPropEditor* row = FPropList->Editor();
    if (!row || Index < 0 || Index >= FActiveList->Items().Count())
        return;
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(&scratch);
    canvas.Painter()->setFont(FActiveList->font());
    row->ListMeasureHeight(FActiveList->Items().Strings(Index), canvas, Height);
}

void TZListButton::ListDrawItem(TCanvas& Canvas, int32_t Index, const TRect& Rect, bool Selected)
{
    QPainter* painter = Canvas.Painter();
    if (!painter || Index < 0 || Index >= FActiveList->Items().Count())
        return;
    const QRect r(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    const QColor back = ColorOf(Selected ? clHighlight : clWindow, FActiveList);
    // Background, brush, pen and font are prepared first, so ListDrawValue starts with the colours
    // of the item's state.
    painter->fillRect(r, back);
    painter->setBrush(back);
    painter->setPen(ColorOf(Selected ? clHighlightText : clWindowText, FActiveList));
    painter->setFont(FActiveList->font());
    if (TXMLPropEditor* row = FPropList->Editor())
        row->ListDrawValue(FActiveList->Items().Strings(Index), Canvas, Rect, Selected);
}

void TZListButton::paintEvent(QPaintEvent*)
{
    RunGuarded([this] {
        QPainter painter(this);
        // The face reaches one pixel past each side, so its edges are cut off.
        const QRect r = rect().adjusted(-1, -1, 1, 1);
        painter.fillRect(r, ColorOf(clBtnFace, this));
        if (FEditor->PropType() == ptCheck) {
            TXSDSchemaEditor* row = FEditor->SchemaRow();
            const bool checked = row && row->GetValue() == row->sTrue;
            TCanvas canvas(&painter);
            // QRect's right() is the last pixel inside, while the other rectangle ends one past
            // it, hence the + 1. For a button 17 wide, r runs from -1 to 17 and the box from -1 to
            // 18, both 19 wide.
            DrawCheckBox(canvas, ::Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), checked, false);
            return;
        }
        if (FArrow) {
            QStyleOption option;
            option.initFrom(this);
            option.rect = r;
            option.state |= QStyle::State_Enabled;
            if (FPressed)
                option.state |= QStyle::State_Sunken;
            style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
            return;
        }
        // Three black squares on the vertical centre line, the middle one at the centre.
        const int32_t side = FButtonWidth < 8 ? 1 : FButtonWidth / 8;
        int32_t x = r.left() + r.width() / 2 - side / 2;
        int32_t y = r.top() + r.height() / 2 - side / 2;
        if (FPressed) {
            ++x;
            ++y;
        }
        for (const int32_t left : {x - 2 * side, x, x + 2 * side})
            painter.fillRect(QRect(left, y, side, side), Qt::black);
    });
}

void TZListButton::StopTracking()
{
    FTracking = false;
    if (FPressed) {
        FPressed = false;
        update();
    }
}

// The button looks pressed only while the pointer is over it. mouseReleaseEvent reads the same
// flag, so letting go outside does nothing.
void TZListButton::TrackPointer(const QPoint& Pos)
{
    const bool inside = rect().contains(Pos);
    if (inside != FPressed) {
        FPressed = inside;
        update();
    }
    if (FListVisible && OpenList() == FActiveList) {
        // The list is a window of its own, so the position goes through screen coordinates.
        const QPoint inList = FActiveList->viewport()->mapFromGlobal(mapToGlobal(Pos));
        if (FActiveList->viewport()->rect().contains(inList)) {
            // The drag goes on in the list: as if the list had been pressed there.
            StopTracking();
            // Qt keeps sending the moves and the release to the button that was pressed. This flag
            // tells mouseMoveEvent and mouseReleaseEvent to treat them as the list's.
            fPressPassed = true;
            FActiveList->SetItemIndex(FActiveList->ItemAtPos(TPoint{inList.x(), inList.y()}, true));
        }
    }
}

void TZListButton::mousePressEvent(QMouseEvent* Event)
{
    RunGuarded([&] {
        if (Event->button() != Qt::LeftButton)
            return;
        // A press with a list open just closes it and starts no tracking, so its release does
        // nothing.
        if (FListVisible) {
            CloseUp(false);
            return;
        }
        FTracking = true;
        FPressed = true;
        fPressPassed = false;
        update();
        // An arrow button acts on the press, so that the drag can go on into the list; the other
        // kinds wait for the release. DropDown(true) also takes the focus, which brings the arrow
        // keys to keyPressEvent.
        if (FArrow) {
            if (CheckMode)
                DropDownCheckList();
            else
                DropDown(true);
        }
    });
}

void TZListButton::mouseMoveEvent(QMouseEvent* Event)
{
    RunGuarded([&] {
        const QPoint pos = Event->position().toPoint();
        if (FTracking) {
            TrackPointer(pos);
        } else if (fPressPassed && FListVisible) {
            const QPoint inList = FActiveList->viewport()->mapFromGlobal(mapToGlobal(pos));
            const int32_t index = FActiveList->ItemAtPos(TPoint{inList.x(), inList.y()}, true);
            // Between or below the items the index is negative, and the last selection stays.
            if (index >= 0)
                FActiveList->SetItemIndex(index);
        }
    });
}

void TZListButton::mouseReleaseEvent(QMouseEvent* Event)
{
    RunGuarded([&] {
        if (fPressPassed) {
            // The list had the press: the release is the list's.
            fPressPassed = false;
            ListMouseUp(Event->button(), FActiveList->viewport()->mapFromGlobal(mapToGlobal(Event->position().toPoint())));
            return;
        }
        if (Event->button() != Qt::LeftButton)
            return;
        // Read before StopTracking, which clears it.
        const bool pressed = FPressed;
        StopTracking();
        if (pressed && !FArrow)
            FEditor->DblClick();
    });
}

// Acts for the open list, which need not have the focus itself: Enter accepts, Escape cancels, and
// other keys are sent on to the list as a copy of the event.
void TZListButton::keyPressEvent(QKeyEvent* Event)
{
    QWidget* list = OpenList();
    if (!list) {
        QWidget::keyPressEvent(Event);
        return;
    }
    RunGuarded([&] {
        const int key = Event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            && !Event->modifiers().testFlag(Qt::AltModifier)) {
            CloseUp(key != Qt::Key_Escape);
            return;
        }
        QKeyEvent forwarded(Event->type(), key, Event->modifiers(), Event->text(), Event->isAutoRepeat(),
                            ushort(Event->count()));
        QCoreApplication::sendEvent(list, &forwarded);
    });
}

void TZListButton::focusOutEvent(QFocusEvent* Event)
{
    QWidget::focusOutEvent(Event);
    // Focus that goes into a list or to a popup leaves the list open; anywhere else, the editor
    // included, closes it.
    if (Event->reason() == Qt::PopupFocusReason || InLists(QApplication::focusWidget()))
        return;
    RunGuarded([this] {
        StopTracking();
        CloseUp(false);
    });
}

void TZListButton::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange) {
        // The item height is derived from the font, so it must be renewed along with the fonts of
        // the lists.
        FListItemHeight = QFontMetrics(font()).height() + 2;
        FActiveList->setFont(font());
        if (QWidget* checks = FCheckList->Widget())
            checks->setFont(font());
    }
}

// Returns false in every case, so the press that closes a list still reaches the widget it was
// made on. The filter sees events of objects that are not widgets too, and these are skipped
// before the cast.
bool TZListButton::eventFilter(QObject* Watched, QEvent* Event)
{
    // While a list is open, a press anywhere else closes it without accepting.
    if (Event->type() != QEvent::MouseButtonPress || !FListVisible || !Watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(Watched);
    // The button is left out because its mousePressEvent closes the list itself; if the list were
    // closed here first, that press would open it again. The editor and the lists are left out
    // because they are used while a list is open.
    if (widget == this || widget == FEditor->Widget() || InLists(widget))
        return false;
    RunGuarded([this] {
        StopTracking();
        CloseUp(false);
    });
    return false;
}

} // namespace framework
