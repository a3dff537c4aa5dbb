#pragma once

#include <QString>
#include <QStringView>

namespace framework {

// Whether every character of s, in the configured 8-bit code page, is a blank, one of
// the marks " ' , - . / :, a digit, a Latin letter or one of the bytes 185 and 192..255
// (in Windows-1251 the numero sign and the Cyrillic letters A to ya). A character the
// code page lacks fails; the empty text passes.
bool RusEnLetters(QStringView s);
// The text between the first and the second "*" of a database error message; s itself
// when it holds fewer than two "*" or nothing stands between the first two.
QString IBException(const QString& s);
// Whether s is an e-mail address: exactly one "@"; before it a local part of at most 64
// Latin letters, digits and the marks ! # $ % & ' * + - / = ? ^ _ ` { | } ~, with dots
// between them (not first, last or doubled); after it a domain of at least two labels
// parted by dots, each of letters (any script, as international domains are written),
// digits and hyphens, not beginning or ending with a hyphen, the last one not all
// digits, and the domain valid for the name system once converted. No blanks anywhere.
bool CheckEmail(const QString& s);

} // namespace framework
