#pragma once

#include "Libs/services/data/db_connection.h"

#include <QString>
#include <memory>

namespace framework {

class TFBConnection;
class TFBQuery;

// A table's columns, key and foreign keys read from the database's system tables, each
// once, on a query of the table's own.
class TFBTable : public TXTable
{
public:
    TFBTable(const QString& ATableName, TFBConnection& AConnection);
    ~TFBTable() override;

    QString PrimaryKey() override;
    TXMLNode* ForeignKeys() override;
    TXMLNode* Fields() override;

    // Called by the connection when it is freed before the table: what the table read
    // stays; reading more raises.
    void ConnectionFreed();

private:
    // The rows of a select on the system tables, bound to the table's name.
    std::unique_ptr<TXMLNode> Rows(const QString& sql);

    TFBConnection* fConnection;
    std::unique_ptr<TFBQuery> fQuery;
    QString fPrimaryKey;
    bool fKeyRead = false;
};

} // namespace framework
