#pragma once

#include <QByteArray>
#include <QString>

namespace framework {

// Byte-preserving conversions through the system 8-bit code page, for texts that carry
// bytes one character per byte (file slices, compressed data). Every byte the code page
// maps becomes its character; a byte it leaves unmapped (0x98 in Windows-1251) becomes a
// stand-in character that the code page cannot hold (U+0098 there), and back. So
// TextToAnsiBytes(AnsiBytesToText(b)) == b for every b, while other characters the code
// page lacks still become "?".
QString AnsiBytesToText(const QByteArray& bytes);
QByteArray TextToAnsiBytes(const QString& text);
// XML text made safe for the code page: every character TextToAnsiBytes would lose becomes
// a numeric character reference ("&#128512;"), which an XML reader turns back into it.
QString ReferencesForAnsi(const QString& text);

} // namespace framework
