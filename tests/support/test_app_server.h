#pragma once

#include "Libs/services/data/db_pool.h"
#include "Libs/services/soap/soap_client.h"
#include "support/firebird_database.h"
#include "support/null_app_server.h"

#include <QString>
#include <QStringList>
#include <memory>

// An application server as a host supplies one, over a database made for the test: its
// pool hands out connections of the embedded engine, the default connection is one of
// its own, and the rest answer fixed values that tests can change or do nothing. A SOAP
// client exists only when a test names an address with UseSOAPClient.
class TTestAppServer : public TNullAppServer
{
public:
    explicit TTestAppServer(const QString& Schema = QString()) : fDatabase(Schema)
    {
        fPool.ConnectionString = fDatabase.Path();
        fPool.ConnectionClass = [](const QString& connection, bool snapshot) {
            return std::make_unique<framework::TFBConnection>(connection, snapshot);
        };
        UserID = QStringLiteral("7");
        UserName = QStringLiteral("clerk");
        UserLogin = QStringLiteral("clerk-login");
        UserKey = QStringLiteral("clerk-key");
    }
    ~TTestAppServer() override
    {
        // Every connection ends before the database is dropped.
        fConnection.reset();
        fSOAPClient.reset();
    }

    void UseSOAPClient(const QString& Address)
    {
        fSOAPClient = std::make_unique<framework::TSOAPClient>(Address, false, 5000);
    }

    framework::TSOAPClient* SOAPClient() override { return fSOAPClient.get(); }
    framework::TXConnection* DBConnection() override
    {
        if (!fConnection)
            fConnection = fDatabase.Connect();
        return fConnection.get();
    }
    framework::TXConnectionPool* ConnectionPool() override { return &fPool; }
    framework::TAccessRights ClassAccess(int32_t, const QString&) override
    {
        return framework::TAccessRights().Include(framework::acView);
    }
    QString GetService(const QString& Name) override { return QStringLiteral("service:") + Name; }

    const TTestDatabase& Database() const { return fDatabase; }
    // Runs each statement and commits it, on a connection of its own. Call it before the
    // server's own connection starts: a connection sees what was committed before it began.
    void ExecuteStatements(const QStringList& Statements) const
    {
        std::unique_ptr<framework::TFBConnection> connection = fDatabase.Connect();
        framework::TXQuery* query = connection->CreateQuery(true);
        for (const QString& statement : Statements) {
            query->SetSQL(statement);
            query->ExecSQL();
            query->Commit();
        }
    }
    framework::TXConnectionPool& Pool() { return fPool; }

private:
    // Declared first, so that it is dropped after the pool has closed its connections.
    TTestDatabase fDatabase;
    framework::TXConnectionPool fPool;
    std::unique_ptr<framework::TFBConnection> fConnection;
    std::unique_ptr<framework::TSOAPClient> fSOAPClient;
};
