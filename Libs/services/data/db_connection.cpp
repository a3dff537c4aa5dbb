/*
 * Holds the part of database access that does not depend on a driver: taking connection strings
 * apart, tracking the objects a connection owns, and answering questions about table metadata.
 * Operations that need a real database raise EAbstractError here, and the rest is built on top of
 * them. A connection keeps what it owns in one list, while FQSelect, fQUpdate and fQDataset are
 * bare pointers into that list, so code that takes an object out must also clear the matching
 * pointer. The property tables give out connection strings only after ConnectionWithoutPassword.
 */
#include "Libs/services/data/db_connection.h"

#include "Libs/services/data/data_packet.h"
#include "Libs/services/data/sql_builders.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_object_writer.h"
#include "platform/lists/string_list.h"

#include <algorithm>

namespace framework {

namespace {

QStringList ConnectionItems(const QString& Connection)
{
    // Empty parts are kept, so even an empty string yields one item and item 0 is there for
    // ConnectionDatabase to read.
    return Connection.split(u';');
}

bool IsOption(const QString& item, const QString& name)
{
    // Requiring a position above 0 rejects both an item without "=" and one with nothing before
    // it. Spaces around the name are ignored, so " User = CLERK" matches "user".
    const qsizetype equals = item.indexOf(u'=');
    return equals > 0 && item.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

// The connection string of an object's connection, without its password.
THtPropertyValue ConnectionText(const TXConnection* connection)
{
    return THtPropertyValue(connection ? ConnectionWithoutPassword(connection->Connection) : QString());
}

// The first row whose attribute is exactly Value.
TXMLNode* RowWith(TXMLNode* rows, const QString& Name, const QString& Value)
{
    // Fields() and ForeignKeys() answer a pointer, so a null list is treated like one without a
    // matching row.
    if (!rows)
        return nullptr;
    for (const auto& row : rows->Nodes())
        if (row->GetAttr(Name) == Value)
            return row.get();
    return nullptr;
}

} // namespace

QString ConnectionDatabase(const QString& Connection)
{
    return ConnectionItems(Connection).constFirst().trimmed();
}

QString ConnectionOption(const QString& Connection, const QString& Name)
{
    const QStringList items = ConnectionItems(Connection);
    // Item 0 is the database and is skipped even if its path contains "=". The first match wins
    // when an option is repeated, and only the first "=" separates, so "user=a=b" gives "a=b".
    for (qsizetype i = 1; i < items.size(); ++i)
        if (IsOption(items[i], Name))
            return items[i].mid(items[i].indexOf(u'=') + 1).trimmed();
    return QString();
}

QString ConnectionWithoutPassword(const QString& Connection)
{
    QStringList items = ConnectionItems(Connection);
    // Going backwards keeps the indexes still to be visited valid after removeAt. Each password
    // item goes, not just the first, and the other items keep their order and spacing:
    // "db;password=x;user=A" becomes "db;user=A".
    for (qsizetype i = items.size() - 1; i >= 1; --i)
        if (IsOption(items[i], QStringLiteral("password")))
            items.removeAt(i);
    return items.join(u';');
}

// TXConnection

TXConnection::TXConnection(const QString& AConnection, bool) : Connection(AConnection) {}

TXConnection::~TXConnection()
{
    // A derived class's destructor has already run by now, so a driver whose queries need its
    // handle must call FreeObjects itself first. This call then finds an empty list.
    FreeObjects();
}

void TXConnection::FreeObjects()
{
    while (!Objects.empty())
        Objects.pop_back();
    // The cached queries were in the list and are now freed. With the pointers cleared, a later
    // QSelect, QUpdate or QDataset makes a new query instead of returning a dangling one.
    FQSelect = fQUpdate = fQDataset = nullptr;
}

bool TXConnection::GetConnected() { throw EAbstractError(); }
void TXConnection::SetConnected(bool) { throw EAbstractError(); }
TXQuery* TXConnection::CreateQuery(bool) { throw EAbstractError(); }
TXQuery* TXConnection::CreateDataset(bool, bool) { throw EAbstractError(); }
TXTable* TXConnection::CreateTable(const QString&) { throw EAbstractError(); }
QString TXConnection::GenID(const QString&, int32_t) { throw EAbstractError(); }
void TXConnection::CheckConnect() { throw EAbstractError(); }

void TXConnection::Commit()
{
    // Only the write query is committed, and it is created here if nothing has used it yet.
    QUpdate()->Commit();
}

TXQuery* TXConnection::QSelect()
{
    if (!FQSelect)
        FQSelect = CreateQuery(false);
    return FQSelect;
}

TXQuery* TXConnection::QUpdate()
{
    if (!fQUpdate)
        fQUpdate = CreateQuery(true);
    return fQUpdate;
}

TXQuery* TXConnection::QDataset()
{
    if (!fQDataset)
        fQDataset = CreateDataset(true, false);
    return fQDataset;
}

// Values are looked up by the upper-cased parameter name but bound by position, so they must stay
// in the order ExtractSQLParams gives: for ":id" the value is that of "ID". The statement runs on
// the shared read query and so replaces the result of an earlier Select.
std::unique_ptr<TXMLNode> TXConnection::XSU(const QString&, const QString& sql, const TStringList* Params)
{
    if (Params) {
        QStringList names;
        ExtractSQLParams(sql, names);
        QList<QVariant> values;
        values.reserve(names.size());
        for (const QString& name : names)
            values.append(Params->Values(name.toUpper()));
        QSelect()->SelectWP(sql, values);
    } else {
        QSelect()->Select(sql);
    }
    return QueryToXMLPacket(*QSelect(), 0);
}

void TXConnection::DeleteObject(TObjectBase* Q)
{
    const auto found = std::find_if(Objects.begin(), Objects.end(), [Q](const auto& o) { return o.get() == Q; });
    if (found == Objects.end())
        return;
    // Taking the object out before erasing the entry delays its destruction to the end of the
    // function, when the list and the cached pointers no longer refer to it.
    std::unique_ptr<TObjectBase> object = std::move(*found);
    Objects.erase(found);
    if (object.get() == FQSelect)
        FQSelect = nullptr;
    if (object.get() == fQUpdate)
        fQUpdate = nullptr;
    if (object.get() == fQDataset)
        fQDataset = nullptr;
}

void TXConnection::ReleaseObject(TXQuery* Q)
{
    // The entry must give up ownership before it is erased, or the erase would free the query the
    // caller is about to own. A query that is not in the list is ignored.
    const auto found = std::find_if(Objects.begin(), Objects.end(), [Q](const auto& o) { return o.get() == Q; });
    if (found == Objects.end())
        return;
    (void)found->release();
    Objects.erase(found);
    if (Q == FQSelect)
        FQSelect = nullptr;
    if (Q == fQUpdate)
        fQUpdate = nullptr;
    if (Q == fQDataset)
        fQDataset = nullptr;
}

const THtPropertyTable<TXConnection>& TXConnection::PropertyTable()
{
    static const THtPropertyTable<TXConnection> table({
        THtPropertyInfo<TXConnection>{QStringLiteral("Connection"), tkString,
                                      [](const TXConnection& c) {
                                          return THtPropertyValue(ConnectionWithoutPassword(c.Connection));
                                      },
                                      false, mkField},
        HtField("LastUse", &TXConnection::LastUse, tkDateTime),
    });
    return table;
}

std::unique_ptr<TXMLNode> TXConnection::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

// TXQuery's serialisation lives here, beside the connection whose string it writes.

const THtPropertyTable<TXQuery>& TXQuery::PropertyTable()
{
    static const THtPropertyTable<TXQuery> table({
        THtPropertyInfo<TXQuery>{QStringLiteral("Connection"), tkString,
                                 [](const TXQuery& q) { return ConnectionText(q.Connection); }, false, mkField},
    });
    return table;
}

std::unique_ptr<TXMLNode> TXQuery::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

// TXTable

TXTable::TXTable(const QString& ATableName, TXConnection* AConnection)
    : Connection(AConnection), TableName(ATableName.toUpper())
{
}

TXTable::~TXTable() = default;

QString TXTable::PrimaryKey() { throw EAbstractError(); }
TXMLNode* TXTable::ForeignKeys() { throw EAbstractError(); }
TXMLNode* TXTable::Fields() { throw EAbstractError(); }

TXMLNode* TXTable::NameField()
{
    TXMLNode* fields = Fields();
    // The fallback to the last row needs at least one row, so a table without any answers null,
    // which callers must expect.
    if (!fields || fields->Nodes().Count() == 0)
        return nullptr;
    // The suffix test respects case: "FULLNAME" qualifies, "FullName" does not.
    for (const auto& row : fields->Nodes())
        if (row->GetAttr(QStringLiteral("FIELD_NAME")).endsWith(QLatin1String("NAME")))
            return row.get();
    // A missing or non-numeric length converts to 0 and so never qualifies.
    for (const auto& row : fields->Nodes())
        if (row->GetAttr(QStringLiteral("C_LENGTH")).toLongLong() > 19)
            return row.get();
    return fields->Nodes()[fields->Nodes().Count() - 1];
}

// Gives Nullable and FieldCaption a row they can use without a null check, by raising when there
// is none. Names are matched exactly, case included, and an empty name is refused before it can
// match a row with an empty FIELD_NAME.
TXMLNode& TXTable::FieldRow(const QString& FieldName)
{
    TXMLNode* row = FieldName.isEmpty() ? nullptr : RowWith(Fields(), QStringLiteral("FIELD_NAME"), FieldName);
    if (!row)
        throw Exception(QStringLiteral("Поле %1 не найдено").arg(FieldName));
    return *row;
}

bool TXTable::Nullable(const QString& FieldName)
{
    return FieldRow(FieldName).GetAttr(QStringLiteral("NULL_FLAG")) != QLatin1String("1");
}

QString TXTable::FieldCaption(const QString& FieldName)
{
    const QString description = FieldRow(FieldName).GetAttr(QStringLiteral("DESCRIPTION"));
    return description.isEmpty() ? FieldName : description;
}

bool TXTable::HasField(const QString& FieldName)
{
    return !FieldName.isEmpty() && RowWith(Fields(), QStringLiteral("FIELD_NAME"), FieldName);
}

QString TXTable::Alias() const
{
    return TableAlias(TableName);
}

// "ORDER_ITEM" gives "OI" and "CLIENTS" gives "C". A trailing underscore adds nothing, because mid
// past the end is empty. Different tables can share an alias.
QString TableAlias(const QString& TableName)
{
    QString alias = TableName.left(1);
    const qsizetype underscore = TableName.indexOf(u'_');
    if (underscore >= 0)
        alias += TableName.mid(underscore + 1, 1);
    return alias;
}

const THtPropertyTable<TXTable>& TXTable::PropertyTable()
{
    static const THtPropertyTable<TXTable> table({
        THtPropertyInfo<TXTable>{QStringLiteral("Connection"), tkString,
                                 [](const TXTable& t) { return ConnectionText(t.Connection); }, false, mkField},
        HtField("TableName", &TXTable::TableName),
    });
    return table;
}

std::unique_ptr<TXMLNode> TXTable::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

QString ForeignKeyJoin(TXConnection& Connection, const QString& RefTable, const QString& AliasA,
                       const QString& TableName, const QString& AliasB)
{
    TXTable* table = Connection.CreateTable(TableName);
    QString join;
    // The table object belongs to the connection, so it is deleted on the error path too;
    // otherwise it would stay until the connection is freed. The key row lives inside it, so the
    // text must be built before the deletion. With aliases C and O, FK_FIELD ID and ONFIELD
    // CLIENT_ID, the result is "C.ID = O.CLIENT_ID".
    try {
        TXMLNode* key = RefTable.isEmpty() ? nullptr : RowWith(table->ForeignKeys(), QStringLiteral("FK_TABLE"), RefTable);
        if (key)
            join = AliasA + QLatin1Char('.') + key->GetAttr(QStringLiteral("FK_FIELD")) + QStringLiteral(" = ")
                + AliasB + QLatin1Char('.') + key->GetAttr(QStringLiteral("ONFIELD"));
    } catch (...) {
        Connection.DeleteObject(table);
        throw;
    }
    Connection.DeleteObject(table);
    return join;
}

// TXQueryEnumerator

bool TXQueryEnumerator::MoveNext()
{
    if (FQ->Eof())
        return false;
    // FIndex is -1 until the first row is taken, so the first call does not advance. Over two rows
    // the calls give index 0, then 1, then False with the index left at 1. The query's own cursor
    // moves, so calling Next on it inside the loop skips rows.
    if (FIndex >= 0) {
        FQ->Next();
        if (FQ->Eof())
            return false;
    }
    ++FIndex;
    return true;
}

const THtPropertyTable<TXQueryEnumerator>& TXQueryEnumerator::PropertyTable()
{
    static const THtPropertyTable<TXQueryEnumerator> table({
        HtField("FIndex", &TXQueryEnumerator::FIndex),
        THtPropertyInfo<TXQueryEnumerator>{
            QStringLiteral("Connection"), tkString,
            [](const TXQueryEnumerator& e) { return ConnectionText(e.FQ ? e.FQ->Connection : nullptr); }, false,
            mkField},
    });
    return table;
}

std::unique_ptr<TXMLNode> TXQueryEnumerator::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

} // namespace framework
