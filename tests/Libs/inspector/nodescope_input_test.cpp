// The inspector's keys, mouse, wheel and vertical bar, and its geometry.
#include "Libs/inspector/nodescope.h"

#include "platform/system/thread_clock.h"
#include "support/nodescope_fixture.h"
#include "support/test_init.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace nodescope_input_test {

using namespace framework;
using namespace inspector_test;

namespace {

const QString kDoc = QStringLiteral("<doc title='T' count='5'><person first='Ann' age='30'/></doc>");

// The unbounded maxOccurs lets the list hold as many item elements as a test asks for, and the
// tests count on one row for each of them.
const char* const kListSchema =
    "<P:element name='list'><P:complexType><P:sequence>"
    "<P:element name='item' type='P:string' maxOccurs='unbounded'/>"
    "</P:sequence></P:complexType></P:element>";

// The text of an item is its index, so Items(3) holds 0, 1 and 2. A count of 0 gives an empty list
// element.
QString Items(int Count)
{
    QString code = QStringLiteral("<list>");
    for (int i = 0; i < Count; ++i)
        code += QStringLiteral("<item>%1</item>").arg(i);
    return code + QStringLiteral("</list>");
}

class NodescopeInput : public NodescopeTest
{
protected:
    // Call this after Show, as the tests below do. The window must be active before setFocus, or
    // Qt will not give the widget keyboard focus.
    void ShowActive()
    {
        scope.show();
        QApplication::setActiveWindow(&scope);
        scope.setFocus();
    }
    // The result is relative to the viewport: with TopRow 3, row 3 starts at 0 and row 2 lies at
    // minus one row height.
    int32_t RowTop(int32_t Index) const { return (Index - scope.TopRow()) * scope.RowHeight(); }
    int32_t RowMiddle(int32_t Index) const { return RowTop(Index) + scope.RowHeight() / 2; }
    // Qt counts 120 units for one notch of a common wheel, and a negative Delta turns it towards
    // the user, which moves down the rows. The pixel delta stays empty, so the angle is all the
    // inspector gets.
    void Wheel(int Delta)
    {
        const QPointF at(50, 5);
        QWheelEvent event(at, scope.Viewport()->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scope.Viewport(), &event);
    }
};

TEST_F(NodescopeInput, UpAndDownStepOverOneGroupCaption)
{
    Show(kDoc);
    ShowActive();
    const int32_t title = IndexOf(QStringLiteral("title"));
    ASSERT_TRUE(scope.MoveCurrent(title));
    QTest::keyClick(&scope, Qt::Key_Down);
    EXPECT_EQ(CurrentCaption(), QStringLiteral("count"));
    // The editor passes the keys on.
    QTest::keyClick(Line(), Qt::Key_Up);
    EXPECT_EQ(CurrentCaption(), QStringLiteral("title"));
    // A caption is never current.
    EXPECT_TRUE(scope.MoveCurrent(IndexOf(QStringLiteral("Group"))));
    // MoveCurrent returned true although the caption did not become current, so callers have to
    // read the current row instead of relying on the result.
    EXPECT_EQ(CurrentCaption(), QStringLiteral("title"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(NodescopeInput, PageKeysAndTheWheelMoveByRowsAndTheBarFollows)
{
    Show(Items(40), kListSchema);
    ShowActive();
    const int32_t visible = scope.VisibleRowCount();
    // Integer division drops a partly visible row at the bottom: a height of 205 with rows of 20
    // counts as 10 rows.
    ASSERT_EQ(visible, scope.Viewport()->height() / scope.RowHeight());
    ASSERT_LT(visible, 40);
    scope.MoveCurrent(0);
    QTest::keyClick(&scope, Qt::Key_PageDown);
    // A page is the number of visible rows less one, so with 10 visible rows Page Down goes from
    // row 0 to row 9.
    EXPECT_EQ(scope.Current(), visible - 1);
    QTest::keyClick(&scope, Qt::Key_PageUp);
    EXPECT_EQ(scope.Current(), 0);

    Wheel(-240);
    EXPECT_EQ(scope.Current(), 2);
    Wheel(120);
    EXPECT_EQ(scope.Current(), 1);
    // Two notches up from row 1 would end at -1; the move stops at row 0.
    Wheel(240);
    EXPECT_EQ(scope.Current(), 0);

    TScrollInfo info = scope.GetScrollInfo(true);
    EXPECT_EQ(info.nMin, 0);
    // nMax is the index of the last row, not the row count. With a page of 10 the furthest
    // position is 39 - 10 + 1 = 30, the same as 40 - visible below.
    EXPECT_EQ(info.nMax, 39);
    EXPECT_EQ(info.nPage, visible);
    EXPECT_EQ(info.nPos, 0);
    ASSERT_NE(scope.VScrollBar(), nullptr);
    EXPECT_TRUE(scope.VScrollBar()->isVisible());

    // The last row is shown as the bottom row; the bar's position is the top row.
    scope.MoveCurrent(39);
    EXPECT_EQ(scope.TopRow(), 40 - visible);
    EXPECT_EQ(scope.GetScrollInfo(true).nPos, 40 - visible);
    scope.MoveCurrent(3);
    // Moving up scrolls just far enough to make the row the top one, so the editor lands at y 0.
    EXPECT_EQ(scope.TopRow(), 3);
    EXPECT_EQ(scope.InplaceEdit()->LineEdit()->y(), 0);

    // Rows that all fit need no bar.
    Show(Items(3), kListSchema);
    // A zero page stands for no scrolling at all; the old top row from the longer list must also
    // be back at 0, or the three rows would be out of view.
    EXPECT_EQ(scope.GetScrollInfo(true).nPage, 0);
    EXPECT_FALSE(scope.VScrollBar()->isVisible());
    EXPECT_EQ(scope.TopRow(), 0);
}

TEST_F(NodescopeInput, TheBarScrollsTheRowsAndClampsTheTopRow)
{
    Show(Items(40), kListSchema);
    ShowActive();
    const int32_t visible = scope.VisibleRowCount();
    scope.VScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(scope.TopRow(), 1);
    scope.VScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // With 10 visible rows the top row goes 0, 1, 11 and then 30. This check needs 1 + visible to
    // stay within 40 - visible, so the viewport may show at most 19 rows.
    EXPECT_EQ(scope.TopRow(), 1 + visible);
    scope.VScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(scope.TopRow(), 40 - visible);
    // Both ends are clamped without an error: 1000 becomes the last position that still fills the
    // viewport, and -3 becomes 0.
    scope.SetTopRow(1000);
    EXPECT_EQ(scope.TopRow(), 40 - visible);
    scope.SetTopRow(-3);
    EXPECT_EQ(scope.TopRow(), 0);
}

TEST_F(NodescopeInput, CtrlArrowsCollapseAndExpandTheCurrentRow)
{
    Show(kDoc);
    ShowActive();
    scope.MoveCurrent(0);
    QTest::keyClick(&scope, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(scope.Row(0)->peExpanded);
    // Expanding adds two rows, taking the count from 8 to 10, and collapsing below takes the same
    // two away.
    EXPECT_EQ(scope.PropCount(), 10);
    // Ctrl+Right on an expanded row leaves it as it is.
    QTest::keyClick(&scope, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(scope.PropCount(), 10);
    // This key goes to the line edit, not to the inspector, so it also proves that the editor
    // hands Ctrl+Left on instead of moving its caret by a word.
    QTest::keyClick(Line(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_FALSE(scope.Row(0)->peExpanded);
    EXPECT_EQ(scope.PropCount(), 8);
}

TEST_F(NodescopeInput, ClicksPickRowsToggleTheExpandBoxAndDragTheDivider)
{
    Show(kDoc);
    ShowActive();
    const int32_t count = IndexOf(QStringLiteral("count"));
    TestThreadClock().Advance(10000); // 0 stands for no click
    QTest::mouseClick(scope.Viewport(), Qt::LeftButton, {}, QPoint(40, RowMiddle(count)));
    EXPECT_EQ(CurrentCaption(), QStringLiteral("count"));
    // A click that picks a row leaves its time on the inplace editor. The clock was advanced first
    // so that this time differs from the zero of an editor never clicked.
    EXPECT_EQ(scope.InplaceEdit()->FClickTime, MessageTime());
    EXPECT_GT(MessageTime(), 0);
    // A click on a group caption moves nowhere.
    QTest::mouseClick(scope.Viewport(), Qt::LeftButton, {}, QPoint(40, RowMiddle(IndexOf(QStringLiteral("Group")))));
    EXPECT_EQ(CurrentCaption(), QStringLiteral("count"));

    // The expand box of a top-level row lies past the groups' gutter.
    QTest::mouseClick(scope.Viewport(), Qt::LeftButton, {}, QPoint(10 + 6, RowMiddle(0)));
    EXPECT_EQ(scope.Current(), 0);
    EXPECT_TRUE(scope.Row(0)->peExpanded);
    QTest::mouseClick(scope.Viewport(), Qt::LeftButton, {}, QPoint(10 + 6, RowMiddle(0)));
    EXPECT_FALSE(scope.Row(0)->peExpanded);
    scope.SetNewButtons(false);
    // With the new buttons off, the same point no longer toggles the row, so it stays collapsed
    // until the double click below.
    QTest::mouseClick(scope.Viewport(), Qt::LeftButton, {}, QPoint(10 + 6, RowMiddle(0)));
    EXPECT_FALSE(scope.Row(0)->peExpanded);
    // A double click toggles any expandable row.
    QTest::mouseDClick(scope.Viewport(), Qt::LeftButton, {}, QPoint(60, RowMiddle(0)));
    EXPECT_TRUE(scope.Row(0)->peExpanded);

    const int32_t middle = scope.Middle();
    const int32_t y = RowMiddle(1);
    // The divider can be grabbed a pixel beside its exact position, and the split cursor shows
    // this before any button is pressed.
    QTest::mouseMove(scope.Viewport(), QPoint(middle + 1, y));
    EXPECT_EQ(scope.Viewport()->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(scope.Viewport(), Qt::LeftButton, {}, QPoint(middle + 1, y));
    // During a drag Qt reports the move with no changed button but with the left one held, so the
    // event is built by hand to carry exactly that state.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, y), scope.Viewport()->mapToGlobal(QPointF(150, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scope.Viewport(), &move);
    QTest::mouseRelease(scope.Viewport(), Qt::LeftButton, {}, QPoint(150, y));
    EXPECT_EQ(scope.Middle(), 150);
    QTest::mouseMove(scope.Viewport(), QPoint(61, y));
    QTest::mouseMove(scope.Viewport(), QPoint(60, y));
    // The divider is now at 150, so x 60 is well outside its grab range and the split cursor must
    // have been given up.
    EXPECT_NE(scope.Viewport()->cursor().shape(), Qt::SplitHCursor);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(NodescopeInput, TheFocusPassesToTheEditorAndAFontChangeResizesTheRows)
{
    Show(kDoc);
    ShowActive();
    scope.MoveCurrent(1);
    // The line may already hold the focus, so it is taken away first; otherwise the check below
    // would pass without SetFocus doing anything.
    Line()->clearFocus();
    scope.SetFocus();
    EXPECT_TRUE(Line()->hasFocus());

    QFont big = scope.font();
    big.setPixelSize(24);
    scope.setFont(big);
    EXPECT_EQ(scope.RowHeight(), QFontMetrics(big).height() + 6);
    EXPECT_TRUE(Line()->font().bold());
    EXPECT_EQ(Line()->font().pixelSize(), 24);
    // Row 1 begins one row height down, so the editor has to be moved as well as resized when the
    // font changes the height.
    EXPECT_EQ(Line()->y(), scope.RowHeight());
}

TEST_F(NodescopeInput, GeometryOfRowsDividerAndHeight)
{
    const int32_t textHeight = QFontMetrics(scope.font()).height();
    EXPECT_EQ(scope.RowHeight(), textHeight + 6);
    scope.SetMiddle(10);
    // Ten is below the smallest width of the caption column, so the divider is set to 32 instead.
    EXPECT_EQ(scope.Middle(), 32);

    // The divider follows the widest caption, at most half the width.
    Show(kDoc);
    const QFontMetrics metrics(scope.font());
    int32_t widest = 0;
    for (const QString& caption : Captions())
        widest = std::max(widest, int32_t(metrics.horizontalAdvance(caption)) + 30);
    // The width of a caption counts with 30 pixels added. A widest text of 60 gives 90, while one
    // of 90 gives 120 and is cut to 100.
    EXPECT_EQ(scope.Middle(), std::min(widest, 100));
    scope.resize(60, 200);
    scope.AutoMiddle();
    // Half of this width would be 30, yet the full caption width is expected, so the cap does not
    // apply to so narrow a control.
    EXPECT_EQ(scope.Middle(), widest);

    // The editor covers the value cell of its row, its grid line left out.
    scope.resize(200, 200);
    scope.show();
    scope.MoveCurrent(1);
    const TRect cell = scope.ValueRect(1);
    // The value cell starts one pixel after Middle, which leaves that column to the divider line.
    EXPECT_EQ(cell.Left, scope.Middle() + 1);
    EXPECT_EQ(cell.Top, scope.RowHeight());
    EXPECT_EQ(cell.Height(), scope.RowHeight() - 1);
    EXPECT_EQ(Line()->geometry().top(), cell.Top);
    EXPECT_EQ(Line()->geometry().left(), cell.Left);

    // Whole rows only.
    scope.SetIntegralHeight(true);
    EXPECT_EQ(scope.Viewport()->height() % scope.RowHeight(), 0);
    // The five spare pixels cannot hold a row, so the control shrinks itself: with rows of 20, a
    // requested 145 becomes 140.
    scope.resize(200, 7 * scope.RowHeight() + 5);
    EXPECT_EQ(scope.height(), 7 * scope.RowHeight());
    EXPECT_EQ(scope.VisibleRowCount(), 7);
}

} // namespace

} // namespace nodescope_input_test
