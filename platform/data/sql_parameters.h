#pragma once
// Named parameters (":name") of an SQL text, found the way the engine reads
// the statement: never inside string literals, quoted identifiers or comments.
#include <QList>
#include <QString>
#include <QStringList>

// SQL with every string literal, quoted name and comment blanked out (quotes and comment
// marks included), positions kept: what the engine reads as code.
QString SqlCodeOnly(const QString& SQL);

// One ":name" parameter: where it stands in the text and its name.
struct TSqlParameter
{
    QString Name;  // without the colon, lower-cased
    int Start = 0; // index of the colon
    int Length = 0; // the colon and the name
};

// Every parameter of SQL, in order of appearance, repeats included. A
// parameter is a colon that does not follow a name, with the letters, digits,
// "_" and "$" after it; a colon with no name after it is none. Text between single quotes ('' is a quote inside), between
// double quotes, after "--" to the end of the line and between "/*" and "*/"
// is skipped: a colon-word there would shift every later binding.
QList<TSqlParameter> ScanSqlParameters(const QString& SQL);

// The names alone, in the same order.
QStringList SqlParameterNames(const QString& SQL);

// SQL with each parameter replaced by Marker (for engines that bind "?" by
// position); everything else is kept as it stands.
QString ReplaceSqlParameters(const QString& SQL, const QString& Marker = QStringLiteral("?"));
