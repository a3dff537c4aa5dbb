#include "html/markup/strings/enum_names.h"

#include "platform/runtime/text_compare.h"

namespace {

// Compares text without its "-" characters with an ASCII name, ignoring ASCII case.
bool MatchesWithoutHyphens(QStringView text, const char* name)
{
    const char* p = name;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'-')
            continue;
        if (*p == '\0' || AsciiUpper(c) != AsciiUpper(static_cast<unsigned char>(*p)))
            return false;
        ++p;
    }
    return *p == '\0';
}

} // namespace

bool TextToEnumValue(QStringView text, const TEnumInfo& info, int32_t& value)
{
    value = -1;
    for (size_t i = 0; i < info.Names.size(); ++i) {
        if (MatchesWithoutHyphens(text, info.Names[i])) {
            value = static_cast<int32_t>(i);
            break;
        }
    }
    return value >= 0;
}
