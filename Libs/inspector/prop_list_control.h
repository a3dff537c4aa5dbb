#pragma once

#include "Libs/inspector/row_control.h"
#include "platform/graphics/system_colors.h"

#include <QChar>
#include <QFont>
#include <Qt>
#include <cstdint>

class QWidget;

namespace framework {

class TXMLPropEditor;
class TZInplaceEdit;

// How the current row is edited in place.
enum TZPropType : uint8_t {
    ptSimple,    // plain text
    ptEllipsis,  // a button with three dots
    ptPickList,  // an arrow button with a value list
    ptCheck,     // a check box
    ptDate,      // the date mask
    ptDateTime,  // the date and time mask
};

// The time of input events in milliseconds, on the platform's thread clock (which
// tests step by hand). Click times and the list's search run on it.
int64_t MessageTime();

// What the in-place editor needs of the grid it edits for, besides what its rows need.
// The grid owns the editor, which keeps a pointer to the grid for its lifetime.
class IPropListControl : public IRowControl
{
public:
    // The grid's window: the parent of the editor and its button.
    virtual QWidget* ControlWidget() = 0;
    // The current row's editor; null while no row is current.
    virtual TXMLPropEditor* Editor() = 0;
    // How the current row is edited (ptSimple without a current row).
    virtual TZPropType CurrentPropType() = 0;
    // Stores the editor's text in the current row when it was modified, and with Reload
    // loads the editor from the row again. False when the row refused the text (the grid
    // then shows why and keeps the text in the editor).
    virtual bool ApplyEdit(bool Reload) = 0;
    // Steps the current row to its next value (the row editor's Edit), then reloads the
    // editor and repaints.
    virtual void CycleValue() = 0;
    // Loads the editor from the current row: text, limits, read-only state, allowed
    // characters; clears the auto-completion texts and the modified mark.
    virtual void UpdateEditor(bool CallActivate) = 0;

    // The grid's own key handling, for the keys the editor passes on: row navigation and
    // expanding (key down and up, with the modifiers held) and typed characters (a
    // handler may change the character; the null character drops it).
    virtual void ControlKeyDown(int Key, Qt::KeyboardModifiers Shift) = 0;
    virtual void ControlKeyUp(int Key, Qt::KeyboardModifiers Shift) = 0;
    virtual void ControlKeyPress(QChar& Key) = 0;
    // The grid's double-click handling (its OnDblClick, expanding the current row).
    virtual void ControlDblClick() = 0;
    // The grid's OnEditorChange: the user changed the editor's text.
    virtual void EditorChange(TZInplaceEdit& Edit) = 0;
    // The grid's OnButton: the ellipsis of a row without selector and file dialog.
    virtual void ButtonPressed() = 0;

    // The grid's font and background colour.
    virtual QFont ControlFont() = 0;
    virtual TColor ControlColor() = 0;

protected:
    ~IPropListControl() = default; // never deleted through the interface
};

} // namespace framework
