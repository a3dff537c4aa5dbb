#pragma once

#include "platform/editors/check_list_box.h"
#include "platform/widgets/list_box.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QMenu;

namespace framework {

class TZListButton;

// The value list of the in-place editor: a frameless list that stays on top of its
// window, shown without taking the activation, its items measured and drawn by the
// current row editor through the button. Typed characters search it incrementally:
// each character from #32 to #1103 extends the search text (a new one after 2000 ms
// of the platform's clock, at most 32 characters) and selects the first item that
// starts with it, ignoring case; Backspace and Escape clear the search.
class TZPopupList : public TListBox
{
public:
    explicit TZPopupList(TZListButton* Button);

    QString FSearchText;
    int64_t FSearchTickCount = 0;

    // Hides the list where it is.
    void Hide();
    // The first item that starts with Text, ignoring case; -1 for none.
    int32_t FindPrefix(const QString& Text) const;

protected:
    void MeasureItem(int32_t Index, int32_t& Height) override;
    void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    TZListButton* fButton;
};

// The check list of a multi-selection row: one checkable item per value, with the
// value's key at the same index of IdList. Its context menu checks all, unchecks all
// or inverts the items, and then reports the change as a click on a check would.
class TZCheckList : public TCheckListBox
{
public:
    explicit TZCheckList(TZListButton* Button);

    QStringList IdList;
    QMenu* Menu() const { return FMenu; }

    void Hide();
    // The keys of the ticked items in item order, joined with ",".
    QString CheckedKeys() const;

private:
    void SetAll(int Mode); // 0 uncheck, 1 check, 2 invert

    QMenu* FMenu; // a child of the list's widget
};

} // namespace framework
