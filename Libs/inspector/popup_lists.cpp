/*
 * Two pop-up lists that serve a TZListButton: one to pick a single value, one to tick several.
 * Neither knows what its values mean; measuring, drawing, mouse releases and changed ticks are
 * handed to the button. MakePopup gives both the same window behaviour and leaves them hidden. The
 * value list keeps a search text between key presses, while the check list turns its ticks into
 * keys through IdList, which has to be filled in step with the items.
 */
#include "Libs/inspector/popup_lists.h"

#include "Libs/inspector/list_button.h"
#include "Libs/inspector/prop_list_control.h"
#include "platform/components/application_errors.h"
#include "platform/graphics/canvas.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

namespace framework {

namespace {

// A pop-up list: a frameless window that stays on top and is shown without taking the
// activation, so that the keyboard stays with the editor or the button.
void MakePopup(QAbstractItemView* View)
{
    View->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                         | Qt::WindowDoesNotAcceptFocus);
    View->setAttribute(Qt::WA_ShowWithoutActivating);
    View->setFocusPolicy(Qt::NoFocus);
    View->setFrameStyle(QFrame::Box | QFrame::Plain);
    View->setLineWidth(1);
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->hide();
    // The starting place has a negative x, so the list has to be positioned before it is shown.
    View->move(-300, 0);
}

} // namespace

TZPopupList::TZPopupList(TZListButton* Button) : TListBox(Button), fButton(Button)
{
    SetClassName(QStringLiteral("TZPopupList"));
    // The variable owner-draw style makes the list ask MeasureItem and DrawItem about its items,
    // and both forward to the button.
    SetStyle(lbOwnerDrawVariable);
    MakePopup(this);
}

void TZPopupList::Hide()
{
    if (!isHidden())
        hide();
}

int32_t TZPopupList::FindPrefix(const QString& Text) const
{
    const QString prefix = Text.toUpper();
    // With the items "Alpha", "Beta" and "Bravo", "br" gives 2 and "b" gives 1. An item shorter
    // than the prefix cannot match, and an empty Text matches the first item.
    for (int32_t i = 0; i < Items().Count(); ++i)
        if (Items().Strings(i).left(prefix.size()).toUpper() == prefix)
            return i;
    return -1;
}

void TZPopupList::MeasureItem(int32_t Index, int32_t& Height)
{
    fButton->ListMeasureItem(Index, Height);
}

void TZPopupList::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State)
{
    // A row editor that fails to draw an item leaves it blank.
    try {
        if (TCanvas* canvas = Canvas())
            fButton->ListDrawItem(*canvas, Index, Rect, State[odSelected]);
    } catch (...) {
    }
}

void TZPopupList::MouseUp(TMouseButton Button, TShiftState, int32_t X, int32_t Y)
{
    // Any button other than the left one, the middle one included, is reported as the right one.
    fButton->ListMouseUp(Button == mbLeft ? Qt::LeftButton : Qt::RightButton, QPoint(X, Y));
}

void TZPopupList::keyPressEvent(QKeyEvent* Event)
{
    const int key = Event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Escape) {
        FSearchText.clear();
        return;
    }
    const QString text = Event->text();
    // Arrow and paging keys carry no text and go on to the base list. Text typed with Ctrl or Alt,
    // or longer than one character, is dropped.
    if (text.size() != 1 || Event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier)) {
        if (text.isEmpty())
            TListBox::keyPressEvent(Event); // moving through the items
        return;
    }
    // Characters outside the range never reach a search (not the view's own either).
    const char16_t c = text.at(0).unicode();
    if (c < 32 || c > 1103)
        return;
    RunGuarded([&] {
        const int64_t now = MessageTime();
        // The pause is counted from the previous character, not from the start: characters at 0,
        // 1500 and 3000 ms form one search, a gap of 2001 ms begins another.
        if (now - FSearchTickCount > 2000)
            FSearchText.clear();
        FSearchTickCount = now;
        if (FSearchText.size() < 32)
            FSearchText += QChar(c);
        const int32_t index = FindPrefix(FSearchText);
        // Without a match the selection stays, and the text keeps the failing character, so longer
        // texts fail too until the search is cleared.
        if (index >= 0)
            SetItemIndex(index);
    });
}

TZCheckList::TZCheckList(TZListButton* Button) : TCheckListBox(Button)
{
    SetClassName(QStringLiteral("TZCheckList"));
    QListWidget* list = ListWidget();
    MakePopup(list);
    FMenu = new QMenu(list);
    FMenu->addAction(QStringLiteral("Выбрать все"), list, [this] { SetAll(1); });
    FMenu->addAction(QStringLiteral("Убрать все"), list, [this] { SetAll(0); });
    FMenu->addAction(QStringLiteral("Инвертировать"), list, [this] { SetAll(2); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, list,
                     [this, list](const QPoint& Pos) { FMenu->popup(list->viewport()->mapToGlobal(Pos)); });
    // SetAll calls this same handler, so a menu command reaches the button on the path of a single
    // click.
    OnClickCheck = [Button](TObjectBase*) { Button->CheckListClicked(); };
}

void TZCheckList::Hide()
{
    QWidget* list = Widget();
    if (list && !list->isHidden())
        list->hide();
}

QString TZCheckList::CheckedKeys() const
{
    QStringList keys;
    // Stops at the shorter of the two lists, so an item without a key is left out. Keys "1", "2",
    // "3" with the first and last ticked give "1,3"; no ticks give an empty text.
    for (int32_t i = 0; i < Count() && i < IdList.size(); ++i)
        if (Checked(i))
            keys << IdList.at(i);
    return keys.join(u',');
}

void TZCheckList::SetAll(int Mode)
{
    for (int32_t i = 0; i < Count(); ++i)
        SetChecked(i, Mode == 2 ? !Checked(i) : Mode == 1);
    // As after a click on a check: the value is written at once.
    if (OnClickCheck)
        RunGuarded([this] { OnClickCheck(this); });
}

} // namespace framework
