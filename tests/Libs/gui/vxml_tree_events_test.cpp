// The grid under real events: Ctrl-clicks select rows, an in-place edit writes into every
// selected row, the header's popup menu offers copying, printing and (with Shift) the
// designer; the content as tab-separated text.
#include "Libs/gui/support/grid_test_util.h"

#include "html/controls/common/input_state.h"
#include "platform/components/application_errors.h"
#include "platform/system/clipboard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Five rows of NAME and CITY.
struct TEventGrid : TShownGrid
{
    // Rows 2 and 4 lack CITY on purpose: the tests see an edit create the attribute and a copied
    // line keep its empty cell.
    TEventGrid()
        : Data(Packet(QStringLiteral("<FIELD name=\"NAME\" caption=\"Name\"/><FIELD name=\"CITY\" caption=\"City\"/>"),
                      QStringLiteral("<R NAME=\"a\" CITY=\"Tver\"/><R NAME=\"b\" CITY=\"Kazan\"/><R NAME=\"c\"/>"
                                     "<R NAME=\"d\" CITY=\"Samara\"/><R NAME=\"e\"/>")))
    {
        Grid.AssignDatapacket(Data.get());
        // Ctrl-clicks need multiple selection and F2 needs editing, so both are switched on for
        // every test of this fixture.
        Grid.SetMultiSelect(true);
        Grid.SetEditable(true);
        Grid.activateWindow();
        // Lets the activation take effect before a test sends keys, which depend on the focus.
        QApplication::processEvents();
    }
    // Computed afresh for each click, so it stays right after columns or rows have moved. The
    // rectangle is in viewport coordinates, which is why Click aims at the viewport.
    QPoint CellCentre(int Row, int Column)
    {
        const TRect R = Grid.GetDisplayRect(Top(Row), Column);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    void Click(int Row, int Column, Qt::KeyboardModifiers Modifiers)
    {
        QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Modifiers, CellCentre(Row, Column));
    }
    TXMLNode* Row(int Index) { return Grid.XML(Top(Index)); }
    // F2 on the focused cell; the line edit that opens.
    QLineEdit* OpenEditor()
    {
        // Editors of earlier edits are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::keyClick(&Grid, Qt::Key_F2);
        // findChild takes the first line edit it meets, so a closed editor still waiting for its
        // deferred deletion could be mistaken for the new one; the flush above prevents that. Null
        // means that no editor opened.
        return Grid.IsEditing() ? Grid.viewport()->findChild<QLineEdit*>() : nullptr;
    }
    // Edits the focused cell as a user does: F2, the new text typed, Enter.
    void EditFocusedCell(const QString& Text)
    {
        QLineEdit* editor = OpenEditor();
        // A fatal assertion leaves just this helper, not the test that called it, and it needs the
        // helper to return void.
        ASSERT_NE(editor, nullptr);
        // With the old text selected, the first key typed replaces it; otherwise the new text
        // would be added to the old.
        editor->selectAll();
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Runs whatever closing the editor has posted, so that callers can look at the rows at
        // once.
        QApplication::processEvents();
    }

    std::unique_ptr<TXMLNode> Data;
};

// The recorded input state says whether Shift is held while it lives.
struct TScriptedShift
{
    // SetInputState hands back the state it replaces, which the destructor restores. Down is
    // captured by value since the parameter is gone once the constructor returns. Overlapping
    // instances have to end in reverse order of their creation.
    explicit TScriptedShift(bool Down) : Previous(SetInputState({{}, {}, [Down] { return Down; }})) {}
    ~TScriptedShift() { SetInputState(Previous); }
    TInputState Previous;
};

// Right-clicks the header as the window system reports it, and answers the menu shown.
QMenu* PopUpHeaderMenu(framework::TVXMLTree& Grid)
{
    QWidget* target = Grid.header()->viewport();
    const QPoint pos(10, Grid.header()->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    // sendEvent delivers at once, so HeaderMenu is already set when it is read below. Callers take
    // the pointer anew after each popup.
    QApplication::sendEvent(target, &event);
    return Grid.HeaderMenu;
}

// Separators become "-", so one list comparison covers the order of the items and where the groups
// are divided.
QStringList ActionTexts(const QMenu* Menu)
{
    QStringList texts;
    for (const QAction* action : Menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Null when no item has the text, which a test uses to show that an item is absent. Callers that
// trigger the result at once rely on the item being there.
QAction* ActionNamed(const QMenu* Menu, const QString& Text)
{
    for (QAction* action : Menu->actions())
        if (action->text() == Text)
            return action;
    return nullptr;
}

} // namespace

TEST(VXMLTreeEvents, CtrlClicksSelectThreeRowsAndAnEditChangesAllThree)
{
    TEventGrid t;
    // The plain click starts the selection with row 0; the Ctrl-clicks then add rows 2 and 3 to
    // it.
    t.Click(0, 1, Qt::NoModifier);
    t.Click(2, 1, Qt::ControlModifier);
    t.Click(3, 1, Qt::ControlModifier);
    ASSERT_EQ(t.Grid.SelectedCount(), 3);
    EXPECT_EQ(t.Grid.GetSelected(), (std::vector<TVirtualNode*>{t.Top(0), t.Top(2), t.Top(3)}));
    // The last row clicked has the focus, so the editor opens there; the other two rows change
    // just because they are selected.
    EXPECT_EQ(t.Grid.FocusedNode(), t.Top(3));
    EXPECT_EQ(t.Grid.Focused(), t.Row(3));

    std::vector<QString> newTexts;
    // Collects the texts instead of counting, so that the comparison below shows both the value
    // and that three changed rows raise one event.
    t.Grid.OnNewText = [&](TVirtualStringTree*, TVirtualNode*, int32_t Column, const QString& Text) {
        EXPECT_EQ(Column, 1);
        newTexts.push_back(Text);
    };
    t.EditFocusedCell(QStringLiteral("Omsk"));
    // Row 2 had no CITY before, so the edit has to add the attribute there, not merely overwrite
    // it.
    for (const int i : {0, 2, 3}) {
        EXPECT_EQ(t.Row(i)->GetAttr(QStringLiteral("CITY")), u"Omsk") << i;
        EXPECT_EQ(t.Row(i)->GetAttr(QStringLiteral("_changed")), u"1") << i;
    }
    // A row that was not edited has no _changed attribute at all, which GetAttr reports as an
    // empty text.
    for (const int i : {1, 4})
        EXPECT_EQ(t.Row(i)->GetAttr(QStringLiteral("_changed")), u"") << i;
    EXPECT_EQ(t.Row(1)->GetAttr(QStringLiteral("CITY")), u"Kazan");
    // The base's new-text event follows, once.
    EXPECT_EQ(newTexts, std::vector<QString>{QStringLiteral("Omsk")});
    // The cells show the new text.
    EXPECT_EQ(t.Grid.GetText(t.Top(2), 1), u"Omsk");
}

TEST(VXMLTreeEvents, AnEditOfOneRowChangesThatRowAndEscapeChangesNothing)
{
    TEventGrid t;
    t.Click(1, 0, Qt::NoModifier);
    ASSERT_EQ(t.Grid.SelectedCount(), 1);
    t.EditFocusedCell(QStringLiteral("bee"));
    EXPECT_EQ(t.Row(1)->GetAttr(QStringLiteral("NAME")), u"bee");
    EXPECT_EQ(t.Row(1)->GetAttr(QStringLiteral("_changed")), u"1");
    EXPECT_EQ(t.Row(0)->GetAttr(QStringLiteral("_changed")), u"");

    // Moves the selection away from row 1, so that the cancelled edit concerns a row without any
    // change so far.
    t.Click(4, 0, Qt::NoModifier);
    QLineEdit* editor = t.OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"e") << "the editor starts with the cell's text";
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(t.Row(4)->GetAttr(QStringLiteral("NAME")), u"e");
    EXPECT_EQ(t.Row(4)->GetAttr(QStringLiteral("_changed")), u"");
}

TEST(VXMLTreeEvents, TheHeaderMenuListsColumnsThenCopyAndPrint)
{
    TEventGrid t;
    TScopedAppServer server;
    const TScriptedShift noShift(false);
    QMenu* menu = PopUpHeaderMenu(t.Grid);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(ActionTexts(menu), (QStringList{QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("-"),
                                              QStringLiteral("Копировать в буфер"), QStringLiteral("Печать")}));
    // The check mark of a column item shows that the column is visible.
    EXPECT_TRUE(menu->actions()[0]->isChecked());

    ActionNamed(menu, QStringLiteral("Печать"))->trigger();
    // Printing is left to the application server: the grid passes itself with the name PRINT and
    // neither a frame nor data.
    ASSERT_EQ(server.Server.Edits.size(), 1u);
    EXPECT_EQ(server.Server.Edits[0].Component, &t.Grid);
    EXPECT_EQ(server.Server.Edits[0].Name, u"PRINT");
    EXPECT_EQ(server.Server.Edits[0].Frame, nullptr);
    EXPECT_EQ(server.Server.Edits[0].Data, nullptr);

    // Empties the clipboard first, so the text compared below can come from nowhere but the menu
    // item.
    SetClipboardText(QString());
    ActionNamed(menu, QStringLiteral("Копировать в буфер"))->trigger();
    // A missing CITY still gets its tab, as in "c\t", so each line has the same number of cells.
    // The last line ends with CR LF too.
    EXPECT_EQ(ClipboardText(), QStringLiteral("Name\tCity\r\na\tTver\r\nb\tKazan\r\nc\t\r\nd\tSamara\r\ne\t\r\n"));

    // The column items show and hide the columns; each popup lists them afresh.
    ActionNamed(menu, QStringLiteral("City"))->trigger();
    EXPECT_FALSE(t.Grid.Header().Columns()[1]->Visible());
    menu->hide();
    menu = PopUpHeaderMenu(t.Grid);
    // Counting the item shows that a second popup does not add its items to those of the first.
    EXPECT_EQ(ActionTexts(menu).count(QStringLiteral("Печать")), 1);
    EXPECT_FALSE(ActionNamed(menu, QStringLiteral("City"))->isChecked());
    // Name is the one visible column after City was hidden; its item is disabled so that the
    // header cannot be emptied.
    EXPECT_FALSE(ActionNamed(menu, QStringLiteral("Name"))->isEnabled()) << "the last column shown stays";
    menu->hide();
}

TEST(VXMLTreeEvents, TheDesignerItemComesOnlyWithShift)
{
    TEventGrid t;
    TScopedAppServer server;
    {
        // Lives in its own block so that the previous state is back before the part without Shift
        // sets its own.
        const TScriptedShift shift(true);
        QMenu* menu = PopUpHeaderMenu(t.Grid);
        EXPECT_EQ(ActionTexts(menu).mid(2), (QStringList{QStringLiteral("-"), QStringLiteral("Копировать в буфер"),
                                                         QStringLiteral("Печать"), QStringLiteral("Дизайнер")}));
        // Without OnDesigner the server edits the component with an empty name.
        ActionNamed(menu, QStringLiteral("Дизайнер"))->trigger();
        ASSERT_EQ(server.Server.Edits.size(), 1u);
        EXPECT_EQ(server.Server.Edits[0].Component, &t.Grid);
        EXPECT_EQ(server.Server.Edits[0].Name, u"");
        // With it, OnDesigner alone.
        int designs = 0;
        // Set while the menu is already open, so the choice between the event and the server is
        // made when the item is triggered, not when the menu is built.
        t.Grid.OnDesigner = [&](QObject* Sender) {
            EXPECT_EQ(Sender, &t.Grid);
            ++designs;
        };
        ActionNamed(menu, QStringLiteral("Дизайнер"))->trigger();
        EXPECT_EQ(designs, 1);
        // Still the one edit from before: with the event set, the server is not asked.
        EXPECT_EQ(server.Server.Edits.size(), 1u);
        menu->hide();
    }
    const TScriptedShift noShift(false);
    QMenu* menu = PopUpHeaderMenu(t.Grid);
    EXPECT_EQ(ActionNamed(menu, QStringLiteral("Дизайнер")), nullptr);
    menu->hide();
}

TEST(VXMLTreeEvents, PrintingWithoutAServerGoesToTheErrorHandler)
{
    TEventGrid t;
    // Taken out by hand since TScopedAppServer would install a server; put back below before the
    // result is checked.
    framework::TAppServer* previous = std::exchange(framework::AppServer, nullptr);
    QStringList errors;
    // The handler holds a reference to errors, so the earlier handler has to be back before this
    // function ends.
    const TApplicationErrorHandler handler = SetApplicationErrorHandler([&](const QString& M) { errors << M; });
    const TScriptedShift noShift(false);
    QMenu* menu = PopUpHeaderMenu(t.Grid);
    ActionNamed(menu, QStringLiteral("Печать"))->trigger();
    menu->hide();
    SetApplicationErrorHandler(handler);
    framework::AppServer = previous;
    // Exactly one report, and nothing thrown out of trigger(), which would have ended the test
    // before this point.
    EXPECT_EQ(errors.size(), 1);
}

TEST(VXMLTreeEvents, TheContentFollowsTheShownColumnsAndExpandedNodes)
{
    TShownGrid t;
    const auto packet = Packet(QStringLiteral("<FIELD name=\"A\" caption=\"First\"/><FIELD name=\"B\" caption=\"Second\"/>"
                                              "<FIELD name=\"C\" caption=\"Third\"/>"),
                               QStringLiteral("<R A=\"1\" B=\"x\" C=\"p\" TREELEVEL=\"0\"/>"
                                              "<R A=\"2\" B=\"y\" C=\"q\" TREELEVEL=\"1\"/>"
                                              "<R A=\"3\" B=\"z\" C=\"r\" TREELEVEL=\"0\"/>"));
    t.Grid.AssignDatapacket(packet.get());
    // Moving the first column to position 2 gives the order Second, Third, First; with Second
    // hidden, the text has Third and then First.
    t.Grid.Header().Columns()[0]->SetPosition(2);
    t.Grid.Header().Columns()[1]->SetVisible(false);
    // Row 2 lies below the collapsed row 1 and is left out; once that node is expanded, it follows
    // its parent in the text below.
    EXPECT_EQ(t.Grid.ContentToText(u'\t'), QStringLiteral("Third\tFirst\r\np\t1\r\nr\t3\r\n"));
    t.Grid.expand(t.Grid.IndexOf(t.Top(0), 0));
    EXPECT_EQ(t.Grid.ContentToText(u';'), QStringLiteral("Third;First\r\np;1\r\nq;2\r\nr;3\r\n"));
}
