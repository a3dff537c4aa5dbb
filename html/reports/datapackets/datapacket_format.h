#pragma once

#include <QString>

// The text of a cell value under a field's format: a number picture (beginning with
// "#", "-" or "0"), "mmm" (whole minutes), "hhh:nn:ss" (hours past 24) or a date-time
// picture. Values holding ":" read as a time ("dd.mm.yyyy hh:nn:ss" when 19 characters
// long, else hours before the first colon), others as a decimal number with "." or ",";
// under a date-time picture a date "dd.mm.yyyy" reads too. A value that does not read
// keeps its text.
QString FormatDatapacketValue(const QString& Value, const QString& Format);

// The first MaxLength characters of an HTML text as plain text, character references
// decoded first so that the cut never splits one.
QString PlainTextPrefix(const QString& Html, int MaxLength);

// Text that a template pass leaves as it is and HTML shows unchanged: each "{{" keeps its
// first brace and writes the second as a character reference.
QString ShieldTemplateBraces(const QString& Html);
