#pragma once

#include "Libs/services/data/db_connection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace framework {

// The connections of one database that threads share. The host sets it up; the framework
// takes connections with AcquireConnection and gives them back with ReleaseConnection.
// The pool owns every connection it made, those handed out included.
struct TXConnectionPool
{
    using TConnectionClass = std::function<std::unique_ptr<TXConnection>(const QString& AConnection, bool Snapshot)>;

    TXConnectionPool() = default;
    ~TXConnectionPool();
    TXConnectionPool(const TXConnectionPool&) = delete;
    TXConnectionPool& operator=(const TXConnectionPool&) = delete;

    // Connections ready for use; the one returned last is at the end.
    std::vector<TXConnection*> Idle;
    std::mutex Lock;
    // Makes the driver's connections.
    TConnectionClass ConnectionClass;
    // Copied into every new connection.
    TXGetDBException OnGetDBException;
    QString ConnectionString;
    // Connections made so far.
    int32_t Count = 0;
    // The application user of connections taken without one; -1 for none.
    int32_t DefaultAppUser = -1;

    // Every connection made, whether idle or handed out.
    std::vector<std::unique_ptr<TXConnection>> Connections;
};

// The connection returned last, or a new one when none is idle. A connection whose
// CheckConnect raises goes back to the front of Idle and the error reaches the caller.
// AppUserID -1 sets the pool's DefaultAppUser (unless that is -1 too).
TXConnection* AcquireConnection(TXConnectionPool& Pool, int32_t AppUserID);
// Rolls back the write query and commits the read query (ignoring their errors), closes
// the statements and puts the connection at the end of Idle.
void ReleaseConnection(TXConnectionPool& Pool, TXConnection* Connection);

} // namespace framework
