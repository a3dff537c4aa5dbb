/*
 * Connects the line edit over the grid's current value cell with the grid: events arrive through a
 * filter, become handler calls, and end in calls on the property list. A key press runs through
 * KeyDown and then KeyPress, and the line edit types it when neither took it; the text change
 * comes back through Change, which completes pick-list text and may store it. UpdateLocation reads
 * the row's type and attributes, and the handlers work with the type it left in FPropType. The
 * modified mark decides whether Enter stores, and FIgnoreChange carries the news of a deletion
 * from the key handlers to Change.
 */
#include "Libs/inspector/inplace_edit.h"

#include "Libs/inspector/list_button.h"
#include "Libs/inspector/popup_lists.h"
#include "Libs/inspector/xsd_schema_editor.h"
#include "platform/components/application_errors.h"
#include "platform/system/thread_clock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleHints>
#include <algorithm>

namespace framework {

// Milliseconds from the tick counter. Multiplying before dividing keeps the part below a second:
// 25,000,000 ticks at 10,000,000 per second give 2500. Without a usable frequency the result is 0,
// which as an FClickTime means no click.
int64_t MessageTime()
{
    TThreadClock& clock = ThreadClock();
    const int64_t perSecond = clock.TicksPerSecond();
    return perSecond > 0 ? clock.Ticks() * 1000 / perSecond : 0;
}

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kEnter = 13;
constexpr char16_t kEscape = 27;

const QString kDateMask = QStringLiteral("!99/99/0000;1;_");
const QString kDateTimeMask = QStringLiteral("!99/99/0000 00:00:00;1;_");

// The character a key types, as the platform reports it: Enter 13, Ctrl+Enter 10, Escape
// 27, Backspace 8, Ctrl with a letter its control code; null for keys that type nothing
// and for keys typed with Alt (menu keys).
QChar CharOf(const QKeyEvent& Event)
{
    const int key = Event.key();
    const Qt::KeyboardModifiers shift = Event.modifiers();
    // Alt is tested first, so Alt with Enter, Escape or Backspace gives no character either.
    if (shift.testFlag(Qt::AltModifier))
        return QChar();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(shift.testFlag(Qt::ControlModifier) ? kLineFeed : kEnter);
    case Qt::Key_Escape:
        return QChar(kEscape);
    case Qt::Key_Backspace:
        return QChar(kBackspace);
    // These keys can carry a control character as their text; without this case it would reach
    // KeyPress as if it had been typed.
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QChar();
    default:
        break;
    }
    // Ctrl+A gives 1 and Ctrl+Z gives 26. Ctrl+H thus gives 8, the same as Backspace, and Ctrl+M
    // gives 13, the same as Enter.
    if (shift.testFlag(Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(char16_t(key - Qt::Key_A + 1));
    const QString text = Event.text();
    return text.size() == 1 ? text.at(0) : QChar();
}

} // namespace

// The width of the text cursor comes from the widget's style; this one answers ours.
class TCaretStyle : public QProxyStyle
{
public:
    int Width = 1;
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override
    {
        if (Metric == PM_TextCursorWidth)
            return Width;
        return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
};

// A QObject of its own, so that deleting it stops the events and the text signal while the line
// edit lives on.
class TZInplaceEdit::TFilter : public QObject
{
public:
    TFilter(TZInplaceEdit& Edit, QObject* Parent) : QObject(Parent), fEdit(Edit) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override { return fEdit.EventFilter(Watched, Event); }

private:
    TZInplaceEdit& fEdit;
};

// The line edit is set up before the filter and the connection are attached, so nothing reported
// during the set-up reaches handlers that use FListButton, which is still null until the end.
TZInplaceEdit::TZInplaceEdit(IPropListControl* PropList) : TMaskEdit(nullptr), FPropList(PropList)
{
    SetClassName(QStringLiteral("TZInplaceEdit"));
    QLineEdit* edit = LineEdit();
    edit->hide();
    edit->setParent(PropList->ControlWidget());
    edit->setFrame(false);
    edit->setFocusPolicy(Qt::ClickFocus); // no tab stop
    QFont font = PropList->ControlFont();
    font.setBold(true);
    edit->setFont(font);
    edit->setTextMargins(2, 1, 2, 0);
    SetColor(PropList->ControlColor());

    fCaretStyle = new TCaretStyle;
    // A widget does not take ownership of its style, so the destructor deletes this one.
    edit->setStyle(fCaretStyle);

    // The filter is the context of the connection too: its end cuts both.
    fFilter = new TFilter(*this, edit);
    edit->installEventFilter(fFilter);
    QObject::connect(edit, &QLineEdit::textChanged, fFilter, [this] { RunGuarded([this] { Change(); }); });

    FListButton = new TZListButton(this);
    fButtonAlive = FListButton;
}

TZInplaceEdit::~TZInplaceEdit()
{
    // The button goes first, unless the grid's window took it along already.
    if (fButtonAlive)
        delete FListButton;
    FListButton = nullptr;
    // The line edit may still have the focus: what it reports while it ends is not
    // the editor's business any more.
    if (QLineEdit* edit = LineEdit()) {
        delete fFilter;
        // Takes the style off the edit before it is deleted below; until its own end the edit
        // draws with the default style.
        edit->setStyle(nullptr);
    }
    delete fCaretStyle;
}

void TZInplaceEdit::SetColor(TColor Value)
{
    QLineEdit* edit = LineEdit();
    if (!edit)
        return;
    // The lowest byte is red: 0x0080FF becomes red 255, green 128, blue 0.
    const uint32_t bgr = ColorToRGB(Value, ControlPalette(edit));
    const QColor color(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Window, color);
    edit->setPalette(palette);
}

// Asks the grid on each call and keeps no pointer, so the answer follows the grid's current row.
TXSDSchemaEditor* TZInplaceEdit::SchemaRow() const
{
    return dynamic_cast<TXSDSchemaEditor*>(FPropList->Editor());
}

bool TZInplaceEdit::Modified() const
{
    const QLineEdit* edit = LineEdit();
    return edit && edit->isModified();
}

void TZInplaceEdit::SetModified(bool Value)
{
    if (QLineEdit* edit = LineEdit())
        edit->setModified(Value);
}

// The length runs to the end of the text: for "Monday" and Start 3 it is 6 - 3 = 3, which selects
// "day".
void TZInplaceEdit::SelectFrom(int32_t Start)
{
    if (QLineEdit* edit = LineEdit())
        edit->setSelection(Start, int(edit->text().size()) - Start);
}

QString TZInplaceEdit::SelText() const
{
    const QLineEdit* edit = LineEdit();
    return edit ? edit->selectedText() : QString();
}

void TZInplaceEdit::SelectAll()
{
    if (QLineEdit* edit = LineEdit())
        edit->selectAll();
}

void TZInplaceEdit::SetFocus()
{
    QLineEdit* edit = LineEdit();
    if (edit && edit->isVisible())
        edit->setFocus();
}

// Hands the width to the style, which the edit asks when it draws its cursor. The edit does not
// notice a changed style value by itself, so it is told to repaint.
void TZInplaceEdit::SetCaret(int32_t Width)
{
    fCaretWidth = Width;
    if (fCaretStyle->Width == Width)
        return;
    fCaretStyle->Width = Width;
    if (QLineEdit* edit = LineEdit())
        edit->update();
}

// Reads the row's type and attributes first, then derives from them the size, the button, the text
// cursor, the mask and the length limit. An empty rectangle changes nothing; in particular it does
// not hide the editor.
void TZInplaceEdit::UpdateLocation(const TRect& Loc, bool Redraw)
{
    QLineEdit* edit = LineEdit();
    if (Loc.IsEmpty() || !edit)
        return;
    // A failure here (a row whose type the schema lacks) leaves the editor where it was.
    try {
        if (!edit->isVisible())
            Redraw = true;
        FPropType = FPropList->CurrentPropType();
        TXMLPropEditor* row = FPropList->Editor();
        const TPropertyAttributes attributes = row ? row->GetAttributes() : TPropertyAttributes();
        // Date rows get no button even with paDialog, and neither does a read-only list or a
        // missing row. Pick lists and check rows get one by their type, other types through
        // paDialog.
        const bool hasButton = FPropType != ptDate && FPropType != ptDateTime && !FPropList->ReadOnly() && row
                               && (attributes.Contains(paDialog) || FPropType == ptPickList || FPropType == ptCheck);
        FListButton->CheckMode = attributes.Contains(paMultiSelect);

        int32_t width = Loc.Width();
        // In a cell 100 wide with a 17-wide button, the edit is 83 wide and the button starts at
        // Loc.Left + 83. On a check row the edit shrinks to 1 and the button moves to Loc.Left;
        // the edit stays visible because SetFocus passes over a hidden one and it must still
        // receive the keys.
        if (hasButton)
            width -= FListButton->ButtonWidth();
        if (FPropType == ptCheck)
            width = 1;
        edit->setGeometry(Loc.Left, Loc.Top, std::max(width, 0), Loc.Height());
        edit->show();

        if (hasButton) {
            FListButton->SetArrow(FPropType == ptPickList);
            FListButton->setGeometry(FPropType == ptCheck ? Loc.Left : Loc.Left + width, Loc.Top,
                                     FListButton->ButtonWidth(), Loc.Height());
            FListButton->show();
            FListButton->raise();
        } else {
            FListButton->Hide();
        }

        // Without the focus a text row's cursor width is left alone, because FocusGained sets it
        // when the focus arrives.
        if (FPropType == ptCheck)
            SetCaret(0);
        else if (edit->hasFocus() && !ReadOnly())
            SetCaret(1);

        TXSDSchemaEditor* schemaRow = SchemaRow();
        // The date types use their fixed masks even when the schema row has a mask of its own.
        const QString mask = FPropType == ptDate       ? kDateMask
                             : FPropType == ptDateTime ? kDateTimeMask
                             : schemaRow               ? schemaRow->EditMask()
                                                       : QString();
        // Setting a mask or a length again would format the text anew and lose the
        // modified mark, so only changes are set.
        if (mask != EditMask())
            SetEditMask(mask);
        // The limit holds what is typed; it never cuts the value the grid put there.
        const int32_t maxLength = schemaRow ? schemaRow->MaxLength() : 0;
        // A schema limit of 5 with an 8-character value shown gives 8; a schema limit of 0 counts
        // as none and gives 32767.
        const int32_t limit = std::max(maxLength > 0 ? maxLength : 32767, int32_t(edit->text().size()));
        if (limit != edit->maxLength())
            SetMaxLength(limit);

        edit->setTextMargins(2, 1, 2, 0);
        if (Redraw) {
            edit->update();
            FListButton->update();
        }
        // Moves the focus on from the grid's window, so that what is typed next goes into the
        // editor.
        if (QWidget* control = FPropList->ControlWidget(); control && control->hasFocus())
            edit->setFocus();
    } catch (...) {
    }
}

// Tries the keys in order: Alt+Down opens a closed list, an open list takes Down, Enter and
// Escape, and what remains goes to the grid or the line edit. Other keys get this normal treatment
// with a list open too.
bool TZInplaceEdit::KeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Down && Shift.testFlag(Qt::AltModifier) && FPropType == ptPickList
        && !FListButton->ListVisible()) {
        if (FListButton->CheckMode)
            FListButton->DropDownCheckList();
        else
            FListButton->DropDown(false);
        return true;
    }
    if (FListButton->ListVisible()) {
        switch (Key) {
        case Qt::Key_Down:
            // The button takes the focus for the list: its keyPressEvent passes further keys on.
            // FocusLost recognises the button, so this neither closes the list nor stores the
            // text.
            FListButton->setFocus();
            if (FListButton->CheckList()->Widget() && FListButton->CheckList()->Widget()->isVisible())
                FListButton->CheckList()->SetItemIndex(0);
            else
                FListButton->ActiveList()->SetItemIndex(0);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            FListButton->CloseUp(true);
            return true;
        case Qt::Key_Escape:
            FListButton->CloseUp(false);
            return true;
        default:
            break;
        }
    }
    // Delete types no character, so KeyPress does not run for it. Without the flag set here,
    // Change would complete the shortened text and put back what was just deleted.
    FIgnoreChange = Key == Qt::Key_Delete;
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        FPropList->ControlKeyDown(Key, Shift);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Plain arrows move the cursor within the text; with Ctrl they belong to the grid.
        if (!ctrl)
            return false;
        FPropList->ControlKeyDown(Key, Shift);
        return true;
    default:
        return false;
    }
}

// The grid sees the character first and may replace it or set it to null, which ends the handling.
// TZListButton::CloseUp also calls this with an Escape and an Enter of its own, so both must work
// without a key event behind them.
void TZInplaceEdit::KeyPress(QChar& Key)
{
    FPropList->ControlKeyPress(Key);
    if (Key.isNull())
        return;
    // Typing over a selection is not completed again. After "m" was completed to "Monday" with
    // "onday" selected, an "o" leaves "Mo", and Change merely filters the open list by it.
    FIgnoreChange = Key == QChar(kBackspace) || !SelText().isEmpty();
    switch (Key.unicode()) {
    case kLineFeed:
        DblClick();
        Key = QChar();
        return;
    // Enter on an unmodified text stores nothing and selects it, ready to be typed over.
    case kEnter:
        if (Modified())
            FPropList->ApplyEdit(true);
        else
            SelectAll();
        Key = QChar();
        return;
    case kEscape:
        if (TXMLPropEditor* row = FPropList->Editor(); row && row->GetAttributes().Contains(paRevertable))
            FPropList->UpdateEditor(false);
        Key = QChar();
        return;
    default:
        break;
    }
    if (FPropType == ptCheck) {
        // A check row has no text: Space toggles it and nothing is typed.
        if (Key == QChar(u' '))
            DblClick();
        Key = QChar();
        return;
    }
    // Backspace is exempt, since a list such as "0123456789" does not name it and deleting must
    // still work.
    if (Key != QChar(kBackspace) && !AllowedChars.isEmpty() && !AllowedChars.contains(Key))
        Key = QChar();
}

// QLineEdit sets its modified flag when the user types and clears it in setText, which is how the
// two kinds of change are told apart. The early return also keeps the SetText in AutoComplete from
// starting another completion.
void TZInplaceEdit::Change()
{
    if (!Modified()) {
        // The program changed the text: that only marks it.
        SetModified(true);
        return;
    }
    if (FPropType == ptPickList) {
        const QString text = Text();
        if (!FIgnoreChange) {
            AutoComplete(text);
        } else if (FListButton->ListVisible() && text != AutoCompleteText) {
            // The prefix must be set before DropDown, which filters by it. The old completion is
            // dropped so that DropDown does not select it.
            AutoCompleteText = text;
            AutoCompleteFull.clear();
            FListButton->DropDown(false);
        }
    }
    // The flag holds for one change; a change that comes without a key before it is completed
    // normally.
    FIgnoreChange = false;
    // Runs after the completion, so ApplyEdit finds the completed text and not the bare prefix.
    if (FAutoUpdate)
        FPropList->ApplyEdit(false);
    FPropList->EditorChange(*this);
}

// Completes to the first value that starts with Text, ignoring case. With the values "Red" and
// "Green", a typed "g" shows "Green" with "reen" selected, so the next character replaces the
// guess. Without a match the text stays, and the list is opened or refiltered all the same.
void TZInplaceEdit::AutoComplete(const QString& Text)
{
    AutoCompleteText = Text;
    TXMLPropEditor* row = FPropList->Editor();
    if (!row)
        return;
    // An empty text completes to nothing (every value would start with it).
    if (!Text.isEmpty()) {
        const QString prefix = Text.toUpper();
        QString found;
        bool matched = false;
        // The callback cannot stop GetValues, so the matched flag keeps later matches from
        // replacing the first.
        row->GetValues(nullptr, [&](const QString& S) {
            if (!matched && S.left(Text.size()).toUpper() == prefix) {
                found = S;
                matched = true;
            }
        });
        if (matched) {
            SetText(found);
            SelectFrom(int32_t(Text.size()));
            AutoCompleteFull = found;
            // The completion counts as the user's edit: without the mark Enter would select the
            // text instead of storing it.
            SetModified(true);
        }
    }
    FListButton->DropDown(false);
}

// Shared by the mouse, Ctrl+Enter, Space on a check row and the release of a button without an
// arrow.
void TZInplaceEdit::DblClick()
{
    FPropList->ControlDblClick();
    if (FPropType == ptEllipsis)
        FListButton->ButtonClick();
    else if (!ReadOnly())
        FPropList->CycleValue();
}

// Returning true keeps the event from the line edit. Key releases and focus changes are only
// watched and go on to it.
bool TZInplaceEdit::EventFilter(QObject*, QEvent* Event)
{
    bool eat = false;
    switch (Event->type()) {
    case QEvent::KeyPress:
        // The key that KeyEvent sends again passes through this filter too; without the test it
        // would go through KeyPress a second time.
        if (!fForwarding)
            KeyEvent(static_cast<QKeyEvent*>(Event), eat);
        break;
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(Event);
        RunGuarded([&] { FPropList->ControlKeyUp(key->key(), key->modifiers()); });
        break;
    }
    case QEvent::FocusIn:
        RunGuarded([this] { FocusGained(); });
        break;
    case QEvent::FocusOut:
        // A popup, such as the context menu, takes the focus for a while only and must not store
        // the edit.
        if (static_cast<QFocusEvent*>(Event)->reason() != Qt::PopupFocusReason)
            RunGuarded([this] { FocusLost(); });
        break;
    case QEvent::MouseButtonPress: {
        // A press soon after the click that made the row current is the second click of
        // a double click.
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() != Qt::LeftButton || FClickTime == 0)
            break;
        const int64_t elapsed = MessageTime() - FClickTime;
        // With an interval of 400 ms, a press 250 ms after the row click counts and one after 600
        // ms does not.
        if (elapsed >= 0 && elapsed <= QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
            // Cleared so that a third press is not taken for another double click.
            FClickTime = 0;
            RunGuarded([this] { DblClick(); });
            eat = true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
            RunGuarded([this] { DblClick(); });
            eat = true;
        }
        break;
    default:
        break;
    }
    return eat;
}

void TZInplaceEdit::KeyEvent(QKeyEvent* Event, bool& Eat)
{
    bool consumed = false;
    RunGuarded([&] { consumed = KeyDown(Event->key(), Event->modifiers()); });
    const QChar typed = CharOf(*Event);
    if (typed.isNull()) {
        Eat = consumed;
        return;
    }
    // The key's character comes as well, as the platform sends it after the key.
    QChar key = typed;
    // Runs even when KeyDown took the key. Enter depends on this: KeyDown passes it to the grid
    // and returns true, and the edit is stored here by the character 13.
    RunGuarded([&] { KeyPress(key); });
    if (key.isNull() || consumed) {
        Eat = true;
        return;
    }
    if (key == typed)
        return; // the line edit types it
    // The grid changed the character: the line edit types the new one instead.
    QKeyEvent changed(QEvent::KeyPress, 0, Event->modifiers(), QString(key));
    fForwarding = true;
    // sendEvent delivers before it returns, so the flag covers just this one key; a posted event
    // would arrive after it was cleared.
    QCoreApplication::sendEvent(LineEdit(), &changed);
    fForwarding = false;
    Eat = true;
}

void TZInplaceEdit::FocusGained()
{
    SetCaret(FPropType == ptCheck ? 0 : 1);
}

// Decides by the widget that has the focus now. A list changes nothing, the button leaves its list
// open and the text unstored, the grid's window closes the list without storing, and anything
// else, or no widget at all, closes the list and stores.
void TZInplaceEdit::FocusLost()
{
    QWidget* to = QApplication::focusWidget();
    const bool toButton = to == FListButton;
    if (FListButton->InLists(to))
        return; // into one of the lists
    if (FListButton->ListVisible() && !toButton)
        FListButton->CloseUp(false);
    // The grid's window may pass its focus on to another widget (its focus proxy).
    const QWidget* control = FPropList->ControlWidget();
    const bool toControl = to == control || (control && to && to == control->focusProxy());
    if (!toButton && !toControl)
        FPropList->ApplyEdit(true);
}

} // namespace framework
