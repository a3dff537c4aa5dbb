// The in-place editor over a grid's current row: placement per kind, masks and limits,
// typing, auto-completion, the keys it passes on, double clicks and focus.
#include "Libs/inspector/inplace_edit.h"

#include "platform/components/application_errors.h"
#include "platform/system/thread_clock.h"
#include "support/fake_prop_list.h"
#include "support/test_init.h"

#include <QGuiApplication>
#include <QStyle>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

using namespace framework;
using namespace inspector_test;

namespace {

// Drives the in-place editor through a fake grid that holds the line edit, the button, the lists
// and the current row. A test loads one of these rows by name and kind, sends real key, mouse or
// focus events to the line edit, and then reads the outcome from three places: the editor's text,
// the attribute stored in the data node, and the grid's log of calls. Most key tests call
// ShowActive first, since focus and key delivery depend on an active window. The name and the kind
// given to Load must fit together, because the kind is not derived from the schema here.
const QString kRows = QStringLiteral(
    "<P:attribute name='s' type='P:string'/>"
    "<P:attribute name='i' type='P:integer'/>"
    "<P:attribute name='b' type='P:boolean'/>"
    "<P:attribute name='d' type='P:date'/>"
    "<P:attribute name='t' type='P:dateTime'/>"
    "<P:attribute name='dd' type='P:date' dialog='true'/>"
    "<P:attribute name='e' type='P:string' dialog='true'/>"
    "<P:attribute name='c'><P:simpleType><P:restriction base='P:string'>"
    "<P:enumeration value='Abc'/><P:enumeration value='abd'/><P:enumeration value='Xyz'/>"
    "</P:restriction></P:simpleType></P:attribute>");

// The handler captures the fixture, so TearDown has to put the previous one back before the
// members go. The grid is declared first and therefore destroyed last, when Errors no longer
// exists. Messages are collected but not checked at the end; a test that cares about them checks
// Errors itself.
class InplaceEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = SetApplicationErrorHandler([this](const QString& Message) { Errors << Message; });
    }
    void TearDown() override { SetApplicationErrorHandler(previous); }

    // With the default data the node has no attributes, so the row starts without a value.
    void Load(const char* Name, TZPropType Type, const QString& Data = QStringLiteral("<n/>"))
    {
        grid.Load(kRows, Data, QLatin1String(Name), Type);
    }

    TFakePropList grid;
    QStringList Errors;
    TApplicationErrorHandler previous;
};

TEST_F(InplaceEdit, IsAHiddenBoldFramelessEditOnTheGrid)
{
    QLineEdit* line = grid.Line();
    EXPECT_EQ(line->parentWidget(), &grid);
    EXPECT_TRUE(line->isHidden());
    EXPECT_TRUE(line->font().bold());
    EXPECT_FALSE(line->hasFrame());
    EXPECT_EQ(line->focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(grid.Button()->isHidden());
    EXPECT_EQ(grid.Button()->parentWidget(), &grid);
    // The button is as wide as the style's scroll bar, so the tests compute with ButtonWidth() and
    // not with a fixed number.
    EXPECT_EQ(grid.Button()->ButtonWidth(), grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

TEST_F(InplaceEdit, EditAndButtonArePlacedPerKind)
{
    struct Case
    {
        const char* name;
        TZPropType type;
        bool readOnly;
        bool button;
        bool arrow;
    };
    // A date row gets no button even with dialog='true'. The last case repeats the pick list on a
    // read-only grid, where the button goes away and the edit takes the full width.
    const Case cases[] = {
        {"s", ptSimple, false, false, false},   {"c", ptPickList, false, true, true},
        {"e", ptEllipsis, false, true, false},  {"b", ptCheck, false, true, false},
        {"d", ptDate, false, false, false},     {"dd", ptDate, false, false, false},
        {"t", ptDateTime, false, false, false}, {"c", ptPickList, true, false, false},
    };
    const int bw = grid.Button()->ButtonWidth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Load, because loading also places the editor and the placement depends on it.
        grid.GridReadOnly = c.readOnly;
        Load(c.name, c.type);
        const QRect edit = grid.Line()->geometry();
        // With a 16-pixel button a pick-list edit is 184 wide and its button starts at 85 + 200 -
        // 16 = 269. A check row shrinks the edit to one pixel and puts the button at the cell's
        // left edge, 85.
        const int width = c.type == ptCheck ? 1 : c.button ? 200 - bw : 200;
        EXPECT_EQ(edit, QRect(85, 40, width, 20));
        EXPECT_FALSE(grid.Line()->isHidden());
        EXPECT_EQ(!grid.Button()->isHidden(), c.button);
        if (c.button) {
            EXPECT_EQ(grid.Button()->geometry(), QRect(c.type == ptCheck ? 85 : 85 + 200 - bw, 40, bw, 20));
            EXPECT_EQ(grid.Button()->Arrow(), c.arrow);
        }
    }
    // Nothing moves for an empty rectangle.
    grid.Edit->Move(Bounds(10, 10, 0, 20));
    EXPECT_EQ(grid.Line()->geometry().topLeft(), QPoint(85, 40));
}

TEST_F(InplaceEdit, DateMasksKeepTheirLiteralsAndReadBlanks)
{
    Load("d", ptDate);
    // The mask's slashes appear in the text as dots, and its unfilled places read back as spaces,
    // not as the underscore.
    EXPECT_EQ(grid.Edit->EditMask(), QStringLiteral("!99/99/0000;1;_"));
    EXPECT_EQ(grid.Edit->Text(), QStringLiteral("  .  .    "));
    grid.ShowActive();
    // Typing starts at the first place. The eight digits skip the literals, so 01022024 fills
    // 01.02.2024 without a dot being typed.
    grid.Line()->setCursorPosition(0);
    QTest::keyClicks(grid.Line(), QStringLiteral("01022024"));
    EXPECT_EQ(grid.Edit->Text(), QStringLiteral("01.02.2024"));
    QTest::keyClick(grid.Line(), Qt::Key_Return);
    EXPECT_EQ(grid.Stored(QStringLiteral("d")), QStringLiteral("01.02.2024"));

    Load("t", ptDateTime);
    EXPECT_EQ(grid.Edit->EditMask(), QStringLiteral("!99/99/0000 00:00:00;1;_"));
    EXPECT_EQ(grid.Edit->Text(), QStringLiteral("  .  .       :  :  "));
    // An untouched mask stores nothing.
    grid.Edit->SetModified(true);
    EXPECT_TRUE(grid.ApplyEdit(true));
    EXPECT_EQ(grid.Stored(QStringLiteral("t")), QString());

    Load("s", ptSimple);
    // A row without a mask must also clear the one left by the previous row.
    EXPECT_EQ(grid.Edit->EditMask(), QString());
}

TEST_F(InplaceEdit, TheLastLimitSetHoldsAndZeroMeansNoLimit)
{
    Load("s", ptSimple); // placed (no validator: 0), then loaded with the row's 255
    EXPECT_EQ(grid.Line()->maxLength(), 255);
    // Placing the editor again sets the limit 0 after the row's 255. Zero turns into 32767,
    // QLineEdit's own default, and not into a field that accepts nothing.
    grid.Edit->UpdateLoc(grid.Cell);
    EXPECT_EQ(grid.Line()->maxLength(), 32767);
}

TEST_F(InplaceEdit, CheckRowsHaveNoCaretOtherRowsAOnePixelOne)
{
    grid.ShowActive();
    Load("b", ptCheck);
    EXPECT_EQ(grid.Edit->CaretWidth(), 0);
    // The width is also asked through the line edit's style, since that is where QLineEdit gets
    // the width of the caret it paints.
    EXPECT_EQ(grid.Line()->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, grid.Line()), 0);
    Load("s", ptSimple);
    grid.Edit->SetFocus();
    EXPECT_EQ(grid.Edit->CaretWidth(), 1);
    EXPECT_EQ(grid.Line()->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, grid.Line()), 1);
}

TEST_F(InplaceEdit, TypingOnAPickListRowCompletesAndOpensTheMatches)
{
    grid.ShowActive();
    Load("c", ptPickList);
    // The key types a small "a", which matches without regard to case. The text becomes the
    // value's own spelling "Abc" with the added "bc" selected, so the next character replaces it,
    // while AutoCompleteText keeps what was typed.
    QTest::keyClick(grid.Line(), Qt::Key_A);
    EXPECT_EQ(grid.Edit->Text(), QStringLiteral("Abc"));
    EXPECT_EQ(grid.Edit->SelText(), QStringLiteral("bc"));
    EXPECT_EQ(grid.Edit->AutoCompleteText, QStringLiteral("a"));
    EXPECT_EQ(grid.Edit->AutoCompleteFull, QStringLiteral("Abc"));
    ASSERT_TRUE(grid.Button()->ListVisible());
    EXPECT_TRUE(grid.List()->isVisible());
    // The list is filtered by the typed "a", not by the completed "Abc", so "abd" stays and "Xyz"
    // is dropped.
    EXPECT_EQ(grid.List()->Items().Text(), QStringLiteral("Abc\nabd\n"));
    EXPECT_EQ(grid.List()->ItemIndex(), 0);
    EXPECT_TRUE(grid.Line()->hasFocus()); // the list does not take the focus
    EXPECT_TRUE(grid.Log.contains(QStringLiteral("Change Abc")));

    // Typing over the selection narrows without completing again.
    QTest::keyClick(grid.Line(), Qt::Key_B);
    EXPECT_EQ(grid.Edit->Text(), QStringLiteral("Ab"));
    EXPECT_EQ(grid.Edit->AutoCompleteText, QStringLiteral("Ab"));
    EXPECT_EQ(grid.Edit->AutoCompleteFull, QString());
    EXPECT_EQ(grid.Button()->ListText, QStringLiteral("Ab"));
    EXPECT_EQ(grid.List()->Items().Count(), 2);
    QTest::keyClick(grid.Line(), Qt::Key_C);
    EXPECT_EQ(grid.Edit->Text(), QStringLiteral("Abc")); // completes to itself
    EXPECT_EQ(grid.List()->Items().Text(), QStringLiteral("Abc\n"));

    // Backspace and Delete never complete.
    QTest::keyClick(grid.Line(), Qt::Key_Backspace);
    QTest::keyClick(grid.Line(), Qt::Key_Backspace);
    EXPECT_EQ(grid.Edit->Text(), QStringLiteral("A"));
    EXPECT_EQ(grid.List()->Items().Count(), 2);
    QTest::keyClick(grid.Line(), Qt::Key_Home);
    // Deleting the last character leaves an empty filter, which lets all three values through.
    QTest::keyClick(grid.Line(), Qt::Key_Delete);
    EXPECT_EQ(grid.Edit->Text(), QString());
    EXPECT_EQ(grid.List()->Items().Count(), 3);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(InplaceEdit, AnEmptyTextIsNotCompletedToTheFirstValue)
{
    grid.ShowActive();
    Load("c", ptPickList);
    // An empty prefix matches every value, so without a special case the first one would be filled
    // in.
    grid.Edit->AutoComplete(QString());
    EXPECT_EQ(grid.Edit->Text(), QString());
    EXPECT_EQ(grid.Edit->AutoCompleteFull, QString());
    EXPECT_EQ(grid.List()->Items().Count(), 3); // the list opens with every value
}

TEST_F(InplaceEdit, ErrorsOfTheRowNeverLeaveTheEventHandlers)
{
    grid.ShowActive();
    Load("s", ptSimple);
    // A row whose type the schema lacks fails in every question about its kind.
    const std::unique_ptr<TXMLNode> schema =
        Schema(QStringLiteral("xsd:"), QStringLiteral("<P:attribute name='x' type='Missing'/>"));
    // The new row replaces the loaded one but still works on the grid's data node; only its
    // declaration comes from the other schema.
    grid.Row = TXSDSchemaEditor::Create(grid.DataDoc.get(), nullptr, &grid, Decl(*schema, QStringLiteral("x")));
    grid.Edit->Move(Bounds(85, 60, 200, 20)); // swallowed: the editor stays where it was
    EXPECT_EQ(grid.Line()->geometry().top(), 40);
    grid.Edit->SetFocus();
    QTest::keyClick(grid.Line(), Qt::Key_Escape);
    // Moving, focusing and the Escape key all meet the failing row, yet one message arrives in
    // total.
    EXPECT_EQ(Errors, QStringList({QStringLiteral("Тип Missing не найден в схеме")}));
    // The row goes while the schema it was created from still exists; the schema is a local and
    // ends before the fixture's grid.
    grid.Row.reset();
}

TEST_F(InplaceEdit, NoCharacterReachesACheckRowAndSpaceOrCtrlEnterToggle)
{
    grid.ShowActive();
    Load("b", ptCheck, QStringLiteral("<n b='false'/>"));
    grid.Edit->SetFocus();
    // Letters, digits, the minus and Backspace are swallowed: the text stays empty and the value
    // stays false.
    QTest::keyClicks(grid.Line(), QStringLiteral("x1-"));
    QTest::keyClick(grid.Line(), Qt::Key_Backspace);
    EXPECT_EQ(grid.Line()->text(), QString());
    EXPECT_EQ(grid.Stored(QStringLiteral("b")), QStringLiteral("false"));
    QTest::keyClick(grid.Line(), Qt::Key_Space);
    EXPECT_EQ(grid.Stored(QStringLiteral("b")), QStringLiteral("true"));
    QTest::keyClick(grid.Line(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(grid.Stored(QStringLiteral("b")), QStringLiteral("false"));
    EXPECT_EQ(grid.Line()->text(), QString());
    // Two toggles, one for Space and one for Ctrl+Enter, show that none of the swallowed
    // characters cycled the value.
    EXPECT_EQ(grid.Log.count(QStringLiteral("Cycle")), 2);
}

TEST_F(InplaceEdit, NavigationKeysGoToTheGridAndNoFurther)
{
    grid.ShowActive();
    Load("s", ptSimple, QStringLiteral("<n s='abc'/>"));
    // The field passed tells whether the grid must see the key. Plain Left and Home stay with the
    // text; Ctrl with Left or Right belongs to the grid.
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers shift;
        bool passed;
    };
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, true},         {Qt::Key_Down, Qt::NoModifier, true},
        {Qt::Key_PageUp, Qt::NoModifier, true},     {Qt::Key_PageDown, Qt::NoModifier, true},
        {Qt::Key_Left, Qt::ControlModifier, true},  {Qt::Key_Right, Qt::ControlModifier, true},
        {Qt::Key_Return, Qt::NoModifier, true},     {Qt::Key_Left, Qt::NoModifier, false},
        {Qt::Key_Home, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        grid.Log.clear();
        // Position 1 lies inside "abc", so a Left or Right that reached the line edit as well
        // would visibly move the cursor.
        grid.Line()->setCursorPosition(1);
        QTest::keyClick(grid.Line(), c.key, c.shift);
        EXPECT_EQ(grid.Log.contains(QStringLiteral("KeyDown %1").arg(c.key)), c.passed) << c.key;
        // A key the grid took does not move the text cursor.
        if (c.passed && c.key != Qt::Key_Return) {
            // Return is left out because Enter on an unmodified text selects it, which may move
            // the cursor.
            EXPECT_EQ(grid.Line()->cursorPosition(), 1) << c.key;
        }
    }
    // Characters go to the grid first, then into the text.
    grid.Log.clear();
    QTest::keyClick(grid.Line(), Qt::Key_Z);
    // 122 is the code of "z". It has to be the first entry, ahead of what the changed text logs.
    EXPECT_EQ(grid.Log.value(0), QStringLiteral("Press 122"));
}

TEST_F(InplaceEdit, EnterAppliesAModifiedTextAndEscapeRevertsOnlyRevertableRows)
{
    grid.ShowActive();
    Load("s", ptSimple, QStringLiteral("<n s='old'/>"));
    grid.Edit->SelectAll();
    QTest::keyClicks(grid.Line(), QStringLiteral("new"));
    QTest::keyClick(grid.Line(), Qt::Key_Escape); // a string row is not revertable
    // The typed text survives Escape and is still pending, so the Return that follows can store
    // it.
    EXPECT_EQ(grid.Line()->text(), QStringLiteral("new"));
    QTest::keyClick(grid.Line(), Qt::Key_Return);
    EXPECT_EQ(grid.Stored(QStringLiteral("s")), QStringLiteral("new"));
    EXPECT_FALSE(grid.Edit->Modified());
    // Enter on an unmodified text selects it.
    grid.Line()->deselect();
    QTest::keyClick(grid.Line(), Qt::Key_Return);
    EXPECT_EQ(grid.Edit->SelText(), QStringLiteral("new"));

    Load("c", ptPickList, QStringLiteral("<n c='Xyz'/>"));
    grid.Edit->SelectAll();
    // No value begins with "zz", so the text stays as typed until Escape brings back "Xyz" and
    // closes the list; nothing is stored on the way.
    QTest::keyClicks(grid.Line(), QStringLiteral("zz"));
    QTest::keyClick(grid.Line(), Qt::Key_Escape);
    EXPECT_EQ(grid.Line()->text(), QStringLiteral("Xyz"));
    EXPECT_FALSE(grid.Button()->ListVisible());
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("Xyz"));
}

TEST_F(InplaceEdit, AllowedCharsFilterTypingButBackspacePasses)
{
    grid.ShowActive();
    Load("i", ptSimple);
    EXPECT_EQ(grid.Edit->AllowedChars, QStringLiteral("-0123456789"));
    QTest::keyClicks(grid.Line(), QStringLiteral("1a2.-x"));
    // The filter judges single characters and not the number they form: "a", "." and "x" are
    // dropped, and the minus passes even at the end.
    EXPECT_EQ(grid.Line()->text(), QStringLiteral("12-"));
    // Backspace also arrives as a character, one that AllowedChars does not contain, so it needs
    // its own exception.
    QTest::keyClick(grid.Line(), Qt::Key_Backspace);
    EXPECT_EQ(grid.Line()->text(), QStringLiteral("12"));
}

TEST_F(InplaceEdit, APressSoonAfterTheRowsClickIsADoubleClick)
{
    grid.ShowActive();
    Load("c", ptPickList, QStringLiteral("<n c='Abc'/>"));
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    TestThreadClock().Advance(10000); // 0 stands for no click

    grid.Edit->FClickTime = MessageTime();
    // A distance of exactly the interval still counts as a double click; one millisecond more,
    // below, does not.
    TestThreadClock().Advance(interval);
    QTest::mouseClick(grid.Line(), Qt::LeftButton, {}, QPoint(20, 10));
    // A double click steps to the next value of the enumeration, here from "Abc" to "abd".
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("abd"));
    // The time is cleared once used, so one click on the row cannot turn two later presses into
    // double clicks.
    EXPECT_EQ(grid.Edit->FClickTime, 0);
    EXPECT_EQ(grid.Log.filter(QStringLiteral("DblClick")).size(), 1);

    // Too late, and once reset: a plain click.
    grid.Edit->FClickTime = MessageTime();
    TestThreadClock().Advance(interval + 1);
    QTest::mouseClick(grid.Line(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseClick(grid.Line(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("abd"));

    // A real double click: the grid's handling, then the next value.
    grid.Log.clear();
    QTest::mouseDClick(grid.Line(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(grid.Log.value(0), QStringLiteral("DblClick"));
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("Xyz"));

    // A read-only editor does not cycle; an ellipsis row opens its dialog instead.
    grid.Edit->SetReadOnly(true);
    QTest::mouseDClick(grid.Line(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("Xyz"));
    Load("e", ptEllipsis);
    grid.Log.clear();
    QTest::mouseDClick(grid.Line(), Qt::LeftButton, {}, QPoint(20, 10));
    // The grid hears of the double click before the dialog is asked for, and the order of the log
    // is part of the check.
    EXPECT_EQ(grid.Log, QStringList({QStringLiteral("DblClick"), QStringLiteral("Button")}));
}

TEST_F(InplaceEdit, LeavingAppliesUnlessTheFocusGoesToTheGridOrTheButton)
{
    // A child of the grid that is neither the grid itself nor the button, so moving the focus to
    // it counts as leaving. It is created before ShowActive; a child added to a visible parent
    // stays hidden until shown.
    QLineEdit other(&grid);
    other.setGeometry(0, 0, 50, 20);
    grid.ShowActive();
    Load("s", ptSimple);
    grid.Edit->SetFocus();
    QTest::keyClicks(grid.Line(), QStringLiteral("one"));
    grid.setFocus();
    // The focus went to the grid itself, so the text stays pending and is applied only by the
    // later move to the other field.
    EXPECT_FALSE(grid.Log.contains(QStringLiteral("Apply one")));
    grid.Edit->SetFocus();
    other.setFocus();
    EXPECT_TRUE(grid.Log.contains(QStringLiteral("Apply one")));
    EXPECT_EQ(grid.Stored(QStringLiteral("s")), QStringLiteral("one"));
}

TEST_F(InplaceEdit, AutoUpdateRowsStoreEveryKeystroke)
{
    grid.ShowActive();
    Load("s", ptSimple);
    grid.Edit->FAutoUpdate = true;
    // No Return follows, so each key has to store by itself. The text "ab" also shows that storing
    // after "a" did not disturb the caret or the text before "b" arrived.
    QTest::keyClicks(grid.Line(), QStringLiteral("ab"));
    EXPECT_EQ(grid.Stored(QStringLiteral("s")), QStringLiteral("ab"));
    EXPECT_EQ(grid.Line()->text(), QStringLiteral("ab"));
}

// Runs without the fixture because the grid has to die in the middle of the test.
TEST(InplaceEditLifetime, AnEditorOutlivingItsGridsWindowEndsCleanly)
{
    auto grid = std::make_unique<TFakePropList>();
    // Moving the editor out reverses the usual order: the widgets are destroyed first. The editor
    // must then report a null line edit, and its own destructor must not touch the deleted
    // widgets.
    std::unique_ptr<TZInplaceEdit> edit = std::move(grid->Edit);
    grid.reset(); // takes the line edit and the button along
    EXPECT_EQ(edit->LineEdit(), nullptr);
    edit.reset();
}

} // namespace
