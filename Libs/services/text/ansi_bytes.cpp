#include "Libs/services/text/ansi_bytes.h"

#include "platform/runtime/code_page.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace framework {

namespace {

// The stand-ins of the bytes the current code page leaves unmapped; 0 for mapped bytes.
struct TStandIns
{
    QString CodePage;
    std::array<char16_t, 256> ForByte{};
    // The character each byte becomes: its character in the code page, or its stand-in.
    std::array<char16_t, 256> Char{};
    // Every character TextToAnsiBytes keeps (mapped characters and stand-ins), sorted.
    std::array<char16_t, 256> Held{};
};

TStandIns StandIns()
{
    static std::mutex mutex;
    static TStandIns cached;
    std::lock_guard lock(mutex);
    const QString codePage = AnsiCodePage();
    if (cached.CodePage == codePage && !codePage.isEmpty())
        return cached;
    TStandIns table;
    table.CodePage = codePage;
    QString mapped;
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString text = FromAnsi(byte);
        if (text.size() == 1 && ToAnsi(text) == byte)
            mapped += text;
        else
            table.ForByte[b] = 1; // marked, chosen below
    }
    for (int b = 0; b < 256; ++b)
        if (table.ForByte[b])
            table.ForByte[b] = mapped.contains(QChar(char16_t(b))) ? char16_t(0xF700 + b) : char16_t(b);
    qsizetype next = 0;
    for (int b = 0; b < 256; ++b)
        table.Char[size_t(b)] = table.ForByte[b] ? table.ForByte[b] : mapped[next++].unicode();
    table.Held = table.Char;
    std::sort(table.Held.begin(), table.Held.end());
    cached = table;
    return cached;
}

} // namespace

QString AnsiBytesToText(const QByteArray& bytes)
{
    // One character per byte, from the table: a single pass into a text of its final size
    // (answers of many megabytes come this way).
    const TStandIns table = StandIns();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (const char byte : bytes)
        *to++ = table.Char[uint8_t(byte)];
    return out;
}

QByteArray TextToAnsiBytes(const QString& text)
{
    const TStandIns table = StandIns();
    std::array<int16_t, 512> byteOf; // stand-ins lie below 0x100 or in 0xF700..0xF7FF
    byteOf.fill(-1);
    for (int b = 0; b < 256; ++b)
        if (const char16_t c = table.ForByte[b])
            byteOf[c < 0x100 ? c : 0x100 + (c - 0xF700)] = int16_t(b);
    const auto byteFor = [&byteOf](char16_t c) -> int {
        if (c < 0x100)
            return byteOf[c];
        if (c >= 0xF700 && c <= 0xF7FF)
            return byteOf[0x100 + (c - 0xF700)];
        return -1;
    };
    QByteArray out;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const int byte = i < text.size() ? byteFor(text[i].unicode()) : -1;
        if (i < text.size() && byte < 0)
            continue;
        if (i > runStart)
            out += ToAnsi(text.mid(runStart, i - runStart));
        if (byte >= 0)
            out += char(byte);
        runStart = i + 1;
    }
    return out;
}

QString ReferencesForAnsi(const QString& text)
{
    const TStandIns table = StandIns();
    const auto held = [&table](char16_t c) { return std::binary_search(table.Held.begin(), table.Held.end(), c); };
    qsizetype first = 0;
    while (first < text.size() && held(text[first].unicode()))
        ++first;
    if (first == text.size())
        return text;
    QString out = text.left(first);
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text[i];
        if (held(c.unicode())) {
            out += c;
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i]);
        out += QStringLiteral("&#%1;").arg(uint32_t(code));
    }
    return out;
}

} // namespace framework
