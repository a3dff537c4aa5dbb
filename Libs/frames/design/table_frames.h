#pragma once

#include <QString>
#include <cstdint>

class TStringList;

namespace framework {

// Frame descriptions made from a table's metadata, read through the application
// server's connection (AppServer->DBConnection()). Database errors reach the caller.

// A new alias for Table, entered in Used: the table's short alias (TableAlias), its first
// two characters when a one-character alias is taken, and then the first free of alias
// + "1", alias + "2", ... Used holds every alias of the statement and is compared
// ignoring case, since the database folds unquoted aliases.
void MakeAlias(const QString& Table, TStringList& Used, QString& Alias);

// The column that names a record of Table: the first whose name ends with "NAME" or is
// "ACCOUNT_ID" or "SUMM", else the first with a character length. Its name, description
// and character length; all empty (Length 0) when the table has none.
void FindNameField(const QString& Table, QString& Description, int32_t& Length, QString& FieldName);

// The grid of a frame over Table (or, with Table empty, over the table of the data class
// ClassID of CurrentView's model, raising "Класс не найден" for an unknown class): its
// select statement (lines joined by CR LF; the referenced tables joined in with their
// name columns; with MasterTable, a where clause that takes the master's key as a
// parameter), its header (HEADER with one C per shown column, as indented XML) and the
// table's alias. A class without table gives empty outputs.
void TableToFrameXML(int32_t ClassID, QString& SQL, QString& Header, QString& Alias, const QString& MasterTable,
                     QString Table);

// The search schema of Table: an element "Find" with one attribute declaration per
// described small-integer, integer and text column, as indented XML.
void TableToFindSchema(const QString& Table, QString& Schema);

} // namespace framework
