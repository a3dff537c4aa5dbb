// A host application assembled end to end, as its user sees it. What a host does, in
// order (host_application.h/.cpp hold its parts):
//  1. Start the libraries (services, GUI, inspector, pipeline, frames), as the test main
//     does, before anything else.
//  2. Make or open the database: here an embedded Firebird file in a folder of its own,
//     with the business tables and the model's tables (classes, actions, frame classes).
//  3. Make the application server over that database and assign it to AppServer.
//  4. Register the host frame classes in BaseFrameClasses.
//  5. Make the provider over the database, the model over the provider, and a view of
//     GUI frames for the domain.
//  6. Make the main window and open frames on it: the view makes a frame of a frame
//     class, Render builds the host frame from the XML description through the loaders
//     (grid, tool bar, pages, inspector, panel), and the host frame loads its rows.
//  7. The user works: tool-bar buttons run the data class's action scripts on the
//     focused row, the inspector edits it, the grid sorts and reloads, the frame editor
//     opens in design mode, scenarios run on the scenario server, and pipelines of
//     processors run over records of the database.
//  8. End in reverse order: the window (and its frames), the view, the model, the
//     provider, the server (AppServer cleared), the database.
#include "host_application.h"

#include "Libs/frames/design/frame_editor.h"
#include "Libs/frames/frame/frame_scenarios.h"
#include "Libs/frames/loaders/tree_loader.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/inspector/inplace_edit.h"
#include "Libs/inspector/nodescope.h"
#include "Libs/inspector/prop_editor.h"
#include "Libs/pipeline/core.h"
#include "Libs/pipeline/field.h"
#include "Libs/pipeline/processor.h"
#include "Libs/scenarios/run_scen_form.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/data/db_query.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/common/input_state.h"
#include "platform/components/application_errors.h"
#include "platform/components/modal_result.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/forms/page_control.h"
#include "platform/forms/tool_bar.h"
#include "platform/menus/menus.h"
#include "platform/widgets/balloon_hint.h"
#include "support/qstring_print.h"
#include "support/soap_answers.h"
#include "support/soap_test_server.h"

#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>

using namespace framework;
using namespace host;
using namespace Qt::Literals::StringLiterals;

namespace {

// The host with the user's side of it: scripted dialogs (no test waits on a modal
// dialog) and the errors that reach the application's handler.
class HostTest : public ::testing::Test
{
protected:
    HostTest()
    {
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
        fPreviousHandler = SetApplicationErrorHandler([this](const QString& Message) { Errors << Message; });
    }
    ~HostTest() override
    {
        App.reset();
        SetApplicationErrorHandler(fPreviousHandler);
        SetDialogService(nullptr);
    }

    // The Customers frame, open on the main window.
    TGUIFrame* OpenCustomers()
    {
        TGUIFrame* frame = App->Open(u"Customers"_s);
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
        return frame;
    }
    static TVXMLTree* Grid(const TGUIFrame* Frame) { return THostApplication::Host(Frame)->Grid(); }
    // An attribute of every top-level row of the grid, in the order shown.
    static QStringList Column(const TGUIFrame* Frame, const QString& Attr)
    {
        TVXMLTree* grid = Grid(Frame);
        QStringList values;
        for (const auto& node : grid->RootNode()->Children)
            values << grid->XML(node.get())->GetAttr(Attr);
        return values;
    }
    static TXMLNode* FocusedRow(const TGUIFrame* Frame)
    {
        TVXMLTree* grid = Grid(Frame);
        return grid->FocusedNode() ? grid->XML(grid->FocusedNode()) : nullptr;
    }
    // Focuses the row of the customer as a click on it does.
    static void Focus(const TGUIFrame* Frame, int32_t ID)
    {
        ASSERT_TRUE(THostApplication::Host(Frame)->Locate(u"ID"_s, QString::number(ID))) << ID;
    }
    // The tool-bar button of an action, by its caption; null when the bar has none.
    static TToolButton* Button(const TGUIFrame* Frame, const QString& Caption)
    {
        TToolBar* bar = THostApplication::Host(Frame)->GridToolbar();
        for (int32_t i = 0; i < bar->ButtonCount(); ++i)
            if (bar->Buttons(i)->Caption() == Caption)
                return bar->Buttons(i);
        return nullptr;
    }
    // Clicks the button as the user does: a disabled one does nothing.
    void Click(const TGUIFrame* Frame, const QString& Caption)
    {
        TToolButton* button = Button(Frame, Caption);
        ASSERT_NE(button, nullptr) << Caption.toStdString();
        ASSERT_TRUE(button->isEnabled()) << Caption.toStdString();
        button->click();
    }
    QString Stored(const QString& SQL) const { return App->Database.Select(SQL); }

    std::unique_ptr<THostApplication> App = std::make_unique<THostApplication>();
    TScriptedDialogs* Dialogs = nullptr;
    QStringList Errors;

private:
    TApplicationErrorHandler fPreviousHandler;
};

TEST_F(HostTest, TheModelComesFromTheProviderOverTheDatabase)
{
    TXClass* customers = App->Model->Classes.Find(10);
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(customers->Name, u"Customers");
    EXPECT_EQ(customers->Table, u"CUSTOMERS");
    EXPECT_NE(App->Model->Classes.Find(11), nullptr);
    EXPECT_EQ(App->Model->Classes.Count(), 2);

    QStringList actions;
    for (const auto& action : customers->Actions())
        actions << action->Operation->Name;
    EXPECT_EQ(actions, (QStringList{u"Rename"_s, u"Store"_s, u"Add"_s, u"Remove"_s, u"Misspelt"_s, u"NoSuchMethod"_s,
                                   u"ReloadFirst"_s, u"HandOver"_s}));

    // The view has the host frame class and the three frame classes of the domain.
    for (const char* name : {"THostFrame", "Customers", "Notes", "Ledger"})
        EXPECT_NE(App->View->FrameClasses.Find(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(HostTest, TheFrameShowsTheCustomersAndItsPagesInspectorPanelAndToolbar)
{
    TGUIFrame* frame = OpenCustomers();
    THostFrame* host = THostApplication::Host(frame);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(frame->DataClass, 10);

    // The grid: every customer, in the query's order, with the database's values.
    TVXMLTree* grid = host->Grid();
    ASSERT_EQ(grid->RootNodeCount(), THostDatabase::CustomerCount);
    EXPECT_EQ(Column(frame, u"ID"_s).first(), u"1");
    EXPECT_EQ(Column(frame, u"ID"_s).last(), u"3000");
    TXMLNode* row = grid->XML(grid->RootNode()->Children[41].get());
    EXPECT_EQ(row->GetAttr(u"NAME"_s), u"Customer 42");
    EXPECT_EQ(row->GetAttr(u"CITY"_s), Stored(u"SELECT CITY FROM CUSTOMERS WHERE ID = 42"_s));
    EXPECT_EQ(row->GetAttr(u"BALANCE"_s).toDouble(), 325.98); // 42 * 7919 mod 100000, in hundredths
    EXPECT_EQ(row->GetAttr(u"SINCE"_s), u"04.04.2019"_s); // 1 January 2015 + 42 * 37 days
    EXPECT_EQ(grid->GetText(grid->RootNode()->Children[41].get(), 1), u"Customer 42");

    // The tool bar: a button per action of the class.
    QStringList buttons;
    for (int32_t i = 0; i < host->GridToolbar()->ButtonCount(); ++i)
        buttons << host->GridToolbar()->Buttons(i)->Caption();
    EXPECT_EQ(buttons, (QStringList{u"Rename"_s, u"Store"_s, u"Add"_s, u"Remove"_s, u"Misspelt"_s, u"NoSuchMethod"_s,
                                   u"ReloadFirst"_s, u"HandOver"_s}));

    // The pages: the notes of the focused customer, as a detail frame of the grid.
    ASSERT_EQ(host->Pages()->PageCount(), 1);
    auto* notes = dynamic_cast<TGUIFrame*>(frame->FindFrame(u"CustomerNotes"_s));
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(THostApplication::Host(notes), nullptr);
    EXPECT_EQ(notes->Master(), frame);
    Focus(frame, 201);
    EXPECT_EQ(Column(notes, u"TEXT"_s), (QStringList{u"Called 201"_s, u"Sent an offer to 201"_s}));
    Focus(frame, 202);
    EXPECT_TRUE(Column(notes, u"TEXT"_s).isEmpty());

    // The inspector shows the focused row against the description's schema; the panel
    // took the description's width.
    EXPECT_EQ(host->Props()->CurNode(), FocusedRow(frame));
    EXPECT_GT(host->Props()->PropCount(), 0);
    EXPECT_EQ(host->Side()->width(), 180);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(HostTest, TheGridReloadsAgainAndAgainWithoutFreeingRowsTwice)
{
    TGUIFrame* frame = OpenCustomers();
    THostFrame* host = THostApplication::Host(frame);
    const int32_t loads = host->Loads;
    for (int32_t i = 1; i <= 5; ++i) {
        // Another user changes a customer between the loads; each load shows it.
        App->Database.Execute(u"UPDATE CUSTOMERS SET NAME = :0 WHERE ID = 7"_s, {u"Round %1"_s.arg(i)});
        frame->Reload(u"7"_s);
        ASSERT_EQ(Grid(frame)->RootNodeCount(), THostDatabase::CustomerCount) << i;
        ASSERT_NE(FocusedRow(frame), nullptr) << i;
        EXPECT_EQ(FocusedRow(frame)->GetAttr(u"NAME"_s), u"Round %1"_s.arg(i));
        EXPECT_EQ(host->Props()->CurNode(), FocusedRow(frame));
    }
    EXPECT_EQ(host->Loads, loads + 5);
    // The rows shown are the packet's, which the host frame frees.
    EXPECT_NE(Grid(frame)->Rows->Parent, nullptr);
}

TEST_F(HostTest, ActionScriptsChangeTheCurrentRowAndWriteThroughTheFramesSQLFunctions)
{
    TGUIFrame* frame = OpenCustomers();

    // Rename: the script reads and writes current.attr, stores the row and reloads.
    Focus(frame, 42);
    Click(frame, u"Rename"_s);
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    EXPECT_EQ(Stored(u"SELECT NAME || '/' || UPDATED_BY FROM CUSTOMERS WHERE ID = 42"_s), u"Customer 42 (checked)/5");
    ASSERT_NE(FocusedRow(frame), nullptr);
    EXPECT_EQ(FocusedRow(frame)->GetAttr(u"ID"_s), u"42");
    EXPECT_EQ(FocusedRow(frame)->GetAttr(u"NAME"_s), u"Customer 42 (checked)");

    // Add: the new record of the action's schema, filled by the script, inserted; the
    // grid shows it focused.
    Click(frame, u"Add"_s);
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    const QString added = Stored(u"SELECT MAX(ID) FROM CUSTOMERS"_s);
    EXPECT_EQ(added, u"3001");
    EXPECT_EQ(Stored(u"SELECT NAME || '/' || CITY || '/' || CAST(BALANCE AS NUMERIC(9, 2)) || '/' || SINCE || '/'"
                     " || CREATED_BY FROM CUSTOMERS WHERE ID = 3001"_s),
              u"New customer/Bern/12.50/2024-02-01/5");
    EXPECT_EQ(Grid(frame)->RootNodeCount(), THostDatabase::CustomerCount + 1);
    ASSERT_NE(FocusedRow(frame), nullptr);
    EXPECT_EQ(FocusedRow(frame)->GetAttr(u"NAME"_s), u"New customer");

    // Remove: the focused row goes from the database and from the grid.
    Focus(frame, 100);
    Click(frame, u"Remove"_s);
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    EXPECT_EQ(Stored(u"SELECT COUNT(*) FROM CUSTOMERS WHERE ID = 100"_s), u"0");
    EXPECT_EQ(Grid(frame)->RootNodeCount(), THostDatabase::CustomerCount);
    EXPECT_FALSE(Column(frame, u"ID"_s).contains(u"100"_s));
}

TEST_F(HostTest, AScriptThatCallsWhatDoesNotExistOrLostItsRowFailsClearlyAndStoresNothing)
{
    TGUIFrame* frame = OpenCustomers();
    struct
    {
        const char* button;
        const char* error; // a part of the message the user reads
    } const cases[] = {
        {"Misspelt", "Unknown function 'sqlupdat'"},
        {"NoSuchMethod", "Unknown method \"attribute\""},
        // The reload freed the row the action was started on.
        {"ReloadFirst", "sqlupdate: нет текущей записи"},
    };
    for (const auto& c : cases) {
        Errors.clear();
        Focus(frame, 77);
        Click(frame, QString::fromLatin1(c.button));
        ASSERT_EQ(Errors.size(), 1) << c.button;
        EXPECT_TRUE(Errors[0].contains(QString::fromUtf8(c.error))) << Errors[0].toStdString();
        EXPECT_EQ(Stored(u"SELECT NAME FROM CUSTOMERS WHERE ID = 77"_s), u"Customer 77") << c.button;
    }
}

// One frame's action gives its rows to a nested frame, as they are: the nested frame
// shows them until their owner reloads, then shows none and its inspector lets go of the
// row it showed, also while it does not follow its master; it paints and scrolls through
// it all, and both frames close.
TEST_F(HostTest, RowsOneFrameGivesAnotherLeaveItWhenTheOwnerReloads)
{
    TGUIFrame* customers = OpenCustomers();
    auto* notes = dynamic_cast<TGUIFrame*>(customers->FindFrame(u"CustomerNotes"_s));
    ASSERT_NE(notes, nullptr);
    THostFrame* notesHost = THostApplication::Host(notes);
    THostApplication::Host(customers)->SetAlign(alClient);
    App->Window->show();
    TVXMLTree* notesGrid = Grid(notes);
    notesGrid->resize(400, 300);
    // The nested frame shows customers for a while: its inspector takes their form.
    notesHost->Props()->SetSchema(THostApplication::Host(customers)->Props()->Schema());
    const auto paintAndScroll = [notesGrid] {
        notesGrid->grab();
        notesGrid->verticalScrollBar()->setValue(notesGrid->verticalScrollBar()->maximum());
        notesGrid->grab();
        notesGrid->verticalScrollBar()->setValue(0);
    };

    Focus(customers, 201);
    Click(customers, u"HandOver"_s);
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    ASSERT_EQ(notesGrid->Rows, Grid(customers)->Rows);
    ASSERT_EQ(notesGrid->RootNodeCount(), THostDatabase::CustomerCount);
    notesGrid->SetFocusedNode(notesGrid->RootNode()->Children[41].get());
    ASSERT_NE(notesHost->Props()->CurNode(), nullptr);
    EXPECT_EQ(notesHost->Props()->CurNode()->GetAttr(u"NAME"_s), u"Customer 42");
    paintAndScroll();

    // While the nested frame is inactive (on a page not shown) it does not follow its
    // master's reload: only its grid's watch takes the freed rows out of it.
    notes->SetActive(false);
    customers->Reload(QString());
    EXPECT_EQ(Grid(customers)->RootNodeCount(), THostDatabase::CustomerCount);
    EXPECT_EQ(notesGrid->RootNodeCount(), 0);
    EXPECT_EQ(notesGrid->Rows, nullptr);
    EXPECT_EQ(notesHost->Props()->CurNode(), nullptr);
    paintAndScroll();
    notes->SetActive(true);
    // The nested frame shows its own rows again when its master's focus moves.
    Focus(customers, 301);
    EXPECT_EQ(Column(notes, u"TEXT"_s), (QStringList{u"Called 301"_s, u"Sent an offer to 301"_s}));
    paintAndScroll();

    for (TGUIFrame* frame : {notes, customers})
        frame->OnClose();
    EXPECT_TRUE(THostApplication::Host(customers)->Closed);
    EXPECT_TRUE(notesHost->Closed);
    App.reset();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(HostTest, AHundredThousandRowPacketSortsByNumberAndDateAndIsFreedOnce)
{
    TGUIFrame* frame = App->Open(u"Ledger"_s);
    TVXMLTree* grid = Grid(frame);
    ASSERT_EQ(grid->RootNodeCount(), 100000);
    const int32_t amount = 1;
    const int32_t booked = 2;
    ASSERT_EQ(grid->FieldName(amount), u"AMOUNT");
    ASSERT_EQ(grid->FieldName(booked), u"BOOKED");

    // By the amount, as numbers: 99.61 comes before 989.14 and 990.95.
    const auto numbers = [&] {
        std::vector<double> values;
        for (const QString& text : Column(frame, u"AMOUNT"_s))
            values.push_back(text.toDouble());
        return values;
    };
    grid->SortTree(amount, sdAscending);
    std::vector<double> values = numbers();
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.front(), 0);
    EXPECT_EQ(values.back(), 999.99);
    grid->SortTree(amount, sdDescending);
    values = numbers();
    EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));

    // By the booking date, as dates: 01.02.2015 after 31.01.2015, not between the
    // first days of other months.
    grid->SortTree(booked, sdAscending);
    std::vector<QString> days;
    for (const QString& text : Column(frame, u"BOOKED"_s))
        days.push_back(text.mid(6, 4) + text.mid(3, 2) + text.mid(0, 2));
    EXPECT_TRUE(std::is_sorted(days.begin(), days.end()));
    EXPECT_EQ(Column(frame, u"BOOKED"_s).first(), u"01.01.2015");

    // Loaded again, the packet before goes with its rows; then the frame goes.
    frame->Reload(QString());
    EXPECT_EQ(grid->RootNodeCount(), 100000);
    App.reset();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(HostTest, TheInspectorEditsTheFocusedRowAndRefusesBadValues)
{
    TGUIFrame* frame = OpenCustomers();
    THostFrame* host = THostApplication::Host(frame);
    TNodescope* props = host->Props();
    host->show();
    Focus(frame, 12);
    ASSERT_EQ(props->CurNode(), FocusedRow(frame));
    const auto rowOf = [props](const QString& Name) {
        for (int32_t i = 0; i < props->PropCount(); ++i)
            if (props->Row(i)->peEditor->GetName() == Name)
                return i;
        return -1;
    };
    // Types Text into the row's editor and leaves it, as the user does; false when the
    // inspector refuses the value.
    const auto type = [props, rowOf](const QString& Name, const QString& Text) {
        EXPECT_TRUE(props->MoveCurrent(rowOf(Name))) << Name.toStdString();
        props->InplaceEdit()->SetText(Text);
        props->InplaceEdit()->SetModified(true);
        return props->ApplyEdit(true);
    };
    struct
    {
        const char* field;
        const char* text;
        bool accepted;
    } const cases[] = {
        {"VISITS", "many", false},
        {"SINCE", "31.13.2024", false},
        {"SINCE", "12.05.1850", false},
        {"VISITS", "3", true},
        {"BALANCE", "250.75", true},
        {"SINCE", "05.06.2021", true},
        {"NAME", "Inspected", true},
    };
    for (const auto& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        const QString before = FocusedRow(frame)->GetAttr(field);
        EXPECT_EQ(type(field, QString::fromLatin1(c.text)), c.accepted) << c.field << " " << c.text;
        if (c.accepted) {
            EXPECT_EQ(FocusedRow(frame)->GetAttr(field), QString::fromLatin1(c.text));
            EXPECT_FALSE(props->Balloon()->ShowingHint());
        } else {
            // The row keeps its value; the balloon says why, and the editor the text.
            EXPECT_EQ(FocusedRow(frame)->GetAttr(field), before) << c.text;
            EXPECT_TRUE(props->Balloon()->ShowingHint()) << c.text;
            EXPECT_FALSE(props->Balloon()->Description().isEmpty()) << c.text;
            props->Cancel();
        }
    }
    // Nothing reached the database yet; the Store action writes the edited row.
    EXPECT_EQ(Stored(u"SELECT NAME FROM CUSTOMERS WHERE ID = 12"_s), u"Customer 12");
    Click(frame, u"Store"_s);
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    const QString edited = u"SELECT NAME || '/' || CAST(BALANCE AS NUMERIC(9, 2)) || '/' || SINCE || '/' || VISITS"
                           " FROM CUSTOMERS WHERE ID = 12"_s;
    EXPECT_EQ(Stored(edited), u"Inspected/250.75/2021-06-05/3");
    ASSERT_NE(FocusedRow(frame), nullptr);
    EXPECT_EQ(FocusedRow(frame)->GetAttr(u"BALANCE"_s), u"250.75");
    EXPECT_EQ(props->CurNode(), FocusedRow(frame));

    // The inspector reads numbers leniently and takes a balance as typed; the database
    // refuses it when the row is stored, with the reason, and keeps the row as it was.
    EXPECT_TRUE(type(u"BALANCE"_s, u"a lot"_s));
    Click(frame, u"Store"_s);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(u"conversion error"_s)) << Errors[0].toStdString();
    EXPECT_EQ(Stored(edited), u"Inspected/250.75/2021-06-05/3");
}

TEST_F(HostTest, TheFrameEditorOpensInDesignModeSavesTheDescriptionAndCloses)
{
    App->Server.Design = true;
    TGUIFrame* frame = OpenCustomers();
    TTreeLoader* loader = frame->FirstTreeLoader();
    ASSERT_NE(loader, nullptr);
    // The grid's menu, opened with Shift held, offers the design commands.
    TPopupMenu* menu = Grid(frame)->PopupMenu();
    const TInputState before = SetInputState({nullptr, nullptr, [] { return true; }});
    menu->OnPopup(menu);
    SetInputState(before);
    TMenuItem* command = nullptr;
    for (int32_t i = 0; i < menu->Items()->Count(); ++i)
        if (menu->Items()->Items(i)->Caption() == u"Редактор форм")
            command = menu->Items()->Items(i);
    ASSERT_NE(command, nullptr);

    Dialogs->RunForms = true;
    QStringList shown;
    bool saved = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* editor = dynamic_cast<TFrameEditor*>(window);
            if (!editor || !editor->isVisible())
                continue;
            TVirtualNode* root = editor->Tree->RootNode()->Children.at(0).get();
            shown << editor->NodeFrame(root)->Name();
            editor->Tree->SetFocusedNode(root);
            editor->Savebtn->click();
            saved = true;
            editor->CloseBtn->click();
        }
    });
    command->Click();
    Dialogs->RunForms = false;

    EXPECT_EQ(shown, QStringList{u"Customers"_s});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    // The description went back to the database through the provider.
    const auto stored = TXMLNode::CreateDoc(Stored(u"SELECT DESCRIPTION FROM HOST_FRAMECLASSES WHERE ID = 21"_s));
    EXPECT_EQ(stored->GetAttr(u"NAME"_s), u"Customers");
    EXPECT_NE(stored->Nodes().NodebyName(u"Grid"_s), nullptr);
    // The frame goes on working after the editor closed.
    frame->Reload(u"5"_s);
    EXPECT_EQ(Grid(frame)->RootNodeCount(), THostDatabase::CustomerCount);
}

// A SOAP server of the test on loopback: its answers by method name, and the calls it
// got as "method(param|param...)".
class TSOAPService
{
public:
    TSOAPService()
        : Server([this](const TRecordedRequest& Request) {
              const TSOAPRequest call = ReadSOAPRequest(Request);
              std::lock_guard lock(fMutex);
              Calls << call.Method.toLower() + u'(' + call.Params.join(u'|') + u')';
              const auto answer = Answers.find(call.Method.toLower());
              if (answer == Answers.end())
                  return SOAPReply(SOAPEnvelope(u"<SOAP-ENV:Fault><faultcode>Server</faultcode>"
                                                u"<faultstring>unknown</faultstring></SOAP-ENV:Fault>"_s));
              return SOAPReply(SOAPReturn(call.Method, answer->second));
          })
    {
    }
    QStringList CallList()
    {
        std::lock_guard lock(fMutex);
        return Calls;
    }
    void Answer(const QString& Method, const QString& Text)
    {
        std::lock_guard lock(fMutex);
        Answers[Method] = Text;
    }

    TSOAPTestServer Server;

private:
    std::mutex fMutex;
    QStringList Calls;
    std::map<QString, QString> Answers;
};

// A runner form that keeps the description it was given, for the run that follows.
class TKeptRunForm : public TRunScenForm
{
public:
    explicit TKeptRunForm(QString& Kept) : fKept(Kept) {}
    ~TKeptRunForm() override { fKept = SN ? SN->Code() : QString(); }

private:
    QString& fKept;
};

TEST_F(HostTest, AScenarioStartedFromTheFrameRunsOnTheScenarioServer)
{
    // The application server knows the scenarios; the scenario server runs them.
    TSOAPService remote;
    remote.Answer(u"selectobject"_s, u"<S name=\"Reconcile\" period=\"1\"><Params city=\"Oslo\"/></S>"_s);
    remote.Answer(u"updateobject"_s, u"1"_s);
    App->Server.UseSOAPServer(remote.Server.Address());
    QString description;
    const TRunScenFormFactory previous = RunScenFormFactory();
    RunScenFormFactory() = [&description] { return std::make_unique<TKeptRunForm>(description); };

    TGUIFrame* frame = OpenCustomers();
    Focus(frame, 9);
    Dialogs->Results = {mrYes, mrOk};
    frame->RunScenario(7, u"Reconcile"_s);
    RunScenFormFactory() = previous;
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    // The period is the host frame's.
    const QString question = u"Confirmation: Выполнить сценарий 'Reconcile' c 01.01.2026 по 31.01.2026?"_s;
    EXPECT_TRUE(Dialogs->Log.contains(question)) << Dialogs->Log.join(u'\n').toStdString();
    const QStringList asked = remote.CallList();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], u"selectobject(7)");
    EXPECT_TRUE(asked[1].startsWith(u"updateobject(7|Reconcile|"_s)) << asked[1].toStdString();
    const auto scenario = TXMLNode::CreateDoc(description);
    EXPECT_EQ(scenario->GetAttr(u"startdate"_s), u"01.01.2026");
    EXPECT_EQ(scenario->GetAttr(u"enddate"_s), u"31.01.2026");

    // The runner form starts the run on the scenario server and follows its log.
    TSOAPService scenarios;
    scenarios.Answer(u"runscenario"_s, u"42"_s);
    scenarios.Answer(u"getscenariocurrenttask"_s, u"0"_s);
    scenarios.Answer(u"getscenariolog"_s, u"2\r01.01.26 10:00:00 [1]Started\r01.01.26 10:00:01 [1]Done"_s);
    TRunScenForm runner;
    Dialogs->Results = {mrOk};
    EXPECT_EQ(runner.Execute(scenarios.Server.Address(), scenario.get(), false), mrOk);
    runner.FormShow();
    runner.Timer1Timer(); // the run starts
    runner.Timer1Timer(); // the first poll
    EXPECT_EQ(runner.ScID, 42);
    EXPECT_FALSE(runner.Errors);
    QStringList log;
    for (int32_t i = 0; i < runner.LogList->Items().Count(); ++i)
        log << runner.LogList->Items().Strings(i).trimmed();
    EXPECT_EQ(log, (QStringList{u"Started"_s, u"Done"_s}));
    const QStringList run = scenarios.CallList();
    ASSERT_GE(run.size(), 3);
    EXPECT_TRUE(run[0].startsWith(u"runscenario("_s)) << run[0].toStdString();
    EXPECT_TRUE(run[0].contains(u"|city=Oslo;|5)"_s)) << run[0].toStdString();
    EXPECT_EQ(run.last(), u"getscenariolog(42|0)");
}

// The host's processors: a reader of the customers of the database, one record per
// Next, and a processor that adds up the balances per city and stops the records of
// negative IDs.
class TCustomerReader : public TVornProcessor
{
public:
    using TVornProcessor::TVornProcessor;
    static const CVornClass* StaticClass()
    {
        static const CVornClass c(u"TCustomerReader"_s, TVornProcessor::StaticClass(), VornFactory<TCustomerReader>());
        return &c;
    }
    const CVornClass* ClassType() const override { return StaticClass(); }

    void Register(TVornCore* AParent, TXMLNode* AConfig) override
    {
        TVornProcessor::Register(AParent, AConfig);
        fID = NewField(cfInt, u"ID"_s, 0);
        fCity = NewField(cfString, u"CITY"_s, 30);
        fBalance = NewField(cfFloat, u"BALANCE"_s, 0);
        fWhere = AConfig ? AConfig->GetAttr(u"where"_s) : QString();
    }
    void StartProcessing() override
    {
        fQuery = Parent->CreateDBQuery(QString(), false);
        fQuery->SetSQL(u"SELECT ID, CITY, BALANCE FROM CUSTOMERS WHERE "_s + fWhere + u" ORDER BY ID"_s);
        fQuery->ExecWP({});
        fFirst = true;
    }
    bool Next() override
    {
        if (!fQuery)
            return false;
        if (!fFirst)
            fQuery->Next();
        fFirst = false;
        if (fQuery->Eof())
            return false;
        fID->AsInt = fQuery->AsInteger(0);
        fCity->Value = fQuery->FieldValues(1);
        fBalance->AsDateTime = fQuery->AsFloat(2);
        fID->IsNull = fCity->IsNull = fBalance->IsNull = false;
        return true;
    }
    bool Process() override { return true; }
    void EndProcessing() override
    {
        if (fQuery)
            fQuery->Connection->DeleteObject(fQuery);
        fQuery = nullptr;
    }

private:
    TVornField* fID = nullptr;
    TVornField* fCity = nullptr;
    TVornField* fBalance = nullptr;
    QString fWhere;
    TXQuery* fQuery = nullptr;
    bool fFirst = true;
};

class TCityTotals : public TVornProcessor
{
public:
    using TVornProcessor::TVornProcessor;
    static const CVornClass* StaticClass()
    {
        static const CVornClass c(u"TCityTotals"_s, TVornProcessor::StaticClass(), VornFactory<TCityTotals>());
        return &c;
    }
    const CVornClass* ClassType() const override { return StaticClass(); }

    void Register(TVornCore* AParent, TXMLNode* AConfig) override
    {
        TVornProcessor::Register(AParent, AConfig);
        fCity = NewField(cfString, u"CITY"_s, 30);
        fBalance = NewField(cfFloat, u"BALANCE"_s, 0);
    }
    bool Process() override
    {
        Totals[fCity->Value] += fBalance->AsDateTime;
        ++Counts[fCity->Value];
        return true;
    }

    std::map<QString, double> Totals;
    std::map<QString, int32_t> Counts;

private:
    TVornField* fCity = nullptr;
    TVornField* fBalance = nullptr;
};

TEST_F(HostTest, APipelineOfTwoProcessorsRunsOverTheCustomersOfTheDatabase)
{
    ProcessorClasses().Add(TCustomerReader::StaticClass());
    ProcessorClasses().Add(TCityTotals::StaticClass());
    auto config = TXMLNode::CreateDoc(uR"(<Core><Processors>
      <Processor class="TCustomerReader" name="customers"><cfg where="ID &lt;= 1000"/></Processor>
      <Processor class="TCityTotals" name="totals"/>
    </Processors></Core>)"_s);
    {
        TVornCore core(nullptr);
        QStringList log;
        core.SetOnWriteLog([&log](const QString& s) { log << s; });
        core.DBConnection = App->Server.DBConnection();
        core.Register(nullptr, config.get());
        core.StartProcessing();
        core.Run();
        core.EndProcessing();

        EXPECT_EQ(core.Processed, 1000);
        EXPECT_EQ(core.Errors, 0);
        auto* totals = dynamic_cast<TCityTotals*>(core.FindProcessor(u"totals"_s));
        ASSERT_NE(totals, nullptr);
        ASSERT_EQ(totals->Counts.size(), 4u);
        for (const auto& [city, total] : totals->Totals) {
            const QString where = u" FROM CUSTOMERS WHERE ID <= 1000 AND CITY = '"_s + city + u'\'';
            EXPECT_EQ(QString::number(totals->Counts[city]), Stored(u"SELECT COUNT(*)"_s + where))
                << city.toStdString();
            EXPECT_NEAR(total, Stored(u"SELECT SUM(BALANCE)"_s + where).toDouble(), 0.005) << city.toStdString();
        }
    }
    ProcessorClasses().Remove(TCustomerReader::StaticClass());
    ProcessorClasses().Remove(TCityTotals::StaticClass());
}

} // namespace
