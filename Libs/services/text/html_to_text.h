#pragma once

#include <QString>

// Simple HTML (report tables) made plain text for the clipboard and for files.
namespace framework {

// Every run from "<" to the next ">" removed; a "<" without a ">" after it is removed
// and the text after it kept ("a<b>c<d" gives "acd").
QString RemoveTags(const QString& s);
// Cells end with a TAB, rows, headings, tables and "<br/>" with CR LF, then tags go.
QString HTMLtoTXT(const QString& html);
// Cells end with ";" and rows with CR LF; line breaks and "&nbsp;" become blanks, "&amp;"
// and "&quot;" their characters, and a ";" in the text a blank, so each field stays one.
QString HTMLtoCSV(const QString& html);

} // namespace framework
