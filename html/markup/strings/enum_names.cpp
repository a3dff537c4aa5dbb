#include "html/markup/strings/enum_names.h"

#include "platform/runtime/text_compare.h"

#include <string_view>
#include <type_traits>

namespace {

// Compares text without its "-" characters with the start of an ASCII name, ignoring
// ASCII case; the rest of the name, null when they differ.
template <class Text>
const char* MatchStart(Text text, const char* name)
{
    const char* p = name;
    for (const auto unit : text) {
        const char16_t c = char16_t(std::make_unsigned_t<decltype(unit)>(unit));
        if (c == u'-')
            continue;
        if (*p == '\0' || AsciiUpper(c) != AsciiUpper(static_cast<unsigned char>(*p)))
            return nullptr;
        ++p;
    }
    return p;
}

// Whether the name is the prefix followed by the text, both without their "-"
// characters, ignoring ASCII case.
bool MatchesWithoutHyphens(std::string_view prefix, QStringView text, const char* name)
{
    const char* rest = MatchStart(prefix, name);
    if (rest)
        rest = MatchStart(std::u16string_view(text.utf16(), size_t(text.size())), rest);
    return rest && *rest == '\0';
}

} // namespace

bool TextToEnumValue(QStringView text, const TEnumInfo& info, int32_t& value)
{
    return TextToEnumValue("", text, info, value);
}

bool TextToEnumValue(const char* prefix, QStringView keyword, const TEnumInfo& info, int32_t& value)
{
    value = -1;
    for (size_t i = 0; i < info.Names.size(); ++i) {
        if (MatchesWithoutHyphens(prefix, keyword, info.Names[i])) {
            value = static_cast<int32_t>(i);
            break;
        }
    }
    return value >= 0;
}
