#pragma once

#include <QString>
#include <QStringList>

namespace framework {

class TXQuery;

// Appends the names of SQL's ":name" parameters, lower-cased, in order of appearance,
// duplicates included; literals, quoted names and comments hold none.
void ExtractSQLParams(const QString& SQL, QStringList& List);
// Whether Name is a plain SQL name (a letter, then letters, digits, "_" or "$"), so that
// it may be written into a statement as it is.
bool IsSQLIdentifier(const QString& Name);

// Replaces the detail rows of one master record: deletes Table's rows whose KeyFields hold
// KeyValues (comma-separated, in step), then writes a row for each of the comma-separated
// IDs in DetailField. The values are bound; a value written as a quoted literal ('x')
// stands for its text. No commit.
void UpsertDetailRows(TXQuery& Query, const QString& Table, const QString& KeyFields, const QString& KeyValues,
                      const QString& DetailField, const QString& IDs);

} // namespace framework
