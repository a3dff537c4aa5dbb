/*
 * Converts text between UTF-16 and 8-bit code pages with iconv, putting a replacement where a
 * character cannot be converted instead of failing. The free functions open and close a conversion
 * for each call, while TAnsiConverter keeps one open; both run the same loop in ConvertWith. The
 * code page setting is shared by all threads and guarded by a mutex, and ToAnsi and FromAnsi read
 * it anew on each call.
 */
#include "platform/runtime/code_page.h"

#include "platform/runtime/exception.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {

std::mutex gCodePageMutex;
QString gCodePage = QStringLiteral("WINDOWS-1251");

iconv_t OpenConversion(const char* from, const char* to, const QString& name)
{
    // iconv_open takes the target first, the reverse of this function's order.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw Exception(QStringLiteral("Unknown code page %1").arg(name));
    return cd;
}

// Runs the open conversion cd over the whole input, from its initial state; an
// unconvertible character is replaced by `replacement` (already in the target encoding)
// and conversion goes on after it.
QByteArray ConvertWith(iconv_t cd, const QByteArray& input, const QByteArray& replacement, int inputUnit)
{
    // Drops the state an earlier run may have left, as TAnsiConverter uses the same conversion
    // again and again.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    out.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    // Output is tracked as an offset, not a pointer, because resize may move the buffer; dst is
    // worked out again on each pass.
    size_t used = 0;
    while (inLeft > 0) {
        char* dst = out.data() + used;
        size_t outLeft = static_cast<size_t>(out.size()) - used;
        size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        // Counted before the result is checked: iconv also keeps what it converted ahead of the
        // character that stopped it.
        used = static_cast<size_t>(out.size()) - outLeft;
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else {
            // EILSEQ or EINVAL: skip one input unit and write the replacement.
            size_t skip = std::min<size_t>(static_cast<size_t>(inputUnit), inLeft);
            in += skip;
            inLeft -= skip;
            if (static_cast<size_t>(out.size()) - used < static_cast<size_t>(replacement.size()))
                out.resize(out.size() * 2 + replacement.size());
            memcpy(out.data() + used, replacement.constData(), replacement.size());
            used += replacement.size();
        }
    }
    out.resize(static_cast<qsizetype>(used));
    return out;
}

// Opens a conversion for one run over the input and closes it again.
QByteArray Convert(const QByteArray& input, const char* from, const char* to, const QByteArray& replacement,
                   int inputUnit)
{
    iconv_t cd = OpenConversion(from, to, QString::fromLatin1(to));
    // Closes the conversion even when ConvertWith throws.
    struct Closer
    {
        iconv_t cd;
        ~Closer() { iconv_close(cd); }
    } closer{cd};
    return ConvertWith(cd, input, replacement, inputUnit);
}

} // namespace

QString BytesToLatin1String(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

QByteArray Latin1StringToBytes(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    // For example U+0416 becomes the byte 0x16.
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(text[i].unicode() & 0xFF);
    return out;
}

QString AnsiCodePage()
{
    std::lock_guard lock(gCodePageMutex);
    return gCodePage;
}

void SetAnsiCodePage(const QString& name)
{
    std::lock_guard lock(gCodePageMutex);
    // The name is not checked here; an unknown one raises at the next conversion.
    gCodePage = name;
}

QByteArray ToAnsi(const QString& text)
{
    // Naming the byte order keeps iconv from adding or expecting a byte order mark. The input unit
    // is 2 bytes, so a surrogate pair the code page lacks gives two question marks.
    QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return Convert(utf16, "UTF-16LE", AnsiCodePage().toLatin1().constData(), QByteArray("?"), 2);
}

QString FromAnsi(const QByteArray& bytes)
{
    // The replacement is a question mark in UTF-16LE, hence two bytes, while the input is skipped
    // byte by byte.
    QByteArray utf16 = Convert(bytes, AnsiCodePage().toLatin1().constData(), "UTF-16LE", QByteArray("?\0", 2), 1);
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

TAnsiConverter::TAnsiConverter(const QString& CodePage)
    : fCodePage(CodePage), fToAnsi(OpenConversion("UTF-16LE", CodePage.toLatin1().constData(), CodePage))
{
}

TAnsiConverter::~TAnsiConverter()
{
    iconv_close(static_cast<iconv_t>(fToAnsi));
}

QByteArray TAnsiConverter::ToAnsi(const QString& text)
{
    // Wraps the text's own memory without copying, which holds because text outlives the call.
    const QByteArray utf16 = QByteArray::fromRawData(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return ConvertWith(static_cast<iconv_t>(fToAnsi), utf16, QByteArray("?"), 2);
}

QByteArray ConvertCodePage(const QByteArray& bytes, const QString& from, const QString& to)
{
    return Convert(bytes, from.toLatin1().constData(), to.toLatin1().constData(), QByteArray("?"), 1);
}
