#include "Libs/services/text/wildcard.h"

namespace framework {

namespace {

// Mask and S of the same length, matched position by position.
bool MatchesSameLength(QStringView S, QStringView Mask, QChar AnyChar)
{
    if (S.size() != Mask.size())
        return false;
    for (qsizetype i = 0; i < Mask.size(); ++i)
        if (Mask[i] != AnyChar && Mask[i] != S[i])
            return false;
    return true;
}

// Mask matches the first Mask.size() characters of S.
bool MatchesAt(QStringView S, qsizetype at, QStringView Mask, QChar AnyChar)
{
    return at >= 0 && at + Mask.size() <= S.size() && MatchesSameLength(S.mid(at, Mask.size()), Mask, AnyChar);
}

} // namespace

bool MatchesWildcard(QStringView S, QStringView Mask, QChar AnyChar, QChar AnyString)
{
    const qsizetype firstAny = Mask.indexOf(AnyString);
    if (firstAny < 0)
        return Mask.contains(AnyChar) ? MatchesSameLength(S, Mask, AnyChar) : S == Mask;
    if (Mask.size() == 1)
        return true;
    if (firstAny == Mask.size() - 1)
        return MatchesAt(S, 0, Mask.left(firstAny), AnyChar);

    // The literal head, then each segment between runs of AnyString: a segment that another
    // AnyString follows is taken at its leftmost match, the last one must end S.
    if (!MatchesAt(S, 0, Mask.left(firstAny), AnyChar))
        return false;
    qsizetype rest = firstAny; // start of the unmatched rest of S
    qsizetype m = firstAny;
    for (;;) {
        while (m < Mask.size() && Mask[m] == AnyString)
            ++m;
        const qsizetype next = Mask.indexOf(AnyString, m);
        if (next < 0) {
            const QStringView tail = Mask.mid(m);
            return S.size() - rest >= tail.size() && MatchesAt(S, S.size() - tail.size(), tail, AnyChar);
        }
        const QStringView segment = Mask.mid(m, next - m);
        qsizetype at = rest;
        while (at + segment.size() <= S.size() && !MatchesAt(S, at, segment, AnyChar))
            ++at;
        if (at + segment.size() > S.size())
            return false;
        rest = at + segment.size();
        m = next;
    }
}

} // namespace framework
