// Running a data class's actions from a frame: the GUI script with its variables and the
// new record, the class interface method without a script, the busy cursor, the hooks
// of the action's editor, and the server part of an action.
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/inspector/xsd_editor.h"
#include "Libs/model/class_interfaces.h"
#include "Libs/model/views.h"
#include "platform/components/modal_result.h"
#include "platform/forms/tool_bar.h"
#include "platform/system/cursors.h"
#include "support/error_text.h"
#include "support/qstring_print.h"

#include "frame_action_fixture.h"

#include <gtest/gtest.h>

using namespace framework;
using namespace frame_actions;
using gui_frame_host::CallLog;
using namespace Qt::Literals::StringLiterals;

namespace {

// The server object of data class 501: its operation DoIt records what it was given.
class TActsInterface : public TClassInterface
{
    Q_OBJECT

public:
    // Q_INVOKABLE puts the method in Qt's meta-object, so it can be called by name. The tests
    // reach it as "doit" too, so the lookup ignores case.
    Q_INVOKABLE void DoIt(framework::TGUIFrame* Frame, framework::TXAction* Action, const QString& Field,
                          TXMLNode* MasterData, TXMLNode* RecData)
    {
        // One line per call with null pointers written as nil, for example "Card|doit|NAME|M|R".
        // An action passed here must have its Operation set, since the name is read from it.
        Calls << QStringList{Frame ? Frame->Name() : u"nil"_s, Action ? Action->Operation->Name : u"nil"_s, Field,
                             MasterData ? MasterData->Name : u"nil"_s, RecData ? RecData->Name : u"nil"_s}
                     .join(u'|');
        // Sampled during the call, because the cursor is already restored when ExecuteAction
        // returns to the test.
        Cursor = Screen().Cursor();
    }

    // Static, because the tests register the class and hold no pointer to the object that gets
    // called. The values therefore outlast a test, and the fixture clears this list.
    static inline QStringList Calls;
    static inline TCursor Cursor = crDefault;
};

// The default on STATE lets a test see that the new record was filled from the schema.
const QString NewSchema = QStringLiteral(
    "<xsd:element name=\"R\"><xsd:complexType>"
    "<xsd:attribute name=\"STATE\" type=\"xsd:string\" default=\"new\"/>"
    "</xsd:complexType></xsd:element>");

// Each variable is probed under its own name, sixteen in all: thirteen are checked below as
// objects and three as texts.
const QString AllVariables = QStringLiteral(
    "probe('action', action); probe('current', current); probe('old', old); probe('field', field);"
    "probe('userid', userid); probe('editor', editor); probe('masterdata', masterdata);"
    "probe('schema', schema); probe('server', server); probe('globalschema', globalschema);"
    "probe('view', view); probe('tabledata', tabledata); probe('subaction', subaction);"
    "probe('frame', frame); probe('button', button); probe('new', new);");

// Adds the class interface of data class 501 to the shared action fixture. Class 502 is left
// unregistered, and a test relies on that.
class ActionsTest : public FrameActionsTest
{
protected:
    ActionsTest()
    {
        ClassInterfaceClasses()[501] = ClassInterfaceClass<TActsInterface>();
        TActsInterface::Calls.clear();
    }
    // The cursor belongs to the whole application, so a test that stops halfway must not pass a
    // changed one to the next.
    ~ActionsTest() override { Screen().SetCursor(crDefault); }

    // The Clients frame rendered, its grid showing two rows.
    TGUIFrame* Rendered(const QString& Row = u"<F NAME=\"Acts\" DETAILFIELD=\"CLIENT_ID\"/>"_s)
    {
        TGUIFrame* frame = Host.Make(u"Clients"_s, Row);
        frame->Render(&Host.Window, TAccessRights());
        // release() gives up the document without deleting it, so from here its lifetime is no
        // longer this helper's concern.
        frame->FirstGrid()->LoadfromXML(
            TXMLNode::CreateDoc(u"<ROWDATA><R ID=\"1\"/><R ID=\"2\"/></ROWDATA>"_s).release(), nullptr);
        return frame;
    }
};

// Runs one action with every input filled in, then compares what the script saw with the frame's
// own members.
TEST_F(ActionsTest, AGUIScriptSeesEveryVariableAsTheFrameHasIt)
{
    TGUIFrame* frame = Rendered();
    auto master = TXMLNode::CreateDoc(u"<M ID=\"44\" NAME=\"Acme\"/>"_s);
    // The frame keeps a plain pointer; the test still owns the master record and must hold it
    // through the run.
    frame->MasterData = master.get();
    frame->SubAction = u"K1"_s;
    auto record = TXMLNode::CreateDoc(u"<R ID=\"3\" NAME=\"x\"/>"_s);
    auto action = Action(AllVariables, QString(), NewSchema);
    TXSDEditor editor;
    action->Editor = &editor;
    TToolButton button;

    frame->ExecuteAction(action.get(), record.get(), &button, u"NAME"_s);

    // Built after the run, because the old and the new record are made by ExecuteAction and have
    // no address before it.
    const std::pair<const char*, const TObjectBase*> objects[] = {
        {"action", action.get()},      {"current", record.get()},        {"old", frame->CurrentOld.get()},
        {"editor", &editor},           {"masterdata", master.get()},     {"schema", action->SchemaNode()},
        {"server", frame->Server.get()}, {"globalschema", Server.Schema.get()}, {"view", Host.View.get()},
        {"tabledata", frame->TableData()}, {"frame", frame},             {"button", &button},
        {"new", frame->CurrentNew.get()},
    };
    for (const auto& [name, object] : objects) {
        EXPECT_TRUE(Probe(QString::fromLatin1(name)).IsObject) << name;
        // A probe that found no object holds null, so without this check two nulls would compare
        // as equal.
        EXPECT_NE(object, nullptr) << name;
        EXPECT_EQ(Probe(QString::fromLatin1(name)).Object, object) << name;
    }
    EXPECT_EQ(Probe(u"field"_s).Text, u"NAME");
    EXPECT_EQ(Probe(u"userid"_s).Text, u"7");
    EXPECT_EQ(Probe(u"subaction"_s).Text, u"K1");
    // The old record is a copy taken before the run.
    EXPECT_EQ(frame->CurrentOld->Code(), record->Code());
    // The three attributes have three sources: the user's ID 7, the schema's default, and the
    // master's ID 44 stored under the name given by DETAILFIELD.
    EXPECT_EQ(frame->CurrentNew->GetAttr(u"CREATED_BY"_s), u"7");
    EXPECT_EQ(frame->CurrentNew->GetAttr(u"STATE"_s), u"new");
    EXPECT_EQ(frame->CurrentNew->GetAttr(u"CLIENT_ID"_s), u"44");
    // The record fields stay set for later server calls; the parser does not.
    EXPECT_EQ(frame->CurrentAction, action.get());
    EXPECT_EQ(frame->CurrentRecData, record.get());
    EXPECT_EQ(frame->CurrentField, u"NAME");
    EXPECT_EQ(frame->CurrentParser, nullptr);
}

// The first case meets all the conditions and each later one breaks a single condition, so a
// failure points to the rule that was lost.
TEST_F(ActionsTest, TheNewRecordTakesTheMasterKeyOnlyWhenAllFourConditionsHold)
{
    struct
    {
        const char* name;
        const char* row;  // the frame's description row; null: none
        const char* master; // null: no master record
        bool linked;
    } const cases[] = {
        {"all hold", "<F NAME=\"A1\" DETAILFIELD=\"CLIENT_ID\"/>", "<M ID=\"44\"/>", true},
        {"no master", "<F NAME=\"A2\" DETAILFIELD=\"CLIENT_ID\"/>", nullptr, false},
        {"no detail field", "<F NAME=\"A3\"/>", "<M ID=\"44\"/>", false},
        {"master without attributes", "<F NAME=\"A4\" DETAILFIELD=\"CLIENT_ID\"/>", "<M/>", false},
        {"no description", nullptr, "<M ID=\"44\"/>", false},
    };
    for (const auto& c : cases) {
        TGUIFrame* frame = c.row ? Host.Make(u"Card"_s, QString::fromLatin1(c.row)) : Host.Make(u"Card"_s);
        std::unique_ptr<TXMLNode> master = c.master ? TXMLNode::CreateDoc(QString::fromLatin1(c.master)) : nullptr;
        frame->MasterData = master.get();
        auto action = Action(u"probe('new', new);"_s, QString(), NewSchema);
        // No current record is passed, so there is nothing to copy and CurrentOld must stay null.
        // The new record does not depend on it.
        frame->ExecuteAction(action.get(), nullptr, nullptr, QString());
        ASSERT_NE(frame->CurrentNew, nullptr) << c.name;
        EXPECT_EQ(Probe(u"new"_s).Object, frame->CurrentNew.get()) << c.name;
        EXPECT_EQ(frame->CurrentNew->GetAttr(u"CREATED_BY"_s), u"7") << c.name;
        EXPECT_EQ(frame->CurrentNew->GetAttr(u"CLIENT_ID"_s), c.linked ? u"44"_s : QString()) << c.name;
        EXPECT_EQ(frame->CurrentOld, nullptr) << c.name;
        // Deleted while the master record and the action still exist, as the frame holds plain
        // pointers to both.
        delete frame;
    }
    // Without a schema there is no new record for the script.
    TGUIFrame* frame = Host.Make(u"Card"_s);
    // The loop's last case left an object under "new", which would otherwise make the check below
    // fail.
    Probes().clear();
    auto action = Action(u"probe('new', new);"_s);
    frame->ExecuteAction(action.get(), nullptr, nullptr, QString());
    EXPECT_EQ(frame->CurrentNew, nullptr);
    EXPECT_FALSE(Probe(u"new"_s).Object);
}

TEST_F(ActionsTest, WithoutGUIScriptTheClassInterfaceMethodRunsOrNothingDoes)
{
    TGUIFrame* frame = Host.Make(u"Card"_s);
    auto master = TXMLNode::CreateDoc(u"<M ID=\"44\"/>"_s);
    frame->MasterData = master.get();
    auto record = TXMLNode::CreateDoc(u"<R ID=\"3\"/>"_s);

    // The empty GUI script sends the action to the interface of class 501. The operation is
    // spelled in lower case, and the log shows that spelling because the name is read from the
    // action.
    auto action = Action(QString(), QString(), QString(), 501, u"doit"_s);
    frame->ExecuteAction(action.get(), record.get(), nullptr, u"NAME"_s);
    EXPECT_EQ(TActsInterface::Calls, QStringList{u"Card|doit|NAME|M|R"_s});
    EXPECT_EQ(TActsInterface::Cursor, crAppStart);
    EXPECT_EQ(Screen().Cursor(), crDefault);
    // Nothing of the GUI script's state is touched.
    EXPECT_EQ(frame->CurrentAction, nullptr);

    // An operation the interface lacks, or a class without interface: nothing runs.
    for (auto& other : {Action(QString(), QString(), QString(), 501, u"Missing"_s),
                        Action(QString(), QString(), QString(), 502, u"DoIt"_s)}) {
        frame->ExecuteAction(other.get(), record.get(), nullptr, u"NAME"_s);
        // Still the one call from above: neither the missing operation nor the class without an
        // interface added another.
        EXPECT_EQ(TActsInterface::Calls.size(), 1);
        EXPECT_EQ(Screen().Cursor(), crDefault);
    }
}

TEST_F(ActionsTest, TheBusyCursorShowsWhileTheScriptRunsAndGoesOnEveryExit)
{
    TGUIFrame* frame = Host.Make(u"Card"_s);
    QList<TCursor> seen;
    // The script function "fire" calls this in mid-script, the one moment when the busy cursor can
    // be seen.
    Fired() = [&seen] { seen << Screen().Cursor(); };
    auto fine = Action(u"fire();"_s);
    frame->ExecuteAction(fine.get(), nullptr, nullptr, QString());
    EXPECT_EQ(seen, QList<TCursor>{crAppStart});
    EXPECT_EQ(Screen().Cursor(), crDefault);

    // A cursor set before the action comes back after it.
    Screen().SetCursor(crHandPoint);
    frame->ExecuteAction(fine.get(), nullptr, nullptr, QString());
    EXPECT_EQ(Screen().Cursor(), crHandPoint);
    Screen().SetCursor(crDefault);

    // A script error reaches the caller with the cursor back and the parser gone.
    auto failing = Action(u"fire(); z := 1 div 0;"_s);
    // "fire" runs first, then the division by zero raises, so the error comes after the busy
    // cursor was set.
    EXPECT_THROW(frame->ExecuteAction(failing.get(), nullptr, nullptr, QString()), Exception);
    EXPECT_EQ(Screen().Cursor(), crDefault);
    EXPECT_EQ(frame->CurrentParser, nullptr);
}

// Gives the actions an editor whose inspector shows a record with the fields NAME and CODE. Tests
// change a row while a script runs and see which of its procedures the frame calls.
class EditorHooksTest : public ActionsTest
{
protected:
    EditorHooksTest()
    {
        schema = TXMLNode::CreateDoc(
            u"<xsd:element name=\"R\"><xsd:complexType>"
            "<xsd:attribute name=\"NAME\" type=\"xsd:string\"/><xsd:attribute name=\"CODE\" type=\"xsd:string\"/>"
            "</xsd:complexType></xsd:element>"_s);
        node = TXMLNode::CreateDoc(u"<R NAME=\"a\" CODE=\"b\"/>"_s);
        // The inspector gets plain pointers here; the fixture's members keep owning both
        // documents.
        editor.XP->SetSchema(schema.get());
        editor.XP->SetCurNode(node.get());
    }
    // Detaches the record while all members still exist, since a destructor's body runs before its
    // members are destroyed.
    ~EditorHooksTest() override { editor.XP->SetCurNode(nullptr); }

    // The row of the inspector whose caption is Name.
    TXMLPropEditor* Row(const QString& Name)
    {
        // Compares captions exactly and gives null when none matches, which RunWithChange turns
        // into a test failure.
        for (int32_t i = 0; i < editor.XP->PropCount(); ++i)
            if (editor.XP->Row(i)->peEditor->GetName() == Name)
                return editor.XP->Row(i)->peEditor.get();
        return nullptr;
    }

    // Runs Script as the GUI script of an action with the editor; "fire()" in it changes
    // the row Field to Value.
    void RunWithChange(const QString& Script, const QString& Field, const QString& Value)
    {
        // Field and Value are captured by copy because the function stays in Fired() after this
        // method has returned.
        Fired() = [this, Field, Value] {
            TXMLPropEditor* row = Row(Field);
            // A failed ASSERT leaves just this lambda; the script and the rest of the test go on.
            ASSERT_NE(row, nullptr) << Field.toStdString();
            editor.XP->ChangeValue(row, false, Value);
        };
        auto action = Action(Script);
        action->Editor = &editor;
        frame->ExecuteAction(action.get(), nullptr, nullptr, QString());
    }

    // Schema and record are declared before the editor, so they are destroyed after it and its
    // pointers to them do not outlive them.
    std::unique_ptr<TXMLNode> schema;
    std::unique_ptr<TXMLNode> node;
    TXSDEditor editor;
    TGUIFrame* frame = Host.Make(u"Card"_s);
};

TEST_F(EditorHooksTest, AChangeRunsTheFieldsOwnProcedureBeforeTheGeneralOne)
{
    // The field's own procedure is named after the field: NAME looks for "nameafterchange". Its
    // second parameter is the new value.
    const QString both = QStringLiteral(
        "procedure nameafterchange(p, v); begin probe('own', v); end;"
        "procedure editorafterchange(p, v); begin probe('general', v); end;"
        "fire();");
    RunWithChange(both, u"NAME"_s, u"z"_s);
    EXPECT_EQ(Probe(u"own"_s).Text, u"z");
    // Counted rather than read through Probe(), which would insert an empty entry under the name
    // it looks up.
    EXPECT_EQ(Probes().count(u"general"_s), 0u);

    // A field without a procedure of its own goes to the general one.
    Probes().clear();
    RunWithChange(both, u"CODE"_s, u"q"_s);
    EXPECT_EQ(Probe(u"general"_s).Text, u"q");
    EXPECT_EQ(Probes().count(u"own"_s), 0u);

    // Neither: the change runs nothing.
    Probes().clear();
    RunWithChange(u"procedure other(p, v); begin probe('other', v); end; fire();"_s, u"NAME"_s, u"y"_s);
    EXPECT_TRUE(Probes().empty());
    // The value is stored even though no procedure handled the change.
    EXPECT_EQ(node->GetAttr(u"NAME"_s), u"y");
}

// The function's result decides: true stores "ok", false keeps "a", and a script without the
// function stores the value as if it had agreed.
TEST_F(EditorHooksTest, BeforeChangeDecidesWhetherTheValueIsStored)
{
    struct
    {
        const char* script;
        const char* stored;
    } const cases[] = {
        {"function editorbeforechange(p, v): boolean; begin result := v = 'ok'; end; fire();", "ok"},
        {"function editorbeforechange(p, v): boolean; begin result := false; end; fire();", "a"},
        {"procedure nothing; begin end; fire();", "ok"},
    };
    for (const auto& c : cases) {
        node->SetAttr(u"NAME"_s, u"a"_s);
        // The attribute was set directly on the record, behind the inspector's back, so the rows
        // are read again before the next change.
        editor.XP->FullRefresh();
        RunWithChange(QString::fromLatin1(c.script), u"NAME"_s, u"ok"_s);
        EXPECT_EQ(node->GetAttr(u"NAME"_s), QString::fromLatin1(c.stored)) << c.script;
    }
}

TEST_F(EditorHooksTest, BeforeRunAndBeforePostRunTheirProceduresOnlyWhileTheScriptRuns)
{
    const QString script = QStringLiteral(
        "procedure editorbeforerun; begin probe('run', 1); end;"
        "procedure editorbeforepost; begin probe('post', 1); end;"
        "fire();");
    // Calls the two events by hand, as they stand while the script runs, so the frame's hooks are
    // the ones reached.
    Fired() = [this] {
        editor.BeforeRun(editor.XP);
        editor.BeforePost(&editor);
    };
    auto action = Action(script);
    action->Editor = &editor;
    frame->ExecuteAction(action.get(), nullptr, nullptr, QString());
    EXPECT_EQ(Probe(u"run"_s).Text, u"1");
    EXPECT_EQ(Probe(u"post"_s).Text, u"1");

    // After the run the editor has its own events back: the frame's hooks are gone,
    // also after a script that raised.
    auto failing = Action(u"z := 1 div 0;"_s);
    failing->Editor = &editor;
    bool ownRun = false;
    // A handler of the editor's own, set before the failing run so that its return can be
    // observed.
    editor.BeforeRun = [&ownRun](QObject*) { ownRun = true; };
    EXPECT_THROW(frame->ExecuteAction(failing.get(), nullptr, nullptr, QString()), Exception);
    Probes().clear();
    editor.BeforeRun(editor.XP);
    EXPECT_TRUE(ownRun);
    // These two events hold no handler after the run, so the change below is stored but reaches no
    // script.
    EXPECT_FALSE(editor.BeforePost);
    EXPECT_FALSE(editor.XP->OnChange);
    editor.XP->ChangeValue(Row(u"NAME"_s), false, u"later"_s);
    EXPECT_TRUE(Probes().empty());
    EXPECT_EQ(node->GetAttr(u"NAME"_s), u"later");
    // The hooks themselves find no script once the run is over.
    frame->EditorBeforePost(&editor);
    frame->EditorChange(editor.XP, Row(u"NAME"_s));
    EXPECT_TRUE(Probes().empty());
}

// Server actions: the server script of the current action, run through the frame's Server.
TEST_F(ActionsTest, ServerCallsRunTheCurrentActionsServerScript)
{
    TGUIFrame* frame = Host.Make(u"Card"_s);
    auto record = TXMLNode::CreateDoc(u"<R ID=\"3\"/>"_s);
    // Holds two functions and a main body. The body sets "result", which is what server.run gives
    // back.
    const QString serverScript = QStringLiteral(
        "function proc(a, b): integer; begin result := a * 10 + b; end;"
        "function nothing(): integer; begin result := null; end;"
        "probe('current', current); probe('connection', connection); probe('qupdate', qupdate);"
        "probe('field', field); result := 'whole';");
    // server.proc(1, 2) computes 1 * 10 + 2 = 12, server.run gives "whole", and the null from
    // server.nothing() arrives as 0.
    auto action = Action(u"probe('proc', server.proc(1, 2)); probe('run', server.run); probe('null', server.nothing());"_s,
                         serverScript);
    frame->ExecuteAction(action.get(), record.get(), nullptr, u"F1"_s);

    EXPECT_EQ(Probe(u"proc"_s).Text, u"12");
    EXPECT_EQ(Probe(u"run"_s).Text, u"whole");
    EXPECT_EQ(Probe(u"null"_s).Text, u"0");
    // The server script's own variables.
    EXPECT_EQ(Probe(u"current"_s).Object, record.get());
    EXPECT_EQ(Probe(u"connection"_s).Object, Server.DBConnection());
    EXPECT_EQ(Probe(u"qupdate"_s).Object, Server.DBConnection()->QUpdate());
    EXPECT_EQ(Probe(u"field"_s).Text, u"F1");

    // A script without "result" answers 0.
    TScriptValue result;
    TVariantParams none;
    auto plain = Action(QString(), u"probe('plain', 1);"_s);
    // Called directly, without a GUI script or a current record, to read the result value itself
    // rather than its text.
    frame->ExecuteServerAction(plain.get(), QString(), result, 0, none, QString(), nullptr);
    EXPECT_EQ(result, TScriptValue(0));
}

TEST_F(ActionsTest, AServerCallGoesToTheClassInterfaceWhenItHasTheMethod)
{
    TGUIFrame* frame = Host.Make(u"Card"_s);
    auto record = TXMLNode::CreateDoc(u"<R ID=\"3\"/>"_s);
    // The action has both a server script and the interface of class 501, so the test shows which
    // one answers the call.
    auto action = Action(u"probe('r', server.doit(current));"_s, u"probe('script', 1);"_s, QString(), 501);
    frame->ExecuteAction(action.get(), record.get(), nullptr, u"F"_s);
    // The name logged is the action's operation, DoIt, and not the "doit" of the script. The frame
    // has no master record, hence nil.
    EXPECT_EQ(TActsInterface::Calls, QStringList{u"Card|DoIt|F|nil|R"_s});
    // DoIt returns nothing, and the script receives 0 for it.
    EXPECT_EQ(Probe(u"r"_s).Text, u"0");
    EXPECT_EQ(Probes().count(u"script"_s), 0u);
}

// What an action script does through its objects' methods, seen on the objects
// themselves: records read and written, the grid's rows, the frame.
TEST_F(ActionsTest, ActionScriptsReadAndWriteThroughTheirObjectsMethods)
{
    TGUIFrame* frame = Rendered();
    auto record = TXMLNode::CreateDoc(u"<R ID=\"3\" NAME=\"x\"/>"_s);
    // attr with one argument reads and with two writes. Rows count from 0, so nodes(1) is the row
    // with ID 2 and nodes(0) the one with ID 1.
    auto action = Action(u"current.attr('NAME', current.attr('NAME') + '!');"
                         "new.attr('NOTE', 'from ' + current.attr('ID'));"
                         "tabledata.nodes(1).attr('MARK', 'seen');"
                         "probe('rows', tabledata.count); probe('old', old.attr('NAME'));"
                         "probe('first', tabledata.nodes(0).attr('ID'));"
                         "frame.reload('7');"
                         "probe('ran', editor.run(schema, new));"_s,
                         QString(), NewSchema);
    TXSDEditor editor;
    action->Editor = &editor;
    // Answers the form that editor.run shows; the script receives this OK as True.
    Dialogs->Results = {mrOk};
    // The log is shared, so it is emptied to leave just the calls this script makes.
    CallLog().clear();
    frame->ExecuteAction(action.get(), record.get(), nullptr, u"NAME"_s);

    EXPECT_EQ(record->GetAttr(u"NAME"_s), u"x!");
    EXPECT_EQ(frame->CurrentNew->GetAttr(u"NOTE"_s), u"from 3");
    EXPECT_EQ(frame->TableData()->GetNodebyIndex(1)->GetAttr(u"MARK"_s), u"seen");
    EXPECT_EQ(Probe(u"rows"_s).Text, u"2");
    EXPECT_EQ(Probe(u"first"_s).Text, u"1");
    // The old record was copied before the script ran, so it keeps "x" while the current one
    // became "x!".
    EXPECT_EQ(Probe(u"old"_s).Text, u"x");
    EXPECT_EQ(CallLog().filter(u"Reload(7)"_s).size(), 1);
    // The editor's "run" is the inspector's handler's, past the frame's editor methods.
    EXPECT_EQ(Dialogs->Log.filter(u"ShowModal"_s).size(), 1);
    EXPECT_EQ(Probe(u"ran"_s).Text, u"True");
}

// A name no handler knows is the parser's to report, in GUI scripts and server scripts
// alike; the frame's own names still work beside them.
TEST_F(ActionsTest, UnknownNamesInActionScriptsRaiseTheParsersErrors)
{
    TGUIFrame* frame = Rendered();
    auto record = TXMLNode::CreateDoc(u"<R ID=\"3\"/>"_s);
    const struct
    {
        QString GUIScript;
        QString Script;
        // The expected end of the message. "(no error)" is what ErrorText gives when nothing was
        // raised, so the last case must run through.
        QString Error;
    } cases[] = {
        {u"x := nosuchfunction(1);"_s, QString(), u"Unknown function 'nosuchfunction'"_s},
        {u"x := current.nosuch;"_s, QString(), u"Unknown method \"nosuch\""_s},
        {u"x := frame.nosuch;"_s, QString(), u"Unknown method \"nosuch\""_s},
        {u"x := server.run;"_s, u"x := nosuchfunction(1);"_s, u"Unknown function 'nosuchfunction'"_s},
        {u"refresh(); x := findframe('Clients'); probe('done', 1);"_s, QString(), u"(no error)"_s},
    };
    for (const auto& c : cases) {
        auto action = Action(c.GUIScript, c.Script);
        // Compares the end of the text, which leaves room for anything the parser puts before it.
        // The streamed part is evaluated on failure alone, so a passing case runs its action once.
        EXPECT_TRUE(ErrorText([&] { frame->ExecuteAction(action.get(), record.get(), nullptr, QString()); })
                        .endsWith(c.Error))
            << c.GUIScript.toStdString() << " "
            << ErrorText([&] { frame->ExecuteAction(action.get(), record.get(), nullptr, QString()); }).toStdString();
    }
    // Shows that the last script went past refresh and findframe to its final statement.
    EXPECT_EQ(Probe(u"done"_s).Text, u"1");
}

} // namespace

#include "frame_actions_test.moc"
