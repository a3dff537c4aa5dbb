#pragma once

#include "Libs/inspector/prop_list_control.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/geometry.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

class QObject;
class TCanvas;

namespace framework {

class TZCheckList;
class TZInplaceEdit;
class TZPopupList;

// The in-place editor's companion button, on the grid's window beside the editor: an
// arrow that opens the row's value list (TZPopupList) or check list (TZCheckList),
// three dots for a dialog, or the check box of a boolean row. It is its own widget and
// a component of the editor; the two lists are components of the button.
//
// While a list is open a press anywhere but on the button, the editor and the lists
// closes it without accepting, as does the button's losing the focus.
class TZListButton : public QWidget, public TWinControl
{
public:
    explicit TZListButton(TZInplaceEdit* Editor);
    ~TZListButton() override;

    // The width of a vertical scroll bar when the button was made.
    int32_t ButtonWidth() const { return FButtonWidth; }
    // Text height of "Wg" + 2 in the button's font (the grid's).
    int32_t ListItemHeight() const { return FListItemHeight; }
    bool Arrow() const { return FArrow; }
    void SetArrow(bool Value);
    bool Pressed() const { return FPressed; }
    bool Tracking() const { return FTracking; }
    bool ListVisible() const { return FListVisible; }
    TZPopupList* ActiveList() const { return FActiveList; }
    TZCheckList* CheckList() const { return FCheckList; }
    TZInplaceEdit* Editor() const { return FEditor; }

    // The prefix the value list was last filled for.
    QString ListText;
    // The list is a check list (paMultiSelect of the row).
    bool CheckMode = false;

    // Opens the value list, or refills it when the typed prefix changed; with Focus the
    // button takes the focus.
    void DropDown(bool Focus);
    // Opens the check list, ticked from the row's stored keys.
    void DropDownCheckList();
    // Closes the open list; with Accept (or a row with custom values) the chosen text
    // is stored.
    void CloseUp(bool Accept);
    // The file dialog, the row's selector or the grid's OnButton.
    void ButtonClick();
    // Hides the button where it is.
    void Hide();

    // Whether Widget is one of the lists or lies in one.
    bool InLists(const QWidget* Widget) const;

    // Handlers of the lists, wired to them.
    void ListMouseUp(Qt::MouseButton Button, const QPoint& Pos);
    void ListMeasureItem(int32_t Index, int32_t& Height);
    void ListDrawItem(TCanvas& Canvas, int32_t Index, const TRect& Rect, bool Selected);
    void CheckListClicked();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* OpenList() const;
    void StopTracking();
    void TrackPointer(const QPoint& Pos);
    // The list's width for Items: the button and the editor, widened to the widest
    // item, at most the grid's client width.
    int32_t ListWidth(const QStringList& Items);
    // Places a list of that size with its top right corner at the button's bottom right
    // corner, or above the button when it would leave the bottom of the screen; shows it.
    void ShowList(QWidget* List, int32_t Width, int32_t Height);

    int32_t FButtonWidth;
    bool FPressed = false;
    bool FArrow = false;
    bool FTracking = false;
    TZPopupList* FActiveList; // a component of the button
    TZCheckList* FCheckList;  // a component of the button
    bool FListVisible = false;
    TZInplaceEdit* FEditor;
    IPropListControl* FPropList;
    int32_t FListItemHeight = 0;
    bool fPressPassed = false; // a drag from the button went on in the value list
};

} // namespace framework
