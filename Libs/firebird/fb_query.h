#pragma once

#include "Libs/services/data/db_query.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <firebird/Interface.h>
#include <memory>
#include <vector>

namespace framework {

class TFBConnection;
class TFBStatus;
class TFBDataSet;
class TFBForwardDataSet;
class TFBReadAhead;

// A query's way to its connection. A query may outlive its connection (one handed out
// by ReleaseObject, a table's own query): the connection then cuts the link as it goes,
// and from then on the query raises instead of reaching the freed connection.
class TFBConnectionLink
{
public:
    explicit TFBConnectionLink(TFBConnection& AConnection) : fConnection(&AConnection) {}

    // Null once cut.
    TFBConnection* Get() const { return fConnection; }
    void Cut() { fConnection = nullptr; }
    // The connection's attachment and its error check; both raise once the link is cut.
    Firebird::IAttachment* Attachment() const;
    void Check(TFBStatus& Status) const;

private:
    TFBConnection* fConnection;
};

// A statement on a Firebird connection with a transaction of its own (read committed,
// or a snapshot on a connection made for snapshots), started by the first statement
// after a commit or rollback. Parameters are written ":name" or ":0"; each becomes the
// engine's "?" and is bound by position. A select's rows are fetched one at a time as
// the query moves on, or all of them when it runs with FetchAll set; other statements
// answer their returned values (a "returning" clause, a procedure's outputs) as one row.
class TFBQuery : public TXQuery
{
public:
    TFBQuery(TFBConnection& AConnection, bool ForUpdate);
    ~TFBQuery() override;

    // With FetchAll set, a select reads every row of its result when it runs and ends the
    // engine's cursor; the query then walks the rows it holds.
    bool GetFetchAll() override { return fFetchAll; }
    void SetFetchAll(bool Value) override { fFetchAll = Value; }

    void SetSQL(const QString& sql) override;
    QString GetSQL() override { return fSQL; }
    QString Select(const QString& sql) override;
    void SetParam(const QString& Name, const QVariant& Value) override;
    void SetParamNum(int32_t Index, const QVariant& Value) override;
    int32_t ParamCount() override { return int32_t(fParamNames.size()); }
    // The engine's type code of the parameter.
    int32_t ParamType(int32_t Index) override;
    QString ParambyName(const QString& param) override;
    void Commit() override;
    void Rollback() override;
    // Runs the statement with the values of SetParam and SetParamNum.
    void ExecSQL() override;
    void ExecWP(const QList<QVariant>& Params) override;
    int32_t FieldCount() override;
    QString FieldValues(int32_t index) override;
    TDateTime AsDateTime(int32_t index) override;
    double AsFloat(int32_t index) override;
    int32_t AsInteger(int32_t index) override;
    bool Empty() override { return fEmpty; }
    bool Bof() override { return fRowNumber <= 1; }
    bool Eof() override { return !fOnRow; }
    bool Next() override;
    QString FieldByName(const QString& f) override;
    QString FieldNames(int32_t Index) override;
    int32_t FieldSize(int32_t Index) override;
    // Names compare ignoring case.
    int32_t FieldIndex(const QString& FieldName) override;
    TFieldType FieldTypes(int32_t i) override;
    int32_t RowsAffected() override { return fRowsAffected; }
    // Ends the open result.
    void Close() override;
    void Prepare() override;
    // "TABLE.COLUMN" of a column read from a table; the column name otherwise.
    QString FieldOrigin(int32_t Index) override;
    // Building a tree costs more per row than fetching one, so the rest of a long result
    // is fetched ahead on a thread of its own meanwhile.
    std::unique_ptr<TXMLNode> AsRowdata(int32_t Limit) override;

    // The value of a column at the current row; Null when there is none.
    QVariant Value(int32_t index);
    // The value at the current row as a data set's field makes it of Value (text, float,
    // integer), read straight from the row buffer for the kinds where that is plain; false
    // for the others and for a column that is not there.
    bool ReadString(int32_t index, QString& Result);
    bool ReadFloat(int32_t index, double& Result);
    bool ReadInteger(int32_t index, int32_t& Result);
    // Ends the result, the transaction and the statement, as before a detach.
    void Release();
    // The number of the current row, counting from 1; after the last row, the number of
    // rows read.
    int32_t RowNumber() const { return fRowNumber; }
    // Runs the last select again with the same values; raises for other statements,
    // which may change data.
    void RunAgain();
    // Called by the connection when it is freed before the query: the query lets go of
    // everything it had of it, and raises when it is used again.
    void ConnectionFreed();

protected:
    // Called after a statement ran, with its rows ready to be read.
    virtual void Executed() {}

private:
    struct TColumn
    {
        QString Name;
        QString Relation;
        QString Field;
        unsigned Type = 0;
        int Scale = 0;
        int SubType = 0;
        unsigned CharSet = 0;
        unsigned Length = 0;
        unsigned Offset = 0;
        unsigned NullOffset = 0;
    };

    Firebird::ITransaction* Transaction();
    void EndTransaction(bool Commit);
    void Execute(const QList<QVariant>& Values);
    void CheckColumn(int32_t index) const;
    bool IsNull(const TColumn& column) const;
    QString Text(const TColumn& column);
    QString BlobText(const TColumn& column);
    template <class T, class Convert>
    bool ReadTyped(int32_t index, T& Result, Convert&& convert);
    void Fetch();
    void StartReadAhead();
    void FetchAllRows();
    void CloseCursor();

    TFBConnectionLink fConnection;
    QString fSQL;
    QString fEngineSQL;
    QStringList fParamNames;
    QList<QVariant> fParams;
    Firebird::IStatement* fStatement = nullptr;
    Firebird::ITransaction* fTransaction = nullptr;
    Firebird::IResultSet* fCursor = nullptr;
    Firebird::IMessageMetadata* fOutput = nullptr;
    std::vector<TColumn> fColumns;
    std::vector<unsigned char> fRow;
    // The status of row fetches, made once: a fetch per row is the hot path.
    std::unique_ptr<TFBStatus> fFetchStatus;
    // Fetches the rest of a long result on a thread of its own once the reader has gone
    // past the first rows; it owns the cursor's fetches while it lives.
    std::unique_ptr<TFBReadAhead> fReadAhead;
    // Set while a reader that does much with each row walks the result: only then does
    // fetching ahead pay for handing the rows over between threads.
    bool fReadAheadWanted = false;
    // The values of the last run, for RunAgain.
    QList<QVariant> fLastValues;
    bool fFetchAll = false;
    // The rows a FetchAll select read, one message after the other, and the next to give.
    bool fHoldsRows = false;
    std::vector<unsigned char> fHeldRows;
    size_t fHeldCount = 0;
    size_t fHeldNext = 0;
    bool fOnRow = false;
    bool fEmpty = true;
    int32_t fRowNumber = 0;
    int32_t fRowsAffected = -1;
};

// A query whose rows are also offered as a data set. A unidirectional one reads the rows
// as the data set moves on and holds none of them; otherwise each select loads them all
// into the data set, which can then move both ways.
class TFBDataSetQuery : public TFBQuery
{
public:
    TFBDataSetQuery(TFBConnection& AConnection, bool ForUpdate, bool Unidirectional = false);
    ~TFBDataSetQuery() override;

    TDataSet* Dataset() override;
    bool Unidirectional() const { return fForward != nullptr; }

protected:
    void Executed() override;

private:
    std::unique_ptr<TFBDataSet> fDataSet;
    std::unique_ptr<TFBForwardDataSet> fForward;
};

} // namespace framework
