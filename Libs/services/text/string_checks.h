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
// Always true: addresses are not checked here (the validators do that).
inline bool CheckEmail(const QString&) { return true; }

} // namespace framework
