/*
 * Reads a table's columns, primary key and foreign keys from Firebird's system tables when they
 * are first asked for and keeps the answers for later calls. The three getters share Rows, which
 * binds the table's name to one of the selects below and runs it on the table's private query.
 * Table and connection may be freed in either order: the destructor takes the table off the
 * connection's list, while ConnectionFreed cuts the link from the other side.
 */
#include "Libs/firebird/fb_table.h"

#include "Libs/firebird/fb_connection.h"
#include "Libs/firebird/fb_query.h"
#include "Libs/services/xml/xml_node.h"

namespace framework {

namespace {

// One row per column, in column order; the type's name from the engine's list of types.
const QString FieldsSQL = QStringLiteral(
    "select rf.rdb$field_name FIELD_NAME, rf.rdb$null_flag NULL_FLAG, f.rdb$character_length C_LENGTH, "
    "rf.rdb$description DESCRIPTION, t.rdb$type_name TYPE_NAME, "
    "coalesce(rf.rdb$default_source, f.rdb$default_source) DEFAULT_SOURCE "
    "from rdb$relation_fields rf "
    "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
    "left join rdb$types t on t.rdb$field_name = 'RDB$FIELD_TYPE' and t.rdb$type = f.rdb$field_type "
    "where rf.rdb$relation_name = :table order by rf.rdb$field_position");

// Ordering by segment position keeps the columns of a composite key in the key's own order, which
// PrimaryKey passes on.
const QString KeySQL = QStringLiteral(
    "select s.rdb$field_name FIELD_NAME from rdb$relation_constraints rc "
    "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
    "where rc.rdb$relation_name = :table and rc.rdb$constraint_type = 'PRIMARY KEY' "
    "order by s.rdb$field_position");

// The key's columns paired with those of the unique key it refers to.
const QString ForeignKeysSQL = QStringLiteral(
    "select uq.rdb$relation_name FK_TABLE, us.rdb$field_name FK_FIELD, s.rdb$field_name ONFIELD "
    "from rdb$relation_constraints rc "
    "join rdb$ref_constraints ref on ref.rdb$constraint_name = rc.rdb$constraint_name "
    "join rdb$relation_constraints uq on uq.rdb$constraint_name = ref.rdb$const_name_uq "
    "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
    "join rdb$index_segments us on us.rdb$index_name = uq.rdb$index_name "
    "and us.rdb$field_position = s.rdb$field_position "
    "where rc.rdb$relation_name = :table and rc.rdb$constraint_type = 'FOREIGN KEY' "
    "order by rc.rdb$constraint_name, s.rdb$field_position");

} // namespace

TFBTable::TFBTable(const QString& ATableName, TFBConnection& AConnection)
    : TXTable(ATableName, &AConnection), fConnection(&AConnection),
      fQuery(std::make_unique<TFBQuery>(AConnection, false))
{
    // Registered last: if making the query throws, the connection is left with no entry for a
    // half-built table.
    AConnection.AddTable(this);
}

TFBTable::~TFBTable()
{
    // Null once ConnectionFreed has run, so a freed connection is not called.
    if (fConnection)
        fConnection->RemoveTable(this);
}

void TFBTable::ConnectionFreed()
{
    Connection = nullptr;
    fConnection = nullptr;
}

std::unique_ptr<TXMLNode> TFBTable::Rows(const QString& sql)
{
    fQuery->SetSQL(sql);
    fQuery->ExecWP({TableName});
    std::unique_ptr<TXMLNode> rows = fQuery->AsRowdata(0);
    // By now the rows are in the node tree; the commit may close the cursor they came from.
    fQuery->Commit();
    return rows;
}

QString TFBTable::PrimaryKey()
{
    // A table without a primary key gives an empty string, so a flag, not the text, tells that the
    // key was read. It is set last: a select that throws is run again on the next call.
    if (!fKeyRead) {
        const std::unique_ptr<TXMLNode> rows = Rows(KeySQL);
        QStringList names;
        for (const auto& row : rows->Nodes())
            names.append(row->GetAttr(QStringLiteral("FIELD_NAME")));
        fPrimaryKey = names.join(u',');
        fKeyRead = true;
    }
    return fPrimaryKey;
}

TXMLNode* TFBTable::ForeignKeys()
{
    if (!fForeignKeys)
        fForeignKeys = Rows(ForeignKeysSQL);
    return fForeignKeys.get();
}

TXMLNode* TFBTable::Fields()
{
    if (!fFields)
        fFields = Rows(FieldsSQL);
    return fFields.get();
}

} // namespace framework
