// The inspector's geometry and scrolling, its keys, mouse and wheel, and its focus.
#include "Libs/inspector/nodescope.h"

#include "Libs/inspector/inplace_edit.h"
#include "Libs/inspector/list_button.h"
#include "platform/components/application_errors.h"
#include "platform/controls/hint_window.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>

namespace framework {

// Geometry

void TNodescope::UpdateRowHeight()
{
    // The 6 extra pixels hold the 2 above the text, the grid line and the space below it; a font
    // 16 pixels high gives rows of 22.
    FRowHeight = QFontMetrics(font()).height() + 6;
}

TRect TNodescope::ValueRect(int32_t Index) const
{
    // Not clamped, so a row scrolled out above gets a negative top. With rows of 22, TopRow 3 and
    // the divider at 85, row 5 yields (86, 44) to (ClientWidth, 65), which leaves out the grid
    // line at 65.
    const int32_t top = (Index - FTopRow) * FRowHeight;
    return Rect(FVertLine + 1, top, ClientWidth(), top + FRowHeight - 1);
}

void TNodescope::PlaceEditor(bool Redraw)
{
    if (!FInplaceEdit)
        return;
    // A group caption has no value cell, and a disabled inspector has its current value drawn by
    // Paint, so in both cases the line edit and its button are hidden.
    if (FCurrent >= 0 && FCurrent < FPropCount && !IsGroup(FCurrent) && isEnabled()) {
        const TRect cell = ValueRect(FCurrent);
        if (Redraw)
            FInplaceEdit->Move(cell);
        else
            FInplaceEdit->UpdateLoc(cell);
        return;
    }
    if (QLineEdit* edit = FInplaceEdit->LineEdit())
        edit->hide();
    FInplaceEdit->ListButton()->Hide();
}

void TNodescope::InvalidateRowBand(int32_t Index)
{
    if (Index < 0)
        return;
    const int32_t top = (Index - FTopRow) * FRowHeight;
    Viewport()->update(QRect(0, top - 2, ClientWidth(), FRowHeight + 3));
}

void TNodescope::SetTopRow(int32_t Value)
{
    // Callers may pass any number. With 30 rows of which 10 fit, the result lies between 0 and 20,
    // so the last page is always full.
    Value = std::clamp(Value, 0, std::max(0, FPropCount - VisibleRowCount()));
    if (Value != FTopRow) {
        const int32_t delta = FTopRow - Value;
        FTopRow = Value;
        // A jump larger than the client area leaves no picture worth moving, so everything is
        // repainted. Otherwise the picture is shifted: going from row 5 to row 3 gives delta 2 and
        // moves it down two rows.
        if (std::abs(delta) * FRowHeight > ClientHeight())
            Invalidate();
        else
            ScrollWindow(0, delta * FRowHeight);
        UpdateScrollBar();
    }
    // Done even when the top row did not change, because Resize and changeEvent pass FTopRow
    // itself to get the editor into its cell again after the cell changed size.
    PlaceEditor(false);
}

void TNodescope::UpdateScrollBar()
{
    if (FDestroying)
        return;
    TScrollInfo info;
    const int32_t visible = VisibleRowCount();
    // With 30 rows and 10 visible, nMax is 29 and nPage 10, so the highest position is 29 - 10 + 1
    // = 20, the same limit SetTopRow keeps. When all rows fit, info keeps its defaults.
    if (FPropCount > visible) {
        info.nMax = FPropCount - 1;
        info.nPage = visible;
        info.nPos = std::clamp(FTopRow, 0, std::max(0, FPropCount - visible));
    }
    FHasScrollBar = FPropCount > visible;
    SetScrollInfo(true, info);
}

void TNodescope::WMVScroll(TScrollCode Code, int32_t Pos)
{
    const int32_t page = VisibleRowCount();
    switch (Code) {
    case SB_LINEUP:
        SetTopRow(FTopRow - 1);
        break;
    case SB_LINEDOWN:
        SetTopRow(FTopRow + 1);
        break;
    case SB_PAGEUP:
        SetTopRow(FTopRow - page);
        break;
    case SB_PAGEDOWN:
        SetTopRow(FTopRow + page);
        break;
    case SB_TOP:
        SetTopRow(0);
        break;
    case SB_BOTTOM:
        // One past the last row on purpose; SetTopRow cuts it down to the start of the last full
        // page.
        SetTopRow(FPropCount);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetTopRow(Pos);
        break;
    case SB_ENDSCROLL:
        break;
    }
    // SetTopRow updates the bar only when the top row changes, so a thumb dragged past the limit
    // is put back here.
    UpdateScrollBar();
}

void TNodescope::Resize()
{
    SetMiddle(FVertLine);
    // A taller area lowers the highest top row: with 30 rows and top row 20, growing from 10 to 15
    // visible rows brings it to 15.
    SetTopRow(FTopRow);
    UpdateScrollBar();
}

void TNodescope::resizeEvent(QResizeEvent* Event)
{
    TPanel::resizeEvent(Event);
    AdjustHeight();
}

void TNodescope::AdjustHeight()
{
    if (!FIntegralHeight || FRowHeight <= 0)
        return;
    const int32_t extra = height() - ClientHeight();
    const int32_t rows = ClientHeight() / FRowHeight;
    // extra is the height outside the client area. A client height of 205 with rows of 22 and
    // extra 2 gives 9 * 22 + 2 = 200. At least one row is kept, so a lower area grows to it. The
    // resize comes back here through resizeEvent and ends because the height then equals wanted.
    const int32_t wanted = std::max(rows, 1) * FRowHeight + extra;
    if (wanted != height())
        resize(width(), wanted);
}

void TNodescope::ColorChanged()
{
    if (FInplaceEdit && FCurrent < 0)
        FInplaceEdit->SetColor(Color());
}

void TNodescope::VisibleChanging()
{
    // Ends a divider or row drag under way, so that neither goes on when the inspector is shown
    // again.
    FDividerHit = false;
    FTracking = false;
    UpdateRowHeight();
}

void TNodescope::SetFocus()
{
    if (isVisible())
        setFocus();
}

// The reason is handed on so that the line edit reacts as if it had been focused directly; a
// QLineEdit selects its text on Tab, for example.
void TNodescope::focusInEvent(QFocusEvent* Event)
{
    TPanel::focusInEvent(Event);
    // The focus belongs in the editor while it shows a row.
    if (QLineEdit* edit = FInplaceEdit ? FInplaceEdit->LineEdit() : nullptr; edit && edit->isVisible() && edit->isEnabled())
        edit->setFocus(Event->reason());
}

void TNodescope::changeEvent(QEvent* Event)
{
    TPanel::changeEvent(Event);
    if (Event->type() == QEvent::FontChange) {
        RunGuarded([this] {
            // The editor writes bold in the inspector's font; its button takes the font as it is.
            if (QLineEdit* edit = FInplaceEdit ? FInplaceEdit->LineEdit() : nullptr) {
                QFont bold = font();
                bold.setBold(true);
                edit->setFont(bold);
                FInplaceEdit->ListButton()->setFont(font());
            }
            // The row height comes first because the steps after it calculate with it. SetTopRow
            // repaints nothing when the top row stays, hence the separate Invalidate and
            // UpdateScrollBar.
            UpdateRowHeight();
            SetTopRow(FTopRow);
            Invalidate();
            UpdateScrollBar();
            AdjustHeight();
        });
    } else if (Event->type() == QEvent::EnabledChange) {
        RunGuarded([this] {
            PlaceEditor(true);
            Invalidate();
        });
    }
}

QWidget* TNodescope::ControlWidget()
{
    return Viewport();
}

// Keys and mouse

void TNodescope::ControlKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    switch (Key) {
    case Qt::Key_PageUp:
        // One row less than a page, so a row of the old page stays as a landmark: with 10 visible,
        // row 15 leads to row 6. MoveCurrent clamps the result.
        MoveCurrent(FCurrent - (VisibleRowCount() - 1));
        break;
    case Qt::Key_PageDown:
        MoveCurrent(FCurrent + (VisibleRowCount() - 1));
        break;
    case Qt::Key_Up: {
        int32_t index = FCurrent - 1;
        // A caption cannot become current, so the key steps over it: with a caption at row 4, Up
        // from row 5 asks for row 3.
        if (IsGroup(index))
            --index;
        MoveCurrent(index);
        break;
    }
    case Qt::Key_Down: {
        int32_t index = FCurrent + 1;
        if (IsGroup(index))
            ++index;
        MoveCurrent(index);
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (ctrl) {
            const PZEditor row = FEditors.GetEditor(FCurrent);
            // NodeClicked toggles, so the state is checked first: Ctrl+Left acts only on an
            // expanded row and Ctrl+Right only on a collapsed one.
            if (row && row->peNode && row->peExpanded == (Key == Qt::Key_Left))
                NodeClicked();
        }
        break;
    default:
        break;
    }
}

void TNodescope::keyPressEvent(QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        RunGuarded([&] { ControlKeyDown(Event->key(), Event->modifiers()); });
        Event->accept();
        return;
    default:
        TPanel::keyPressEvent(Event);
    }
}

void TNodescope::ControlDblClick()
{
    if (OnDblClick)
        OnDblClick(this);
    NodeClicked();
}

void TNodescope::EditorChange(TZInplaceEdit& Edit)
{
    if (OnEditorChange)
        OnEditorChange(Edit.LineEdit());
}

void TNodescope::ButtonPressed()
{
    if (OnButton)
        OnButton(this);
}

void TNodescope::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    HideValueHint();
    // eventFilter sets ssDouble. The first press of the pair has already gone through the code
    // below, so the double click acts on the current row.
    if (Shift.test(ssDouble)) {
        ControlDblClick();
        return;
    }
    if (Button != mbLeft)
        return;
    // The divider can be grabbed over 5 pixels, 83 to 87 when it is at 85. Tested before the row,
    // so that grabbing it neither stores input nor changes the current row.
    if (std::abs(X - FVertLine) <= 2) {
        FDividerHit = true;
        return;
    }
    // With rows of 22 and TopRow 3, Y 50 means row 5. When the pending input is refused the click
    // ends here, without toggling or tracking.
    if (FRowHeight <= 0 || !MoveCurrent(Y / FRowHeight + FTopRow))
        return;
    const PZEditor row = FEditors.GetEditor(FCurrent);
    if (!row)
        return;
    // The expand box lies where PaintName draws it, past the gutter of group captions.
    const int32_t box = row->peIdent * 10 + (HasGroup ? 10 : 0);
    // At level 2 with groups the box starts at 30 and X from 31 to 41 hits it; PaintName draws the
    // sign from 33 to 41. Both calculations must change together.
    if (FNewButtons && row->peNode && X - box >= 1 && X - box <= 11) {
        NodeClicked();
    } else {
        FTracking = true;
        FInplaceEdit->FClickTime = MessageTime();
    }
}

void TNodescope::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (FDividerHit || std::abs(X - FVertLine) <= 2)
        Viewport()->setCursor(Qt::SplitHCursor);
    else
        Viewport()->unsetCursor();
    if (fValueHint->isVisible() && !PtInRect(fHintRect, TPoint{X, Y}))
        HideValueHint();
    if (FDividerHit) {
        SetMiddle(X);
        return;
    }
    if (FTracking && Shift.test(ssLeft) && FRowHeight > 0) {
        const int32_t row = Y / FRowHeight + FTopRow;
        // MoveCurrent stores pending input, so it is called only when the pointer reaches another
        // row, not for every pixel.
        if (row != FCurrent)
            MoveCurrent(row);
    }
}

void TNodescope::MouseUp(TMouseButton, TShiftState, int32_t, int32_t)
{
    FDividerHit = false;
    FTracking = false;
}

void TNodescope::MouseLeave()
{
    HideValueHint();
}

bool TNodescope::DoMouseWheel(TShiftState, int32_t WheelDelta, TPoint)
{
    // The wheel moves the current row rather than the view. A notch of 120 gives one row, 240
    // gives two, and a delta under 100 is cut to zero.
    MoveCurrent(FCurrent - WheelDelta / 100);
    return true;
}

bool TNodescope::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != Viewport())
        return TPanel::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        TShiftState shift;
        shift.set(ssDouble);
        if (mouse->modifiers().testFlag(Qt::ControlModifier))
            shift.set(ssCtrl);
        const QPoint p = mouse->position().toPoint();
        RunGuarded([&] { MouseDown(mouse->button() == Qt::LeftButton ? mbLeft : mbRight, shift, p.x(), p.y()); });
        // Handled in full here, so the viewport does not get the double click a second time.
        return true;
    }
    case QEvent::ToolTip: {
        const QPoint p = static_cast<QHelpEvent*>(Event)->pos();
        bool shown = false;
        RunGuarded([&] { shown = ShowValueHint(TPoint{p.x(), p.y()}); });
        if (!shown)
            HideValueHint();
        // Without a value hint the inspector's own hint may show.
        return shown;
    }
    default:
        return false;
    }
}

} // namespace framework
