// The grid's tool bar: a button per user action of the frame's data class, their
// menus, states and shortcuts, and the runs they start on the frame.
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/frames/loaders/toolbar_loader.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/model/model_actions.h"
#include "Libs/services/data/typed_dictionaries.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/forms/tool_bar.h"
#include "platform/images/image_list.h"
#include "platform/lists/string_list.h"
#include "platform/menus/action_list.h"
#include "platform/menus/menus.h"
#include "support/gui_frame_host.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace toolbar_loader_test {

using namespace framework;
using namespace gui_frame_host;
using namespace Qt::Literals::StringLiterals;

namespace {

// The host's action class: it reads a dictionary reference and a shortcut text from
// its rows.
class TTestAction : public TXAction
{
public:
    void Load(const TXMLNode& A, int32_t AClass) override
    {
        // The base class reads its own attributes first; the two host attributes are added
        // afterwards and served by the overrides below.
        TXAction::Load(A, AClass);
        fDictionary = A.GetAttr(u"DICTIONARY"_s);
        fShortCut = A.GetAttr(u"SHORTCUT"_s);
    }
    QString DictionaryReference() const override { return fDictionary; }
    QString ShortCutText() const override { return fShortCut; }

private:
    QString fDictionary;
    QString fShortCut;
};

// A frame that records the runs it is asked for.
class TRecordingGUIFrame : public TGUIFrame
{
public:
    using TGUIFrame::TGUIFrame;

    // Nothing is run: the call becomes one line of text, such as "Execute 101 row=1 field=NAME
    // sub= by=button". The sender's type tells how the run began: a TAction means a shortcut, a
    // TMenuItem a menu item, and anything else counts as a button. SubAction is frame state, so it
    // is copied at the moment of the call.
    void ExecuteAction(TXAction* Action, TXMLNode* RecData, TObjectBase* Button, const QString& Field) override
    {
        Calls << u"Execute %1 row=%2 field=%3 sub=%4 by=%5"_s.arg(
            QString::number(Action->ID), RecordText(RecData), Field, SubAction,
            dynamic_cast<TAction*>(Button) ? u"shortcut"_s : dynamic_cast<TMenuItem*>(Button) ? u"item"_s : u"button"_s);
    }
    void RunScenario(int32_t ScenarioID, const QString& Caption) override
    {
        // The caption is filled in last, so a percent sign in an object's name is not taken for a
        // placeholder.
        Calls << u"Scenario %1 %2"_s.arg(ScenarioID).arg(Caption);
    }
    void PrintDocument(int32_t DocumentID, const QString& Caption) override
    {
        Calls << u"Print %1 %2"_s.arg(DocumentID).arg(Caption);
    }

    // Runs in the order they were asked for. Tests with several phases clear the list between
    // them, so that a later check sees only its own runs.
    QStringList Calls;
};

// ID 7 is left out on purpose: the missing-class test loads a frame for it and expects the error.
// Classes 5, 6 and 8 get their actions in the fixture's constructor.
const QString Classes = uR"x(<ROWDATA>
  <R ID="5" NAME="Orders" CAPTION="Orders"/>
  <R ID="6" NAME="Linked" CAPTION="Linked"/>
  <R ID="8" NAME="Lost" CAPTION="Lost"/>
</ROWDATA>)x"_s;

// Class 5: a plain action with a shortcut, a record-bound one, a "-" caption, SAVE, one
// with two sub-actions (the second needs a record), one choosing by the row's TYPE, a
// right the user lacks, and dictionary actions (one resolvable only with the master's
// record, one never).
const QString OrderActions = uR"x(<ROWDATA>
  <R ID="101" OPERATION_ID="1" NAME="ADD" CAPTION="Добавить" HINT="Новая запись" IMAGEINDEX="1" GROUP_INDEX="0" SHORTCUT="Ctrl+N"/>
  <R ID="102" OPERATION_ID="2" NAME="EDIT" CAPTION="Изменить" GROUP_INDEX="0" USE_OBJECT="1"/>
  <R ID="103" OPERATION_ID="3" NAME="SEP" CAPTION="-" GROUP_INDEX="1"/>
  <R ID="104" OPERATION_ID="4" NAME="SAVE" CAPTION="Сохранить" GROUP_INDEX="1" SHORTCUT="F2"/>
  <R ID="105" OPERATION_ID="5" NAME="KIND" CAPTION="Вид" GROUP_INDEX="1">
    <S ID="151" OPERATION_ID="6" NAME="K1" CAPTION="Первый" HINT="Первый вид" GROUP_INDEX="1"/>
    <S ID="152" OPERATION_ID="7" NAME="K2" CAPTION="Второй" GROUP_INDEX="1" USE_OBJECT="1"/>
  </R>
  <R ID="106" OPERATION_ID="8" NAME="TYPED" CAPTION="По типу" GROUP_INDEX="1" SHORTCUT="Ctrl+T" SCHEMA="&lt;xsd:element name=&quot;*&quot;/&gt;">
    <S ID="161" OPERATION_ID="9" NAME="TA" CAPTION="A" GROUP_INDEX="1" SCHEMA="&lt;xsd:element name=&quot;a&quot;/&gt;"/>
    <S ID="162" OPERATION_ID="9" NAME="TB" CAPTION="B" GROUP_INDEX="1" SCHEMA="&lt;xsd:element name=&quot;b&quot;/&gt;"/>
  </R>
  <R ID="107" OPERATION_ID="10" NAME="DEL" CAPTION="Удалить" GROUP_INDEX="1" ACCESS="3"/>
  <R ID="108" OPERATION_ID="11" NAME="CITY" CAPTION="Город" GROUP_INDEX="2" DICTIONARY="cities"/>
  <R ID="109" OPERATION_ID="12" NAME="STREET" CAPTION="Улица" GROUP_INDEX="2" DICTIONARY="streets(CITY)"/>
  <R ID="110" OPERATION_ID="13" NAME="NOWHERE" CAPTION="Нигде" GROUP_INDEX="2" DICTIONARY="nowhere"/>
</ROWDATA>)x"_s;

// Class 6: the linked documents and scenarios.
const QString LinkedActions = uR"x(<ROWDATA>
  <R ID="601" OPERATION_ID="20" NAME="PRINT" CAPTION="Печать" IMAGEINDEX="2" GROUP_INDEX="0"/>
  <R ID="602" OPERATION_ID="21" NAME="SCEN" CAPTION="Сценарии" IMAGEINDEX="3" GROUP_INDEX="0"/>
</ROWDATA>)x"_s;

// Objects linked to class 6: two documents and a scenario; a link whose class is not
// its object's, and a document linked to another class, are left out.
const QStringList LinkedSchema = {
    u"create table objects (object_id integer not null primary key, object_name varchar(40), class_id integer)"_s,
    u"create table gui_links (class_id integer, linked_object integer, linked_class integer)"_s,
    u"insert into objects values (1, 'Счёт', 200)"_s,
    u"insert into objects values (2, 'Акт', 200)"_s,
    u"insert into objects values (3, 'Обзвон', 223)"_s,
    u"insert into objects values (4, 'Чужой', 200)"_s,
    u"insert into gui_links values (6, 2, 200)"_s,
    u"insert into gui_links values (6, 1, 200)"_s,
    u"insert into gui_links values (6, 3, 223)"_s,
    u"insert into gui_links values (6, 3, 200)"_s,
    u"insert into gui_links values (9, 4, 200)"_s,
};

// Class 8: nothing but dictionaries that cannot be had.
const QString LostActions = uR"x(<ROWDATA>
  <R ID="801" OPERATION_ID="1" NAME="A" CAPTION="A" GROUP_INDEX="0" DICTIONARY="nowhere"/>
  <R ID="802" OPERATION_ID="2" NAME="B" CAPTION="B" GROUP_INDEX="0" DICTIONARY="streets(CITY)"/>
</ROWDATA>)x"_s;

class ToolbarLoader : public ::testing::Test
{
protected:
    // Prepares the data but loads no toolbar; each test calls Load itself, after any setup of its
    // own. The rows and the action factory are in place before LoadClasses runs.
    ToolbarLoader()
    {
        auto dialogs = std::make_unique<TScriptedDialogs>();
        // Ownership passes to the dialog service on the next line, so a plain pointer is kept for
        // reading the log.
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
        host.Provider.SetRows(u"CLASSES"_s, Classes);
        host.Provider.SetRows(u"CLASS_ACTIONS"_s, OrderActions, {5});
        host.Provider.SetRows(u"CLASS_ACTIONS"_s, LostActions, {8});
        host.Provider.SetRows(u"CLASS_ACTIONS"_s, LinkedActions, {6});
        host.Model->ActionClassFactory = CXAction::Of<TTestAction>();
        host.Model->LoadClasses();

        auto cities = std::make_shared<TStringDictionary>();
        for (const char* key : {"1", "2", "3", "4"})
            cities->Add(QString::fromLatin1(key), u"city "_s + QString::fromLatin1(key));
        // Kept as the concrete type so that a test can ask the dictionary for its own key order.
        Cities = cities.get();
        host.Server.Dictionaries[u"CITIES"_s] = cities;
        auto streets = std::make_shared<TStringDictionary>();
        streets->Add(u"s1"_s, u"Main street"_s);
        // The key is the looked-up form of a reference: the name in upper case and the parameter
        // already replaced by its value. The action's "streets(CITY)" finds this entry only when
        // CITY gives 7.
        host.Server.Dictionaries[u"STREETS(7)"_s] = streets;

        Grid = new TVXMLTree(&host.Window, &host.Window);
        Grid->XMLtoHeader(u"<HEADER><C HINT=\"ID\" WIDTH=\"50\"/><C HINT=\"NAME\" WIDTH=\"100\"/></HEADER>"_s);
        // The grid takes over the released document. The first row's TYPE "b" matches sub-action
        // 162 of the action TYPED, while the second row's "zz" matches none, which covers both
        // outcomes of the choice.
        Grid->LoadfromXML(TXMLNode::CreateDoc(u"<ROWDATA><R ID=\"1\" TYPE=\"b\" NAME=\"x\"/><R ID=\"2\" TYPE=\"zz\"/></ROWDATA>"_s).release(),
                          nullptr);
        Bar = new TToolBar(&host.Window, &host.Window);
    }
    ~ToolbarLoader() override
    {
        // The loader goes first because it was prepared with the frame and the bar. The frame may
        // still be null when a test never called Load, and deleting null does nothing. The grid
        // and the bar are not deleted here, as they were created with the window as owner.
        Loader.reset();
        delete Frame;
        SetDialogService(nullptr);
    }

    // A frame of the data class, and the loader loaded for it as the grid's loader does.
    void Load(int32_t DataClass, TXFrame* Master = nullptr)
    {
        // The cast holds because View was given TRecordingGUIFrame as its frame class. Load does
        // not free an earlier frame, so a test that loads twice must first reset Loader and then
        // delete Frame.
        Frame = static_cast<TRecordingGUIFrame*>(
            View.CreateXFrame(FullClass, &host.Window, host.Row(u"<F NAME=\"Orders\" DATACLASS=\"%1\"/>"_s.arg(DataClass))));
        Frame->SetMaster(Master);
        Loader = std::make_unique<TToolbarLoader>(&View);
        // The grid and the master are set before LoadComponent, since the first button states
        // already depend on the focused row and on the master's record.
        Loader->Tree = Grid;
        Loader->PrepareComponent(Bar, Frame);
        Loader->LoadComponent(host.Row(u"<Grid TOOLBAR=\"true\"/>"_s));
    }
    QStringList Captions() const
    {
        // A "-" action shows up here as an empty caption, so the expected lists have an empty
        // string where the separator stands.
        QStringList list;
        for (int32_t i = 0; i < Bar->ButtonCount(); ++i)
            list << Bar->Buttons(i)->Caption();
        return list;
    }
    // The button of the action with the ID; null for none.
    TToolButton* ButtonOf(int32_t ActionID) const
    {
        // Items holds only actions that got a button, so an action that was dropped gives null
        // here.
        for (const auto& item : Loader->Items)
            if (item->Action->ID == ActionID)
                return item->Button;
        return nullptr;
    }
    // Writes each item as "caption|hint", with "|off" added when it is disabled; an enabled item
    // without a hint ends in a bare bar. The button must have a dropdown menu, as it is used
    // without a check.
    static QStringList MenuOf(const TToolButton* Button)
    {
        QStringList list;
        const TMenuItem* root = Button->DropdownMenu()->Items();
        for (int32_t i = 0; i < root->Count(); ++i)
            list << root->Items(i)->Caption() + u'|' + root->Items(i)->Hint()
                        + (root->Items(i)->isEnabled() ? QString() : u"|off"_s);
        return list;
    }
    void Focus(int32_t Row, int32_t Column = 0)
    {
        // NoUpdate moves the current index without touching the selection, so the tests depend on
        // focus alone. Row counts from 0 while record IDs start at 1: Focus(0) is the record with
        // ID 1. The column decides the field passed to the frame, 0 for ID and 1 for NAME.
        Grid->selectionModel()->setCurrentIndex(Grid->IndexOf(Grid->RootNode()->Children.at(size_t(Row)).get(), Column),
                                                QItemSelectionModel::NoUpdate);
    }
    void Unfocus() { Grid->selectionModel()->clearCurrentIndex(); }
    QStringList Enabled() const
    {
        // A separator counts as a button, so its empty caption is listed as long as it is enabled.
        QStringList list;
        for (int32_t i = 0; i < Bar->ButtonCount(); ++i)
            if (Bar->Buttons(i)->Enabled())
                list << Bar->Buttons(i)->Caption();
        return list;
    }

    // Must stay above View, which is built from host.Model: members are created in this order and
    // destroyed in reverse.
    TGUIFrameHost host;
    TXView View{host.Model.get(), CXFrame::Of<TRecordingGUIFrame>(), Domain};
    TScriptedDialogs* Dialogs = nullptr;
    TStringDictionary* Cities = nullptr;
    TVXMLTree* Grid = nullptr;
    TToolBar* Bar = nullptr;
    TRecordingGUIFrame* Frame = nullptr;
    std::unique_ptr<TToolbarLoader> Loader;
};

TEST_F(ToolbarLoader, ATextButtonPerUserActionInOrder)
{
    Load(5);
    // DEL needs a right the user lacks; NOWHERE's and STREET's dictionaries cannot be had
    // (STREET's parameter is a path into the master's record, and there is none).
    EXPECT_EQ(Captions(), (QStringList{u"Добавить"_s, u"Изменить"_s, u""_s, u"Сохранить"_s, u"Вид"_s, u"По типу"_s,
                                       u"Город"_s}));
    EXPECT_TRUE(Bar->isVisibleTo(&host.Window));
    TToolButton* add = ButtonOf(101);
    EXPECT_EQ(add->Style(), tbsTextButton);
    EXPECT_EQ(add->Hint(), u"Новая запись");
    EXPECT_EQ(add->ImageIndex(), 1);
    // The tag carries the address of the loader's item, and the first item belongs to the first
    // action, 101.
    EXPECT_EQ(add->Tag(), reinterpret_cast<intptr_t>(Loader->Items.front().get()));
    // Actions dropped for a missing right or dictionary are left out silently, without an error
    // box.
    EXPECT_TRUE(Dialogs->Log.isEmpty());

    // Loading again replaces the buttons and their shortcut actions.
    Loader->LoadComponent(Loader->Data);
    // Still seven, not fourteen: the ten rows of class 5 lose DEL, STREET and NOWHERE, and the
    // second load adds nothing on top.
    EXPECT_EQ(Bar->ButtonCount(), 7);
    // One for each button with a shortcut: Ctrl+N, F2 and Ctrl+T.
    EXPECT_EQ(Loader->AL->ActionCount(), 3);
    EXPECT_EQ(Loader->AL->Owner(), &host.Window);
}

TEST_F(ToolbarLoader, ButtonsFollowTheFocusedRowTheChangesAndTheMaster)
{
    Load(5);
    // No row: record-bound EDIT is off, SAVE without changes too; sub-action K2 needs a row.
    EXPECT_EQ(Enabled(), (QStringList{u"Добавить"_s, u""_s, u"Вид"_s, u"По типу"_s, u"Город"_s}));
    // An item is captioned with the sub-action's hint when it has one, so K1 reads "Первый вид"
    // rather than "Первый"; K2 has no hint and keeps its caption.
    EXPECT_EQ(MenuOf(ButtonOf(105)), (QStringList{u"Первый вид|"_s, u"Второй||off"_s}));

    Focus(0);
    Loader->UpdateButtonStates();
    EXPECT_TRUE(ButtonOf(102)->Enabled());
    EXPECT_EQ(MenuOf(ButtonOf(105)), (QStringList{u"Первый вид|"_s, u"Второй|"_s}));
    // A focused row is not enough for SAVE; it waits for changes.
    EXPECT_FALSE(ButtonOf(104)->Enabled());

    // The grid's loader hands the frame's data changes on.
    Loader->DataChanged(true);
    EXPECT_TRUE(ButtonOf(104)->Enabled());
    Loader->DataChanged(false);
    EXPECT_FALSE(ButtonOf(104)->Enabled());
    // The last DataChanged call said false, so this flag alone must be what turns SAVE on.
    Frame->HasGlobalChanges = true;
    Loader->UpdateButtonStates();
    EXPECT_TRUE(ButtonOf(104)->Enabled());

    Unfocus();
    Loader->UpdateButtonStates();
    EXPECT_FALSE(ButtonOf(102)->Enabled());
    EXPECT_EQ(MenuOf(ButtonOf(105)), (QStringList{u"Первый вид|"_s, u"Второй||off"_s}));
}

TEST_F(ToolbarLoader, AMasterWithoutItsRecordDisablesEverything)
{
    TRecordingGUIFrame* master = static_cast<TRecordingGUIFrame*>(
        View.CreateXFrame(FullClass, &host.Window, host.Row(u"<F NAME=\"Master\"/>"_s)));
    // The row gets the focus before loading, to show that it does not help while the master's
    // record is missing. Even actions that need no record, and the separator, are off.
    Focus(0);
    Load(5, master);
    EXPECT_TRUE(Enabled().isEmpty());
    EXPECT_EQ(MenuOf(ButtonOf(105)), (QStringList{u"Первый вид||off"_s, u"Второй||off"_s}));

    TXMLNode* record = host.Row(u"<R CITY=\"7\"/>"_s);
    Frame->MasterData = record;
    Loader->UpdateButtonStates();
    // Only SAVE stays off among the buttons shown, because nothing has changed.
    EXPECT_EQ(Enabled(), (QStringList{u"Добавить"_s, u"Изменить"_s, u""_s, u"Вид"_s, u"По типу"_s, u"Город"_s}));
    // The fixture knows only Frame, so a test that creates a master frees it itself.
    delete master;
}

TEST_F(ToolbarLoader, ClicksRunTheirActionOnTheFocusedRowAndColumn)
{
    Load(5);
    // Column 1 is NAME, which the first runs report as their field.
    Focus(0, 1);
    ButtonOf(101)->Click();
    ButtonOf(106)->Click(); // the row's TYPE "b" chooses the sub-action
    TMenuItem* kinds = ButtonOf(105)->DropdownMenu()->Items();
    kinds->Items(1)->Click();
    // A button with sub-actions still runs its own action, 105, when the button itself is clicked.
    ButtonOf(105)->Click();
    // The column falls back to 0 here, so the next run reports field ID and row 2.
    Focus(1);
    ButtonOf(106)->Click(); // no sub-action for TYPE "zz": the action itself
    Unfocus();
    // EDIT is record-bound, yet this direct Click() still reaches the frame, with no row and an
    // empty field.
    ButtonOf(102)->Click();
    // A dictionary item runs its button's action with the item's key as SubAction.
    TMenuItem* city = ButtonOf(108)->DropdownMenu()->Items()->Items(2);
    city->Click();
    EXPECT_EQ(Frame->Calls,
              (QStringList{u"Execute 101 row=1 field=NAME sub= by=button"_s, u"Execute 162 row=1 field=NAME sub= by=button"_s,
                           u"Execute 152 row=1 field=NAME sub= by=item"_s, u"Execute 105 row=1 field=NAME sub= by=button"_s,
                           u"Execute 106 row=2 field=ID sub= by=button"_s, u"Execute 102 row=nil field= sub= by=button"_s,
                           u"Execute 108 row=nil field= sub=%1 by=item"_s.arg(city->Hint())}));
    // Guards the comparison above: with an empty hint the expected text would also match a run
    // that passed no key.
    EXPECT_FALSE(city->Hint().isEmpty());
}

TEST_F(ToolbarLoader, DictionaryMenusListTheValuesInTheDictionarysOrderWithKeysAsHints)
{
    Load(5);
    TStringList keys;
    // The expected order is taken from the dictionary itself, so the test does not fix one of its
    // own.
    Cities->KeysToStrings(keys);
    QStringList expected;
    for (int32_t i = 0; i < keys.Count(); ++i)
        expected << u"city "_s + keys.Strings(i) + u'|' + keys.Strings(i);
    TToolButton* city = ButtonOf(108);
    EXPECT_EQ(city->Style(), tbsDropDown);
    EXPECT_EQ(MenuOf(city), expected);
    // Index 6 is action 108: DEL, which comes before it, got no item, while the separator did.
    EXPECT_EQ(city->DropdownMenu()->Items()->Tag(), reinterpret_cast<intptr_t>(Loader->Items[6]->Action));
}

TEST_F(ToolbarLoader, ADictionaryParameterIsAPathIntoTheMastersRecordUnlessQuoted)
{
    TRecordingGUIFrame* master = static_cast<TRecordingGUIFrame*>(
        View.CreateXFrame(FullClass, &host.Window, host.Row(u"<F NAME=\"Master\"/>"_s)));
    // The same dictionary under a second name. A quoted parameter keeps its quotes in the lookup,
    // so the entry must contain them too.
    host.Server.Dictionaries[u"STREETS('7')"_s] = host.Server.Dictionaries[u"STREETS(7)"_s];
    const struct
    {
        QString Reference;
        bool WithRecord;
        bool HasButton;
    } cases[] = {
        {u"streets(CITY)"_s, true, true},   // the record's CITY element holds 7
        {u"streets(CITY)"_s, false, false}, // no record, no dictionary
        {u"streets(@C)"_s, true, true},
        {u"streets('7')"_s, false, true},   // quoted: taken as it stands
        {u"streets(8)"_s, true, false},     // the record has no such path: no dictionary
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reference.toStdString());
        // Replaces the rows of class 8 for this case. The class was already loaded by the fixture,
        // so it must be reloaded before the new reference takes effect.
        host.Provider.SetRows(u"CLASS_ACTIONS"_s,
                              u"<ROWDATA><R ID=\"1\" OPERATION_ID=\"1\" NAME=\"S\" CAPTION=\"S\" GROUP_INDEX=\"0\" DICTIONARY=\"%1\"/></ROWDATA>"_s
                                  .arg(c.Reference.toHtmlEscaped()),
                              {8});
        host.Model->Classes.Find(8)->Reload();
        Loader.reset();
        delete Frame;
        Load(8, master);
        Frame->MasterData = c.WithRecord ? host.Row(u"<R C=\"7\"><CITY>7</CITY></R>"_s) : nullptr;
        // The frame was loaded before its master record was set, so the buttons have to be built
        // again; new states alone would not add a button.
        Loader->UpdateToolbar();
        ASSERT_EQ(Bar->ButtonCount(), c.HasButton ? 1 : 0);
        // isVisibleTo tells whether the bar would show if the window did, so the check works
        // without showing the window.
        EXPECT_EQ(Bar->isVisibleTo(&host.Window), c.HasButton);
        if (c.HasButton) {
            EXPECT_EQ(MenuOf(Bar->Buttons(0)), QStringList{u"Main street|s1"_s});
        }
    }
    Loader.reset();
    delete Frame;
    // Cleared so that the fixture's destructor does not delete the frame a second time. The master
    // goes last because the frame refers to it.
    Frame = nullptr;
    delete master;
}

TEST_F(ToolbarLoader, AToolbarWhoseButtonsAllDropIsHidden)
{
    // Shown explicitly first, so that the hidden state checked below must come from the loader.
    Bar->show();
    Load(8);
    EXPECT_EQ(Bar->ButtonCount(), 0);
    EXPECT_FALSE(Bar->isVisibleTo(&host.Window));
    EXPECT_TRUE(Dialogs->Log.isEmpty());
}

TEST_F(ToolbarLoader, AMissingDataClassGoesToTheErrorBoxAndNoDataClassMakesNoButtons)
{
    Load(7);
    EXPECT_EQ(Dialogs->Log, QStringList{u"Error: Класс 7 не найден"_s});
    EXPECT_EQ(Bar->ButtonCount(), 0);

    Dialogs->Log.clear();
    Loader.reset();
    delete Frame;
    // Zero means no data class, which is not an error, unlike the unknown class 7 above.
    Load(0);
    EXPECT_TRUE(Dialogs->Log.isEmpty());
    EXPECT_FALSE(Bar->isVisibleTo(&host.Window));
}

TEST_F(ToolbarLoader, ShortcutsRunTheirActionsWhileTheButtonIsShownAndEnabled)
{
    Load(5);
    host.Window.show();
    // Qt answers a window's shortcuts only while that window is active, so it is shown and
    // activated before any key is sent.
    QApplication::setActiveWindow(&host.Window);
    Focus(0);
    Loader->UpdateButtonStates();
    QTest::keyClick(&host.Window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&host.Window, Qt::Key_T, Qt::ControlModifier); // chooses for TYPE as the button does
    QTest::keyClick(&host.Window, Qt::Key_F2); // SAVE without changes is off
    Loader->DataChanged(true);
    QTest::keyClick(&host.Window, Qt::Key_F2);
    // F2 was pressed twice but gives one run, since the first press came while SAVE was disabled.
    EXPECT_EQ(Frame->Calls, (QStringList{u"Execute 101 row=1 field=ID sub= by=shortcut"_s,
                                         u"Execute 162 row=1 field=ID sub= by=shortcut"_s,
                                         u"Execute 104 row=1 field=ID sub= by=shortcut"_s}));
    TAction* add = ButtonOf(101)->Action();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->ShortCut(), QKeySequence(u"Ctrl+N"_s));
    EXPECT_EQ(add->Caption(), u"Добавить");
    EXPECT_EQ(add->Hint(), u"Новая запись");
    EXPECT_EQ(add->ImageIndex(), 1);

    // A suspended list (the frame's page is not shown) answers no shortcut.
    Frame->Calls.clear();
    Loader->AL->SetState(asSuspended);
    QTest::keyClick(&host.Window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Frame->Calls.isEmpty());
}

TEST_F(ToolbarLoader, FreeingTheLoaderTakesItsButtonsOffTheBar)
{
    Load(5);
    // A QPointer becomes null when its object is destroyed, so the check proves that the button
    // was deleted, not just removed from the bar.
    QPointer<TToolButton> add = ButtonOf(101);
    Loader.reset();
    EXPECT_TRUE(add.isNull());
    EXPECT_EQ(Bar->ButtonCount(), 0);
    EXPECT_TRUE(Frame->Calls.isEmpty());
}

TEST_F(ToolbarLoader, PrintAndScenarioMenusListTheLinkedObjectsAndRunThemOnTheFrame)
{
    // The tables must exist before Load, which queries them to fill the menus.
    host.Server.ExecuteStatements(LinkedSchema);
    TCustomImageList images(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // Four images cover indexes 0 to 3, enough for the 2 and 3 used by the two actions.
    for (int i = 0; i < 4; ++i)
        images.Add(red);
    Bar->SetImages(&images);
    Load(6);
    EXPECT_TRUE(Dialogs->Log.isEmpty());
    ASSERT_EQ(Captions(), (QStringList{u"Печать"_s, u"Сценарии"_s}));
    TToolButton* print = ButtonOf(601);
    TToolButton* scenarios = ButtonOf(602);
    EXPECT_EQ(print->Style(), tbsDropDown);
    QStringList items = MenuOf(print) + MenuOf(scenarios);
    items.sort(); // the query names no order
    // Five links give three items. Object 3 is also linked as class 200, but its own class is 223,
    // so it appears once, as a scenario; the link of class 9 is not for this frame.
    EXPECT_EQ(items, (QStringList{u"Акт|"_s, u"Обзвон|"_s, u"Счёт|"_s}));
    for (TToolButton* button : {print, scenarios}) {
        TMenuItem* root = button->DropdownMenu()->Items();
        for (int32_t i = 0; i < root->Count(); ++i) {
            EXPECT_FALSE(root->Items(i)->icon().isNull()); // the action's image
            root->Items(i)->Click();
        }
    }
    // The buttons themselves name no object: a click opens the menu and runs nothing.
    print->Click();
    scenarios->Click();
    QStringList calls = Frame->Calls;
    calls.sort();
    // One run for each of the three items; the two button clicks added none.
    EXPECT_EQ(calls, (QStringList{u"Print 1 Счёт"_s, u"Print 2 Акт"_s, u"Scenario 3 Обзвон"_s}));

    // The grid's popup takes the same menus; its items do nothing once the loader is gone.
    TPopupMenu popup;
    Loader->LoadLinkedObjectsMenu(popup.Items(), Loader->Items[1]->Action, LinkedScenariosClass);
    EXPECT_EQ(popup.Items()->Count(), 1);
    // The item's tag is the linked object's ID, the number that RunScenario receives.
    EXPECT_EQ(popup.Items()->Items(0)->Tag(), 3);
    Frame->Calls.clear();
    popup.Items()->Items(0)->Click();
    EXPECT_EQ(Frame->Calls, QStringList{u"Scenario 3 Обзвон"_s});
    // The popup outlives the loader here. Its item remains and can be clicked, but the count of
    // runs must stay at one.
    Loader.reset();
    popup.Items()->Items(0)->Click();
    EXPECT_EQ(Frame->Calls.size(), 1);
    // The image list is local to this test and the bar lives longer, so the bar must let go of it
    // first.
    Bar->SetImages(nullptr);
}

TEST_F(ToolbarLoader, LinkedMenusWithoutTheirTablesReportTheDatabasesError)
{
    Load(6);
    // Both actions of class 6 need the tables, yet a single message is logged. Only its prefix is
    // checked, as the rest is the database's own text.
    ASSERT_EQ(Dialogs->Log.size(), 1);
    EXPECT_TRUE(Dialogs->Log[0].startsWith(u"Error: "_s));
    EXPECT_TRUE(Frame->Calls.isEmpty());
}

TEST_F(ToolbarLoader, ItemsWriteThemselvesAsEmptyElements)
{
    EXPECT_EQ(TXToolBarItem().AsXML(u"ITEM"_s)->Code(), u"<ITEM/>");
}

} // namespace

} // namespace toolbar_loader_test
