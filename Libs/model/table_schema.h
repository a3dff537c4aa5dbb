#pragma once

#include <QString>

namespace framework {

class TXConnection;
class TXTable;

// The input schema of a table's row: an XSD element "Find" with one attribute per
// column the user fills in, as the formatted text of that element indented by one
// blank. Left out are the key (unless IncludeKey), MasterField, the bookkeeping columns
// (CREATED, UPDATED, ISACTIVE, CREATED_BY, UPDATED_BY), BLOBs and columns without a
// description. A foreign key is an integer whose id names the dictionary of the
// referenced table's class ("@" and the dictionary, or "#" and it as an address when
// the class has a selector); other columns are typed by their database type, and a
// default of 0 or 1 makes a column an integer Boolean.
QString TableSchemaToXSD(TXConnection& Connection, const QString& Table, const QString& MasterField,
                         bool IncludeKey);

// A table object of a connection, given back to it (DeleteObject) when the guard ends.
class TTableObject
{
public:
    TTableObject(TXConnection& Connection, const QString& Table);
    ~TTableObject();
    TTableObject(const TTableObject&) = delete;
    TTableObject& operator=(const TTableObject&) = delete;

    TXTable* operator->() const { return fTable; }

private:
    TXConnection& fConnection;
    TXTable* fTable;
};

} // namespace framework
