/*
 * Lets scripts call methods on connections and queries. DBScriptMethods wraps the arguments in a
 * TArgs and passes the call to ConnectionMethod or QueryMethod by the instance's actual class, and
 * each of these compares the name with the ones it knows. A name left over is not an error yet: on
 * a connection it runs a stored procedure, on a query it reads a column of the current row.
 * Reading a missing argument raises EParserError, except through TArgs::Values, which depends on a
 * check made beforehand.
 */
#include "Libs/services/data/db_script.h"

#include "Libs/services/data/data_packet.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/data/sql_builders.h"
#include "Libs/services/text/string_checks.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/data/data_set.h"

#include <QVariant>

namespace framework {

namespace {

// A call's arguments; each read checks that the script gave that many.
struct TArgs
{
    // The members refer to the caller's variables, so a TArgs must not outlive the call it
    // describes.
    TParser& Parser;
    const QString& Name;
    TVariantParams& Params;
    int32_t Count;

    void Need(int32_t n) const
    {
        if (Count < n)
            throw EParserError(QStringLiteral("\"%1\" expects %2 argument(s), not %3").arg(Name).arg(n).arg(Count));
    }
    const TScriptValue& At(int32_t i) const
    {
        // Arguments are numbered from 0, so reading argument 2 needs three of them. The check uses
        // Count, not the size of Params.
        Need(i + 1);
        return Params[size_t(i)];
    }
    QString Text(int32_t i) const { return ValueToText(At(i)); }
    int32_t Integer(int32_t i) const { return ValueToInteger(At(i)); }
    TXMLNode& Node(int32_t i) const
    {
        // The cast also fails for an object of another class. The message counts from 1, so i = 1
        // is reported as argument 2.
        auto* node = dynamic_cast<TXMLNode*>(Parser.ObjectOf(At(i)));
        if (!node)
            throw EParserError(QStringLiteral("\"%1\" expects an XML node as argument %2").arg(Name).arg(i + 1));
        return *node;
    }
    // Values from argument First up to, not including, argument End.
    QList<QVariant> Values(int32_t First, int32_t End) const;
};

// Empty and null script values become an invalid QVariant, which keeps them distinct from an empty
// text. Numbers and booleans keep their type, and kinds not listed here are passed as text.
QVariant ToVariant(const TScriptValue& value)
{
    switch (value.Kind()) {
    case vkEmpty:
    case vkNull:
        return QVariant();
    case vkByte:
    case vkSmallint:
    case vkInteger:
        return QVariant(value.AsInteger());
    case vkDouble:
        return QVariant(value.AsDouble());
    case vkBoolean:
        return QVariant(value.AsBoolean());
    default:
        return QVariant(ValueToText(value));
    }
}

// Nothing is checked against Count here, so the caller must make sure that End does not exceed it.
// When First equals End the list is empty.
QList<QVariant> TArgs::Values(int32_t First, int32_t End) const
{
    QList<QVariant> values;
    for (int32_t i = First; i < End; ++i)
        values.append(ToVariant(Params[size_t(i)]));
    return values;
}

// The result of methods that have no value of their own to return.
TScriptValue Handled()
{
    return TScriptValue(int32_t(0));
}

// A stored procedure of the connection's database, one parameter per argument. Database
// errors keep their class; their message becomes the part the procedure raised.
TScriptValue ExecuteProcedure(TXConnection& Connection, const TArgs& args)
{
    // Two arguments to a procedure named recalc build "execute procedure recalc(:0,:1)", and
    // ExecWP then binds them by position.
    QStringList params;
    for (int32_t i = 0; i < args.Count; ++i)
        params.append(QStringLiteral(":") + QString::number(i));
    // The procedure runs on the write query and is not committed here. ReleaseConnection rolls
    // that query back.
    TXQuery* query = Connection.QUpdate();
    // The engine takes no empty brackets after a procedure without parameters.
    QString sql = QStringLiteral("execute procedure ") + args.Name;
    if (!params.isEmpty())
        sql += QLatin1Char('(') + params.join(u',') + QLatin1Char(')');
    query->SetSQL(sql);
    try {
        query->ExecWP(args.Values(0, args.Count));
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(IBException(e.Message()));
    }
    return Handled();
}

// Names are compared exactly with lower-case literals, so they must arrive in lower case. Whatever
// is not matched is taken for a stored procedure, which means that a method added here hides a
// procedure of the same name.
TScriptValue ConnectionMethod(TXConnection& Connection, const TArgs& args)
{
    const QString& name = args.Name;
    if (name == QLatin1String("select"))
        return TScriptValue(Connection.Select(args.Text(0)));
    if (name == QLatin1String("createquery")) {
        TXQuery* query = Connection.CreateQuery(args.Count > 0 && ValueToBoolean(args.At(0)));
        // CreateQuery enters the query in the connection's objects, so the connection remains its
        // owner and the parser only borrows it.
        return TScriptValue(args.Parser.Objects.Borrow(query));
    }
    if (name == QLatin1String("createdataset"))
        return TScriptValue(args.Parser.Objects.Borrow(Connection.CreateDataset(false, false)));
    if (name == QLatin1String("genid"))
        return TScriptValue(Connection.GenID(args.Text(0), 1));
    return ExecuteProcedure(Connection, args);
}

// Column names ignore case, and the first match wins when two columns share a name. If none
// matches, the error lists the columns the query does have, such as "ID;NAME;", to help the
// script's author.
TScriptValue ColumnValue(TXQuery& Query, const QString& Name)
{
    const int32_t count = Query.FieldCount();
    for (int32_t i = 0; i < count; ++i)
        if (Query.FieldNames(i).compare(Name, Qt::CaseInsensitive) == 0)
            return TScriptValue(Query.FieldValues(i));
    QString message = QStringLiteral("Поле ") + Name + QStringLiteral(" не найдено в запросе. ");
    for (int32_t i = 0; i < count; ++i)
        message += Query.FieldNames(i) + QLatin1Char(';');
    throw EParserError(message);
}

TScriptValue QueryMethod(TXQuery& Query, const TArgs& args)
{
    const QString& name = args.Name;
    const int32_t n = args.Count;
    if (name == QLatin1String("sql")) {
        if (n == 0)
            return TScriptValue(Query.GetSQL());
        Query.SetSQL(args.Text(0));
        return Handled();
    }
    if (name == QLatin1String("select")) {
        // A call without arguments also comes this way, and Text(0) then raises the error about
        // the argument count.
        if (n <= 1)
            return TScriptValue(Query.Select(args.Text(0)));
        // Argument 0 is the statement, so argument 1 is bound to the first parameter.
        return TScriptValue(Query.SelectWP(args.Text(0), args.Values(1, n)));
    }
    if (name == QLatin1String("selectxml"))
        return TScriptValue(Query.SelectXML(args.Text(0), args.Node(1)));
    if (name == QLatin1String("setparam")) {
        Query.SetParam(args.Text(0), ToVariant(args.At(1)));
        return Handled();
    }
    if (name == QLatin1String("setparamnum")) {
        Query.SetParamNum(args.Integer(0), ToVariant(args.At(1)));
        return Handled();
    }
    if (name == QLatin1String("parambyname"))
        return TScriptValue(Query.ParambyName(args.Text(0)));
    if (name == QLatin1String("commit")) {
        Query.Commit();
        return Handled();
    }
    if (name == QLatin1String("rollback")) {
        Query.Rollback();
        return Handled();
    }
    if (name == QLatin1String("execsql")) {
        Query.ExecSQL();
        return Handled();
    }
    if (name == QLatin1String("execwp")) {
        Query.ExecWP(args.Values(0, n));
        return Handled();
    }
    if (name == QLatin1String("dataset"))
        return TScriptValue(args.Parser.Objects.Borrow(Query.Dataset()));
    if (name == QLatin1String("fieldvalues") || name == QLatin1String("default"))
        return TScriptValue(Query.FieldValues(args.Integer(0)));
    if (name == QLatin1String("asdatetime"))
        return TScriptValue::Date(Query.AsDateTime(args.Integer(0)));
    if (name == QLatin1String("empty"))
        return TScriptValue(Query.Empty());
    if (name == QLatin1String("eof"))
        return TScriptValue(Query.Eof());
    if (name == QLatin1String("next")) {
        Query.Next();
        return Handled();
    }
    if (name == QLatin1String("fieldbyname"))
        return TScriptValue(Query.FieldByName(args.Text(0)));
    if (name == QLatin1String("fieldnames"))
        return TScriptValue(Query.FieldNames(args.Integer(0)));
    if (name == QLatin1String("fieldcount"))
        return TScriptValue(Query.FieldCount());
    if (name == QLatin1String("rowsaffected"))
        return TScriptValue(Query.RowsAffected());
    if (name == QLatin1String("insert")) {
        // Values does not check the count, so this must come first. It asks for a table, a field
        // list and at least one value.
        args.Need(3);
        Query.Insert(args.Text(0), args.Text(1), args.Values(2, n), QString());
        return Handled();
    }
    if (name == QLatin1String("insertreturning")) {
        // The last argument is the returning clause, and the values lie between it and the field
        // list. With five arguments the values are 2 and 3 and the clause is 4; requiring four
        // leaves at least one value.
        args.Need(4);
        return TScriptValue(Query.Insert(args.Text(0), args.Text(1), args.Values(2, n - 1), args.Text(n - 1)));
    }
    if (name == QLatin1String("update")) {
        // The layout is that of insertreturning, with the where condition as the last argument.
        args.Need(4);
        Query.Update(args.Text(0), args.Text(1), args.Values(2, n - 1), args.Text(n - 1));
        return Handled();
    }
    // Passing true commits the insert at once, unlike the plain insert method above, which leaves
    // the commit to the script.
    if (name == QLatin1String("insertxml"))
        return TScriptValue(Query.InsertXML(args.Text(0), args.Node(1), args.Text(2), true));
    if (name == QLatin1String("updatexml")) {
        Query.UpdateXML(args.Text(0), args.Node(1), args.Text(2));
        return Handled();
    }
    if (name == QLatin1String("delete")) {
        args.Need(2);
        Query.Delete(args.Text(0), args.Values(1, n));
        return Handled();
    }
    if (name == QLatin1String("setdetails")) {
        UpsertDetailRows(Query, args.Text(0), args.Text(1), args.Text(2), args.Text(3), args.Text(4));
        return Handled();
    }
    // The packet is newly made and its ownership moves to the parser, whereas queries and data
    // sets are only borrowed.
    if (name == QLatin1String("asrowset"))
        return TScriptValue(args.Parser.CreateObject(QueryToXMLPacket(Query, 0)));
    if (name == QLatin1String("asrowdata"))
        return TScriptValue(args.Parser.CreateObject(Query.AsRowdata(0)));
    // Columns come last, so one named like a method, such as "empty" or "next", cannot be read
    // this way; fieldbyname takes its name as an argument instead.
    return ColumnValue(Query, name);
}

} // namespace

void DBScriptMethods(TParser& Parser, TObjectBase* Instance, const QString& Name, TVariantParams& Params,
                     int32_t ParamCount, TScriptValue& Result)
{
    // Null remains the result when the instance is neither a connection nor a query, and also when
    // the method raises.
    Result = TScriptValue::Null();
    const TArgs args{Parser, Name, Params, ParamCount};
    if (auto* connection = dynamic_cast<TXConnection*>(Instance))
        Result = ConnectionMethod(*connection, args);
    else if (auto* query = dynamic_cast<TXQuery*>(Instance))
        Result = QueryMethod(*query, args);
}

} // namespace framework
