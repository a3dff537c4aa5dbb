// Feeds arbitrary text to the CSS parser and walks every declaration it stores the way
// the style code does. Parsing text never raises, so any exception is a finding too.
#include "html/markup/css/css_parser.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void ParseText(const QString& text, bool convertNumbers)
{
    TCSSParser parser(text, convertNumbers);
    while (parser.NextSection()) {
        std::unique_ptr<TCSSSection> section = std::move(parser.Section);
        for (TCSSValue& value : section->Values) {
            (void)value.AsString();
            TCSSTokenSequence sequence(&value.Value);
            do {
                uint32_t color = 0;
                sequence.ReadColor(color);
            } while (sequence.Next(1));
        }
    }
    for (const TCSSImport& import : parser.Imports)
        (void)import.URI.Name.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the number mode; the rest is the text, read both as UTF-8 and
    // as raw UTF-16 units (which reaches lone surrogates and any unit value).
    const bool convertNumbers = data[0] & 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const qsizetype length = static_cast<qsizetype>(size - 1);
    ParseText(QString::fromUtf8(bytes, length), convertNumbers);
    if (data[0] & 2) {
        QString units(length / 2, Qt::Uninitialized);
        std::memcpy(units.data(), bytes, static_cast<size_t>(units.size()) * 2);
        ParseText(units, convertNumbers);
    }
    return 0;
}
