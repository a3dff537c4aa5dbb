// Editing through the inspector: storing, refusing with the balloon, the change events,
// unique attributes, cycling, clearing, and what the editor and the value hint show.
#include "Libs/inspector/nodescope.h"

#include "platform/controls/hint_window.h"
#include "platform/widgets/balloon_hint.h"
#include "support/nodescope_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace framework;
using namespace inspector_test;

namespace {

// The root carries just title and count; the flag, a, b and day rows that tests below select have
// no attribute here, so those tests start from an unset value.
const QString kDoc = QStringLiteral("<doc title='T' count='5'><person first='Ann' age='30'/></doc>");

class NodescopeEdit : public NodescopeTest
{
protected:
    void SetUp() override
    {
        // The document is loaded before the widget is shown. Activation comes before setFocus
        // because Qt gives keyboard focus to a widget only while its window is active.
        Show(kDoc);
        scope.show();
        QApplication::setActiveWindow(&scope);
        scope.setFocus();
    }
    // A fatal gtest assertion returns from this helper alone, so a test whose Select failed is
    // marked as failed but still runs its next lines against the old row.
    void Select(const char* Caption) { ASSERT_TRUE(scope.MoveCurrent(IndexOf(QString::fromUtf8(Caption)))); }
    // The y is relative to the viewport and counts from the first visible row: with TopRow 2 and
    // rows 20 high, row 5 gives (5 - 2) * 20 + 10 = 70. A row scrolled off the top gives a
    // negative y.
    int32_t RowMiddle(int32_t Index) const { return (Index - scope.TopRow()) * scope.RowHeight() + scope.RowHeight() / 2; }
};

TEST_F(NodescopeEdit, ATypedValueIsStoredWhenTheRowIsLeft)
{
    Select("title");
    EXPECT_EQ(Line()->text(), QStringLiteral("T"));
    // The two trailing spaces are part of the test: the attribute read back below is "New", so
    // storing trims the end of the typed text.
    Type(QStringLiteral("New  "));
    QTest::keyClick(&scope, Qt::Key_Down);
    EXPECT_EQ(data->GetAttr(QStringLiteral("title")), QStringLiteral("New"));
    EXPECT_EQ(CurrentCaption(), QStringLiteral("count"));
    EXPECT_FALSE(scope.Balloon()->ShowingHint());
}

TEST_F(NodescopeEdit, ARefusedValueKeepsTheRowAndTheTextAndShowsTheBalloonForItsTime)
{
    Select("count");
    Type(QStringLiteral("abc"));
    // count does not accept "abc", so the result is false, and the checks below show that nothing
    // was written: the attribute is still 5 while the line keeps the typed text.
    EXPECT_FALSE(scope.ApplyEdit(true));
    TBalloonHint* balloon = scope.Balloon();
    EXPECT_TRUE(balloon->ShowingHint());
    EXPECT_EQ(balloon->Title(), QStringLiteral("Ошибка"));
    EXPECT_FALSE(balloon->Description().isEmpty());
    // The balloon is anchored to the lower left corner of the line edit, in screen coordinates, so
    // the local corner has to be mapped before the comparison.
    const QPoint corner = Line()->mapToGlobal(QPoint(0, Line()->height()));
    EXPECT_EQ(balloon->HintPoint().X, corner.x());
    EXPECT_EQ(balloon->HintPoint().Y, corner.y());
    EXPECT_EQ(Line()->text(), QStringLiteral("abc"));
    EXPECT_EQ(data->GetAttr(QStringLiteral("count")), QStringLiteral("5"));

    // Neither Down nor a click on another row leaves it.
    QTest::keyClick(Line(), Qt::Key_Down);
    EXPECT_EQ(CurrentCaption(), QStringLiteral("count"));
    QTest::mouseClick(scope.Viewport(), Qt::LeftButton, {}, QPoint(40, RowMiddle(IndexOf(QStringLiteral("title")))));
    EXPECT_EQ(CurrentCaption(), QStringLiteral("count"));
    EXPECT_EQ(Line()->text(), QStringLiteral("abc"));

    ASSERT_TRUE(balloon->HideTimer()->isActive());
    EXPECT_EQ(balloon->HideTimer()->interval(), 2000);
    // Raising the timer's signal by name runs whatever is connected to it at once, which spares
    // the test the two-second wait.
    QMetaObject::invokeMethod(balloon->HideTimer(), "timeout");
    EXPECT_FALSE(balloon->ShowingHint());
    EXPECT_FALSE(balloon->HintWindow()->isVisible());

    // Cancel brings the stored value back.
    scope.Cancel();
    EXPECT_EQ(Line()->text(), QStringLiteral("5"));
    // Leaving the row works again because Cancel dropped the refused text; with "abc" still in the
    // line this move would be refused like the two above.
    EXPECT_TRUE(scope.MoveCurrent(IndexOf(QStringLiteral("title"))));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(NodescopeEdit, OnChangingMayVetoAndOnChangeFollowsAStore)
{
    QStringList log;
    bool allow = false;
    // The handler reads allow by reference when it is called, so this one handler serves both the
    // vetoed and the permitted store.
    scope.OnChanging = [&](QObject* Sender, TXMLPropEditor* Prop, const QString& Value, bool& CanChange) {
        EXPECT_EQ(Sender, &scope);
        log << QStringLiteral("Changing %1=%2").arg(Prop->GetName(), Value);
        CanChange = allow;
    };
    scope.OnChange = [&](QObject*, TXMLPropEditor* Prop) { log << QStringLiteral("Change ") + Prop->GetName(); };
    Select("title");
    Type(QStringLiteral("X"));
    // Post reports success even though the handler vetoed the store. A true result therefore does
    // not prove that the value was written, which is why the attribute is read back.
    EXPECT_TRUE(scope.Post());
    EXPECT_EQ(data->GetAttr(QStringLiteral("title")), QStringLiteral("T"));
    allow = true;
    Type(QStringLiteral("Y"));
    EXPECT_TRUE(scope.Post());
    EXPECT_EQ(data->GetAttr(QStringLiteral("title")), QStringLiteral("Y"));
    // A cycled value has no text.
    Select("flag");
    scope.CycleValue();
    // X has a Changing entry without a Change after it, since the veto stopped the store. Y and
    // the cycled flag have both, in that order.
    EXPECT_EQ(log.join(u'|'), QStringLiteral("Changing title=X|Changing title=Y|Change title|Changing flag=|Change flag"));
}

TEST_F(NodescopeEdit, CycleValueStepsThroughTheRowsValues)
{
    Select("flag");
    EXPECT_EQ(scope.CurrentPropType(), ptCheck);
    // flag has no attribute at first. The first step gives "true" and the second "false", so an
    // unset value moves on to "true".
    scope.CycleValue();
    EXPECT_EQ(data->GetAttr(QStringLiteral("flag")), QStringLiteral("true"));
    scope.CycleValue();
    EXPECT_EQ(data->GetAttr(QStringLiteral("flag")), QStringLiteral("false"));
    // A check row shows no text in the editor.
    EXPECT_TRUE(Line()->text().isEmpty());
}

TEST_F(NodescopeEdit, AUniqueAttributeRemovesTheOthers)
{
    scope.SetRowValue(IndexOf(QStringLiteral("a")), QStringLiteral("x"));
    EXPECT_EQ(data->GetAttr(QStringLiteral("a")), QStringLiteral("x"));
    // Storing b is what removes a. The null lookup below shows that the attribute node itself is
    // gone and not merely emptied, and title shows that attributes outside the pair are left
    // alone.
    scope.SetRowValue(IndexOf(QStringLiteral("b")), QStringLiteral("y"));
    EXPECT_EQ(data->GetAttr(QStringLiteral("b")), QStringLiteral("y"));
    EXPECT_EQ(data->Attributes().NodebyName(QStringLiteral("a")), nullptr);
    EXPECT_EQ(data->GetAttr(QStringLiteral("title")), QStringLiteral("T"));
}

TEST_F(NodescopeEdit, ClearRemovesEveryAttributeAfterPostingAndShowsTheNodeAgain)
{
    Select("count");
    Type(QStringLiteral("7"));
    // The typed 7 is still pending here. If it were posted after the removal, a count attribute
    // would come back and the number of attributes below would not be 0.
    scope.Clear();
    EXPECT_EQ(data->Attributes().Count(), 0);
    // Clearing stops at the attributes of the node being shown; those of its child elements
    // survive.
    EXPECT_EQ(data->GetNode(QStringLiteral("person/@first")), QStringLiteral("Ann"));
    EXPECT_EQ(CurrentCaption(), QStringLiteral("count"));
    EXPECT_TRUE(Line()->text().isEmpty());
}

TEST_F(NodescopeEdit, TheEditorShowsControlCharactersAsDotsAndDatesAsTenCharacters)
{
    data->SetAttr(QStringLiteral("title"), QStringLiteral("a\nb\tc"));
    data->SetAttr(QStringLiteral("day"), QStringLiteral("01.02.2020 10:11"));
    // The attributes were set on the node directly, behind the inspector's back, so it is
    // refreshed before the editor text is checked.
    scope.FullRefresh();
    Select("title");
    // One control character becomes one dot, so the length stays the same: the line break and the
    // tab in the five characters a, break, b, tab, c give "a.b.c".
    EXPECT_EQ(Line()->text(), QStringLiteral("a.b.c"));
    EXPECT_EQ(scope.DisplayRowValue(scope.Current()), QStringLiteral("a.b.c"));
    Select("day");
    EXPECT_EQ(scope.CurrentPropType(), ptDate);
    // The stored value has 16 characters; the editor shows the first ten, the date, and drops the
    // time.
    EXPECT_EQ(scope.InplaceEdit()->Text(), QStringLiteral("01.02.2020"));
    Select("count");
    EXPECT_EQ(scope.CurrentPropType(), ptSimple);
    Select("Person");
    EXPECT_EQ(scope.CurrentPropType(), ptSimple);
    // The Person row has the same type as count, yet its line cannot be typed in, so ptSimple
    // alone does not mean that a row is editable.
    EXPECT_TRUE(Line()->isReadOnly());
}

TEST_F(NodescopeEdit, AValueThatDoesNotFitOrHasLineBreaksGetsAHint)
{
    const int32_t title = IndexOf(QStringLiteral("title"));
    const int32_t y = RowMiddle(title);
    const int32_t x = scope.Middle() + 10;
    // The point lies ten pixels into the value column, but the one-letter value "T" fits its cell,
    // so there is nothing to hint.
    EXPECT_FALSE(scope.ShowValueHint(TPoint{x, y}));

    QStringList hinted;
    scope.OnHint = [&](QObject*, TXMLPropEditor* Prop, THintInfo& Info) {
        hinted << Prop->GetName();
        EXPECT_EQ(Info.CursorRect, scope.ValueRect(title));
    };
    data->SetAttr(QStringLiteral("title"), QStringLiteral("one\ntwo"));
    // This value is short, so it is the line break that calls for the hint. The caption keeps the
    // real break, where the editor would show a dot.
    EXPECT_TRUE(scope.ShowValueHint(TPoint{x, y}));
    EXPECT_EQ(scope.ValueHint()->Caption(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(hinted, QStringList{QStringLiteral("title")});
    // Left of the divider there is no value hint.
    EXPECT_FALSE(scope.ShowValueHint(TPoint{10, y}));

    // A very long value shows whole, in the editor and in the hint.
    const QString longValue(100000, QLatin1Char('w'));
    data->SetAttr(QStringLiteral("title"), longValue);
    scope.FullRefresh();
    Select("title");
    // A QLineEdit holds 32767 characters by default, so the full 100000 get through only when that
    // limit has been raised.
    EXPECT_EQ(Line()->text().size(), 100000);
    EXPECT_TRUE(scope.ShowValueHint(TPoint{x, y}));
    EXPECT_EQ(scope.ValueHint()->Caption().size(), 100000);

    // The pointer leaving the cell takes the hint away. (Two moves: Qt drops a move to where
    // an earlier test may have left the pointer.)
    QTest::mouseMove(scope.Viewport(), QPoint(x + 1, RowMiddle(title + 2)));
    QTest::mouseMove(scope.Viewport(), QPoint(x, RowMiddle(title + 2)));
    EXPECT_FALSE(scope.ValueHint()->isVisible());

    QHelpEvent help(QEvent::ToolTip, QPoint(x, y), scope.Viewport()->mapToGlobal(QPoint(x, y)));
    // Sending a tooltip event by hand replaces the hover delay. sendEvent delivers it before
    // returning and does not take ownership, so the event can live on the stack.
    QCoreApplication::sendEvent(scope.Viewport(), &help);
    EXPECT_TRUE(scope.ValueHint()->isVisible());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(NodescopeEdit, TheEditorChangeAndButtonEventsReachTheHost)
{
    QObject* changed = nullptr;
    scope.OnEditorChange = [&](QObject* Sender) { changed = Sender; };
    Select("title");
    QTest::keyClick(Line(), Qt::Key_Z);
    // The sender here is the inner line edit, whereas OnButton below passes the inspector itself.
    // A host handler must not treat the two senders alike.
    EXPECT_EQ(changed, Line());
    // ControlOf leads from the Qt widget back to the control that wraps it; the cast gives both
    // sides of the comparison the same pointer type.
    EXPECT_EQ(TWinControl::ControlOf(Line()), static_cast<TWinControl*>(scope.InplaceEdit()));

    QObject* pressed = nullptr;
    scope.OnButton = [&](QObject* Sender) { pressed = Sender; };
    scope.ButtonPressed();
    EXPECT_EQ(pressed, &scope);
}

TEST_F(NodescopeEdit, AReadOnlyControlDisablesTheEditor)
{
    Select("title");
    scope.SetReadOnly(true);
    // Read-only mode disables the whole line instead of just blocking typing, unlike the Person
    // row, and switching it off enables the line again.
    EXPECT_FALSE(Line()->isEnabled());
    EXPECT_TRUE(scope.FieldDisabled(QStringLiteral("title")));
    scope.SetReadOnly(false);
    EXPECT_TRUE(Line()->isEnabled());
}

} // namespace
