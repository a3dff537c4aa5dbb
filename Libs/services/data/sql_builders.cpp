/*
 * Builds insert, update, delete and upsert statements as text and runs them on a TXQuery with the
 * values bound to placeholders numbered from :0, so a value list has to follow the order of the
 * placeholders in the text. The methods that take an XML node read column values from its
 * attributes. Some of them first select no rows just to learn the table's columns, then put the
 * real statement on the same query object, which replaces that select. UpdateXML commits,
 * InsertXML does so on request, and the other builders issue no commit themselves.
 */
#include "Libs/services/data/sql_builders.h"

#include "Libs/services/data/db_connection.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/data/sql_parameters.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text_compare.h"
#include "platform/system/translation.h"

namespace framework {

namespace {

QString Parameter(int32_t index)
{
    return QStringLiteral(":") + QString::number(index);
}

// The comma-separated items of a list, trimmed.
QStringList Items(const QString& list)
{
    // Empty items are kept, so positions still match a second list split in the same way: "A, ,B"
    // gives three items.
    QStringList items = list.split(u',');
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

void RequireIdentifier(const QString& Name)
{
    if (!IsSQLIdentifier(Name))
        throw Exception(QStringLiteral("\"%1\" is not an SQL name").arg(Name));
}

// "update Table set "F1"=:0,..." for Count values.
QString UpdateHead(const QString& Table, const QString& Fields, qsizetype Count)
{
    // Count, not the number of names, decides how many assignments are written, because each one
    // needs a bound value. Fields "id, name" with Count 2 gives "ID"=:0,"NAME"=:1. Parameters that
    // follow in the where clause have to be numbered from Count.
    const QStringList fields = Fields.split(u',');
    QString sql = QStringLiteral("update ") + Table + QStringLiteral(" set ");
    for (qsizetype i = 0; i < Count; ++i) {
        const QString field = i < fields.size() ? fields[i].trimmed().toUpper() : QString();
        if (i > 0)
            sql += QLatin1Char(',');
        sql += QLatin1Char('"') + field + QStringLiteral("\"=") + Parameter(int32_t(i));
    }
    return sql;
}

// A key value as the caller wrote it for the statement: a quoted literal stands for
// its text.
QString KeyValue(const QString& written)
{
    const QString value = written.trimmed();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    // 'O''Neil' becomes O'Neil, while 15 without quotes passes through trimmed.
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
        return value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return value;
}

// The table's primary key columns; the table object goes with the call.
QStringList PrimaryKeyOf(TXQuery& Query, const QString& Table)
{
    if (!Query.Connection)
        throw EDatabaseError(QStringLiteral("The query's connection was freed"));
    // The connection creates the table object, so it is also handed back there, on the failing
    // path as well as the normal one. The key is held in a local string because the object is gone
    // before the key is split.
    TXTable* table = Query.Connection->CreateTable(Table);
    QString key;
    try {
        key = table->PrimaryKey();
    } catch (...) {
        Query.Connection->DeleteObject(table);
        throw;
    }
    Query.Connection->DeleteObject(table);
    // Splitting an empty string would give one empty item, which would look like a key of one
    // nameless column; an empty list says there is no key.
    return key.isEmpty() ? QStringList() : Items(key);
}

// "delete from Table where K1=:0 and ..." with Keys bound.
void DeleteByKey(TXQuery& Query, const QString& Table, const QStringList& key, const QList<QVariant>& Keys)
{
    QStringList conditions;
    // Condition i uses placeholder i, so Keys must be in the order of the key columns. Key columns
    // A and B give "A=:0 and B=:1".
    for (qsizetype i = 0; i < key.size(); ++i)
        conditions.append(key[i] + QStringLiteral("=") + Parameter(int32_t(i)));
    Query.SetSQL(QStringLiteral("delete from ") + Table + QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")));
    Query.ExecWP(Keys);
}

} // namespace

void ExtractSQLParams(const QString& SQL, QStringList& List)
{
    List += SqlParameterNames(SQL);
}

bool IsSQLIdentifier(const QString& Name)
{
    // The emptiness test comes first because Name[0] needs a character. isLetter also accepts
    // letters of other alphabets, hence the extra limit to codes below 128: "RDB$ID" passes, "1A"
    // and "A B" do not.
    if (Name.isEmpty() || !(Name[0].isLetter() && Name[0].unicode() < 128))
        return false;
    for (const QChar c : Name)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_' || c == u'$')))
            return false;
    return true;
}

QString TXQuery::Insert(const QString& Table, const QString& Fields, const QList<QVariant>& Values,
                        const QString& Returning)
{
    QString sql = QStringLiteral("insert into \"") + AnsiUpperCase(Table) + QLatin1Char('"');
    QStringList columns;
    // Blank names are dropped here, but the placeholders below are counted from Values, so Values
    // needs one item for each name that is not blank. Fields "a,b" with two values gives ("A","B")
    // values (:0,:1).
    for (const QString& field : Fields.split(u','))
        if (!field.trimmed().isEmpty())
            columns.append(QLatin1Char('"') + field.trimmed().toUpper() + QLatin1Char('"'));
    if (!columns.isEmpty()) {
        QStringList params;
        for (qsizetype i = 0; i < Values.size(); ++i)
            params.append(Parameter(int32_t(i)));
        sql += QLatin1Char('(') + columns.join(u',') + QStringLiteral(") values (") + params.join(u',') + QLatin1Char(')');
    }
    if (!Returning.isEmpty())
        sql += QStringLiteral(" returning ") + Returning;
    SetSQL(sql);
    ExecWP(Values);
    // With a returning clause the executed insert yields a row, and its first column is the
    // result, typically a generated key.
    return Returning.isEmpty() ? QString() : FieldValues(0);
}

void TXQuery::Update(const QString& Table, const QString& Fields, const QList<QVariant>& Values, const QString& Where)
{
    // Each item of Values gets its own assignment in the set list, so none is left over for a
    // parameter in Where, which goes into the statement as written.
    SetSQL(UpdateHead(Table, Fields, Values.size()) + QStringLiteral(" where ") + Where);
    ExecWP(Values);
}

void TXQuery::Delete(const QString& Table, const QList<QVariant>& Keys)
{
    const QStringList key = PrimaryKeyOf(*this, Table);
    // Checked before any SQL is set, so a call with too few or too many keys deletes nothing. Keys
    // must follow the column order of the primary key.
    if (key.size() != Keys.size())
        throw Exception(QStringLiteral("Количество параметров (%1) в delete не соответствует числу ключевых полей таблицы %2")
                            .arg(Keys.size())
                            .arg(Table));
    DeleteByKey(*this, Table, key, Keys);
}

void TXQuery::DeleteXML(const QString& Table, const TXMLNode& XN)
{
    const QStringList key = PrimaryKeyOf(*this, Table);
    QList<QVariant> values;
    // The attributes are looked up in upper case whatever the case of the key column, and the
    // values are collected in key order as DeleteByKey needs.
    for (const QString& column : key)
        values.append(XN.GetAttr(column.toUpper()));
    DeleteByKey(*this, Table, key, values);
}

QString TXQuery::InsertXML(const QString& Table, const TXMLNode& R, const QString& KeyField, bool DoCommit)
{
    // "first 0" returns no rows but still describes the columns. They must be read before Insert,
    // which sets a new statement on this same query.
    Select(QStringLiteral("select first 0 * from ") + Table);
    QStringList fields;
    QList<QVariant> values;
    const int32_t count = FieldCount();
    for (int32_t i = 0; i < count; ++i) {
        const QString name = FieldNames(i);
        const QString value = R.GetAttr(name);
        // An empty or absent attribute leaves its column out of the insert, so the database
        // applies the column's default instead of storing empty text. Names and values are
        // appended together and stay in step.
        if (!value.isEmpty()) {
            fields.append(name);
            values.append(value);
        }
    }
    const QString result = Insert(Table, fields.join(u','), values, KeyField);
    if (DoCommit)
        Commit();
    return result;
}

// The key values are bound, not written into the statement, so a value holding quotes
// or SQL finds only its own row; the names around them must be plain SQL names.
void TXQuery::UpdateXML(const QString& Table, const TXMLNode& R, const QString& KeyField)
{
    RequireIdentifier(Table);
    // Table is checked before this because the key lookup and the select below both use it. The
    // caller's KeyField, when given, replaces the primary key as the way to find the row.
    QStringList keys = KeyField.isEmpty() ? PrimaryKeyOf(*this, Table) : Items(KeyField);
    QList<QString> keyValues;
    for (QString& key : keys) {
        key = key.toUpper();
        RequireIdentifier(key);
        // The marker stands for a key column whose attribute has not been met yet; the check
        // before the update rejects it just like an empty value.
        keyValues.append(QStringLiteral("---"));
    }
    Select(QStringLiteral("select first 0 * from ") + Table);
    QStringList fields;
    QList<QVariant> values;
    if (const TXMLNodeList* attributes = R.AttributesIfAny())
        for (const auto& attribute : *attributes) {
            const QString name = attribute->Name;
            // Attributes ending in "_" and those without a matching column are passed over, so the
            // node may carry extra data without breaking the statement.
            if (name.endsWith(u'_') || FieldIndex(name) < 0)
                continue;
            // A key attribute goes to the where clause and stays out of the set list. Its value is
            // stored at the key's own index, so the order of the attributes in the node does not
            // matter.
            const qsizetype key = keys.indexOf(name.toUpper());
            if (key >= 0) {
                keyValues[key] = attribute->Value();
            } else {
                fields.append(name);
                values.append(attribute->Value());
            }
        }
    QStringList conditions;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // An update with an incomplete key could reach other rows, so it stops here, before the
        // update is set or run.
        if (keyValues[i].isEmpty() || keyValues[i] == QLatin1String("---"))
            throw Exception(::Format(TranslateText(QStringLiteral("Не заполнено ключевое поле %s")), {keys[i]}));
        // Key placeholders continue after those of the set list: with two changed columns and one
        // key ID, the set list uses :0 and :1 and the condition is ID=:2.
        conditions.append(keys[i] + QStringLiteral("=") + Parameter(int32_t(values.size() + i)));
    }
    // Changed values first, key values after them, the same order as the placeholder numbers.
    QList<QVariant> bound = values;
    for (const QString& value : keyValues)
        bound.append(value);
    SetSQL(UpdateHead(Table, fields.join(u','), values.size()) + QStringLiteral(" where ")
           + conditions.join(QStringLiteral(" and ")));
    ExecWP(bound);
    Commit();
}

QString TXQuery::SelectXML(const QString& SQL, const TXMLNode& X)
{
    QStringList names;
    ExtractSQLParams(SQL, names);
    QList<QVariant> values;
    // A parameter used twice appears twice in names and so gets two values, which keeps the list
    // in step with the positions in the statement.
    for (const QString& name : names)
        values.append(X.GetAttr(name.toUpper()));
    return SelectWP(SQL, values);
}

void TXQuery::InsertDatapacket(const QString& Table, const TXMLNode& DP)
{
    Select(QStringLiteral("select first 0 * from ") + Table);
    QStringList names;
    QStringList params;
    const int32_t count = FieldCount();
    for (int32_t i = 0; i < count; ++i) {
        names.append(FieldNames(i));
        params.append(Parameter(i));
    }
    // The statement is set once and then run for each row with new values. For columns A and B it
    // reads "insert into T(A,B) values(:0,:1)".
    SetSQL(QStringLiteral("insert into ") + Table + QLatin1Char('(') + names.join(u',') + QStringLiteral(") values(")
           + params.join(u',') + QLatin1Char(')'));
    const TXMLNodeList* rows = DP.NodesIfAny();
    if (!rows)
        return;
    for (const auto& row : *rows) {
        // Children that are not element nodes hold no row data and are skipped.
        if (row->NodeType != ntNode)
            continue;
        QList<QVariant> values;
        values.reserve(count);
        for (const QString& name : names) {
            const QString value = row->GetAttr(name);
            // Each column has a placeholder in the fixed statement, so a missing or empty
            // attribute binds null rather than being left out as InsertXML does.
            values.append(value.isEmpty() ? QVariant() : QVariant(value));
        }
        ExecWP(values);
    }
}

QVariant TXQuery::_FV(const QVariant& index)
{
    // The column's text goes through an integer and back, so "007" gives "7" and text that is not
    // a whole number gives "0".
    return QVariant(QString::number(FieldValues(index.toInt()).toInt()));
}

std::unique_ptr<TXQueryEnumerator> TXQuery::GetEnumerator()
{
    return std::make_unique<TXQueryEnumerator>(this);
}

void UpsertDetailRows(TXQuery& Query, const QString& Table, const QString& KeyFields, const QString& KeyValues,
                      const QString& DetailField, const QString& IDs)
{
    RequireIdentifier(Table);
    RequireIdentifier(DetailField.trimmed());
    const QStringList keys = Items(KeyFields);
    for (const QString& key : keys)
        RequireIdentifier(key);
    // The names and the counts are checked before the delete, so a bad call leaves the table
    // untouched. The split comes before the quotes are removed, so a comma inside a quoted literal
    // also separates: 'a,b' counts as two values.
    const QStringList written = KeyValues.split(u',');
    if (written.size() != keys.size())
        throw Exception(QStringLiteral("%1 key values for the %2 key columns %3")
                            .arg(written.size())
                            .arg(keys.size())
                            .arg(KeyFields));
    QList<QVariant> values;
    QStringList conditions;
    QStringList params;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        values.append(KeyValue(written[i]));
        conditions.append(keys[i] + QStringLiteral("=") + Parameter(int32_t(i)));
        params.append(Parameter(int32_t(i)));
    }
    Query.SetSQL(QStringLiteral("delete from ") + Table + QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")));
    Query.ExecWP(values);
    const QString columns = keys.join(u',') + QLatin1Char(',') + DetailField.trimmed();
    // With two keys the values are (:0,:1,:id), and the ID is bound last. Matching on all the
    // written columns means an ID listed twice finds the row it has just written instead of adding
    // another.
    Query.SetSQL(QStringLiteral("UPDATE OR INSERT INTO ") + Table + QLatin1Char('(') + columns + QLatin1Char(')')
                 + QStringLiteral(" VALUES (") + params.join(u',') + QStringLiteral(",:id) matching (") + columns
                 + QLatin1Char(')'));
    for (const QString& id : IDs.split(u',')) {
        // Each run starts from a fresh copy of the key values; appending to the shared list would
        // add one more value with every ID.
        QList<QVariant> row = values;
        row.append(id);
        Query.ExecWP(row);
    }
}

} // namespace framework
