/*
 * Answers a frame script's calls for the server by name. Names it does not know return early with
 * Result untouched; the rest need a server, and the query functions also a connection. Newly
 * created queries pass into the parser's ownership, while the server and the connection are only
 * lent to it.
 */
#include "Libs/services/server/app_server_functions.h"

#include "Libs/services/server/app_server.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "platform/runtime/exception.h"
#include "platform/system/local_files.h"

namespace framework {

namespace {

TXConnection& ScriptConnection(TAppServer& Server, TParser& Parser)
{
    // A parser without a connection object, or with an object of another class, falls through to
    // the server's connection.
    if (auto* own = dynamic_cast<TXConnection*>(Parser.ConnectionObject))
        return *own;
    TXConnection* connection = Server.DBConnection();
    if (!connection)
        throw Exception(QStringLiteral("The application server has no database connection"));
    return *connection;
}

bool FlagArgument(const TVariantParams* Params, int32_t ParamCount)
{
    // A missing argument counts as false, so scripts may leave the flag out.
    return ParamCount > 0 && Params && !Params->empty() && ValueToBoolean(Params->front());
}

// Hands a query the connection made to the script's parser, which frees it from now on.
TScriptValue HandedToParser(TParser& Parser, TXConnection& Connection, TXQuery* Query)
{
    // The connection lets go before the parser takes the pointer, so the query has one owner at a
    // time.
    Connection.ReleaseObject(Query);
    return TScriptValue(Parser.CreateObject(std::unique_ptr<TObjectBase>(Query)));
}

} // namespace

void AppServerFunctions(TAppServer* Server, TParser& Parser, const QString& Name, TVariantParams* Params,
                        int32_t ParamCount, TScriptValue& Result)
{
    // Answered before the server check, so "root" works even when Server is null.
    if (Name == QLatin1String("root")) {
        Result = TScriptValue(ProgramDirectory() + u'/');
        return;
    }
    // Keep this list in step with the branches below: a name added only there is never reached,
    // and one added only here ends up in the getservice branches. The comparison is
    // case-sensitive.
    static const QStringList names = {QStringLiteral("txquery.create"),    QStringLiteral("txdataset.create"),
                                      QStringLiteral("current_user_name"), QStringLiteral("current_user_id"),
                                      QStringLiteral("dbconnection"),      QStringLiteral("appservice"),
                                      QStringLiteral("getservice")};
    // Returns before the server is checked, so a foreign name raises nothing even without a
    // server.
    if (!names.contains(Name))
        return;
    TAppServer& server = CheckedAppServer(Server);
    if (Name == QLatin1String("txquery.create")) {
        TXConnection& connection = ScriptConnection(server, Parser);
        Result = HandedToParser(Parser, connection, connection.CreateQuery(FlagArgument(Params, ParamCount)));
    } else if (Name == QLatin1String("txdataset.create")) {
        TXConnection& connection = ScriptConnection(server, Parser);
        Result = HandedToParser(Parser, connection,
                                connection.CreateDataset(FlagArgument(Params, ParamCount), false));
    } else if (Name == QLatin1String("current_user_name")) {
        Result = TScriptValue(server.UserName);
    } else if (Name == QLatin1String("current_user_id")) {
        Result = TScriptValue(server.UserID);
    } else if (Name == QLatin1String("dbconnection")) {
        Result = TScriptValue(Parser.Objects.Borrow(&ScriptConnection(server, Parser)));
    } else if (Name == QLatin1String("appservice")) {
        // From here on the name can only be "getservice", the one listed name without a test of
        // its own.
        Result = TScriptValue(Parser.Objects.Borrow(&server));
    } else if (ParamCount < 1 || !Params || Params->empty()) {
        throw Exception(QStringLiteral("getservice expects the name of a service"));
    } else {
        Result = TScriptValue(server.GetService(ValueToText(Params->front())));
    }
}

} // namespace framework
