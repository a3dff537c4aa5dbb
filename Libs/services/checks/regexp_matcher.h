#pragma once

#include <QString>
#include <QStringView>
#include <memory>

namespace framework {

// A compiled regular expression of the framework's checks (PCRE2, 16-bit code units).
// The pattern is compiled without options: case-sensitive, and without UTF mode, so the
// subject is matched unit by unit and no text (lone surrogates included) can make a match
// fail with an encoding error. The compiled code is only read while matching, so one
// matcher serves several threads.
class TRegExpMatcher
{
public:
    // Raises Exception with PCRE2's message when the pattern does not compile.
    explicit TRegExpMatcher(const QString& pattern);
    ~TRegExpMatcher();
    TRegExpMatcher(const TRegExpMatcher&) = delete;
    TRegExpMatcher& operator=(const TRegExpMatcher&) = delete;

    // Whether the pattern matches somewhere in subject. A match that runs into PCRE2's
    // limits (a pattern that backtracks without end) counts as no match.
    bool Matches(QStringView subject) const;

private:
    struct TCode;
    std::unique_ptr<TCode> fCode;
};

} // namespace framework
