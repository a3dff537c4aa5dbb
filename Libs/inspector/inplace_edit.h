#pragma once

#include "Libs/inspector/prop_list_control.h"
#include "platform/editors/mask_edit.h"
#include "platform/runtime/geometry.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QEvent;
class QKeyEvent;
class QObject;

namespace framework {

class TXSDSchemaEditor;
class TZListButton;

// The grid's in-place editor: a frameless, bold masked edit that the grid moves over the
// value cell of its current row, with a companion button (TZListButton) for value lists,
// check lists, dialogs and check boxes. Every decision about the row comes from the
// current row editor; every store goes through the grid's ApplyEdit.
//
// Keys, characters, mouse and focus reach it through an event filter on its line edit,
// in the platform's order: a key first as a key (KeyDown), then as the character it
// types (KeyPress), then to the line edit unless one of them took it.
class TZInplaceEdit : public TMaskEdit
{
public:
    // Made hidden on PropList's window; PropList outlives it.
    explicit TZInplaceEdit(IPropListControl* PropList);
    ~TZInplaceEdit() override;

    // Time of the last click on a row (MessageTime), set by the grid; 0 for none.
    int64_t FClickTime = 0;
    // Every change is applied at once (paAutoUpdate of the row); set by the grid.
    bool FAutoUpdate = false;
    // The characters that may be typed; empty lets every character through.
    QString AllowedChars;
    // The prefix the user typed, and the value it was completed to.
    QString AutoCompleteText;
    QString AutoCompleteFull;

    TZPropType PropType() const { return FPropType; }
    TZListButton* ListButton() const { return FListButton; }
    IPropListControl* PropList() const { return FPropList; }

    // Places the editor (and its button) over Loc, in the grid's client coordinates,
    // without and with a forced repaint.
    void UpdateLoc(const TRect& Loc) { UpdateLocation(Loc, false); }
    void Move(const TRect& Loc) { UpdateLocation(Loc, true); }
    void UpdateLocation(const TRect& Loc, bool Redraw);

    // The background: the grid's colour, its selection colour while a row is current.
    void SetColor(TColor Value);
    // Takes the focus when visible.
    void SetFocus();
    // The mask never refuses a text on leaving.
    void ValidateEdit() {}
    bool Modified() const;
    void SetModified(bool Value);
    // Selects the characters from Start (0-based) on.
    void SelectFrom(int32_t Start);
    QString SelText() const;
    void SelectAll();
    // The width of the text cursor: 0 (none) on check rows, else 1.
    int32_t CaretWidth() const { return fCaretWidth; }

    // The handlers, callable as if the event had come: a key (true when consumed), a
    // character (set to the null character when consumed), a change of the text, a
    // double click.
    bool KeyDown(int Key, Qt::KeyboardModifiers Shift);
    void KeyPress(QChar& Key);
    void Change();
    void AutoComplete(const QString& Text);
    void DblClick();

    // The current row as a schema row; null for none or another kind of row.
    TXSDSchemaEditor* SchemaRow() const;

private:
    class TFilter;
    friend class TFilter;

    bool EventFilter(QObject* Watched, QEvent* Event);
    void KeyEvent(QKeyEvent* Event, bool& Eat);
    void FocusGained();
    void FocusLost();
    void SetCaret(int32_t Width);

    IPropListControl* FPropList;
    TZPropType FPropType = ptSimple;
    bool FIgnoreChange = false;
    TZListButton* FListButton = nullptr; // owned: a component of the edit
    int32_t fCaretWidth = 1;
    bool fForwarding = false; // a key is on its way to the line edit itself
    class TCaretStyle* fCaretStyle = nullptr;
    TFilter* fFilter = nullptr; // a child of the line edit
    QPointer<QWidget> fButtonAlive; // null once the button is gone
};

} // namespace framework
