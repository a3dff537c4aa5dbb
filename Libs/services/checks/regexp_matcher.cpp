#include "Libs/services/checks/regexp_matcher.h"

#include "platform/runtime/exception.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace framework {

namespace {

// Enough for any sensible check of a typed value; a pattern that needs more backtracking
// than this gives up (and counts as not matching) instead of holding the caller.
constexpr uint32_t MatchLimit = 1'000'000;

QString ErrorText(int errorCode)
{
    PCRE2_UCHAR16 buffer[256];
    const int length = pcre2_get_error_message(errorCode, buffer, sizeof buffer / sizeof buffer[0]);
    if (length < 0)
        return QStringLiteral("regular expression error %1").arg(errorCode);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
}

} // namespace

struct TRegExpMatcher::TCode
{
    pcre2_code* Code = nullptr;
    pcre2_match_context* Context = nullptr;

    ~TCode()
    {
        pcre2_match_context_free(Context);
        pcre2_code_free(Code);
    }
};

TRegExpMatcher::TRegExpMatcher(const QString& pattern)
    : fCode(std::make_unique<TCode>())
{
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    fCode->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(pattern.utf16()), PCRE2_SIZE(pattern.size()), 0,
                                &errorCode, &errorOffset, nullptr);
    if (!fCode->Code)
        throw Exception(ErrorText(errorCode));
    fCode->Context = pcre2_match_context_create(nullptr);
    if (!fCode->Context)
        throw Exception(ErrorText(PCRE2_ERROR_NOMEMORY));
    pcre2_set_match_limit(fCode->Context, MatchLimit);
}

TRegExpMatcher::~TRegExpMatcher() = default;

bool TRegExpMatcher::Matches(QStringView subject) const
{
    // Match data per call, so concurrent checks share nothing that changes.
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(fCode->Code, nullptr);
    if (!data)
        return false;
    // An empty view may carry no pointer; PCRE2 wants one all the same.
    static const char16_t empty = 0;
    const char16_t* units = subject.isEmpty() ? &empty : subject.utf16();
    const int rc = pcre2_match(fCode->Code, reinterpret_cast<PCRE2_SPTR16>(units), PCRE2_SIZE(subject.size()), 0, 0,
                               data, fCode->Context);
    pcre2_match_data_free(data);
    // Negative: no match, or a limit reached; both mean the value does not fit.
    return rc >= 0;
}

} // namespace framework
