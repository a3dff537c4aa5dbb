#pragma once

#include "Libs/services/data/db_connection.h"

#include <QString>
#include <firebird/Interface.h>
#include <memory>
#include <vector>

namespace framework {

class TFBQuery;
class TFBStatus;
class TFBTable;

// A connection to a Firebird database. A plain path opens the database file with the
// embedded engine (as "SYSDBA", no password, no server); "host/port:path" reaches a
// server. The connection string's "user" and "password" options override the defaults.
// Texts travel as UTF-8. On a connection made with Snapshot, each query's transaction
// sees the database as it was when the transaction began; otherwise every statement
// sees what was committed before it ran.
class TFBConnection : public TXConnection
{
public:
    TFBConnection(const QString& AConnection, bool Snapshot);
    ~TFBConnection() override;

    bool GetConnected() override { return fAttachment != nullptr; }
    void SetConnected(bool Value) override;

    TXQuery* CreateQuery(bool ForUpdate) override;
    // A unidirectional data-set query reads its rows as its data set moves on; another
    // loads them all so that its data set moves both ways.
    TXQuery* CreateDataset(bool Unidirectional, bool ForUpdate) override;
    TXTable* CreateTable(const QString& ATableName) override;
    QString GenID(const QString& Sequence, int32_t Addent) override;
    // Attaches when detached; otherwise asks the engine whether the attachment still works.
    void CheckConnect() override;
    // Closes the open results of every query.
    void CloseStatements() override;

    bool Snapshot() const { return fSnapshot; }

    // The attachment, made when the connection is first used.
    Firebird::IAttachment* Attachment();
    // Raises the status's failure, its text passed through the connection's filter.
    void Check(TFBStatus& Status);

    // Queries enter and leave the list of those the connection ends before it detaches,
    // and tells when it is freed before them.
    void AddQuery(TFBQuery* Query) { fQueries.push_back(Query); }
    void RemoveQuery(TFBQuery* Query);
    // Tables likewise, told when the connection is freed before them.
    void AddTable(TFBTable* Table) { fTables.push_back(Table); }
    void RemoveTable(TFBTable* Table);

private:
    void Attach();
    void Detach();

    Firebird::IAttachment* fAttachment = nullptr;
    std::vector<TFBQuery*> fQueries;
    std::vector<TFBTable*> fTables;
    TFBQuery* fGenerator = nullptr;
    bool fSnapshot = false;
};

// Creates an empty database for a connection string (UTF8, forced writes off unless
// ForcedWrites) and detaches from it again.
void CreateFBDatabase(const QString& Connection, bool ForcedWrites = false);
// Drops the database of a connection string; nothing may be attached to it any more.
void DropFBDatabase(const QString& Connection);

} // namespace framework
