#pragma once

#include <QString>
#include <QStringList>

// Appends to List the ":name" parameters of a report's SQL text, lower-cased, in
// order of appearance, repeats included: the order in which an adapter receives their
// values. Literals, quoted names and comments hold no parameters, so a colon-word
// inside one cannot shift the values after it.
void ExtractSQLParamNames(const QString& SQL, QStringList& List);
