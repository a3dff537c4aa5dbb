#pragma once

#include "platform/data/data_set.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exception.h"
#include "platform/lists/object_base.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

class TDataSet;
class TXMLNode;
template <class T>
class THtPropertyTable;

namespace framework {

class TXConnection;
class TXQueryEnumerator;

// Raised by an operation of the abstract database classes that a driver did not supply.
class EAbstractError : public Exception
{
public:
    EAbstractError() : Exception(QStringLiteral("Abstract Error")) {}
};

// A statement and its result on a connection. The framework talks to a database only
// through these operations; a host's driver derives from this class and supplies them.
// Operations the driver leaves alone raise EAbstractError, except those with a stated
// base behaviour.
class TXQuery : public TObjectBase
{
public:
    TXQuery() = default;
    TXQuery(const TXQuery&) = delete;
    TXQuery& operator=(const TXQuery&) = delete;

    // The connection the query belongs to; set by the driver.
    TXConnection* Connection = nullptr;

    // Whether the driver fetches the whole result at once; the base reads False and
    // ignores writes.
    virtual bool GetFetchAll() { return false; }
    virtual void SetFetchAll(bool) {}

    // Statement text; parameters are written ":name" or ":0", ":1", ...
    virtual void SetSQL(const QString& sql);
    virtual QString GetSQL();
    // Runs a select and answers the first column of the first row as text; afterwards
    // FieldCount, FieldNames and FieldTypes describe the result, even an empty one.
    virtual QString Select(const QString& sql);
    virtual void SetParam(const QString& Name, const QVariant& Value);
    virtual void SetParamNum(int32_t Index, const QVariant& Value);
    virtual int32_t ParamCount();
    virtual int32_t ParamType(int32_t Index);
    virtual QString ParambyName(const QString& param);
    virtual void Commit();
    virtual void Rollback();
    virtual void ExecSQL();
    // Runs the statement of SetSQL, binding the values to its parameters by position.
    virtual void ExecWP(const QList<QVariant>& Params);
    // SetSQL, ExecWP, then "" for an empty result or the first column's text.
    virtual QString SelectWP(const QString& sql, const QList<QVariant>& Params);
    virtual TDataSet* Dataset();
    virtual int32_t FieldCount();
    // The current row's value as text, "" for NULL.
    virtual QString FieldValues(int32_t index);
    virtual TDateTime AsDateTime(int32_t index);
    virtual double AsFloat(int32_t index);
    virtual int32_t AsInteger(int32_t index);
    virtual bool Empty();
    virtual bool Bof();
    // No current row any more.
    virtual bool Eof();
    virtual bool Next();
    virtual QString FieldByName(const QString& f);
    virtual void Connect(const QString&, const QString&) {}
    virtual QString FieldNames(int32_t Index);
    virtual int32_t FieldSize(int32_t Index);
    // Negative when the result has no such column.
    virtual int32_t FieldIndex(const QString& FieldName);
    virtual TFieldType FieldTypes(int32_t i);
    virtual int32_t RowsAffected() { return -1; }
    virtual void Close() {}
    virtual void Prepare() {}
    virtual QString FieldOrigin(int32_t Index);
    virtual QString FieldExpression(int32_t) { return QString(); }
    // "update Table set "F1"=:0,... where Where": one column per value, the next of the
    // comma-separated Fields each; Where is the caller's SQL.
    virtual void Update(const QString& Table, const QString& Fields, const QList<QVariant>& Values,
                        const QString& Where);

    // Statement builders (sql_builders.cpp). None commits unless it says so.

    // "insert into "TABLE"("F1",...) values (:0,...)" with " returning Returning" when
    // that is given; answers the returned value, or "" without Returning.
    QString Insert(const QString& Table, const QString& Fields, const QList<QVariant>& Values,
                   const QString& Returning);
    // Deletes the row whose primary key holds Keys, in key order.
    void Delete(const QString& Table, const QList<QVariant>& Keys);
    // Inserts the non-empty attributes of R named like the table's columns; answers the
    // generated KeyField when one is named, and commits when DoCommit.
    QString InsertXML(const QString& Table, const TXMLNode& R, const QString& KeyField, bool DoCommit);
    // Writes R's attributes that are columns (not those ending in "_") to the row named by
    // its key attributes (KeyField, or the primary key when empty), then commits.
    void UpdateXML(const QString& Table, const TXMLNode& R, const QString& KeyField);
    // Deletes the row whose primary key XN's attributes hold.
    void DeleteXML(const QString& Table, const TXMLNode& XN);
    // Runs SQL with each ":name" bound to X's attribute NAME; answers the first value.
    QString SelectXML(const QString& SQL, const TXMLNode& X);
    // Inserts every row element of DP (a ROWDATA element) into Table; attributes absent or
    // empty insert NULL.
    void InsertDatapacket(const QString& Table, const TXMLNode& DP);

    // The value of a column read as an integer, as a text.
    QVariant _FV(const QVariant& index);
    // Walks the rows from the current one, each once; the caller frees it.
    std::unique_ptr<TXQueryEnumerator> GetEnumerator();

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXQuery>& PropertyTable();

    // A ROWDATA element of the rows from the current one on: Limit rows when positive,
    // otherwise up to the end. The query is left on the row after the last one written.
    virtual std::unique_ptr<TXMLNode> AsRowdata(int32_t Limit);
};

} // namespace framework
