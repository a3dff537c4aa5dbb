#pragma once

#include "Libs/services/data/db_query.h"
#include "platform/runtime/date_time.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TStringList;
class TXMLNode;
template <class T>
class THtPropertyTable;

namespace framework {

class TXTable;

// Rewrites a database error text.
using TXGetDBException = std::function<QString(const QString& s)>;

// A connection string names the database first, then options as ";name=value" items
// (names ignore case): "/data/app.fdb;user=CLERK;password=secret".
QString ConnectionDatabase(const QString& Connection);
// The value of an option; empty when the string does not hold it.
QString ConnectionOption(const QString& Connection, const QString& Name);
// The string without its password item, for anything that is written out.
QString ConnectionWithoutPassword(const QString& Connection);

// A connection to a database. A host's driver derives from it; the framework reaches the
// database only through these operations. The connection owns the queries, data sets and
// tables it makes and frees them with itself.
class TXConnection : public TObjectBase
{
public:
    // Snapshot is for descendants; the pool passes False.
    TXConnection(const QString& AConnection, bool Snapshot);
    ~TXConnection() override;
    TXConnection(const TXConnection&) = delete;
    TXConnection& operator=(const TXConnection&) = delete;

    virtual bool GetConnected();
    virtual void SetConnected(bool Value);

    // A new query entered in the connection's objects; ForUpdate for the write query.
    virtual TXQuery* CreateQuery(bool ForUpdate);
    // A new query whose Dataset is a data set, entered in the connection's objects.
    virtual TXQuery* CreateDataset(bool Unidirectional, bool ForUpdate);
    // A new table object, entered in the connection's objects.
    virtual TXTable* CreateTable(const QString& ATableName);
    // The sequence advanced by Addent, as text.
    virtual QString GenID(const QString& Sequence, int32_t Addent);
    // Raises when the connection is unusable.
    virtual void CheckConnect();
    virtual void Commit();
    // Called when the connection goes back to the pool.
    virtual void CloseStatements() {}
    virtual QString FieldCaption(const QString& FieldOrigin) { return FieldOrigin; }
    virtual void SetAppUser(int32_t) {}

    // The read, write and data-set queries, each made on first use and then reused.
    TXQuery* QSelect();
    TXQuery* QUpdate();
    TXQuery* QDataset();

    QString Select(const QString& sql) { return QSelect()->Select(sql); }
    QString SelectWP(const QString& sql, const QList<QVariant>& Params) { return QSelect()->SelectWP(sql, Params); }
    QString FieldValues(int32_t Index) { return QSelect()->FieldValues(Index); }
    // Runs sql on the read query and answers its rows as a DATAPACKET the caller owns.
    // With Params, each ":name" of sql takes Params' value of NAME; ADatabase is unused.
    std::unique_ptr<TXMLNode> XSU(const QString& ADatabase, const QString& sql, const TStringList* Params);

    // Frees Q when the connection owns it; anything else is left alone.
    void DeleteObject(TObjectBase* Q);
    // Hands Q to the caller, who frees it from now on.
    void ReleaseObject(TXQuery* Q);

    TXGetDBException OnGetException() const { return fOnGetDBException; }
    void SetOnGetException(const TXGetDBException& Value) { fOnGetDBException = Value; }

    // The connection string given to the constructor.
    QString Connection;
    // When the pool last took the connection back.
    TDateTime LastUse = 0;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXConnection>& PropertyTable();

protected:
    // Frees every object the connection made, the last made first; a driver calls it
    // before it closes what they depend on.
    void FreeObjects();
    // Enters an object the connection now owns; answers it.
    template <class T>
    T* Own(std::unique_ptr<T> Object)
    {
        T* raw = Object.get();
        Objects.push_back(std::move(Object));
        return raw;
    }

private:
    TXQuery* FQSelect = nullptr;
    std::vector<std::unique_ptr<TObjectBase>> Objects;
    TXQuery* fQUpdate = nullptr;
    TXQuery* fQDataset = nullptr;
    TXGetDBException fOnGetDBException;
};

// A table's metadata as the driver reads it from the database: rows of FIELD_NAME,
// NULL_FLAG ("1" for NOT NULL), C_LENGTH, DESCRIPTION, TYPE_NAME and DEFAULT_SOURCE per
// column, and FK_TABLE, FK_FIELD and ONFIELD per foreign key.
class TXTable : public TObjectBase
{
public:
    // TableName is upper-cased.
    TXTable(const QString& ATableName, TXConnection* AConnection);
    ~TXTable() override;
    TXTable(const TXTable&) = delete;
    TXTable& operator=(const TXTable&) = delete;

    // The key columns, comma-separated, in key order.
    virtual QString PrimaryKey();
    // The rows, owned by the table.
    virtual TXMLNode* ForeignKeys();
    virtual TXMLNode* Fields();

    // The column that names a record: the first whose name ends with "NAME", else the
    // first longer than 19 characters, else the last.
    TXMLNode* NameField();
    // Raise "Поле %s не найдено" for a column the table lacks.
    bool Nullable(const QString& FieldName);
    QString FieldCaption(const QString& FieldName);
    bool HasField(const QString& FieldName);
    // The first letter of the name and the letter after its first "_".
    QString Alias() const;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXTable>& PropertyTable();

    std::unique_ptr<TXMLNode> fFields;
    std::unique_ptr<TXMLNode> fForeignKeys;
    TXConnection* Connection = nullptr;
    QString TableName;

private:
    TXMLNode& FieldRow(const QString& FieldName);
};

// The short alias of a table name: its first character and the character after its
// first "_" (when the name has one and something follows it).
QString TableAlias(const QString& TableName);

// "AliasA.FK_FIELD = AliasB.ONFIELD" of TableName's first foreign key to RefTable; empty
// when it has none.
QString ForeignKeyJoin(TXConnection& Connection, const QString& RefTable, const QString& AliasA,
                       const QString& TableName, const QString& AliasB);

// Walks a query's rows from its current one: each row once, Current counting from 0.
class TXQueryEnumerator : public TObjectBase
{
public:
    explicit TXQueryEnumerator(TXQuery* AQuery) : FQ(AQuery) {}

    int32_t GetCurrent() const { return FIndex; }
    // False once no row is left; otherwise moves to the next row (the first call stays on
    // the current one).
    bool MoveNext();

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXQueryEnumerator>& PropertyTable();

    int32_t FIndex = -1;
    TXQuery* FQ = nullptr;
};

} // namespace framework
