/*
 * Runs SQL or a bracketed script on a connection borrowed from the server's pool and returns the
 * outcome as XML. A guard object holds the connection for the length of one call, so the XML is
 * built before the connection goes back. Scripts get their parameters and the server's objects as
 * variables and hand back their outcome in "result".
 */
#include "Libs/services/server/app_server_queries.h"

#include "Libs/services/server/app_server.h"
#include "Libs/services/data/data_packet.h"
#include "Libs/services/data/db_pool.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/soap/soap_client.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"

namespace framework {

namespace {

// Rows beyond this stay unread, so that one select cannot exhaust memory.
constexpr int32_t MaxRowdataRows = 1000000;

// A connection of the server's pool for one service call, given back however it ends.
class TPooledConnection
{
public:
    // If the pool is missing or no connection can be had, the constructor raises and the
    // destructor does not run, so nothing is released that was never acquired.
    explicit TPooledConnection(TAppServer* Server) : fPool(PoolOf(Server))
    {
        fConnection = AcquireConnection(*fPool, -1);
    }
    ~TPooledConnection()
    {
        try {
            ReleaseConnection(*fPool, fConnection);
        } catch (...) {
            // The release ends the transactions and ignores their errors; nothing may leave
            // a destructor that can run while another error is on its way.
        }
    }
    TPooledConnection(const TPooledConnection&) = delete;
    TPooledConnection& operator=(const TPooledConnection&) = delete;

    // What these give is valid only while the guard lives; do not keep it beyond the call.
    TXConnection& operator*() const { return *fConnection; }
    TXConnection* operator->() const { return fConnection; }

private:
    static TXConnectionPool* PoolOf(TAppServer* Server)
    {
        TXConnectionPool* pool = CheckedAppServer(Server).ConnectionPool();
        if (!pool)
            throw Exception(QStringLiteral("The application server has no connection pool"));
        return pool;
    }

    TXConnectionPool* fPool;
    TXConnection* fConnection = nullptr;
};

TScriptValue ScriptValueOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return TScriptValue::Null();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return TScriptValue(value.toBool());
    // These types all fit the script's 32-bit integer.
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return TScriptValue(int32_t(value.toInt()));
    // Wider integers go in as doubles, since 3000000000 would not fit 32 bits; a double is exact
    // for whole numbers up to 2 to the power 53.
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return TScriptValue(value.toDouble());
    default:
        return TScriptValue(value.toString());
    }
}

std::unique_ptr<TXMLNode> RunBracketedScript(TAppServer& Server, TXConnection& Connection, const QString& Text,
                                             const QList<QVariant>& Params)
{
    const QString trimmed = Text.trimmed();
    // Cuts the first and last character: "[x := 1]" runs as "x := 1". Trimming first makes the
    // closing bracket the last character even when blanks follow it.
    TParser parser(trimmed.mid(1, trimmed.size() - 2));
    // Variables are set between Compile and Run, so the script finds them from its first
    // statement. The names "param0", "param1" and so on match those SQLXDictionary writes into the
    // text.
    parser.Compile();
    for (qsizetype i = 0; i < Params.size(); ++i)
        parser.SetVariable(QStringLiteral("param") + QString::number(i), ScriptValueOf(Params.at(i)));
    // The parser only borrows these: they stay the server's and the connection's.
    parser.SetVariable(QStringLiteral("appserver"), TScriptValue(parser.Objects.Borrow(Server.SOAPClient())));
    parser.SetVariable(QStringLiteral("connection"), TScriptValue(parser.Objects.Borrow(&Connection)));
    parser.SetVariable(QStringLiteral("qselect"), TScriptValue(parser.Objects.Borrow(Connection.QSelect())));
    parser.SetVariable(QStringLiteral("qupdate"), TScriptValue(parser.Objects.Borrow(Connection.QUpdate())));
    parser.Run();
    const QString result = ScriptResultText(parser);
    // Null means there is no "result" variable, which gives an empty packet; an empty text is
    // passed on to be parsed.
    if (result.isNull())
        return TXMLNode::CreateDoc(QStringLiteral("<DATAPACKET/>"));
    return TXMLNode::CreateDoc(result);
}

} // namespace

QString ScriptResultText(const TParser& Parser)
{
    const int32_t slot = Parser.VarNames.IndexOf(QStringLiteral("result"));
    // Slot 0 counts as not found, like a negative index.
    if (slot <= 0 || size_t(slot) >= Parser.vars.size())
        return QString();
    const QString text = ValueToText(Parser.vars[size_t(slot)]);
    // A null text becomes an empty one, because callers read null as "no such variable".
    return text.isNull() ? QStringLiteral("") : text;
}

std::unique_ptr<TXMLNode> SelectRowdata(TAppServer* Server, const QString& SQL, const QList<QVariant>& Params)
{
    TPooledConnection connection(Server);
    if (Params.isEmpty())
        connection->Select(SQL);
    else
        connection->SelectWP(SQL, Params);
    return connection->QSelect()->AsRowdata(MaxRowdataRows);
}

std::unique_ptr<TXMLNode> QueryOrScript(TAppServer* Server, const QString& Text, const QList<QVariant>& Params)
{
    TAppServer& server = CheckedAppServer(Server);
    TPooledConnection connection(Server);
    // The bracket must be the very first character, the same test SQLXDictionary uses to choose
    // between "param0" and ":0".
    if (Text.startsWith(u'['))
        return RunBracketedScript(server, *connection, Text, Params);
    TXQuery& query = *connection->QSelect();
    if (Params.isEmpty())
        query.Select(Text);
    else
        query.SelectWP(Text, Params);
    return QueryToXMLPacket(query, 0);
}

} // namespace framework
