#pragma once

#include <QByteArray>
#include <QString>

// Ini values kept out of plain sight. A scrambled value is stored as "$%" followed by
// Base64 text of its bytes XOR-ed with a fixed key of the program. This hides a password
// from a casual look at the file; it does not protect it: anyone with the program, or
// with a few scrambled values of known text, reads every value back.
namespace framework {

// Encoding: the bytes XOR-ed with the key, as Base64 on one line (no line breaks, so a
// long value stays inside its ini line). Decoding: Base64 with every character outside
// its alphabet (line breaks, blanks) skipped, then the same XOR. Never raises: a broken
// value decodes to whatever bytes it still holds.
QByteArray ScrambleIniValue(const QByteArray& Value, bool Encode);

// The text of an ini file with every non-empty value of a "name=value" line replaced by
// "$%" and its scrambled form in the configured code page (a value that is scrambled
// already is scrambled again); other lines stay. Lines end with CR LF.
QString EncodeIniFile(const QString& s);
// The reverse: every value that begins with "$%" is unscrambled; other lines stay.
QString DecodeIniFile(const QString& s);

// "$%" + scrambled form of value, and value from such a text ("$%" already removed).
QString ScrambledValue(const QString& value);
QString UnscrambledValue(const QString& scrambled);

} // namespace framework
