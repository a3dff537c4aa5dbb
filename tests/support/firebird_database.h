#pragma once

#include "Libs/firebird/fb_connection.h"
#include "Libs/firebird/fb_query.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A Firebird database for one test, on the embedded engine: made in a fresh temporary
// folder (UTF8, forced writes off, so it takes about a tenth of a second), its schema run
// and committed before any connection of the test starts a transaction (older
// transactions do not see new metadata), and dropped with the object. The schema's
// statements end with "^", since procedure bodies hold ";".
class TTestDatabase
{
public:
    explicit TTestDatabase(const QString& Schema = QString())
    {
        fPath = fFolder.filePath(QStringLiteral("test.fdb"));
        framework::CreateFBDatabase(fPath);
        if (Schema.trimmed().isEmpty())
            return;
        framework::TFBConnection connection(fPath, false);
        framework::TXQuery* query = connection.CreateQuery(true);
        for (const QString& statement : Schema.split(u'^')) {
            if (statement.trimmed().isEmpty())
                continue;
            query->SetSQL(statement.trimmed());
            query->ExecSQL();
            query->Commit();
        }
    }

    ~TTestDatabase()
    {
        try {
            framework::DropFBDatabase(fPath);
        } catch (...) {
            // The folder goes anyway; a test that left a connection open fails on its own.
        }
    }

    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    // The database file; also the connection string of the embedded engine.
    const QString& Path() const { return fPath; }
    QString Folder() const { return fFolder.path(); }
    std::unique_ptr<framework::TFBConnection> Connect() const
    {
        return std::make_unique<framework::TFBConnection>(fPath, false);
    }

private:
    QTemporaryDir fFolder;
    QString fPath;
};
