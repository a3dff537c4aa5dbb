#pragma once

#include "platform/runtime/date_time.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <initializer_list>

// Text helpers of the markup layer. Positions are 1-based; comparisons are exact
// (UTF-16 units) unless a routine says otherwise.

// Case-sensitive prefix test; false for an empty prefix or one longer than s.
bool TextStartsWith(QStringView s, QStringView prefix);
// Exact suffix test; true for an empty suffix, false for one longer than s.
bool TextEndsWith(QStringView s, QStringView suffix);
// 1-based index of the first ch at or after start; 0 when absent or start is past the end.
int32_t CharPosFrom(QChar ch, QStringView s, int32_t start);

// Cuts the next token off s. Leading delimiters never start the token. With skipDelims
// the token excludes leading delimiters and the delimiter after it is consumed; without
// it the token keeps the leading delimiters and the delimiter after it stays in s.
QString CutToken(QString& s, QStringView delims, bool skipDelims);

bool TextInArray(QStringView s, std::initializer_list<QStringView> items);
bool TextInArray(QStringView s, const QStringList& items);
// True for the empty text and a text of spaces (U+0020) only.
bool IsBlankText(QStringView s);

// Every oldChar becomes newChar; s is detached only when it holds oldChar.
void ReplaceCharInPlace(QString& s, QChar oldChar, QChar newChar);
// Case-sensitive replace-all of non-overlapping occurrences, left to right.
QString FastReplace(const QString& text, QStringView oldText, QStringView newText);

// Lower-cased text, without a leading "0x" and a trailing "h", read as base-16 digits
// from an alphabet of 36 (letters beyond "f" count 16..35, other characters -1), summed
// modulo 2^32. Never raises.
int32_t HexTextToInt(QStringView text);
// A number with "." or "," as decimal separator: the first "," (when the settings'
// separator is ".", otherwise the first ".") becomes the settings' separator before the
// text is read. 0 unless the text starts with a digit, "+", "-" or ".", and 0 for text
// that does not convert, or (the float form) does not fit into a float.
double TextToDoubleAnySeparator(const QString& text);
float TextToFloatAnySeparator(const QString& text);

// Decodes "%XX" escapes into one UTF-16 unit per byte (no UTF-8 decoding); "%%" is "%".
// "+" stays. A "%" that starts no escape is kept as it is.
QString UrlDecode(QStringView text);

// Reads a date-time by a format of the letters d, m, y, h, n, s and p (afternoon mark).
// The format "cisco" reads router time stamps such as "... = *07:08:09.123 UTC Wed Mar 5 2014".
// Raises Exception "Invalid date <text>", "Invalid time <text>" or "Invalid date/time <text>".
TDateTime ParseDateTimeByFormat(const QString& text, const QString& format);

// Polar angle in [0, 2pi) of the point at parametric angle t of the ellipse with half-axes b, c.
double EllipseAngle(double t, double b, double c);

// Base64 over the text's bytes in the system 8-bit code page, and back.
QByteArray Base64ToBytes(const QString& text);
// Lines of 76 characters separated by CR LF; no line break after the last line.
QString TextToBase64(const QString& text);
// Base64 over the bytes as they are, in the same lines.
QString BytesToBase64(const QByteArray& bytes);

// Whole-file reading and writing. An empty file name or a file that cannot be opened,
// read or written raises EFileError. The writers create or truncate exactly the file
// named, and nothing else.
QByteArray LoadFileToAnsi(const QString& fileName);
void SaveTextToFile(const QString& text, const QString& fileName); // UTF-16 LE, no BOM
void SaveAnsiToFile(const QByteArray& text, const QString& fileName);

void FillDWords(uint32_t value, uint32_t* destination, int32_t count);
