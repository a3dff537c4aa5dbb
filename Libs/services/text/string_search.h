#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

class TStringList;

// Searching, cutting and joining text: the framework's toolbox that the XML reader and
// writer, the script lexer and the script's standard functions call for every token.
// Positions are 1-based unless a routine says otherwise; comparisons are exact (UTF-16
// units) unless a routine says otherwise.
namespace framework {

// Every srch in s replaced by rep, left to right; inserted text is not searched again.
// An empty or absent srch leaves s as it is.
QString Replace(const QString& s, QStringView srch, QStringView rep);
// Position of the first c in s at or after Start; 0 when absent or Start is past the end.
int32_t FindChar(QChar c, QStringView s, int32_t Start = 1);
// Sub searched in the window of Text from the 0-based index Start up to the exclusive
// index Limit (cut to the text's end): its position counted from Start (1 = at Start),
// 0 when it is not wholly inside the window, when Sub is empty or Start >= Limit.
int32_t PosInRange(QStringView Sub, QStringView Text, int32_t Start, int32_t Limit);
// The first N characters of A and of B are equal (shorter texts compare as they are).
bool SamePrefix(QStringView A, QStringView B, int32_t N);
// Text up to the first Sep; empty when Sep is empty or absent.
QString CopyBefore(const QString& Text, QStringView Sep);
bool StartsWith(QStringView s, QStringView start); // an empty start gives false
bool EndsWith(QStringView s, QStringView send);    // an empty send gives true
bool StrInArray(QStringView S, const QStringList& Values);

// Cuts the next token off S. Leading delimiters never start a token. With SkipDelims the
// token leaves them out and the delimiter after it goes with it; without, the token keeps
// them and that delimiter stays at the front of S. A text of delimiters only becomes the
// token without SkipDelims (none with it) and S becomes empty; an empty S or Delims
// leaves both as they are and the token empty.
void FetchToken(QString& S, QStringView Delims, bool SkipDelims, QString& Token);
// Adds the tokens of s (FetchToken with SkipDelims) to L until s is used up; without
// delimiters the whole of s is one token.
void StrToTokens(QString s, QStringView delims, TStringList& L);
// Position of w in s as a whole word, ignoring case: the occurrence must start the text
// or follow a word delimiter, and end the text or precede one. 0 when there is none.
int32_t WordPos(QStringView w, QStringView s);
// Index of S in List ignoring case (AnsiCompareText): a binary search when the list is
// sorted, a linear one otherwise; -1 when absent.
int32_t IndexOfText(const TStringList& List, QStringView S);

// S becomes S + Divider + Text, or Text when S is empty.
void AppendDelimited(QString& S, const QString& Text, const QString& Divider);
inline QString IIFStr(bool Cond, const QString& A, const QString& B) { return Cond ? A : B; }
inline int32_t IIFInt(bool Cond, int32_t A, int32_t B) { return Cond ? A : B; }
inline QString BoolToText(bool B) { return B ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace framework
