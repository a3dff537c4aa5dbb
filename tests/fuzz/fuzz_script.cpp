// Arbitrary text, as UTF-8 or as raw UTF-16, through the framework's script compiler with
// the used units left unread. Every text either compiles, with every range inside the
// token list, or raises EParserError positioned inside the script.
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_parser.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>

namespace {

bool InList(int32_t index, int32_t count)
{
    return index >= -1 && index < count;
}

// An empty range may start just past the list (a body at the very end of the script).
bool RangeInList(framework::TTokenRange range, int32_t count)
{
    return range.first >= -1 && range.first <= count && InList(range.last, count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t mode = 0;
    QString text;
    if (!ReadFuzzInput(data, size, mode, text))
        return 0;
    framework::TParser parser(text);
    parser.SilentMode = true;
    try {
        parser.Compile();
    } catch (const EParserError&) {
        if (parser.ErrorPos < 0 || (parser.ErrorPos > 0 && parser.ErrorPos >= parser.Script.size()))
            __builtin_trap();
        (void)parser.ErrorLine();
        return 0;
    }
    const int32_t count = parser.TokenCount();
    if (!RangeInList(parser.SelfRange, count))
        __builtin_trap();
    for (const framework::TToken& t : parser.TokenList) {
        if (!RangeInList(t.Expression, count) || !RangeInList(t.Statement2, count) || !InList(t.Statement.last, count))
            __builtin_trap();
    }
    return 0;
}
