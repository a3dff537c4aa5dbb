// The grid's popup menu: built from the data class's user actions each time it opens,
// and its clicks, which run the actions on the focused row.
#include "tree_loader_fixture.h"

#include "html/controls/common/input_state.h"
#include "support/error_text.h"

namespace tree_loader_popup_test {

using namespace tree_loader_fixture;

namespace {

// The data class's actions: two groups, a record-bound action, SAVE, a dictionary action,
// an action with sub-actions, one choosing its sub-action by the row's TYPE, PRINT and
// SCEN.
const QString Actions = uR"x(<ROWDATA>
  <R ID="1" OPERATION_ID="1" NAME="ADD" CAPTION="Add" HINT="Add a client" IMAGEINDEX="4" GROUP_INDEX="1"/>
  <R ID="2" OPERATION_ID="2" NAME="EDIT" CAPTION="Edit" IMAGEINDEX="5" GROUP_INDEX="1" USE_OBJECT="1"/>
  <R ID="3" OPERATION_ID="3" NAME="SAVE" CAPTION="Save" GROUP_INDEX="2"/>
  <R ID="4" OPERATION_ID="4" NAME="MOVE" CAPTION="Move to" GROUP_INDEX="2" DICTIONARY="cities(@REGION)"/>
  <R ID="5" OPERATION_ID="5" NAME="MAKE" CAPTION="Make" GROUP_INDEX="3">
    <S ID="51" OPERATION_ID="51" NAME="MAKE_A" CAPTION="Make A" GROUP_INDEX="3"/>
    <S ID="52" OPERATION_ID="52" NAME="MAKE_B" CAPTION="Make B" HINT="Make a B" GROUP_INDEX="3" USE_OBJECT="1"/>
  </R>
  <R ID="6" OPERATION_ID="6" NAME="OPEN" CAPTION="Open" GROUP_INDEX="3" SCHEMA="&lt;xsd:element name=&quot;*&quot;/&gt;">
    <S ID="61" OPERATION_ID="61" NAME="OPEN_P" CAPTION="Open P" GROUP_INDEX="3" SCHEMA="&lt;xsd:element name=&quot;P&quot;/&gt;"/>
  </R>
  <R ID="7" OPERATION_ID="7" NAME="PRINT" CAPTION="Print" GROUP_INDEX="3"/>
  <R ID="8" OPERATION_ID="8" NAME="SCEN" CAPTION="Run" GROUP_INDEX="3"/>
</ROWDATA>)x"_s;

const QString Rows = u"<ROWDATA><R ID=\"1\" NAME=\"Ann\" TYPE=\"P\"/><R ID=\"2\" NAME=\"Bob\"/></ROWDATA>"_s;
const QString Header = u"<HEADER><C HINT=\"NAME\" TEXT=\"Name\" WIDTH=\"100\"/><C HINT=\"SUM\" TEXT=\"Sum\" WIDTH=\"100\"/></HEADER>"_s;

class GridPopup : public TreeLoaderTest
{
protected:
    GridPopup()
    {
        AddDataClass(Actions);
        // The dictionary of region 7 is cached on the server, keyed as looked up.
        host.Server.Dictionaries[u"CITIES(7)"_s] = std::make_shared<TFixedDictionary>(
            std::vector<std::pair<QString, QString>>{{u"k1"_s, u"Tver"_s}, {u"k2"_s, u"Omsk"_s}, {u"k3"_s, u"Kursk"_s}});
        Master = Make(u"<F NAME=\"Master\"/>"_s);
        // One document and one scenario linked to class 5, for the PRINT and SCEN items.
        host.Server.ExecuteStatements({
            u"create table objects (object_id integer not null primary key, object_name varchar(40), class_id integer)"_s,
            u"create table gui_links (class_id integer, linked_object integer, linked_class integer)"_s,
            u"insert into objects values (1, 'Invoice', 200)"_s,
            u"insert into objects values (2, 'Call round', 223)"_s,
            u"insert into gui_links values (5, 1, 200)"_s,
            u"insert into gui_links values (5, 2, 223)"_s,
        });
    }

    TRecordingGUIFrame* Grid(const QString& Attributes = QString(), bool WithMaster = false)
    {
        auto* frame = Make(u"<F NAME=\"Clients%1\" DATACLASS=\"5\"%2><Grid %3>"_s.arg(++fMade)
                               .arg(WithMaster ? u" MASTER=\"Master\""_s : QString(), Attributes) +
                           Header + u"</Grid></F>"_s);
        LoadRows(frame, Rows);
        return frame;
    }
    // Builds the frame's popup menu as opening it does.
    static TMenuItem* Popup(const TGUIFrame* Frame)
    {
        TPopupMenu* menu = GridOf(Frame)->PopupMenu();
        menu->OnPopup(menu);
        return menu->Items();
    }
    // "caption" per item, with "-" for an item that is disabled and "{...}" for its
    // sub-items.
    static QStringList ItemList(const TMenuItem* Menu)
    {
        QStringList list;
        for (int32_t i = 0; i < Menu->Count(); ++i) {
            const TMenuItem* item = Menu->Items(i);
            QString text = item->Caption();
            if (!item->IsLine() && !item->isEnabled())
                text += u" (off)"_s;
            if (item->Count())
                text += u" {"_s + ItemList(item).join(u", "_s) + u"}"_s;
            list << text;
        }
        return list;
    }
    static TMenuItem* Item(const TMenuItem* Menu, const QString& Caption)
    {
        for (int32_t i = 0; i < Menu->Count(); ++i)
            if (Menu->Items(i)->Caption() == Caption)
                return Menu->Items(i);
        return nullptr;
    }

    TGUIFrame* Master = nullptr;

private:
    int32_t fMade = 0;
};

TEST_F(GridPopup, ActionsBecomeItemsInGroupsWithTheFilterAtTheEnd)
{
    TRecordingGUIFrame* frame = Grid();
    const auto master = TXMLNode::CreateDoc(u"<M REGION=\"7\"/>"_s);
    frame->MasterData = master.get();
    TMenuItem* menu = Popup(frame);
    // No row has the focus: record-bound items are off; nothing changed: SAVE is off.
    EXPECT_EQ(ItemList(menu), (QStringList{
                                  u"Add a client"_s,
                                  u"Edit (off)"_s,
                                  u"-"_s,
                                  u"Save (off)"_s,
                                  u"Move to {Kursk, Omsk, Tver}"_s,
                                  u"-"_s,
                                  u"Make {Make A, Make a B (off)}"_s,
                                  u"Open"_s,
                                  u"Print {Invoice}"_s,
                                  u"Run {Call round}"_s,
                                  u"Фильтр по колонке"_s,
                              }));
    EXPECT_EQ(menu->Items(0)->ImageIndex(), 4);
    EXPECT_EQ(menu->Items(1)->ImageIndex(), 5);
    const TMenuItem* move = Item(menu, u"Move to"_s);
    EXPECT_EQ(move->Items(0)->Hint(), u"k3");
    EXPECT_EQ(move->Items(2)->Hint(), u"k1");
    EXPECT_EQ(Item(menu, u"Фильтр по колонке"_s)->Tag(), 99);

    // With a focused row and changes; a rebuild replaces the earlier build's items and
    // keeps the items of others.
    auto* own = new TMenuItem;
    own->SetCaption(u"Host's own"_s);
    menu->Add(own);
    GridOf(frame)->SetFocusedNode(GridOf(frame)->RootNode()->Children[0].get());
    frame->HasGlobalChanges = true;
    menu = Popup(frame);
    EXPECT_EQ(ItemList(menu).mid(0, 5), (QStringList{u"Host's own"_s, u"Add a client"_s, u"Edit"_s, u"-"_s, u"Save"_s}));
    EXPECT_EQ(menu->Count(), 12);
}

TEST_F(GridPopup, AFrameWithAMasterButNoMasterRecordHasEveryActionOff)
{
    TRecordingGUIFrame* frame = Grid(u"FILTER_DISABLED=\"true\""_s, true);
    frame->MasterData = nullptr;
    GridOf(frame)->SetFocusedNode(GridOf(frame)->RootNode()->Children[0].get());
    TMenuItem* menu = Popup(frame);
    ASSERT_GT(menu->Count(), 0);
    for (int32_t i = 0; i < menu->Count(); ++i)
        EXPECT_TRUE(menu->Items(i)->IsLine() || !menu->Items(i)->isEnabled()) << menu->Items(i)->Caption().toStdString();
    // No filter item; the dictionary's unquoted parameter without a master record is
    // looked up as written, and there is no such dictionary: the action is left out.
    EXPECT_EQ(Item(menu, u"Фильтр по колонке"_s), nullptr);
    EXPECT_EQ(Item(menu, u"Move to"_s), nullptr);
}

TEST_F(GridPopup, AMissingDataClassIsAnError)
{
    TRecordingGUIFrame* frame = Grid();
    frame->DataClass = 77;
    EXPECT_EQ(ErrorText([&] { Popup(frame); }), u"Класс 77 не найден");
}

TEST_F(GridPopup, ClicksRunTheActionOnTheFocusedRowAndColumn)
{
    TRecordingGUIFrame* frame = Grid();
    const auto master = TXMLNode::CreateDoc(u"<M REGION=\"7\"/>"_s);
    frame->MasterData = master.get();
    TVXMLTree* grid = GridOf(frame);
    TMenuItem* menu = Popup(frame);
    // Without a focused row.
    Item(menu, u"Add a client"_s)->Click();
    grid->selectionModel()->setCurrentIndex(grid->IndexOf(grid->RootNode()->Children[0].get(), 1),
                                            QItemSelectionModel::NoUpdate);
    menu = Popup(frame);
    Item(menu, u"Edit"_s)->Click();
    Item(Item(menu, u"Move to"_s), u"Omsk"_s)->Click();
    Item(Item(menu, u"Make"_s), u"Make a B"_s)->Click();
    // The row's TYPE chooses the sub-action; Bob has none, so the action itself runs.
    Item(menu, u"Open"_s)->Click();
    grid->SetFocusedNode(grid->RootNode()->Children[1].get());
    Item(menu, u"Open"_s)->Click();
    EXPECT_EQ(frame->Executed, (QStringList{
                                   u"ADD|nil|Add a client||"_s,
                                   u"EDIT|1|Edit|SUM|"_s,
                                   u"MOVE|1|Omsk|SUM|k2"_s,
                                   u"MAKE_B|1|Make a B|SUM|k2"_s,
                                   u"OPEN_P|1|Open|SUM|k2"_s,
                                   u"OPEN|2|Open|NAME|k2"_s,
                               }));
}

TEST_F(GridPopup, TheColumnFilterAsksForAConditionAndDropsIt)
{
    TRecordingGUIFrame* frame = Grid();
    TVXMLTree* grid = GridOf(frame);
    TMenuItem* menu = Popup(frame);
    Item(menu, u"Фильтр по колонке"_s)->Click();
    EXPECT_TRUE(Dialogs->Log.isEmpty());
    grid->selectionModel()->setCurrentIndex(grid->IndexOf(grid->RootNode()->Children[0].get(), 1),
                                            QItemSelectionModel::NoUpdate);
    Dialogs->Answers = {u"> 5"_s};
    Item(menu, u"Фильтр по колонке"_s)->Click();
    EXPECT_EQ(Dialogs->Log, QStringList{u"InputQuery: Фильтр по колонке Sum|Условие:|"_s});
    EXPECT_EQ(grid->RootNodeCount(), 2);
}

TEST_F(GridPopup, ShiftAddsTheDesignCommandsAndTheActionsEditor)
{
    TRecordingGUIFrame* frame = Grid(u"FILTER_DISABLED=\"true\""_s);
    host.Server.Design = true;
    const TInputState before = SetInputState({nullptr, nullptr, [] { return true; }});
    TMenuItem* menu = Popup(frame);
    SetInputState(before);
    const QStringList items = ItemList(menu);
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.last(), u"Операции");
    EXPECT_TRUE(items.contains(u"Редактор форм"_s));
    TMenuItem* operations = Item(menu, u"Операции"_s);
    EXPECT_EQ(operations->Tag(), 99);
    operations->Click();
    EXPECT_EQ(host.Server.Edits, QStringList{u"Grid|ACTIONS|Clients1|F"_s});
    // Without Shift the next build has none of them.
    menu = Popup(frame);
    EXPECT_EQ(Item(menu, u"Операции"_s), nullptr);
    EXPECT_EQ(Item(menu, u"Редактор форм"_s), nullptr);
}

} // namespace

} // namespace tree_loader_popup_test
