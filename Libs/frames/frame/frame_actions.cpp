/*
 * Runs an action's scripts for a frame, together with the editor events raised while they run.
 * ExecuteAction stores the action, record, field and old/new copies in the frame, then runs the
 * GUI script. A script call on a TGUIServer object comes back through CallMethod to
 * ExecuteServerAction, which builds a second parser over the action's Script from those same
 * Current... fields, so they have to be set first. Editor events go to the procedures of
 * CurrentParser, which is set only around the run. In both entry points a class interface can take
 * the place of a script.
 */
#include "Libs/frames/frame/gui_frame.h"

#include "Libs/inspector/prop_editor.h"
#include "Libs/inspector/xsd_editor.h"
#include "Libs/inspector/xsd_schema_editor.h"
#include "Libs/model/class_interfaces.h"
#include "Libs/model/model_actions.h"
#include "Libs/model/views.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/soap/soap_client.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_template.h"
#include "platform/system/cursors.h"

namespace framework {

namespace {

// Shows the busy cursor while it lives and puts the previous one back, however the
// action ends.
class TBusyCursor
{
public:
    // The old cursor is read before the new one is set. Actions can therefore nest: the inner one
    // puts back the busy cursor and the outer one the cursor from before both.
    TBusyCursor() : fPrevious(Screen().Cursor()) { Screen().SetCursor(crAppStart); }
    ~TBusyCursor() { Screen().SetCursor(fPrevious); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TCursor fPrevious;
};

// Points Slot at Value while it lives and clears it again, also when the script raises,
// so that nothing reaches a parser that is gone.
class TParserScope
{
public:
    TParserScope(TParser*& Slot, TParser* Value) : fSlot(Slot) { fSlot = Value; }
    ~TParserScope() { fSlot = nullptr; }
    TParserScope(const TParserScope&) = delete;
    TParserScope& operator=(const TParserScope&) = delete;

private:
    // A reference to the caller's own pointer, so that pointer must outlive this object.
    TParser*& fSlot;
};

// Hooks the action's editor to the frame while the action runs, and gives the editor
// its own events back afterwards, also when the script raises: the editor belongs to the
// action and may outlive the frame.
class TEditorHooks
{
public:
    TEditorHooks(TGUIFrame& Frame, TXSDEditor* Editor) : fEditor(Editor)
    {
        if (!Editor)
            return;
        // The editor's own handlers are replaced, not chained: while the action runs only the
        // frame's handlers are called. All four are saved before the first is overwritten.
        fChanging = Editor->XP->OnChanging;
        fChange = Editor->XP->OnChange;
        fBeforePost = Editor->BeforePost;
        fBeforeRun = Editor->BeforeRun;
        TGUIFrame* frame = &Frame;
        // The handlers hold a bare pointer to the frame, so they may stay on the editor only as
        // long as this object lives; the destructor takes them off.
        Editor->XP->OnChanging = [frame](QObject* Sender, TXMLPropEditor* Prop, const QString& Value,
                                         bool& CanChange) { frame->EditorChanging(Sender, Prop, Value, CanChange); };
        Editor->XP->OnChange = [frame](QObject* Sender, TXMLPropEditor* Prop) { frame->EditorChange(Sender, Prop); };
        Editor->BeforePost = [frame](QObject* Sender) { frame->EditorBeforePost(Sender); };
        Editor->BeforeRun = [frame](QObject* Sender) { frame->EditorBeforeRun(Sender); };
    }
    ~TEditorHooks()
    {
        // The editor may have gone with the script (a form the script freed).
        TXSDEditor* editor = fEditor;
        if (!editor)
            return;
        editor->XP->OnChanging = fChanging;
        editor->XP->OnChange = fChange;
        editor->BeforePost = fBeforePost;
        editor->BeforeRun = fBeforeRun;
    }
    TEditorHooks(const TEditorHooks&) = delete;
    TEditorHooks& operator=(const TEditorHooks&) = delete;

private:
    // Reads as null once the editor is gone, which a plain pointer would not; the destructor
    // relies on that before it touches XP.
    TComponentRef<TXSDEditor> fEditor;
    TChangingEvent fChanging;
    TChangeEvent fChange;
    TNotifyEvent fBeforePost;
    TNotifyEvent fBeforeRun;
};

// Calls the class interface method Name of the action's data class with the frame, the
// action, the field, the master record and the record; false when there is no such
// method.
bool CallClassInterface(TGUIFrame& Frame, TXAction& Action, const QString& Name, const QString& Field,
                        TXMLNode* MasterData, TXMLNode* RecData)
{
    // An action without a class interface, without a method name or with an undeclared name gives
    // false, which lets ExecuteServerAction go on to the script.
    TClassInterface* object = ClassInterfaceByID(Action.ClassID);
    if (!object || Name.isEmpty())
        return false;
    const QMetaMethod method = object->MethodByName(Name);
    if (!method.isValid())
        return false;
    TGUIFrame* frame = &Frame;
    TXAction* action = &Action;
    // The direct connection runs the method here and now, so the frame, action and nodes need to
    // stay valid only until invoke returns. The method has to declare these five parameter types
    // in this order to match.
    method.invoke(object, Qt::DirectConnection, Q_ARG(framework::TGUIFrame*, frame),
                  Q_ARG(framework::TXAction*, action), Q_ARG(QString, Field), Q_ARG(TXMLNode*, MasterData),
                  Q_ARG(TXMLNode*, RecData));
    return true;
}

// Runs the procedure Name of Parser with Params when the script declares it; false
// otherwise.
bool RunDeclared(TParser* Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount,
                 TScriptValue* Result = nullptr)
{
    if (!Parser)
        return false;
    const int32_t index = Parser->ProcIndex(Name);
    if (index < 0)
        return false;
    // The index found above is passed on with the name. Result is written only when the procedure
    // has run, so a caller's value survives when it is not declared.
    TScriptValue value = Parser->RunProc(Name, index, Params, ParamCount);
    if (Result)
        *Result = value;
    return true;
}

} // namespace

void TGUIFrame::ExecuteAction(TXAction* Action, TXMLNode* RecData, TObjectBase* Button, const QString& Field)
{
    if (!Action)
        return;
    TBusyCursor busy;
    // Without a GUI script the action is the class interface method named by its operation. This
    // path returns before the application server is asked for and leaves the Current... fields
    // alone.
    if (Action->GUIScript.isEmpty()) {
        CallClassInterface(*this, *Action, Action->Operation ? Action->Operation->Name : QString(), Field,
                           MasterData, RecData);
        return;
    }
    TAppServer& server = CheckedAppServer(AppServer);
    CurrentAction = Action;
    CurrentRecData = RecData;
    // A separate document parsed from the record's text, so "old" keeps the values from before the
    // script even when the script changes "current".
    CurrentOld = RecData ? TXMLNode::CreateDoc(RecData->Code()) : nullptr;
    CurrentField = Field;

    auto parser = std::make_unique<TParser>(Action->GUIScript);
    parser->Compile();
    parser->OnCallFunc = [this](TParser& Sender, const QString& Name, TVariantParams& Params, int32_t Count) {
        return CallFunc(Sender, Name, Params, Count);
    };
    parser->OnCallMethod = [this](TParser& Sender, TObjectBase* Instance, const QString& Name,
                                  TVariantParams& Params, int32_t Count) {
        return CallMethod(Sender, Instance, Name, Params, Count);
    };
    TScriptObjects& objects = parser->Objects;
    // Borrow registers an object for the script without handing it over: the frame, the action,
    // the editor and the nodes keep their owners when the parser ends.
    const auto object = [&objects](TObjectBase* Object) { return TScriptValue(objects.Borrow(Object)); };
    TXMLNode* schema = Action->SchemaNode();
    parser->SetVariable(QStringLiteral("action"), object(Action));
    parser->SetVariable(QStringLiteral("current"), object(RecData));
    parser->SetVariable(QStringLiteral("old"), object(CurrentOld.get()));
    parser->SetVariable(QStringLiteral("field"), TScriptValue(Field));
    parser->SetVariable(QStringLiteral("userid"), TScriptValue(server.UserID));
    parser->SetVariable(QStringLiteral("editor"), object(Action->Editor));
    parser->SetVariable(QStringLiteral("masterdata"), object(MasterData));
    parser->SetVariable(QStringLiteral("schema"), object(schema));
    parser->SetVariable(QStringLiteral("server"), object(Server.get()));
    parser->SetVariable(QStringLiteral("globalschema"), object(server.GlobalSchema()));
    parser->SetVariable(QStringLiteral("view"), object(View));
    parser->SetVariable(QStringLiteral("tabledata"), object(TableData()));
    parser->SetVariable(QStringLiteral("subaction"), TScriptValue(SubAction));
    parser->SetVariable(QStringLiteral("frame"), object(this));
    parser->SetVariable(QStringLiteral("button"), object(Button));

    if (schema) {
        CurrentNew = CreateXMLTemplate(*schema, true, true);
        CurrentNew->SetAttr(QStringLiteral("CREATED_BY"), server.UserID);
        const QString detailField = Data ? Data->GetAttr(QStringLiteral("DETAILFIELD")) : QString();
        const TXMLNodeList* masterAttrs = MasterData ? MasterData->AttributesIfAny() : nullptr;
        // Links the new record to its master by position, not by name: the value comes from the
        // master's first attribute. With DETAILFIELD "ORDER_ID" and a master that starts with
        // ID="15", the new record gets ORDER_ID="15".
        if (!detailField.isEmpty() && masterAttrs && masterAttrs->Count() > 0)
            CurrentNew->SetAttr(detailField, masterAttrs->Nodes(0)->Value());
        parser->SetVariable(QStringLiteral("new"), object(CurrentNew.get()));
    }

    // The order of these locals matters, as they end in reverse: CurrentParser is cleared first,
    // then the editor gets its events back, and the parser goes last. An editor event that arrives
    // in between finds no parser and does nothing.
    TEditorHooks hooks(*this, Action->Editor);
    TParserScope scope(CurrentParser, parser.get());
    parser->Run();
}

void TGUIFrame::EditorBeforePost(QObject*)
{
    // The script's procedure is optional: without it, or without a running parser, the event
    // passes with no effect.
    RunDeclared(CurrentParser, QStringLiteral("editorbeforepost"), nullptr, 0);
}

void TGUIFrame::EditorBeforeRun(QObject*)
{
    RunDeclared(CurrentParser, QStringLiteral("editorbeforerun"), nullptr, 0);
}

void TGUIFrame::EditorChange(QObject*, TXMLPropEditor* Prop)
{
    if (!CurrentParser || !Prop)
        return;
    TVariantParams params{TScriptValue(CurrentParser->Objects.Borrow(Prop)), TScriptValue(Prop->Value())};
    // Rows of a schema are named by their declaration, other rows by their caption.
    auto* schemaRow = dynamic_cast<TXSDSchemaEditor*>(Prop);
    const QString name = schemaRow ? schemaRow->RealName() : Prop->Name();
    // The row's own procedure comes first and the general one runs only when that is not declared,
    // never both. A schema row whose RealName is "Price" calls "priceafterchange", else
    // "editorafterchange"; each gets the row and its value.
    if (!RunDeclared(CurrentParser, name.toLower() + QStringLiteral("afterchange"), &params, 2))
        RunDeclared(CurrentParser, QStringLiteral("editorafterchange"), &params, 2);
}

void TGUIFrame::EditorChanging(QObject*, TXMLPropEditor* Prop, const QString& Value, bool& CanChange)
{
    if (!CurrentParser || !Prop)
        return;
    TVariantParams params{TScriptValue(CurrentParser->Objects.Borrow(Prop)), TScriptValue(Value)};
    // Without the procedure CanChange keeps what the caller put in it. Once declared, the
    // procedure decides alone: a result that does not equal true refuses the change.
    TScriptValue result;
    if (RunDeclared(CurrentParser, QStringLiteral("editorbeforechange"), &params, 2, &result))
        CanChange = result == TScriptValue(true);
}

void TGUIFrame::ExecuteServerAction(TXAction* Action, const QString& ProcName, TScriptValue& Result,
                                    int32_t ParamCount, TVariantParams& Params, const QString& Field,
                                    TXMLNode* RecData)
{
    if (!Action)
        throw Exception(QStringLiteral("Нет текущего действия"));
    // An empty ProcName, which is how CallMethod passes "run", stands for the action's operation
    // here and for the whole script further down.
    const QString method = ProcName.isEmpty() && Action->Operation ? Action->Operation->Name : ProcName;
    if (ClassInterfaceByID(Action->ClassID)) {
        // The first parameter travels to the class interface as a record.
        TXMLNode* first = nullptr;
        // Objects travel in script parameters as integer handles that belong to the GUI script's
        // parser, so only CurrentParser can resolve one. A handle to something other than a record
        // gives null.
        if (ParamCount > 0 && !Params.empty() && CurrentParser && Params[0].Kind() == vkInteger)
            first = dynamic_cast<TXMLNode*>(CurrentParser->ObjectOf(Params[0]));
        if (CallClassInterface(*this, *Action, method, Field, MasterData, first)) {
            // Zero instead of Null, for the same reason as at the end of this method: the call has
            // been handled.
            Result = TScriptValue(0);
            return;
        }
    }
    TAppServer& server = CheckedAppServer(AppServer);
    // A parser of its own, with its own variables and object table; what the GUI script set in its
    // variables is not seen here. Only the frame's fields are shared.
    TParser parser(Action->Script);
    parser.Compile();
    parser.OnCallFunc = [this](TParser& Sender, const QString& Name, TVariantParams& P, int32_t Count) {
        return CallFunc(Sender, Name, P, Count);
    };
    TScriptObjects& objects = parser.Objects;
    const auto object = [&objects](TObjectBase* Object) { return TScriptValue(objects.Borrow(Object)); };
    TXConnection* connection = server.DBConnection();
    parser.SetVariable(QStringLiteral("appserver"), object(server.SOAPClient()));
    parser.SetVariable(QStringLiteral("connection"), object(connection));
    // Both queries belong to the connection, so without one they are passed as null instead of
    // being asked for.
    parser.SetVariable(QStringLiteral("qselect"), object(connection ? connection->QSelect() : nullptr));
    parser.SetVariable(QStringLiteral("qupdate"), object(connection ? connection->QUpdate() : nullptr));
    parser.SetVariable(QStringLiteral("current"), object(CurrentRecData));
    parser.SetVariable(QStringLiteral("old"), object(CurrentOld.get()));
    parser.SetVariable(QStringLiteral("field"), TScriptValue(Field));
    parser.SetVariable(QStringLiteral("userid"), TScriptValue(server.UserID));
    parser.SetVariable(QStringLiteral("editor"), object(Action->Editor));
    parser.SetVariable(QStringLiteral("masterdata"), object(MasterData));
    parser.SetVariable(QStringLiteral("schema"), object(Action->SchemaNode()));
    const bool hasMaster = Master() != nullptr;
    // A frame with a master works in the master's period, one without in its own; start and end
    // follow the same choice.
    parser.SetVariable(QStringLiteral("startdate"), TScriptValue::Date(hasMaster ? MasterStartDate : DetailStartDate));
    parser.SetVariable(QStringLiteral("enddate"), TScriptValue::Date(hasMaster ? MasterEndDate : DetailEndDate));
    parser.SetVariable(QStringLiteral("new"), object(CurrentNew.get()));
    (void)RecData;

    if (!ProcName.isEmpty()) {
        Result = parser.RunProc(ProcName, -1, &Params, ParamCount);
    } else {
        // A whole script returns nothing by itself, so its answer is read from its variable
        // "result" after the run. A named procedure answers through RunProc instead.
        parser.Run();
        const int32_t slot = parser.VarNames.IndexOf(QStringLiteral("result"));
        if (slot > 0 && size_t(slot) < parser.vars.size())
            Result = parser.vars[size_t(slot)];
    }
    // An empty result (a script without "result") counts as Null: a method call that
    // answered nothing would read as unhandled.
    if (Result.IsNull() || Result.IsEmpty())
        Result = TScriptValue(0);
}

} // namespace framework
