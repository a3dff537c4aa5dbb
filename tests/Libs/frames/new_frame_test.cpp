// New frame descriptions: aliases, name columns, grid SQL and headers and search schemas
// from a database's metadata, the new-frame form and making a frame a page.
#include "Libs/frames/design/new_frame.h"
#include "Libs/frames/design/table_frames.h"
#include "Libs/frames/frame/component_loader.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/inspector/xsd_editor.h"
#include "Libs/inspector/xsd_schema_editor.h"
#include "Libs/services/data/typed_dictionaries.h"
#include "html/controls/notification/notify_window.h"
#include "platform/components/modal_result.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/lists/string_list.h"
#include "support/error_text.h"
#include "support/gui_frame_host.h"
#include "support/notify_windows.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace framework;
using namespace gui_frame_host;
using namespace Qt::Literals::StringLiterals;

namespace {

// Orders of clients, kept by owners: a NOT NULL key, a nullable one, columns of each
// kind the grid skips or sizes, comments and defaults; classes name the tables.
const QString Schema = uR"(
create table CLIENTS (ID integer not null primary key, CLIENT_NAME varchar(50))^
comment on column CLIENTS.CLIENT_NAME is 'Клиент'^
create table OWNERS (ID integer not null primary key, NAME varchar(20))^
create table GOODS (ID integer not null primary key, QTY integer, TITLE varchar(30), LABEL varchar(10))^
create table PAYMENTS (ID integer not null primary key, NOTE varchar(10), SUMM numeric(15,2))^
create table ORDERS (ID integer not null primary key, CLIENT_ID integer not null references CLIENTS(ID),
  OWNER_ID integer references OWNERS(ID), NOTE varchar(50), QTY integer, CREATED timestamp,
  MEMO blob sub_type 1, NOTE_HINT varchar(10), DONE smallint default 0, CODE varchar(4), SHIPPED date,
  ISACTIVE smallint, FLAG integer DEFAULT 1)^
comment on column ORDERS.CLIENT_ID is 'Покупатель'^
comment on column ORDERS.OWNER_ID is 'Владелец'^
comment on column ORDERS.NOTE is 'Примечание'^
comment on column ORDERS.QTY is 'Количество'^
comment on column ORDERS.DONE is 'Выполнен'^
comment on column ORDERS.FLAG is 'Флаг'^
comment on column ORDERS.SHIPPED is 'Отгружен'^
create table LINES (ID integer not null primary key, ORDER_ID integer references ORDERS(ID))^
create table CLASSES (ID integer not null primary key, NAME varchar(30), CAPTION varchar(60),
  TABLE_NAME varchar(31), DICTIONARY varchar(30), SELECTOR varchar(30))^
insert into CLASSES values (1, 'orders', 'Заказы', 'orders', '', '')^
insert into CLASSES values (2, 'clients', 'Клиенты', 'CLIENTS', 'clients', '')^
insert into CLASSES values (3, 'owners', 'Владельцы', 'OWNERS', 'owners', 'owner')^
)"_s;

// The model's classes, as the provider gives them.
const QString ClassRows = uR"(<ROWDATA>
  <R ID="1" NAME="orders" CAPTION="Заказы" TABLE_NAME="orders"/>
  <R ID="2" NAME="clients" CAPTION="Клиенты" TABLE_NAME="CLIENTS"/>
  <R ID="4" NAME="empty" CAPTION="Пусто" TABLE_NAME=""/>
</ROWDATA>)"_s;

// The server over the schema, in design mode, with the classes as a dictionary.
class TTableServer : public TTestAppServer
{
public:
    TTableServer() : TTestAppServer(Schema)
    {
        // Selecting the caption as name makes this dictionary translate between ids and captions:
        // the tests look up "Заказы" and get "1", and type a caption into DATACLASS to store its
        // id.
        DictionaryDefinitions[u"CLASSES"_s] = u"select id, caption as name from classes"_s;
    }
    bool DesignMode() override { return true; }
};

// Host frames whose new descriptions hold a grid and a search panel, and pages.
class TGridFrame : public TTestGUIFrame
{
public:
    using TTestGUIFrame::TTestGUIFrame;
    // The OLD child marks the default header, so a test can tell that the generated columns
    // replaced it and were not added beside it. SEARCH starts empty and later receives the
    // generated SCHEMA.
    void DefaultDescription(QString& XML) override { XML = u"<TREE><HEADER><OLD/></HEADER></TREE><SEARCH/>"_s; }
};
class TPagesFrame : public TTestGUIFrame
{
public:
    using TTestGUIFrame::TTestGUIFrame;
    // With neither a grid nor a search panel here, there is nothing to fill from a table; the
    // empty PAGECONTROL is where a converted frame ends up as a PAGE.
    void DefaultDescription(QString& XML) override { XML = u"<PAGECONTROL/>"_s; }
};

// Fixture that joins a database shared by the suite with a host made anew for every test. The
// constructor points the globals AppServer and CurrentView and the dialog service at them, and the
// destructor takes those settings back, so a test may change them freely.
class TableFrames : public ::testing::Test
{
protected:
    TableFrames()
    {
        // Metadata and SQL now go to the real schema instead of the host's own server, while the
        // model and its writes still go through host.Provider.
        AppServer = server;
        // The rows must be in place before LoadClasses is called. They differ from the CLASSES
        // table: id 4 exists only here and id 3 only in the database, so a test must know which of
        // the two sources it asks.
        host.Provider.SetRows(u"CLASSES"_s, ClassRows);
        host.Model->LoadClasses();
        // Class ids are resolved through CurrentView; without it even an existing class such as 1
        // is reported as not found.
        CurrentView = host.View.get();
        auto dialogs = std::make_unique<TScriptedDialogs>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // Dialogs does not own the service and must not be used once the service is replaced.
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
    }
    ~TableFrames() override
    {
        // This body runs before the members are destroyed, so the host is torn down with AppServer
        // back on its own server and not on the suite's.
        AppServer = &host.Server;
        // Windows left on screen would be counted by the next test, and the conversion test
        // expects none at its start.
        for (THtNotifyWindow* window : ShownNotifyWindows())
            delete window;
        SetDialogService(nullptr);
        CurrentView = nullptr;
    }

    // Header columns as "HINT|TEXT|WIDTH" after checking each is left aligned.
    static QStringList Columns(const QString& Header)
    {
        const auto header = TXMLNode::CreateDoc(Header);
        EXPECT_EQ(header->Name, u"HEADER"_s);
        QStringList list;
        for (const auto& c : *header) {
            // The generated header is laid out with line breaks and indents, so text nodes can
            // stand between the columns and have no attributes to read.
            if (c->NodeType != ntNode)
                continue;
            // An EXPECT is needed here: the ASSERT macros return without a value and do not
            // compile in a function that returns a list.
            EXPECT_EQ(c->GetAttr(u"ALIGNMENT"_s), u"0"_s);
            list << QStringList{c->GetAttr(u"HINT"_s), c->GetAttr(u"TEXT"_s), c->GetAttr(u"WIDTH"_s)}.join(u'|');
        }
        return list;
    }
    // Runs the new-frame form for real: During acts on the editor, then OK is clicked.
    void WhileTheFormRuns(const std::function<void(TXSDEditor&)>& During)
    {
        // Makes the dialog service run the form itself instead of answering from Results.
        Dialogs->RunForms = true;
        // The timer is queued now and fires inside the form's own event loop, so this helper has
        // to be called before AddNewFrame, which blocks while the form is open. During is captured
        // by value because the lambda runs after this function has returned.
        QTimer::singleShot(0, [During] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* editor = dynamic_cast<TXSDEditor*>(widget); editor && editor->isVisible()) {
                    During(*editor);
                    editor->Button1->Click();
                    // If OK was refused and the form stayed open, it is cancelled, so that the
                    // test fails on a missing frame instead of hanging in the modal loop.
                    if (editor->isVisible())
                        editor->SetModalResult(mrCancel);
                }
        });
    }
    // Gives the row of the attribute Name the value, as typed.
    static void Type(TXSDEditor& Editor, const QString& Name, const QString& Value)
    {
        // Rows are matched by the schema name of their editor and not by the displayed caption;
        // rows with another kind of editor are passed over.
        for (int32_t i = 0; i < Editor.XP->PropCount(); ++i)
            if (auto* row = dynamic_cast<TXSDSchemaEditor*>(Editor.XP->Row(i)->peEditor.get());
                row && row->RealName() == Name) {
                Editor.XP->SetRowValue(i, Value);
                return;
            }
        // A failure that does not throw: the form still gets its OK click and closes, and the test
        // is marked as failed.
        ADD_FAILURE() << "no row " << Name.toStdString();
    }

    // Both registrations are declared before host, so they exist before it is built and outlast it
    // when the members are destroyed in reverse order.
    TRegisteredFrameClass<TGridFrame> gridFrame{u"TGridFrame"_s, u"Grid frame"_s};
    TRegisteredFrameClass<TPagesFrame> pagesFrame{u"TPagesFrame"_s, u"Pages"_s};
    // One database for the suite: nothing here writes to it.
    static void SetUpTestSuite() { server = new TTableServer; }
    // GoogleTest calls this after the last fixture of the suite is gone, and the set-up before the
    // first is constructed, so the constructor can rely on server being set.
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    TGUIFrameHost host;
    static inline TTableServer* server = nullptr;
    TScriptedDialogs* Dialogs = nullptr;
};

TEST_F(TableFrames, MakeAliasTakesLettersThenTwoThenNumbers)
{
    struct TCase
    {
        QString Table;
        QStringList Used;
        QString Alias;
    };
    // A name with underscores gives the initials of its parts, client_orders to co, and goes on to
    // co1 and co2 when taken. A single word gives its first letter, then its first two, then
    // numbers: clients to c, cl, cl1. The comparison ignores case, a one-letter name skips the
    // two-letter step, and the empty part after the underscore in a_ adds nothing.
    const TCase cases[] = {
        {u"client_orders"_s, {}, u"co"_s},
        {u"client_orders"_s, {u"CO"_s}, u"co1"_s},
        {u"client_orders"_s, {u"co"_s, u"co1"_s}, u"co2"_s},
        {u"orders"_s, {}, u"o"_s},
        {u"clients"_s, {u"C"_s}, u"cl"_s},
        {u"clients"_s, {u"c"_s, u"CL"_s}, u"cl1"_s},
        // Reserved words are never aliases.
        {u"orders"_s, {u"O"_s}, u"or1"_s},
        {u"i_s"_s, {}, u"is1"_s},
        {u"x"_s, {u"x"_s}, u"x1"_s},
        {u"a_"_s, {}, u"a"_s},
    };
    for (const TCase& c : cases) {
        TStringList used;
        for (const QString& alias : c.Used)
            used.Add(alias);
        QString alias;
        MakeAlias(c.Table, used, alias);
        EXPECT_EQ(alias, c.Alias) << c.Table.toStdString();
        // MakeAlias itself records the alias in the list, so successive calls with one list give
        // distinct aliases for a statement.
        EXPECT_GE(used.IndexOf(c.Alias), 0);
    }
}

TEST_F(TableFrames, FindNameFieldByNameThenByLength)
{
    struct TCase
    {
        QString Table;
        QString Field;
        QString Description;
        int32_t Length;
    };
    // Table names match in any case. CLIENT_NAME is found by its name; GOODS has no such column
    // and gives TITLE with 30 characters, not LABEL with 10. In PAYMENTS the ten characters of
    // NOTE are not enough and the numeric SUMM is taken, with length 0. An unknown table gives
    // empty results and no error.
    const TCase cases[] = {
        {u"clients"_s, u"CLIENT_NAME"_s, u"Клиент"_s, 50},
        {u"GOODS"_s, u"TITLE"_s, QString(), 30},
        {u"PAYMENTS"_s, u"SUMM"_s, QString(), 0},
        {u"NOPE"_s, QString(), QString(), 0},
    };
    for (const TCase& c : cases) {
        // The outputs start with stale values, so a call that left one of them untouched for a
        // missing table would be noticed.
        QString description = u"old"_s;
        int32_t length = -1;
        QString field = u"old"_s;
        FindNameField(c.Table, description, length, field);
        EXPECT_EQ(field, c.Field) << c.Table.toStdString();
        EXPECT_EQ(description, c.Description) << c.Table.toStdString();
        EXPECT_EQ(length, c.Length) << c.Table.toStdString();
    }
}

TEST_F(TableFrames, GridOfATableJoinsItsKeysAndSizesItsColumns)
{
    QString sql;
    QString header;
    QString alias;
    // Class 1 supplies the table name, spelled "orders" as in the class row, and that spelling
    // goes into the from clause. Further down the id is 0 and the last argument names the table
    // instead.
    TableToFrameXML(1, sql, header, alias, QString(), QString());
    EXPECT_EQ(alias, u"o"_s);
    // CLIENT_ID is not null and gets an inner join; OWNER_ID may be null and needs a left join, or
    // orders without an owner would vanish from the grid. OWNERS becomes OW because o is already
    // the alias of orders, and its NAME is prefixed to OW_NAME.
    EXPECT_EQ(sql, u"select o.*, C.CLIENT_NAME CLIENT_NAME, OW.NAME OW_NAME\r\n"
                   u" from orders o\r\n"
                   u" join CLIENTS C on C.ID=o.CLIENT_ID\r\n"
                   u" left join OWNERS OW on OW.ID=o.OWNER_ID"_s);
    // Widths agree with eight units a character, held between 80 and 240: 20 characters give 160,
    // 50 would give 400 but stop at 240, and 4 would give 32 but are raised to 80. ID, the
    // timestamp, the blob, NOTE_HINT and ISACTIVE get no column, and CODE, having no description,
    // shows its own name.
    EXPECT_EQ(Columns(header), (QStringList{u"CLIENT_NAME|Покупатель|240"_s, u"OW_NAME|Владелец|160"_s,
                                            u"NOTE|Примечание|240"_s, u"QTY|Количество|80"_s, u"DONE|Выполнен|80"_s,
                                            u"CODE|CODE|80"_s, u"SHIPPED|Отгружен|80"_s, u"FLAG|Флаг|80"_s}));
    EXPECT_TRUE(header.contains(u"\n <C "_s)) << header.toStdString();
    // The statement runs.
    EXPECT_EQ(ErrorText([&] { AppServer->DBConnection()->Select(sql); }), u"(no error)"_s);

    // A key column without description shows the name column's; its first column with
    // a length names an order.
    TableToFrameXML(0, sql, header, alias, QString(), u"LINES"_s);
    EXPECT_EQ(alias, u"l"_s);
    // O is free for ORDERS here because the main table took l; the join is a left one as ORDER_ID
    // may be null.
    EXPECT_EQ(sql, u"select l.*, O.NOTE O_NOTE\r\n from LINES l\r\n left join ORDERS O on O.ID=l.ORDER_ID"_s);
    EXPECT_EQ(Columns(header), QStringList{u"O_NOTE|Примечание|240"_s});
}

TEST_F(TableFrames, DetailGridTakesTheMastersKeyAsParameter)
{
    QString sql;
    QString header;
    QString alias;
    TableToFrameXML(0, sql, header, alias, u"clients"_s, u"ORDERS"_s);
    // The key to the master becomes the :ID condition, so CLIENTS is neither joined nor shown: its
    // name would be the same in each row. The master is given in lower case and still matches.
    EXPECT_EQ(sql, u"select o.*, OW.NAME OW_NAME\r\n"
                   u" from ORDERS o\r\n"
                   u" left join OWNERS OW on OW.ID=o.OWNER_ID where :ID = o.CLIENT_ID"_s);
    EXPECT_FALSE(Columns(header).join(u',').contains(u"CLIENT"_s));

    // No key to the master: no where clause at all.
    TableToFrameXML(0, sql, header, alias, u"GOODS"_s, u"ORDERS"_s);
    EXPECT_FALSE(sql.contains(u"where"_s)) << sql.toStdString();
    // Without the where clause there is no :ID to bind, so the statement can be run as it stands.
    EXPECT_EQ(ErrorText([&] { AppServer->DBConnection()->Select(sql); }), u"(no error)"_s);
}

TEST_F(TableFrames, GridWithoutTableOrClass)
{
    QString sql = u"x"_s;
    QString header = u"x"_s;
    QString alias = u"x"_s;
    // Class 4 exists but names no table: that is no error, and the three outputs are emptied of
    // their old "x".
    TableToFrameXML(4, sql, header, alias, QString(), QString());
    EXPECT_EQ(sql + header + alias, QString());
    EXPECT_EQ(ErrorText([&] { TableToFrameXML(99, sql, header, alias, QString(), QString()); }), u"Класс не найден"_s);
    CurrentView = nullptr;
    EXPECT_EQ(ErrorText([&] { TableToFrameXML(1, sql, header, alias, QString(), QString()); }), u"Класс не найден"_s);
    // An unknown table is the database's error.
    EXPECT_NE(ErrorText([&] { TableToFrameXML(0, sql, header, alias, QString(), u"NOPE"_s); }), u"(no error)"_s);
}

TEST_F(TableFrames, SearchSchemaOfATable)
{
    QString schema;
    TableToFindSchema(u"orders"_s, schema);
    const auto find = TXMLNode::CreateDoc(schema);
    EXPECT_EQ(find->Name, u"xsd:element"_s);
    EXPECT_EQ(find->GetAttr(u"name"_s), u"Find"_s);
    QStringList attributes;
    // The schema is indented like the header, so text nodes are left out here too.
    for (const auto& a : *find)
        if (a->NodeType == ntNode)
            attributes << QStringList{a->Name,
                                      a->GetAttr(u"name"_s),
                                      a->GetAttr(u"caption"_s),
                                      a->GetAttr(u"type"_s),
                                      a->GetAttr(u"semantic"_s),
                                      a->GetAttr(u"id"_s),
                                      a->GetAttr(u"upper"_s)}
                                  .join(u'|');
    // CLIENT_ID is picked from the clients dictionary, while OWNER_ID, whose class row also has a
    // SELECTOR, is searched by the beginning of the owner's name. Text is compared in upper case
    // and marked so. DONE and FLAG are integers with a default of 0 or 1 and become yes/no fields;
    // QTY has no default and stays a number. CODE and SHIPPED get no field.
    EXPECT_EQ(attributes,
              (QStringList{
                  u"xsd:attribute|CLIENT_ID|Покупатель|xsd:integer|O.CLIENT_ID=%s|@clients|"_s,
                  u"xsd:attribute|OWNER_ID|Владелец|xsd:string|exists(select first 1 1 from OWNERS t where upper(t.NAME) starting with '%s')||"_s,
                  u"xsd:attribute|NOTE|Примечание|xsd:string|upper(O.NOTE) starting with '%s'||true"_s,
                  u"xsd:attribute|QTY|Количество|xsd:integer|O.QTY=%s||"_s,
                  u"xsd:attribute|DONE|Выполнен|xsd:intboolean|O.DONE=%s||"_s,
                  u"xsd:attribute|FLAG|Флаг|xsd:intboolean|O.FLAG=%s||"_s,
              }));
    EXPECT_TRUE(schema.contains(u"\n <xsd:attribute"_s));
}

TEST_F(TableFrames, NewPagesFrameIsNamedAndCancelChangesNothing)
{
    TGUIFrame* frame = host.Make(u"Clients"_s);
    const auto control = TXMLNode::CreateDoc(u"<Side/>"_s);

    // Results is still empty, which the scripted service answers as a cancelled form: no node is
    // returned and the control keeps its content.
    EXPECT_EQ(frame->AddNewFrame(u"TPagesFrame"_s, control.get()), nullptr);
    EXPECT_EQ(control->Code(), u"<Side/>"_s);
    EXPECT_EQ(Dialogs->Log, QStringList{u"ShowModal: Новая форма"_s});

    Dialogs->Results = {mrOk};
    TXMLNode* made = frame->AddNewFrame(u"tpagesframe"_s, control.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent, control.get());
    EXPECT_EQ(control->Count(), 1);
    EXPECT_EQ(made->Name, u"FRAME"_s);
    EXPECT_EQ(made->GetAttr(u"NAME"_s), u"PAGES"_s);
    EXPECT_EQ(made->GetAttr(u"CAPTION"_s), u"Страницы"_s);
    EXPECT_EQ(made->GetAttr(u"MASTER"_s), u"Clients"_s);
    EXPECT_EQ(made->GetAttr(u"CLASS"_s), u"tpagesframe"_s);
    // Not a registered class's name as written: no data class and no default description.
    EXPECT_EQ(made->Count(), 0);
    // The flag decides whether the form offers a data class at all; "@classes" ties that field to
    // the dictionary defined on the server.
    EXPECT_FALSE(NewFrameSchema(false).contains(u"DATACLASS"_s));
    EXPECT_TRUE(NewFrameSchema(true).contains(u"name=\"DATACLASS\" caption=\"Класс данных\" type=\"xsd:integer\" id=\"@classes\""_s));
}

TEST_F(TableFrames, NewGridFrameIsDescribedFromItsDataClass)
{
    // DATACLASS 2 is clients, which makes the desk a master whose key the new grid has to follow.
    TGUIFrame* desk = host.Make(u"TGridFrame"_s, u"<R NAME=\"Desk\" DATACLASS=\"2\"/>"_s);
    const auto control = TXMLNode::CreateDoc(u"<Side/>"_s);
    // Only the caption is typed, in lower case. It matches the caption of class 1, from which the
    // new frame takes the proper spelling, the data class and the name.
    WhileTheFormRuns([](TXSDEditor& Editor) { Type(Editor, u"CAPTION"_s, u"заказы"_s); });
    TXMLNode* made = desk->AddNewFrame(u"TGridFrame"_s, control.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetAttr(u"CLASS"_s), u"TGridFrame"_s);
    EXPECT_EQ(made->GetAttr(u"CAPTION"_s), u"Заказы"_s);
    EXPECT_EQ(made->GetAttr(u"DATACLASS"_s), u"1"_s);
    EXPECT_EQ(made->GetAttr(u"NAME"_s), u"ORDERS"_s);
    EXPECT_EQ(made->GetAttr(u"MASTER"_s), u"Desk"_s);

    // The master's data class is CLIENTS: its key becomes the parameter.
    TXMLNode* tree = made->Nodes().NodebyName(u"TREE"_s);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->GetNode(u"SQL"_s).endsWith(u" where :ID = o.CLIENT_ID"_s)) << tree->GetNode(u"SQL"_s).toStdString();
    TXMLNode* header = tree->Nodes().NodebyName(u"HEADER"_s);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Nodes().NodebyName(u"OLD"_s), nullptr);
    // CLIENT_NAME led the header of the plain grid; here the master's column is dropped and the
    // owner comes first.
    EXPECT_EQ(header->Nodes()[0]->GetAttr(u"HINT"_s), u"OW_NAME"_s);
    TXMLNode* find = made->NodebyName(u"SEARCH/SCHEMA"_s, false, QString(), false);
    ASSERT_NE(find, nullptr);
    ASSERT_EQ(find->Count(), 1);
    EXPECT_EQ(find->Nodes()[0]->GetAttr(u"name"_s), u"Find"_s);
}

TEST_F(TableFrames, TheFormFillsCaptionAndNameFromTheDataClass)
{
    TGUIFrame* desk = host.Make(u"TGridFrame"_s, u"<R NAME=\"Desk\"/>"_s);
    const auto control = TXMLNode::CreateDoc(u"<Side/>"_s);
    WhileTheFormRuns([](TXSDEditor& Editor) {
        Type(Editor, u"DATACLASS"_s, u"Заказы"_s);
        // Only empty fields are filled: a class chosen again leaves them.
        Type(Editor, u"DATACLASS"_s, u"Клиенты"_s);
    });
    TXMLNode* made = desk->AddNewFrame(u"TGridFrame"_s, control.get());
    ASSERT_NE(made, nullptr);
    // The second choice changes DATACLASS to 2, but the caption and name filled by the first
    // choice remain.
    EXPECT_EQ(made->GetAttr(u"DATACLASS"_s), u"2"_s);
    EXPECT_EQ(made->GetAttr(u"CAPTION"_s), u"Заказы"_s);
    EXPECT_EQ(made->GetAttr(u"NAME"_s), u"orders"_s);
    // No master table: the grid lists every order.
    EXPECT_FALSE(made->NodebyName(u"TREE/SQL"_s, false, QString(), false)->Value().contains(u"where"_s));
}

TEST_F(TableFrames, LocalFramesListTheOwnersAndOtherNamesAskTheServer)
{
    TGUIFrame* clients = host.Make(u"Clients"_s);
    clients->Render(&host.Window, TAccessRights());
    auto* nested = dynamic_cast<TGUIFrame*>(clients->FindFrame(u"Nested"_s));
    auto* leaf = dynamic_cast<TGUIFrame*>(nested->FindFrame(u"Leaf"_s));
    ASSERT_NE(leaf, nullptr);
    // The second round asks for a dictionary that already exists: it must be the same object,
    // still with two entries and not four.
    for (int round = 0; round < 2; ++round) {
        std::shared_ptr<IXDictionary> dictionary;
        leaf->GetFrameDictionary(nullptr, nullptr, u"localframes"_s, dictionary);
        ASSERT_EQ(dictionary.get(), static_cast<IXDictionary*>(leaf->LocalFramesDictionary.get()));
        EXPECT_EQ(dictionary->GetCount(), 2);
        // The key is the name of the frame and the value its class. Leaf's two owners are listed,
        // Leaf itself is not.
        EXPECT_EQ(dictionary->ValuebyKey(u"Nested"_s), u"Card"_s);
        EXPECT_EQ(dictionary->ValuebyKey(u"Clients"_s), u"Clients"_s);
    }
    // The outermost frame has no owner, so its list is empty.
    EXPECT_EQ(clients->LocalFrames()->Count(), 0);

    std::shared_ptr<IXDictionary> classes;
    leaf->GetFrameDictionary(nullptr, nullptr, u"classes"_s, classes);
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(classes->KeybyValue(u"Заказы"_s), u"1"_s);
}

TEST_F(TableFrames, ConvertToPagesMovesTheFrameIntoANewPagesFrame)
{
    TGUIFrame* clients = host.Make(u"Clients"_s);
    clients->Render(&host.Window, TAccessRights());
    auto* card = dynamic_cast<TGUIFrame*>(clients->FindFrame(u"SideCard"_s));
    ASSERT_NE(card, nullptr);
    // Kept before the conversion, since afterwards the parent of the card's node is the new
    // PAGECONTROL and no longer Side.
    TXMLNode* side = card->Data->Parent;
    const QString before = side->Code();
    // The design command reaches the owner through the hook the library's start sets.

    // Cancelled: nothing changes.
    FrameDesignHooks().ConvertToPages(clients, card);
    EXPECT_EQ(side->Code(), before);
    EXPECT_TRUE(host.Provider.Writes.empty());
    EXPECT_TRUE(ShownNotifyWindows().empty());

    Dialogs->Results = {mrOk};
    FrameDesignHooks().ConvertToPages(clients, card);
    EXPECT_EQ(side->Code(), u"<Side TYPE=\"Panel\"><FRAME MASTER=\"Clients\" NAME=\"PAGES\" CAPTION=\"Страницы\" "
                            u"CLASS=\"TPagesFrame\"><PAGECONTROL><PAGE CLASS=\"Card\" NAME=\"SideCard\"/>"
                            u"</PAGECONTROL></FRAME></Side>"_s);
    // The live card still refers to its node after the move, and the new pages frame below refers
    // to the node inside Side and not to a copy, so later edits reach the stored tree.
    EXPECT_EQ(card->Data->Parent->Name, u"PAGECONTROL"_s);
    auto* pages = dynamic_cast<TGUIFrame*>(clients->FindComponent(u"PAGES"_s));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->Data, side->Nodes()[0]);
    // One conversion makes one write; the cancelled attempt before it made none.
    ASSERT_EQ(host.Provider.Writes.size(), 1u);
    EXPECT_EQ(host.Provider.Writes[0].ID, 21);
    EXPECT_TRUE(host.Provider.Writes[0].Data.contains(u"<PAGE CLASS=\"Card\" NAME=\"SideCard\"/>"_s));
    const std::vector<THtNotifyWindow*> shown = ShownNotifyWindows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->HTML, u"Перезапустите программу"_s);
    EXPECT_EQ(shown.front()->ShowTime, 2000);
    EXPECT_EQ(shown.front()->size(), QSize(600, 150));
}

} // namespace
