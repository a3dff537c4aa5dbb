#pragma once

#include <QChar>
#include <QStringView>

namespace framework {

// Whether S matches Mask, in which AnyChar stands for any one character and AnyString for
// any run of characters, the empty run too; every other mask character matches itself,
// case-sensitively. Callers pass "?" and "*".
bool MatchesWildcard(QStringView S, QStringView Mask, QChar AnyChar, QChar AnyString);

} // namespace framework
