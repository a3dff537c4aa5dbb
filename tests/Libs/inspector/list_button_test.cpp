// The in-place editor's button and its lists: opening, accepting and closing by keys
// and mouse, size and place, the check list, the search, the button's dialogs and its
// look.
#include "Libs/inspector/list_button.h"

#include "Libs/inspector/check_box.h"
#include "Libs/inspector/popup_lists.h"
#include "platform/components/application_errors.h"
#include "platform/controls/screen.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/graphics/canvas.h"
#include "platform/system/thread_clock.h"
#include "support/fake_prop_list.h"
#include "support/test_init.h"

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace framework;
using namespace inspector_test;

namespace {

// Exercises the button beside the in-place editor and the two lists it opens, a plain one and one
// with check marks. A test loads a row, opens its list by Alt+Down, typing or a mouse press, and
// then accepts or closes it, comparing the stored attribute with the displayed text. The line
// edit, the button and the list share the work: the focus may sit in the edit or on the button
// while the list only shows the choice. The fixture pins the screen height and scripts the
// dialogs, so the results do not depend on the machine. The last tests grab the button as an image
// and check its drawing.
const QString kPick = QStringLiteral(
    "<P:attribute name='c'><P:simpleType><P:restriction base='P:string'>"
    "<P:enumeration value='Abc'/><P:enumeration value='abd'/><P:enumeration value='Xyz'/>"
    "</P:restriction></P:simpleType></P:attribute>"
    "<P:attribute name='u' customvalues='true'><P:simpleType><P:restriction base='P:string'>"
    "<P:enumeration value='Abc'/><P:enumeration value='Xyz'/>"
    "</P:restriction></P:simpleType></P:attribute>"
    "<P:attribute name='m' id='@dict' multiselect='true' type='P:string'/>"
    "<P:attribute name='k' multiselect='true'><P:simpleType><P:restriction base='P:string'>"
    "<P:enumeration value='k1'/><P:enumeration value='k2'/><P:enumeration value='k3'/>"
    "</P:restriction></P:simpleType></P:attribute>"
    "<P:attribute name='f' type='P:string' semantic='file'/>"
    "<P:attribute name='p' type='P:string' id='#people' dialog='true'/>"
    "<P:attribute name='e' type='P:string' dialog='true'/>"
    "<P:attribute name='b' type='P:boolean'/>");

// A pick-list row with Count enumeration values "v0", "v1", ... and the given extra one.
QString Values(int Count, const QString& Extra = QString())
{
    QString body = QStringLiteral("<P:attribute name='n'><P:simpleType><P:restriction base='P:string'>");
    for (int i = 0; i < Count; ++i)
        body += QStringLiteral("<P:enumeration value='v%1'/>").arg(i);
    // The extra value comes last, on top of Count: Values(2, "W") gives v0, v1 and W, three items.
    if (!Extra.isEmpty())
        body += QStringLiteral("<P:enumeration value='%1'/>").arg(Extra);
    return body + QStringLiteral("</P:restriction></P:simpleType></P:attribute>");
}

// A character typed on Widget, for characters QTest cannot type.
void TypeChar(QWidget* Widget, QChar C)
{
    // The key code is 0 and only the text carries the character, so the receiver must work from
    // the text. Just a press is sent, without a release.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
    QApplication::sendEvent(Widget, &press);
}

// Button is the one that changed and Buttons are those held afterwards: a drag move passes
// NoButton with LeftButton held, a release the reverse. Pos is in the widget's coordinates and may
// lie outside it, because the event is sent straight to the widget, as Qt does for the widget
// holding the mouse during a drag.
void SendMouse(QWidget* Widget, QEvent::Type Type, const QPoint& Pos, Qt::MouseButton Button,
               Qt::MouseButtons Buttons)
{
    QMouseEvent event(Type, QPointF(Pos), QPointF(Widget->mapToGlobal(Pos)), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(Widget, &event);
}

// Unlike a fixture that merely collects messages, this one fails a test that leaves any in Errors,
// so a test expecting one has to clear the list. The dialogs pointer does not own its object; the
// service does, until TearDown replaces it.
class ListButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousErrors = SetApplicationErrorHandler([this](const QString& Message) { Errors << Message; });
        // A fixed height of 600 decides whether a list fits below the button, whatever display the
        // tests run on.
        previousScreen = SetScreenHeightSource([] { return 600; });
        auto scripted = std::make_unique<TScriptedDialogs>();
        // The plain pointer is taken before ownership moves to the service, so tests can still
        // queue answers and read the log.
        dialogs = scripted.get();
        SetDialogService(std::move(scripted));
        grid.ShowActive();
    }
    void TearDown() override
    {
        SetDialogService(nullptr);
        SetScreenHeightSource(previousScreen);
        SetApplicationErrorHandler(previousErrors);
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    }

    void Load(const char* Name, TZPropType Type, const QString& Data = QStringLiteral("<n/>"))
    {
        grid.Load(kPick, Data, QLatin1String(Name), Type);
    }
    TZListButton* Button() { return grid.Button(); }
    TZPopupList* List() { return grid.List(); }
    // The list and the button are compared in screen coordinates, since their own geometries need
    // not refer to the same parent.
    QRect GlobalRect(QWidget* Widget) { return QRect(Widget->mapToGlobal(QPoint(0, 0)), Widget->size()); }

    TFakePropList grid;
    TScriptedDialogs* dialogs = nullptr;
    QStringList Errors;
    TApplicationErrorHandler previousErrors;
    std::function<int32_t()> previousScreen;
};

TEST_F(ListButton, AltDownOpensDownFocusesEnterAccepts)
{
    Load("c", ptPickList);
    // Alt+Down only opens the list. The focus stays in the edit, so typing can go on.
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Button()->ListVisible());
    EXPECT_TRUE(List()->isVisible());
    EXPECT_EQ(List()->Items().Count(), 3);
    EXPECT_TRUE(grid.Line()->hasFocus());
    EXPECT_TRUE(grid.Log.filter(QStringLiteral("KeyDown")).isEmpty()); // the grid does not move

    // With the list open, a plain Down hands the focus to the button and selects the first item
    // instead of moving the grid's row.
    QTest::keyClick(grid.Line(), Qt::Key_Down);
    EXPECT_TRUE(Button()->hasFocus());
    EXPECT_EQ(List()->ItemIndex(), 0);
    // Keys on the button move in the list; Enter takes the item.
    QTest::keyClick(Button(), Qt::Key_Down);
    EXPECT_EQ(List()->ItemIndex(), 1);
    // Accepting does four things that are checked together: the list closes, the value is stored,
    // the text shows it and the focus returns to the edit.
    QTest::keyClick(Button(), Qt::Key_Return);
    EXPECT_FALSE(Button()->ListVisible());
    EXPECT_TRUE(List()->isHidden());
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("abd"));
    EXPECT_EQ(grid.Line()->text(), QStringLiteral("abd"));
    EXPECT_TRUE(grid.Line()->hasFocus());

    // Enter in the editor with the list open accepts too.
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    List()->SetItemIndex(2);
    QTest::keyClick(grid.Line(), Qt::Key_Return);
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("Xyz"));
}

TEST_F(ListButton, EscapeRevertsOrKeepsTheTypedTextOfACustomValueRow)
{
    Load("c", ptPickList, QStringLiteral("<n c='abd'/>"));
    grid.Edit->SelectAll();
    // The text is emptied first, because typing over a selection narrows the list without
    // completing. From an empty text the "x" completes to "Xyz" and opens the list.
    QTest::keyClick(grid.Line(), Qt::Key_Backspace);
    QTest::keyClick(grid.Line(), Qt::Key_X);
    EXPECT_EQ(grid.Line()->text(), QStringLiteral("Xyz"));
    ASSERT_TRUE(Button()->ListVisible());
    QTest::keyClick(grid.Line(), Qt::Key_Escape);
    EXPECT_FALSE(Button()->ListVisible());
    // Escape drops the completed "Xyz" and shows the stored value again.
    EXPECT_EQ(grid.Line()->text(), QStringLiteral("abd"));
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("abd"));

    Load("u", ptPickList, QStringLiteral("<n u='Abc'/>"));
    grid.Edit->SelectAll();
    QTest::keyClick(grid.Line(), Qt::Key_Backspace);
    // This row has customvalues='true'. "Qq" matches neither value, so the list is open but empty,
    // and Escape stores the typed text instead of reverting it.
    QTest::keyClicks(grid.Line(), QStringLiteral("Qq"));
    ASSERT_TRUE(Button()->ListVisible());
    EXPECT_EQ(List()->Items().Count(), 0);
    EXPECT_EQ(List()->height(), Button()->ListItemHeight() + 2); // one line for no values
    QTest::keyClick(grid.Line(), Qt::Key_Escape);
    EXPECT_FALSE(Button()->ListVisible());
    EXPECT_EQ(grid.Stored(QStringLiteral("u")), QStringLiteral("Qq"));
}

TEST_F(ListButton, APressOutsideClosesWithoutAccepting)
{
    Load("c", ptPickList, QStringLiteral("<n c='abd'/>"));
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    // An item other than the stored one is selected, so an accidental accept would show up as
    // "Xyz".
    List()->SetItemIndex(2);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Button()->ListVisible());
    EXPECT_TRUE(List()->isHidden());
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("abd"));

    // A press on the button closes an open list too, and so does the focus leaving.
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    // The press closes the list and must not open it again at once.
    QTest::mouseClick(Button(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(Button()->ListVisible());
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    QLineEdit other(&grid);
    // The grid is already visible from SetUp, so a new child has to be shown explicitly before it
    // can take the focus.
    other.show();
    other.setFocus();
    EXPECT_FALSE(Button()->ListVisible());
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("abd"));
}

TEST_F(ListButton, ADragFromTheButtonSelectsWhereItIsReleased)
{
    Load("c", ptPickList);
    const QPoint inButton(3, 3);
    // The press alone opens the list and starts tracking; the release is held back to the end of
    // the drag.
    SendMouse(Button(), QEvent::MouseButtonPress, inButton, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(Button()->ListVisible());
    EXPECT_TRUE(Button()->Tracking());
    EXPECT_TRUE(Button()->Pressed());
    EXPECT_TRUE(Button()->hasFocus());

    // The pointer leaves the button: not pressed any more, still tracking.
    const QPoint left = Button()->mapFromGlobal(GlobalRect(Button()).topLeft() - QPoint(30, 0));
    SendMouse(Button(), QEvent::MouseMove, left, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(Button()->Tracking());
    EXPECT_FALSE(Button()->Pressed());

    // Into the list's second item, then released there (the button keeps the mouse).
    const TRect item = List()->ItemRect(1);
    // The item's rectangle is in the list's viewport, but the events go to the button, so the
    // point passes through screen coordinates from one to the other.
    const QPoint inItem = Button()->mapFromGlobal(
        List()->viewport()->mapToGlobal(QPoint(item.Left + 5, (item.Top + item.Bottom) / 2)));
    SendMouse(Button(), QEvent::MouseMove, inItem, Qt::NoButton, Qt::LeftButton);
    // Reaching the list ends the button's tracking; from here the moves select items.
    EXPECT_FALSE(Button()->Tracking());
    EXPECT_EQ(List()->ItemIndex(), 1);
    // The release reaches the button and not the list, yet it has to accept the item under the
    // pointer.
    SendMouse(Button(), QEvent::MouseButtonRelease, inItem, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(Button()->ListVisible());
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("abd"));

    // A click in the open list takes the item clicked.
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    const TRect third = List()->ItemRect(2);
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(third.Left + 5, third.Top + 2));
    EXPECT_FALSE(Button()->ListVisible());
    EXPECT_EQ(grid.Stored(QStringLiteral("c")), QStringLiteral("Xyz"));
}

TEST_F(ListButton, TheListShowsUpToTwentyLinesOfItsItemHeight)
{
    const int h = Button()->ListItemHeight();
    EXPECT_EQ(h, QFontMetrics(Button()->font()).height() + 2);
    // 20 and 21 lie on both sides of the limit. With an item height of 18, 7 items give 7 * 18 + 2
    // = 128 pixels, while 20, 21 and 3000 all give 362; longer lists keep their items and scroll.
    for (const int count : {1, 2, 7, 20, 21, 3000}) {
        SCOPED_TRACE(count);
        grid.Load(Values(count), QStringLiteral("<n/>"), QStringLiteral("n"), ptPickList);
        QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(Button()->ListVisible());
        EXPECT_EQ(List()->Items().Count(), count);
        EXPECT_EQ(List()->height(), std::min(count, 20) * h + 2);
        EXPECT_EQ(List()->ItemRect(0).Height(), h);
        // Closes the list before the next row is loaded, so each round starts with Alt+Down on a
        // closed list.
        QTest::keyClick(grid.Line(), Qt::Key_Escape);
    }
}

// A row that measures and draws its list items itself.
class TMeasuringRow : public TXSDSchemaEditor
{
public:
    using TXSDSchemaEditor::TXSDSchemaEditor;
    // Records the drawn values in order, a selected one with a star appended, such as "abd*".
    QStringList Drawn;
    // The fixed 300 by 25 ignores the value and differs from the list's own defaults, so the
    // list's size shows whether the row was asked.
    void ListMeasureWidth(const QString&, TCanvas&, int32_t& Width) override { Width = 300; }
    void ListMeasureHeight(const QString&, TCanvas&, int32_t& Height) override { Height = 25; }
    void ListDrawValue(const QString& Value, TCanvas& Canvas, const TRect& Rect, bool Selected) override
    {
        Drawn << Value + (Selected ? QStringLiteral("*") : QString());
        Canvas.Painter()->fillRect(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()), Qt::red);
    }
};

TEST_F(ListButton, TheRowMeasuresAndDrawsTheListItems)
{
    Load("c", ptPickList, QStringLiteral("<n c='abd'/>"));
    auto row = std::make_unique<TMeasuringRow>(grid.DataDoc.get(), nullptr, &grid,
                                               Decl(*grid.SchemaDoc, QStringLiteral("c")));
    // Kept for reading Drawn later; the grid owns the row after the move, so the pointer holds
    // only as long as the grid keeps this row.
    TMeasuringRow* measuring = row.get();
    grid.Row = std::move(row);
    // Opening the list selects the item equal to the completed value. It is set by hand here
    // because nothing is typed.
    grid.Edit->AutoCompleteFull = QStringLiteral("abd");
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    // Three items of 25 pixels and the 2 extra ones give 77.
    EXPECT_EQ(List()->height(), 3 * 25 + 2);
    EXPECT_EQ(List()->width(), 300);
    EXPECT_EQ(List()->ItemRect(1).Height(), 25);
    EXPECT_EQ(List()->ItemIndex(), 1); // the completed value is selected
    // Grabbing forces the viewport to paint, which also fills Drawn before it is checked.
    const QImage image = List()->viewport()->grab().toImage();
    // The second item covers rows 25 to 49, so row 30 must show the red the measuring row fills it
    // with.
    EXPECT_EQ(image.pixel(10, 30), qRgb(255, 0, 0));
    EXPECT_TRUE(measuring->Drawn.contains(QStringLiteral("abd*")));
    EXPECT_TRUE(measuring->Drawn.contains(QStringLiteral("Xyz")));
}

TEST_F(ListButton, TheListIsWidenedForLongItemsUpToTheGridsWidth)
{
    grid.Load(Values(2), QStringLiteral("<n/>"), QStringLiteral("n"), ptPickList);
    // The edit and the button share the 200-pixel cell, so this comes to 201 whatever the button's
    // width: the list starts one pixel left of the edit.
    const int plain = Button()->ButtonWidth() + grid.Line()->width() + 1;
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(List()->width(), plain);
    // Its right edge is the button's, its top the button's bottom.
    const QRect button = GlobalRect(Button());
    EXPECT_EQ(List()->geometry().right(), button.right());
    // QRect's bottom() is the last row inside, so one is added for the list to touch the button
    // without overlapping it.
    EXPECT_EQ(List()->geometry().top(), button.bottom() + 1);
    QTest::keyClick(grid.Line(), Qt::Key_Escape);

    const QString wide(25, u'W');
    grid.Load(Values(2, wide), QStringLiteral("<n/>"), QStringLiteral("n"), ptPickList);
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    const int wanted = QFontMetrics(Button()->font()).horizontalAdvance(wide) + 4;
    // Guards the next check: the text must be narrower than the grid, or the grid's width would
    // cap the list and hide a wrong measure.
    ASSERT_LT(wanted, grid.width());
    EXPECT_EQ(List()->width(), std::max(wanted, plain));
    QTest::keyClick(grid.Line(), Qt::Key_Escape);

    grid.Load(Values(2, QString(10000, u'W')), QStringLiteral("<n/>"), QStringLiteral("n"), ptPickList);
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    // Ten thousand characters would be far wider than the grid, so the inner width of the grid is
    // the cap.
    EXPECT_EQ(List()->width(), grid.contentsRect().width());
}

TEST_F(ListButton, AListNearTheScreensBottomOpensAboveTheButton)
{
    // The cell is moved before Load, because loading places the editor and the button in it.
    grid.Cell = Bounds(85, 250, 200, 20); // the button's bottom at 370 on the 600-pixel screen
    grid.Load(Values(20), QStringLiteral("<n/>"), QStringLiteral("n"), ptPickList);
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    const QRect button = GlobalRect(Button());
    // Makes sure the list really does not fit below: from 370 down, 20 lines plus 2 pixels pass
    // 600 once a line is 12 pixels or higher.
    ASSERT_GT(button.bottom() + 1 + List()->height(), 600);
    // Opened upwards, the list ends exactly where the button begins; the right edges still agree.
    EXPECT_EQ(List()->geometry().bottom() + 1, button.top());
    EXPECT_EQ(List()->geometry().right(), button.right());
}

TEST_F(ListButton, TheCheckListTicksTheStoredKeysAndWritesThemInItemOrder)
{
    grid.Handler = true;
    // Each entry pairs a stored key with a shown text: the row stores "k1" while the list displays
    // "One".
    grid.Dictionary = std::make_shared<TFakeDictionary>(TFakeDictionary{
        {QStringLiteral("k1"), QStringLiteral("One")},
        {QStringLiteral("k2"), QStringLiteral("Two")},
        {QStringLiteral("k3"), QStringLiteral("Three")}});
    // The keys are stored out of order on purpose, to tell the order of the data from the order of
    // the items.
    Load("m", ptPickList, QStringLiteral("<n m='k3,k1'/>"));
    EXPECT_TRUE(Button()->CheckMode);
    EXPECT_TRUE(Button()->Arrow());
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Button()->ListVisible());
    TZCheckList* checks = grid.Checks();
    EXPECT_TRUE(checks->Widget()->isVisible());
    EXPECT_TRUE(List()->isHidden());
    EXPECT_TRUE(Button()->hasFocus());
    EXPECT_EQ(checks->Items(), QStringList({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
    EXPECT_EQ(checks->IdList, QStringList({QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}));
    EXPECT_TRUE(checks->Checked(0));
    EXPECT_FALSE(checks->Checked(1));
    EXPECT_TRUE(checks->Checked(2));
    const int h = Button()->ListItemHeight();
    // A line of the check list is 2 pixels higher than one of the plain list: with h = 18 this
    // gives 3 * 20 + 2 = 62.
    EXPECT_EQ(checks->Widget()->height(), 3 * (h + 2) + 2);

    // A click on a check writes at once, in item order, without the grid's change events.
    checks->ListWidget()->item(1)->setCheckState(Qt::Checked);
    checks->ListWidget()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(grid.Stored(QStringLiteral("m")), QStringLiteral("k1,k3"));
    EXPECT_TRUE(grid.Log.filter(QStringLiteral("Apply")).isEmpty());

    // Space on the button ticks the current item of the list.
    QTest::keyClick(grid.Line(), Qt::Key_Down); // no effect: the button has the focus
    // The current item and its check mark are separate: this moves the current item, and Space
    // then ticks it.
    checks->SetItemIndex(1);
    QTest::keyClick(Button(), Qt::Key_Space);
    EXPECT_EQ(grid.Stored(QStringLiteral("m")), QStringLiteral("k1,k2,k3"));

    const QList<QAction*> actions = checks->Menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Выбрать все"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Убрать все"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Инвертировать"));
    // Each menu action stores its result at once, with the list still open. Clearing all leaves an
    // empty value.
    actions[1]->trigger();
    EXPECT_EQ(grid.Stored(QStringLiteral("m")), QString());
    actions[0]->trigger();
    EXPECT_EQ(grid.Stored(QStringLiteral("m")), QStringLiteral("k1,k2,k3"));
    // Leaves k1 and k3 ticked, so inverting must give k2 alone.
    checks->SetChecked(1, false);
    actions[2]->trigger();
    EXPECT_EQ(grid.Stored(QStringLiteral("m")), QStringLiteral("k2"));

    // Closing shows the stored value.
    QTest::keyClick(Button(), Qt::Key_Escape);
    EXPECT_FALSE(Button()->ListVisible());
    EXPECT_TRUE(checks->Widget()->isHidden());
    // The edit shows the dictionary's text "Two" for the stored key k2.
    EXPECT_EQ(grid.Line()->text(), QStringLiteral("Two"));
    EXPECT_TRUE(grid.Line()->hasFocus());
}

TEST_F(ListButton, ACheckListOfAnEnumerationKeysItsValues)
{
    Load("k", ptPickList, QStringLiteral("<n k='k2'/>"));
    QTest::mouseClick(Button(), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(Button()->ListVisible());
    TZCheckList* checks = grid.Checks();
    // An enumeration has no separate texts, so the values serve as keys too.
    EXPECT_EQ(checks->IdList, checks->Items());
    EXPECT_TRUE(checks->Checked(1));
    checks->ListWidget()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(grid.Stored(QStringLiteral("k")), QString());
    checks->ListWidget()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(grid.Stored(QStringLiteral("k")), QStringLiteral("k1"));
    // The row refuses a value outside its enumeration: the refusal is reported and the
    // stored value stays.
    checks->ListWidget()->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(grid.Stored(QStringLiteral("k")), QStringLiteral("k1"));
    EXPECT_EQ(Errors, QStringList({QStringLiteral("Значения k1,k3 нет в списке")}));
    // The message was expected; left in the list it would fail the check in TearDown.
    Errors.clear();
}

TEST_F(ListButton, TypedCharactersSearchTheListOnTheSteppedClock)
{
    const QString body = QStringLiteral(
        "<P:attribute name='n'><P:simpleType><P:restriction base='P:string'>"
        "<P:enumeration value='Apple'/><P:enumeration value='Apricot'/><P:enumeration value='Banana'/>"
        "<P:enumeration value='Яблоко'/></P:restriction></P:simpleType></P:attribute>");
    grid.Load(body, QStringLiteral("<n/>"), QStringLiteral("n"), ptPickList);
    QTest::keyClick(grid.Line(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(grid.Line(), Qt::Key_Down); // the button takes the keys
    ASSERT_TRUE(Button()->hasFocus());

    // The search compares beginnings without regard to case: "a" and "ap" fit Apple and Apricot,
    // and "apr" leaves Apricot at index 1.
    QTest::keyClicks(Button(), QStringLiteral("apr"));
    EXPECT_EQ(List()->FSearchText, QStringLiteral("apr"));
    EXPECT_EQ(List()->ItemIndex(), 1);
    TestThreadClock().Advance(2000); // not more than 2000 ms: the search goes on
    QTest::keyClick(Button(), Qt::Key_I);
    EXPECT_EQ(List()->FSearchText, QStringLiteral("apri"));
    // One millisecond over the limit starts a new search, so "b" replaces "apri" instead of
    // extending it.
    TestThreadClock().Advance(2001);
    QTest::keyClick(Button(), Qt::Key_B);
    EXPECT_EQ(List()->FSearchText, QStringLiteral("b"));
    EXPECT_EQ(List()->ItemIndex(), 2);
    TypeChar(Button(), u'я');
    EXPECT_EQ(List()->ItemIndex(), 2); // "bя" matches nothing
    // Backspace drops the whole search text, both characters of it, and not just the last one.
    QTest::keyClick(Button(), Qt::Key_Backspace);
    EXPECT_EQ(List()->FSearchText, QString());
    TypeChar(Button(), u'Я');
    EXPECT_EQ(List()->ItemIndex(), 3);

    // Characters outside #32..#1103 never reach a search.
    QTest::keyClick(Button(), Qt::Key_Backspace);
    TypeChar(Button(), QChar(0x4e00));
    // 1104 is the first code past the upper limit; the small "я" typed above is 1103, the last one
    // accepted.
    TypeChar(Button(), QChar(1104));
    EXPECT_EQ(List()->FSearchText, QString());
    EXPECT_EQ(List()->ItemIndex(), 3);

    // At most 32 characters are kept.
    QTest::keyClicks(Button(), QString(40, u'a'));
    EXPECT_EQ(List()->FSearchText.size(), 32);
    EXPECT_TRUE(Button()->ListVisible());
}

TEST_F(ListButton, ButtonClickUsesTheFileDialogTheSelectorOrTheGridsEvent)
{
    Load("f", ptEllipsis);
    // One answer is queued, so the first click consumes it and the second finds none, which stands
    // for a cancelled dialog.
    dialogs->Answers << QStringLiteral("/tmp/chosen.txt");
    Button()->ButtonClick();
    EXPECT_EQ(dialogs->Log, QStringList({QStringLiteral("BrowseFile: ||All files (*.*)")}));
    EXPECT_EQ(grid.Stored(QStringLiteral("f")), QStringLiteral("/tmp/chosen.txt"));
    EXPECT_EQ(grid.Line()->text(), QStringLiteral("/tmp/chosen.txt"));
    Button()->ButtonClick(); // cancelled: nothing changes
    EXPECT_EQ(grid.Stored(QStringLiteral("f")), QStringLiteral("/tmp/chosen.txt"));

    TSelectorServer server;
    const auto selector = std::make_shared<TFakeSelector>();
    // The selector is registered under the name without the leading # that the row's id carries.
    server.Selectors[QStringLiteral("people")] = selector;
    Load("p", ptEllipsis, QStringLiteral("<n p='7'/>"));
    Button()->ButtonClick();
    // The fake selector appends a plus to the value it is given, which shows that the stored 7 was
    // passed in. The edit shows the selector's text for the new value, not the value itself.
    EXPECT_EQ(grid.Stored(QStringLiteral("p")), QStringLiteral("7+"));
    EXPECT_EQ(grid.Line()->text(), QStringLiteral("<7+>"));
    // What is shown is the stored value's text, not an edit that leaving would store.
    EXPECT_FALSE(grid.Edit->Modified());

    Load("e", ptEllipsis);
    grid.Log.clear();
    QTest::mouseClick(Button(), Qt::LeftButton, {}, QPoint(3, 3)); // a release on the pressed button
    EXPECT_EQ(grid.Log, QStringList({QStringLiteral("DblClick"), QStringLiteral("Button")}));
}

TEST_F(ListButton, ClickingTheCheckBoxTogglesTheValue)
{
    Load("b", ptCheck, QStringLiteral("<n b='false'/>"));
    QTest::mouseClick(Button(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(grid.Stored(QStringLiteral("b")), QStringLiteral("true"));
    // A release away from the button does nothing.
    SendMouse(Button(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    SendMouse(Button(), QEvent::MouseMove, QPoint(100, 5), Qt::NoButton, Qt::LeftButton);
    SendMouse(Button(), QEvent::MouseButtonRelease, QPoint(100, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.Stored(QStringLiteral("b")), QStringLiteral("true"));
}

// --- The button's look ---

int CountColour(const QImage& Image, QRgb Colour)
{
    // Only exact matches count, so blended edge pixels are left out and the total can be compared
    // with a computed area.
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            count += Image.pixel(x, y) == Colour;
    return count;
}

TEST_F(ListButton, TheEllipsisIsThreeBlackSquaresOnTheCentreLine)
{
    Load("e", ptEllipsis);
    // The side is an eighth of the button's width and at least one pixel. A 16-pixel button gives
    // side 2, twelve black pixels in total, and squares starting at x = 3, 7 and 11.
    const int side = std::max(Button()->ButtonWidth() / 8, 1);
    const QImage image = Button()->grab().toImage();
    const int w = image.width();
    const int h = image.height();
    EXPECT_EQ(CountColour(image, qRgb(0, 0, 0)), 3 * side * side);
    const int x = w / 2 - side / 2;
    const int y = h / 2 - side / 2;
    for (const int left : {x - 2 * side, x, x + 2 * side})
        EXPECT_EQ(image.pixel(left, y), qRgb(0, 0, 0)) << left;
    // The gap between two squares is as wide as a square, so the pixel just right of the middle
    // one must not be black.
    EXPECT_NE(image.pixel(x + side, y), qRgb(0, 0, 0));

    // Pressed, the squares move one pixel right and down.
    SendMouse(Button(), QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    const QImage pressed = Button()->grab().toImage();
    EXPECT_EQ(pressed.pixel(x + 1, y + 1), qRgb(0, 0, 0));
    // The same count shows that the squares moved as a whole and were not cut or enlarged.
    EXPECT_EQ(CountColour(pressed, qRgb(0, 0, 0)), 3 * side * side);
    // Released away from the button, so the press does not end as a click that would open the
    // row's dialog.
    SendMouse(Button(), QEvent::MouseButtonRelease, QPoint(200, 2), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ListButton, TheArrowAndTheCheckBoxAreDrawnOnTheButtonFace)
{
    Load("c", ptPickList);
    const QImage arrow = Button()->grab().toImage();
    // The colour comes from the button's own palette, since the button is compared here and not a
    // free image.
    const uint32_t bgr = ColorToRGB(clBtnFace, ControlPalette(Button()));
    const QRgb face = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    // The arrow darkens pixels round the centre; the corners are the face.
    EXPECT_EQ(arrow.pixel(0, 0), face);
    // The arrow's exact shape is left open; a few clearly dark pixels are enough.
    int dark = 0;
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x)
            dark += qGray(arrow.pixel(x, y)) < 100;
    EXPECT_GT(dark, 3);

    // A check row shows the check box, marked by the row's value, at the button's left.
    const auto box = [&](bool checked) {
        QImage image(Button()->width() + 2, Button()->height() + 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(face);
        TCanvas canvas(&image);
        DrawCheckBox(canvas, Bounds(0, 0, image.width(), image.height()), checked, false);
        canvas.EndPaint();
        // QImage's comparison also looks at the format, so this image and the grabbed one are both
        // brought to RGB32.
        return image.copy(1, 1, Button()->width(), Button()->height()).convertToFormat(QImage::Format_RGB32);
    };
    Load("b", ptCheck, QStringLiteral("<n b='true'/>"));
    EXPECT_EQ(Button()->grab().toImage().convertToFormat(QImage::Format_RGB32), box(true));
    Load("b", ptCheck, QStringLiteral("<n b='false'/>"));
    EXPECT_EQ(Button()->grab().toImage().convertToFormat(QImage::Format_RGB32), box(false));
}

} // namespace
