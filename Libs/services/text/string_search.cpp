/*
 * Finds, cuts and joins text, partly by handing the call to the markup library or the platform and
 * partly by loops of its own. Qt counts from 0, so a hit is raised by one before it is returned
 * and 0 can mean absent; IndexOfText keeps list indexes and uses -1. StrToTokens works on its own
 * copy of s, which FetchToken shortens token by token.
 */
#include "Libs/services/text/string_search.h"

#include "html/markup/strings/text_routines.h"
#include "platform/lists/string_list.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>

namespace framework {

QString Replace(const QString& s, QStringView srch, QStringView rep)
{
    return FastReplace(s, srch, rep);
}

int32_t FindChar(QChar c, QStringView s, int32_t Start)
{
    return CharPosFrom(c, s, Start);
}

int32_t PosInRange(QStringView Sub, QStringView Text, int32_t Start, int32_t Limit)
{
    // Cut first, so that a Start beyond the text also meets Start >= Limit below.
    Limit = std::min<int32_t>(Limit, static_cast<int32_t>(Text.size()));
    if (Sub.isEmpty() || Start < 0 || Start >= Limit)
        return 0;
    // For "c" in "abcd" with Start 1 and Limit 4 the window is "bcd", hit is 1 and the result 2.
    const qsizetype hit = Text.mid(Start, Limit - Start).indexOf(Sub);
    return hit < 0 ? 0 : static_cast<int32_t>(hit) + 1;
}

bool SamePrefix(QStringView A, QStringView B, int32_t N)
{
    if (N <= 0)
        return true;
    return A.left(N) == B.left(N);
}

QString CopyBefore(const QString& Text, QStringView Sep)
{
    const qsizetype at = Sep.isEmpty() ? -1 : Text.indexOf(Sep);
    return at < 0 ? QString() : Text.left(at);
}

bool StartsWith(QStringView s, QStringView start)
{
    return TextStartsWith(s, start);
}

bool EndsWith(QStringView s, QStringView send)
{
    return TextEndsWith(s, send);
}

bool StrInArray(QStringView S, const QStringList& Values)
{
    return TextInArray(S, Values);
}

void FetchToken(QString& S, QStringView Delims, bool SkipDelims, QString& Token)
{
    Token = CutToken(S, Delims, SkipDelims);
}

void StrToTokens(QString s, QStringView delims, TStringList& L)
{
    if (delims.isEmpty()) {
        // FetchToken would take nothing off s and the loop would never end.
        if (!s.isEmpty())
            L.Add(s);
        return;
    }
    QString token;
    while (!s.isEmpty()) {
        FetchToken(s, delims, true, token);
        L.Add(token);
    }
}

namespace {

bool IsWordDelimiter(char16_t c)
{
    static constexpr QStringView delimiters = u"\r\n .,{}()/<>+-~@#$%^&*?\";:'";
    return delimiters.contains(QChar(c));
}

} // namespace

int32_t WordPos(QStringView w, QStringView s)
{
    if (w.isEmpty())
        return 0;
    const QString word = AnsiUpperCase(w);
    const QString text = AnsiUpperCase(s);
    // The search resumes one character on, so a rejected hit hides no later one: "cat" in "concat
    // cat" fails at 3 and is found at 7, giving 8.
    for (qsizetype p = text.indexOf(word); p >= 0; p = text.indexOf(word, p + 1)) {
        const qsizetype end = p + word.size();
        const bool startsWord = p == 0 || IsWordDelimiter(text[p - 1].unicode());
        const bool endsWord = end == text.size() || IsWordDelimiter(text[end].unicode());
        if (startsWord && endsWord)
            return static_cast<int32_t>(p) + 1;
    }
    return 0;
}

int32_t IndexOfText(const TStringList& List, QStringView S)
{
    if (!List.Sorted()) {
        for (int32_t i = 0; i < List.Count(); ++i)
            if (AnsiSameText(List.Strings(i), S))
                return i;
        return -1;
    }
    // The halving relies on a list sorted in the order of AnsiCompareText; among equal entries it
    // may return any, while the linear search returns the first.
    int32_t low = 0;
    int32_t high = List.Count() - 1;
    while (low <= high) {
        const int32_t mid = low + (high - low) / 2;
        const int c = AnsiCompareText(List.Strings(mid), S);
        if (c == 0)
            return mid;
        if (c < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

void AppendDelimited(QString& S, const QString& Text, const QString& Divider)
{
    // An empty first Text leaves S empty, so no divider precedes the next one.
    if (S.isEmpty())
        S = Text;
    else
        S += Divider + Text;
}

} // namespace framework
