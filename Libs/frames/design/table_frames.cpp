/*
 * Turns a table's metadata into text for frames: a select statement with its grid header, and a
 * search schema. Both builders open a metadata object on the application server's connection, walk
 * the columns, look up a column's foreign key with RowWhere and write an XML tree that is returned
 * as indented text. Where a key is to be shown or searched by name, FindNameField picks the column
 * of the referenced table. The select builder keeps one list of used aliases for the whole
 * statement, which MakeAlias reads and extends. Outputs are cleared on entry and filled at the
 * end, so an exception on the way leaves them empty.
 */
#include "Libs/frames/design/table_frames.h"

#include "Libs/frames/design/new_frame.h"
#include "Libs/model/model_classes.h"
#include "Libs/model/table_schema.h"
#include "Libs/model/views.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/lists/string_list.h"
#include "platform/runtime/exception.h"

#include <algorithm>
#include <memory>

namespace framework {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A query of the connection that goes back to it when the holder ends, also on failure.
class TQueryObject
{
public:
    explicit TQueryObject(TXConnection& Connection) : fConnection(Connection), fQuery(Connection.CreateQuery(false)) {}
    ~TQueryObject() { fConnection.DeleteObject(fQuery); }
    // A copy would hand the same query back to the connection a second time when it ends.
    TQueryObject(const TQueryObject&) = delete;
    TQueryObject& operator=(const TQueryObject&) = delete;
    TXQuery* operator->() const { return fQuery; }

private:
    TXConnection& fConnection;
    TXQuery* fQuery;
};

// Throws instead of returning null, so callers can use the reference without a check. The
// connection stays the server's.
TXConnection& Connection()
{
    TXConnection* connection = CheckedAppServer(AppServer).DBConnection();
    if (!connection)
        throw Exception(QStringLiteral("The application server has no database connection"));
    return *connection;
}

// The first row of Rows whose attribute Name is Value; null for none.
TXMLNode* RowWhere(TXMLNode* Rows, const QString& Name, const QString& Value)
{
    if (!Rows || !Rows->NodesIfAny())
        return nullptr;
    // The match is exact, counting case and blanks. The row returned still belongs to Rows and is
    // valid only as long as that list is.
    for (const auto& row : Rows->Nodes())
        if (row->NodeType == ntNode && row->GetAttr(Name) == Value)
            return row.get();
    return nullptr;
}

// The grid passes SkipID true and drops ID; the search schema passes false and can offer it. Names
// are compared with case, so TableToFrameXML upper-cases the query's names before it asks.
bool IsSkippedColumn(const QString& Name, bool SkipID)
{
    static const QStringList skipped = {QStringLiteral("CREATED"), QStringLiteral("UPDATED"),
                                        QStringLiteral("ISACTIVE"), QStringLiteral("CREATED_BY"),
                                        QStringLiteral("UPDATED_BY")};
    return skipped.contains(Name) || (SkipID && Name == QLatin1String("ID"));
}

// What a column's width is measured in: 10 for numbers and dates, else its length.
bool IsMeasuredAsNumber(TFieldType Type)
{
    switch (Type) {
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftDate:
    case ftDateTime:
        return true;
    default:
        return false;
    }
}

// Columns of these types get no header column in the grid, although the select's alias.* still
// fetches them.
bool IsBlob(TFieldType Type)
{
    return Type == ftBlob || Type == ftMemo || Type == ftGraphic || Type == ftOraBlob;
}

} // namespace

void MakeAlias(const QString& Table, TStringList& Used, QString& Alias)
{
    // A two-letter alias can be a reserved word ("orders" after "o" would give "or"),
    // which breaks the statement it is written into: such words count as taken.
    static const QStringList reserved = QStringLiteral("AS AT BY DO IF IN IS OF ON OR TO").split(u' ');
    const auto taken = [&](const QString& Candidate) {
        return Used.IndexOf(Candidate) >= 0 || reserved.contains(Candidate, Qt::CaseInsensitive);
    };
    Alias = TableAlias(Table);
    if (taken(Alias) && Alias.size() == 1)
        Alias = Table.left(2);
    // Reached with a longer alias that is taken, or when the two-character one is taken as well.
    // For ORDERS with its one-letter alias in use, "OR" is reserved, so n = 1 is tried and "OR1"
    // is entered if free. The loop asks only Used, because no reserved word ends in a digit.
    if (taken(Alias)) {
        int32_t n = 1;
        while (Used.IndexOf(Alias + QString::number(n)) >= 0)
            ++n;
        Alias += QString::number(n);
    }
    Used.Add(Alias);
}

// Makes two full passes instead of one, so a column that fits by name wins over an earlier one
// that merely has a length: with CODE (length 10) before FULL_NAME the result is FULL_NAME. An
// empty FieldName tells the caller that the table has nothing to name its rows by.
void FindNameField(const QString& Table, QString& Description, int32_t& Length, QString& FieldName)
{
    Description.clear();
    Length = 0;
    FieldName.clear();
    TXConnection& connection = Connection();
    TTableObject table(connection, Table);
    TXMLNode* fields = table->Fields();
    if (!fields || !fields->NodesIfAny())
        return;
    // Names are trimmed before this test, since a trailing blank would defeat both endsWith and
    // the comparisons.
    const auto isNameColumn = [](const QString& Name) {
        return Name.endsWith(QLatin1String("NAME")) || Name == QLatin1String("ACCOUNT_ID")
            || Name == QLatin1String("SUMM");
    };
    TXMLNode* found = nullptr;
    for (const auto& row : fields->Nodes())
        if (row->NodeType == ntNode && isNameColumn(row->GetAttr(QStringLiteral("FIELD_NAME")).trimmed())) {
            found = row.get();
            break;
        }
    // toInt gives 0 for an empty or non-numeric length, so columns without a character length
    // don't qualify.
    if (!found)
        for (const auto& row : fields->Nodes())
            if (row->NodeType == ntNode && row->GetAttr(QStringLiteral("C_LENGTH")).trimmed().toInt() > 0) {
                found = row.get();
                break;
            }
    if (!found)
        return;
    FieldName = found->GetAttr(QStringLiteral("FIELD_NAME")).trimmed();
    Description = found->GetAttr(QStringLiteral("DESCRIPTION")).trimmed();
    Length = found->GetAttr(QStringLiteral("C_LENGTH")).trimmed().toInt();
}

// Grows the select list and the from clause side by side while it walks the columns, because a
// shown foreign key adds a part to both; they are put together only after the loop. ClassID
// matters only when Table is empty.
void TableToFrameXML(int32_t ClassID, QString& SQL, QString& Header, QString& Alias, const QString& MasterTable,
                     QString Table)
{
    SQL.clear();
    Header.clear();
    Alias.clear();
    if (Table.isEmpty()) {
        TXClass* dataClass = CurrentView && CurrentView->Model ? CurrentView->Model->Classes.Find(ClassID) : nullptr;
        if (!dataClass)
            throw Exception(QStringLiteral("Класс не найден"));
        Table = dataClass->Table;
    }
    if (Table.isEmpty())
        return;

    // The main table is entered first, so joined tables have to take other aliases. It is
    // lower-cased after the entry, which does no harm as the list ignores case.
    TStringList used;
    QString alias;
    MakeAlias(Table, used, alias);
    alias = alias.toLower();
    QString sql = QStringLiteral("select ") + alias + QStringLiteral(".*");
    QString from = QStringLiteral(" from ") + Table + u' ' + alias;

    TXConnection& connection = Connection();
    TQueryObject query(connection);
    // "first 0" fetches no rows; the statement is run for the names and types of its fields.
    query->Select(QStringLiteral("select first 0 * from ") + Table);
    TTableObject table(connection, Table);
    TXMLNode* fields = table->Fields();
    TXMLNode* keys = table->ForeignKeys();

    // All names are collected before the main loop, because the name given to a joined column is
    // checked against the whole table, including columns that come later. The index i stays the
    // same as in the query, which FieldTypes(i) relies on.
    QStringList columns;
    for (int32_t i = 0; i < query->FieldCount(); ++i)
        columns << query->FieldNames(i).trimmed().toUpper();

    std::unique_ptr<TXMLNode> header = TXMLNode::CreateDoc(QStringLiteral("<HEADER/>"));
    for (int32_t i = 0; i < columns.size(); ++i) {
        const QString& name = columns[i];
        const TFieldType type = query->FieldTypes(i);
        // These columns are left out of the header only; alias.* still brings them into the
        // result.
        if (IsSkippedColumn(name, true) || name.endsWith(QLatin1String("_HINT")) || IsBlob(type))
            continue;
        TXMLNode* meta = RowWhere(fields, QStringLiteral("FIELD_NAME"), name);
        const QString description = meta ? meta->GetAttr(QStringLiteral("DESCRIPTION")).trimmed() : QString();
        TXMLNode* key = RowWhere(keys, QStringLiteral("ONFIELD"), name);
        const QString keyTable = key ? key->GetAttr(QStringLiteral("FK_TABLE")).trimmed() : QString();
        // The key to the master becomes the where clause's parameter, not a column.
        if (key && !MasterTable.isEmpty() && keyTable.compare(MasterTable, Qt::CaseInsensitive) == 0)
            continue;

        TXMLNode* column = header->Nodes().AddNode(QStringLiteral("C"), QString());
        column->SetAttr(QStringLiteral("ALIGNMENT"), QStringLiteral("0"));
        QString nameDescription;
        int32_t nameLength = 0;
        QString nameField;
        if (key)
            FindNameField(keyTable, nameDescription, nameLength, nameField);
        int32_t widthBase = 0;
        // A referenced name column keeps its own name only if that has an underscore and the main
        // table has no such column; otherwise the join's alias is put in front. With joinAlias c,
        // NAME becomes c_NAME, while FULL_NAME stays as it is unless the main table has a
        // FULL_NAME too.
        if (key && !nameField.isEmpty()) {
            QString joinAlias;
            MakeAlias(keyTable, used, joinAlias);
            const QString output = !nameField.contains(u'_') || columns.contains(nameField)
                                       ? joinAlias + u'_' + nameField
                                       : nameField;
            sql += QStringLiteral(", ") + joinAlias + u'.' + nameField + u' ' + output;
            // A key that can't be null has a matching row, so a plain join loses nothing. A
            // nullable key needs the left join, or rows without a reference would vanish from the
            // grid. A column without metadata counts as nullable.
            const bool notNull = meta && meta->GetAttr(QStringLiteral("NULL_FLAG")).trimmed() == QLatin1String("1");
            from += CRLF + (notNull ? QString() : QStringLiteral(" left")) + QStringLiteral(" join ") + keyTable
                + u' ' + joinAlias + QStringLiteral(" on ") + joinAlias + u'.'
                + key->GetAttr(QStringLiteral("FK_FIELD")).trimmed() + u'=' + alias + u'.' + name;
            // HINT carries the name under which the select returns the value, here the joined
            // column and not the key itself. The caption falls back from the key's description to
            // that of the name column, then to the bare column name.
            column->SetAttr(QStringLiteral("HINT"), output.toUpper());
            column->SetAttr(QStringLiteral("TEXT"), !description.isEmpty()       ? description
                                                    : !nameDescription.isEmpty() ? nameDescription
                                                                                 : name);
            widthBase = nameLength;
        } else {
            // A plain column, and a key to a table that has no column to name its rows.
            column->SetAttr(QStringLiteral("HINT"), name);
            column->SetAttr(QStringLiteral("TEXT"), description.isEmpty() ? name : description);
            widthBase = IsMeasuredAsNumber(type) || !meta ? 10 : meta->GetAttr(QStringLiteral("C_LENGTH")).trimmed().toInt();
        }
        // Eight units per character, for 10 to 30 characters: a length of 5 is raised to 10 and
        // gives 80, 20 gives 160, and 200 is cut to 30 and gives 240.
        column->SetAttr(QStringLiteral("WIDTH"), QString::number(8 * std::clamp(widthBase, 10, 30)));
    }

    sql += CRLF + from;
    // The master gets the placeholder alias temp, so that its side of the condition can be found
    // again: a term temp.ID turns into the parameter :ID.
    if (!MasterTable.isEmpty()) {
        // The master's key columns become parameters; with no key to the master there is
        // nothing to join on and no where clause.
        const QString join =
            ForeignKeyJoin(connection, MasterTable.toUpper(), QStringLiteral("temp"), Table, alias)
                .replace(QLatin1String("temp."), QLatin1String(":"));
        if (!join.isEmpty())
            sql += QStringLiteral(" where ") + join;
    }
    SQL = sql;
    Header = header->FormattedCode(QStringLiteral(" "));
    Alias = alias;
}

// Writes a condition into each attribute's "semantic", with %s where the search value goes. The
// starting point is equality; text columns and some foreign keys replace it further down.
void TableToFindSchema(const QString& Table, QString& Schema)
{
    Schema.clear();
    TXConnection& connection = Connection();
    TTableObject table(connection, Table);
    // Conditions are written with this alias, not with one from MakeAlias, so they fit only a
    // statement that gives the table the same alias.
    const QString alias = table->Alias();
    TXMLNode* fields = table->Fields();
    TXMLNode* keys = table->ForeignKeys();

    std::unique_ptr<TXMLNode> schema = TXMLNode::CreateDoc(QStringLiteral("<xsd:element name=\"Find\"/>"));
    if (fields && fields->NodesIfAny())
        for (const auto& row : fields->Nodes()) {
            const QString field = row->GetAttr(QStringLiteral("FIELD_NAME")).trimmed();
            const QString typeName = row->GetAttr(QStringLiteral("TYPE_NAME")).trimmed();
            const QString description = row->GetAttr(QStringLiteral("DESCRIPTION")).trimmed();
            const bool isInteger = typeName == QLatin1String("SHORT") || typeName == QLatin1String("LONG");
            // The description becomes the caption, so a column without one is left out, as are
            // types other than the two integer ones and VARYING.
            if (row->NodeType != ntNode || IsSkippedColumn(field, false)
                || !(isInteger || typeName == QLatin1String("VARYING")) || description.isEmpty())
                continue;
            TXMLNode* attribute = schema->Nodes().AddNode(QStringLiteral("xsd:attribute"), QString());
            attribute->SetAttr(QStringLiteral("name"), field);
            attribute->SetAttr(QStringLiteral("caption"), description);
            attribute->SetAttr(QStringLiteral("semantic"), alias + u'.' + field + QStringLiteral("=%s"));
            TXMLNode* key = RowWhere(keys, QStringLiteral("ONFIELD"), field);
            if (!key) {
                QString type = isInteger ? QStringLiteral("xsd:integer") : QStringLiteral("xsd:string");
                QString value = row->GetAttr(QStringLiteral("DEFAULT_SOURCE")).trimmed();
                // The stored source includes the keyword, whose eight characters are cut off:
                // "DEFAULT 0" leaves "0".
                if (value.startsWith(QLatin1String("DEFAULT "), Qt::CaseInsensitive))
                    value = value.mid(8).trimmed();
                // A default of 0 or 1 is what marks a column as a yes/no flag; a default of 5
                // leaves an integer column an integer.
                if (value == QLatin1String("0") || value == QLatin1String("1"))
                    type = QStringLiteral("xsd:intboolean");
                attribute->SetAttr(QStringLiteral("type"), type);
                // With alias o and field NOTE this gives upper(o.NOTE) starting with '%s'. As the
                // column side is upper-cased, the value has to be too, which the attribute "upper"
                // asks for. Flags and integers keep the equality.
                if (type == QLatin1String("xsd:string")) {
                    attribute->SetAttr(QStringLiteral("semantic"), QStringLiteral("upper(") + alias + u'.' + field
                                                                       + QStringLiteral(") starting with '%s'"));
                    attribute->SetAttr(QStringLiteral("upper"), QStringLiteral("true"));
                }
                continue;
            }
            attribute->SetAttr(QStringLiteral("type"), QStringLiteral("xsd:integer"));
            const QString keyTable = key->GetAttr(QStringLiteral("FK_TABLE")).trimmed();
            // The table's name goes in as a value, never as statement text.
            TQueryObject classes(connection);
            classes->SelectWP(
                QStringLiteral("select dictionary, name, selector from classes where upper(table_name)=:0"),
                {keyTable});
            // A referenced table that no class describes stays a plain integer search on the key's
            // value.
            if (classes->Eof())
                continue;
            const QString dictionary = classes->FieldValues(0).trimmed();
            const QString selector = classes->FieldValues(2).trimmed();
            if (!dictionary.isEmpty())
                attribute->SetAttr(QStringLiteral("id"), u'@' + dictionary);
            // A selector takes precedence over a dictionary: the id set just above is emptied
            // again and the type changes from integer to string, so the user types text instead of
            // a key value.
            if (!selector.isEmpty()) {
                QString nameDescription;
                int32_t nameLength = 0;
                QString nameField;
                FindNameField(keyTable, nameDescription, nameLength, nameField);
                attribute->SetAttr(QStringLiteral("semantic"), QStringLiteral("exists(select first 1 1 from ") + keyTable
                                                                   + QStringLiteral(" t where upper(t.") + nameField
                                                                   + QStringLiteral(") starting with '%s')"));
                attribute->SetAttr(QStringLiteral("id"), QString());
                attribute->SetAttr(QStringLiteral("type"), QStringLiteral("xsd:string"));
            }
        }
    Schema = schema->FormattedCode(QStringLiteral(" "));
}

} // namespace framework
