/*
 * Answers the script functions of a frame and does the SQL writes behind three of them. CallFunc
 * offers a name to the application server's functions first and tries its own names when the
 * answer stays Null. Update and insert share WriteRecord, which stamps the user, runs the query
 * and refreshes the class's dictionary; delete goes to the connection directly. The record comes
 * from the frame's state, CurrentRecData for update and delete and CurrentNew for insert, so it
 * must be set before a script calls them.
 */
#include "Libs/frames/frame/gui_frame.h"

#include "Libs/frames/frame/frame_interfaces.h"
#include "Libs/model/model_classes.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/data/db_query.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/server/app_server_dictionaries.h"
#include "Libs/services/server/app_server_functions.h"
#include "Libs/services/xml/dictionary_interfaces.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/controls/frame.h"
#include "platform/forms/tool_bar.h"
#include "platform/menus/menus.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/interface_cast.h"

namespace framework {

namespace {

// The argument at Index as text; "" when the call has fewer.
QString TextParam(const TVariantParams& Params, int32_t ParamCount, int32_t Index)
{
    // Both the count and the vector are checked, so a ParamCount larger than Params does not read
    // past the end. With ParamCount 1, Index 1 gives an empty text.
    return Index < ParamCount && size_t(Index) < Params.size() ? ValueToText(Params[size_t(Index)]) : QString();
}

// The data class's table, or "У класса %s не указана таблица".
QString TableOf(TXClass& Class)
{
    if (Class.Table.isEmpty())
        throw Exception(QStringLiteral("У класса %1 не указана таблица").arg(Class.Name));
    return Class.Table;
}

// A null connection becomes an error here, so callers can use the reference without a check of
// their own.
TXConnection& ConnectionOf(TAppServer& Server)
{
    TXConnection* connection = Server.DBConnection();
    if (!connection)
        throw Exception(QStringLiteral("The application server has no database connection"));
    return *connection;
}

// The record an SQL function writes; a clear error when the frame has none.
TXMLNode& RecordFor(TXMLNode* Record, const QString& Function)
{
    if (!Record)
        throw Exception(QStringLiteral("%1: нет текущей записи").arg(Function));
    return *Record;
}

// A table object of the connection, freed by the connection when it goes, also when the
// work on it raises.
class TTableScope
{
public:
    // When CreateTable raises, the destructor does not run, so DeleteObject is called only for a
    // table that was made.
    TTableScope(TXConnection& Connection, const QString& Table)
        : fConnection(Connection), fTable(Connection.CreateTable(Table))
    {
    }
    ~TTableScope() { fConnection.DeleteObject(fTable); }
    // A copy would hand the same table object to DeleteObject twice.
    TTableScope(const TTableScope&) = delete;
    TTableScope& operator=(const TTableScope&) = delete;

    TXTable* operator->() const { return fTable; }

private:
    TXConnection& fConnection;
    TXTable* fTable;
};

// The record gets the user as Field when the table has that column, then Write stores
// it; the class's cached dictionary is dropped afterwards.
template <class F>
auto WriteRecord(TXClass& Class, TXMLNode& Record, const QString& Field, F Write)
{
    TAppServer& server = CheckedAppServer(AppServer);
    const QString table = TableOf(Class);
    TXConnection& connection = ConnectionOf(server);
    // The scope has to last until Write returns, because the column check and the primary key both
    // come from this table object.
    TTableScope tableObject(connection, table);
    if (tableObject->HasField(Field))
        Record.SetAttr(Field, server.UserID);
    auto result = Write(*connection.QUpdate(), table, tableObject->PrimaryKey());
    // Reached only when Write has returned, so a write that raises leaves the cached dictionary as
    // it was.
    if (!Class.Dictionary.isEmpty())
        RefreshDictionary(&server, Class.Dictionary);
    return result;
}

} // namespace

void TGUIFrame::SQLUpdate()
{
    TXClass& dataClass = *GetDataClass();
    // Called for its check alone: a class without a table is reported before a missing record.
    // WriteRecord fetches the name again.
    TableOf(dataClass);
    // The reference turns null once its node is freed, for example by a script that reloaded the
    // grid, and RecordFor then raises.
    TXMLNode& record = RecordFor(CurrentRecData, QStringLiteral("sqlupdate"));
    WriteRecord(dataClass, record, QStringLiteral("UPDATED_BY"),
                [&record](TXQuery& Query, const QString& Table, const QString& Key) {
                    Query.UpdateXML(Table, record, Key);
                    // WriteRecord returns whatever Write returns, so the update supplies a 0 that
                    // nobody reads.
                    return 0;
                });
}

QString TGUIFrame::SQLInsert()
{
    TXClass& dataClass = *GetDataClass();
    TableOf(dataClass);
    TXMLNode& record = RecordFor(CurrentNew.get(), QStringLiteral("sqlinsert"));
    // The value of InsertXML passes through WriteRecord unchanged and is what the script gets.
    return WriteRecord(dataClass, record, QStringLiteral("CREATED_BY"),
                       [&record](TXQuery& Query, const QString& Table, const QString& Key) {
                           return Query.InsertXML(Table, record, Key, true);
                       });
}

void TGUIFrame::SQLDelete()
{
    const QString table = TableOf(*GetDataClass());
    TXMLNode& record = RecordFor(CurrentRecData, QStringLiteral("sqldelete"));
    TXConnection& connection = ConnectionOf(CheckedAppServer(AppServer));
    connection.QUpdate()->DeleteXML(table, record);
    // The delete ends its work on the connection itself, after DeleteXML has returned without
    // raising.
    connection.Commit();
}

// Null means "not handled", so a branch with nothing to return falls through to the 0 at the end.
// Names are compared with case, unlike those of the frame methods, so they must arrive in lower
// case.
TScriptValue TGUIFrame::CallFunc(TParser& Sender, const QString& Name, TVariantParams& Params, int32_t ParamCount)
{
    TScriptValue result = TScriptValue::Null();
    // A function the server answers hides one of the same name below.
    AppServerFunctions(AppServer, Sender, Name, &Params, ParamCount, result);
    if (!result.IsNull())
        return result;
    const auto is = [&Name](const char* Function) { return Name == QLatin1String(Function); };
    if (is("reload")) {
        Reload(TextParam(Params, ParamCount, 0));
    } else if (is("datachanged")) {
        // Without an argument the flag is false, which marks the data as saved.
        DataChanged(ParamCount > 0 && ValueToBoolean(Params[0]));
    } else if (is("findframe")) {
        TXFrame* root = Root();
        return TScriptValue(Sender.Objects.Borrow(root ? root->FindFrame(TextParam(Params, ParamCount, 0)) : nullptr));
    } else if (is("sqldelete")) {
        SQLDelete();
    } else if (is("sqlupdate")) {
        SQLUpdate();
        return TScriptValue(QStringLiteral(""));
    } else if (is("sqlinsert")) {
        return TScriptValue(SQLInsert());
    } else if (is("dictionaryvalue")) {
        TAppServer& server = CheckedAppServer(AppServer);
        const QString name = TextParam(Params, ParamCount, 0);
        const TDictionaryName split = SplitDictionaryName(name);
        // A name must be in Dictionaries under its full key or in DictionaryDefinitions under its
        // upper-cased base. One found in neither gives an empty text and does not reach
        // GetDictionary.
        if (!server.Dictionaries.count(DictionaryKey(split))
            && !server.DictionaryDefinitions.count(split.Base.toUpper()))
            return TScriptValue(QStringLiteral(""));
        std::shared_ptr<IXDictionary> dictionary;
        GetDictionary(&server, this, nullptr, name, dictionary);
        return TScriptValue(dictionary ? dictionary->ValuebyKey(TextParam(Params, ParamCount, 1))
                                       : QStringLiteral(""));
    } else if (is("runscenario")) {
        RunScenarioScript(Params, ParamCount);
    } else if (is("refresh")) {
        Refresh();
    } else if (is("goto")) {
        CheckedAppServer(AppServer).GotoObject(TextParam(Params, ParamCount, 0), TextParam(Params, ParamCount, 1));
    } else if (is("setchecked")) {
        // Without arguments, or with an object that is neither button nor menu item, nothing is
        // set and the call still returns 0. A missing second argument counts as false.
        TObjectBase* item = ParamCount > 0 ? Sender.ObjectOf(Params[0], Name) : nullptr;
        const bool flag = ParamCount > 1 && ValueToBoolean(Params[1]);
        if (auto* button = dynamic_cast<TToolButton*>(item))
            button->SetDown(flag);
        else if (auto* menuItem = dynamic_cast<TMenuItem*>(item)) {
            // Checkable comes first so that the check mark set next can take effect.
            menuItem->setCheckable(true);
            menuItem->setChecked(flag);
        }
    } else if (is("setcondition")) {
        // Without a host frame the condition is dropped, yet the call counts as handled.
        if (TFrame* host = FrameComponent)
            InterfaceCast<IXFrame2>(host).SetCondition(TextParam(Params, ParamCount, 0),
                                                       TextParam(Params, ParamCount, 1));
    } else {
        // Unhandled: the parser goes on to its other handlers and reports an unknown name.
        return TScriptValue::Null();
    }
    return TScriptValue(0);
}

} // namespace framework
