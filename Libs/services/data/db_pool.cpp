/*
 * Lends database connections to threads under one lock and takes them back for reuse. Idle works
 * as a stack of bare pointers to objects that Connections owns, so removing an entry from it frees
 * nothing.
 */
#include "Libs/services/data/db_pool.h"

#include "platform/system/clock.h"

namespace framework {

// Connections go before the lock and the class they were made by.
TXConnectionPool::~TXConnectionPool()
{
    Idle.clear();
    while (!Connections.empty())
        Connections.pop_back();
}

TXConnection* AcquireConnection(TXConnectionPool& Pool, int32_t AppUserID)
{
    // The lock stays held while a connection is made or checked, so other callers wait for that as
    // well.
    std::lock_guard<std::mutex> guard(Pool.Lock);
    TXConnection* connection = nullptr;
    if (Pool.Idle.empty()) {
        std::unique_ptr<TXConnection> made = Pool.ConnectionClass(Pool.ConnectionString, false);
        made->SetOnGetException(Pool.OnGetDBException);
        connection = made.get();
        Pool.Connections.push_back(std::move(made));
        ++Pool.Count;
    } else {
        connection = Pool.Idle.back();
        Pool.Idle.pop_back();
        try {
            connection->CheckConnect();
        } catch (...) {
            // New takers pop from the back, so at the front the failed connection is tried again
            // only after the other idle ones.
            Pool.Idle.insert(Pool.Idle.begin(), connection);
            throw;
        }
    }
    if (AppUserID == -1) {
        if (Pool.DefaultAppUser != -1)
            connection->SetAppUser(Pool.DefaultAppUser);
    } else {
        connection->SetAppUser(AppUserID);
    }
    return connection;
}

void ReleaseConnection(TXConnectionPool& Pool, TXConnection* Connection)
{
    std::lock_guard<std::mutex> guard(Pool.Lock);
    // A connection goes back even when its database has gone away.
    try {
        Connection->QUpdate()->Rollback();
    } catch (...) {
    }
    try {
        Connection->QSelect()->Commit();
    } catch (...) {
    }
    Connection->CloseStatements();
    Pool.Idle.push_back(Connection);
    Connection->LastUse = NowDateTime();
}

} // namespace framework
