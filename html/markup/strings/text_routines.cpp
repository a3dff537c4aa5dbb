/*
 * Free helpers for searching, cutting and replacing text, reading numbers, decoding escapes and
 * Base64, and loading and saving files. They share no state of their own; CutToken and
 * ReplaceCharInPlace change the string passed in, while the other text helpers return new values.
 * Number readers answer 0 for text they cannot use, whereas file helpers raise EFileError. Both
 * save functions go through WriteAll, which opens the file through OpenOrRaise.
 */
#include "html/markup/strings/text_routines.h"

#include "platform/runtime/char_classes.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format_settings.h"
#include "platform/system/local_files.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

// An empty prefix never matches here, while TextEndsWith accepts an empty suffix.
bool TextStartsWith(QStringView s, QStringView prefix)
{
    return !prefix.isEmpty() && prefix.size() <= s.size() && s.left(prefix.size()) == prefix;
}

bool TextEndsWith(QStringView s, QStringView suffix)
{
    return suffix.size() <= s.size() && s.right(suffix.size()) == suffix;
}

// Positions are 1-based and 0 means not found. Searching "abcb" for "b" from 3 starts at index 2,
// finds index 3 and returns 4.
int32_t CharPosFrom(QChar ch, QStringView s, int32_t start)
{
    if (start < 1)
        start = 1;
    if (start > s.size())
        return 0;
    const qsizetype i = s.indexOf(ch, start - 1);
    return i < 0 ? 0 : static_cast<int32_t>(i) + 1;
}

// Cuts the first token off s, so repeated calls walk through the text until s is empty. With ","
// as delimiter, ",a,b" gives "a" and leaves "b" when skipDelims is set; otherwise it gives ",a"
// and leaves ",b", so the pieces joined again make up the whole text. With no delimiters given, s
// is left as it is and the token is empty.
QString CutToken(QString& s, QStringView delims, bool skipDelims)
{
    QString token;
    if (s.isEmpty() || delims.isEmpty())
        return token;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && delims.contains(s[i]))
        ++i;
    if (i == n) { // delimiters only
        if (!skipDelims)
            token = s;
        s.clear();
        return token;
    }
    qsizetype j = i + 1;
    while (j < n && !delims.contains(s[j]))
        ++j;
    if (skipDelims) {
        token = s.mid(i, j - i);
        s.remove(0, j + 1); // the delimiter after the token goes too
    } else {
        token = s.left(j);
        s.remove(0, j);
    }
    return token;
}

bool TextInArray(QStringView s, std::initializer_list<QStringView> items)
{
    return std::any_of(items.begin(), items.end(), [s](QStringView item) { return item == s; });
}

bool TextInArray(QStringView s, const QStringList& items)
{
    return std::any_of(items.begin(), items.end(), [s](const QString& item) { return QStringView(item) == s; });
}

// Only the space counts, so a tab makes the text non-blank; an empty text is blank.
bool IsBlankText(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u' '; });
}

void ReplaceCharInPlace(QString& s, QChar oldChar, QChar newChar)
{
    // Searching before data() spares a shared string the copy when there is nothing to replace.
    qsizetype i = s.indexOf(oldChar);
    if (i < 0)
        return;
    QChar* p = s.data(); // detaches once
    const qsizetype n = s.size();
    for (; i < n; ++i)
        if (p[i] == oldChar)
            p[i] = newChar;
}

QString FastReplace(const QString& text, QStringView oldText, QStringView newText)
{
    if (oldText.isEmpty() || oldText.size() > text.size())
        return text;
    if (oldText.size() == 1 && newText.size() == 1) {
        QString result = text;
        ReplaceCharInPlace(result, oldText[0], newText[0]);
        return result;
    }
    qsizetype hit = oldText.size() == 1 ? text.indexOf(oldText[0]) : text.indexOf(oldText);
    if (hit < 0)
        return text;

    // One pass; the buffer grows by half its length, at most 65,535 units a step, or by
    // what is missing when that is more.
    qsizetype capacity = std::max<qsizetype>(text.size() + newText.size() - oldText.size(), 1);
    // The first capacity fits exactly one replacement, and append grows it for more. The buffer
    // starts uninitialized, so len marks how much of it is valid.
    QString result(capacity, Qt::Uninitialized);
    qsizetype len = 0;
    auto append = [&](QStringView part) {
        if (len + part.size() > capacity) {
            const qsizetype missing = len + part.size() - capacity;
            capacity += std::max(std::min<qsizetype>(capacity / 2, 65535), missing);
            result.resize(capacity);
        }
        std::copy(part.begin(), part.end(), result.data() + len);
        len += part.size();
    };
    const QStringView whole(text);
    qsizetype from = 0;
    while (hit >= 0) {
        append(whole.mid(from, hit - from));
        append(newText);
        // The search goes on behind the match in the source text, so inserted text is never
        // searched and a newText containing oldText cannot loop.
        from = hit + oldText.size();
        hit = whole.indexOf(oldText, from);
    }
    append(whole.mid(from));
    result.truncate(len);
    return result;
}

// Accepts an optional "0x" in front and an "h" behind, in either case. "0x1Fh" becomes "1f",
// summed from the right as 15 + 1 * 16 = 31. Eight digits fill all 32 bits, so "FFFFFFFF" gives
// -1.
int32_t HexTextToInt(QStringView text)
{
    QString t = text.toString();
    for (QChar& c : t)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    if (t.startsWith(QLatin1String("0x")))
        t.remove(0, 2);
    if (t.endsWith(u'h'))
        t.chop(1);
    static const QString digits = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    // The sum wraps at 32 bits; 16^k for k >= 8 is a multiple of 2^32 and adds nothing.
    uint32_t sum = 0;
    const qsizetype n = t.size();
    for (qsizetype k = 0; k < n && k < 8; ++k) {
        const auto digit = static_cast<uint32_t>(static_cast<int32_t>(digits.indexOf(t[n - 1 - k])));
        sum += digit * (uint32_t(1) << (4 * k));
    }
    return static_cast<int32_t>(sum);
}

// Takes either "." or "," as the decimal separator by changing the first occurrence of the other
// one to the one in FormatSettings. The check of the first character turns away leading blanks and
// words such as "inf".
double TextToDoubleAnySeparator(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QChar first = text[0];
    if (!((first >= u'0' && first <= u'9') || first == u'+' || first == u'-' || first == u'.'))
        return 0;
    const QChar sep = FormatSettings().DecimalSeparator;
    const QChar other = sep == u'.' ? QChar(u',') : QChar(u'.');
    QString t = text;
    const qsizetype i = t.indexOf(other);
    if (i >= 0)
        t[i] = sep;
    double value = 0;
    if (!TryStrToFloat(t, value) || !std::isfinite(value))
        return 0;
    return value;
}

float TextToFloatAnySeparator(const QString& text)
{
    const double value = TextToDoubleAnySeparator(text);
    // A double beyond the float range must not reach the cast, whose result would be undefined.
    return std::fabs(value) > FLT_MAX ? 0 : static_cast<float>(value);
}


// Each escape becomes one UTF-16 unit from 0 to 255: "%41" gives 4 * 16 + 1 = 65, an "A".
// Multi-byte UTF-8 sequences are not joined, "%%" gives a single "%", and "+" stays a plus.
QString UrlDecode(QStringView text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'%') {
            result.append(c);
            continue;
        }
        if (i + 1 < n && text[i + 1] == u'%') {
            result.append(u'%');
            ++i;
            continue;
        }
        const int hi = i + 1 < n ? HexDigitValue(text[i + 1].unicode()) : -1;
        const int lo = i + 2 < n ? HexDigitValue(text[i + 2].unicode()) : -1;
        if (hi >= 0 && lo >= 0) {
            result.append(QChar(char16_t(hi * 16 + lo)));
            i += 2;
        } else {
            result.append(c); // a "%" that starts no escape stays
        }
    }
    return result;
}

// Since tan repeats every half turn, sign puts the left half back where it belongs. For t = 3 pi /
// 4 and b = c, tan is -1 and sign is -1, so atan2(1, -1) gives 3 pi / 4 again. The test for the
// left half expects t between 0 and 2 pi.
double EllipseAngle(double t, double b, double c)
{
    constexpr double pi = std::numbers::pi;
    const double sign = (t > pi / 2 && t <= 3 * pi / 2) ? -1.0 : 1.0;
    double r = std::atan2(sign * std::tan(t), sign * b / c);
    if (r < 0)
        r += 2 * pi;
    // Adding 2 pi to a tiny negative angle can round to 2 pi itself, which is folded to 0.
    if (r >= 2 * pi || r == 0)
        r = 0; // also folds -0
    return r;
}

QByteArray Base64ToBytes(const QString& text)
{
    // fromBase64 skips characters outside its alphabet, so the line breaks BytesToBase64 inserts
    // do no harm.
    return QByteArray::fromBase64(ToAnsi(text));
}

QString TextToBase64(const QString& text)
{
    return BytesToBase64(ToAnsi(text));
}

QString BytesToBase64(const QByteArray& bytes)
{
    const QByteArray plain = bytes.toBase64();
    constexpr qsizetype lineLength = 76;
    QByteArray wrapped;
    wrapped.reserve(plain.size() + plain.size() / lineLength * 2);
    // Breaks go between lines only, never after the last: 60 bytes encode to 80 characters, giving
    // lines of 76 and 4.
    for (qsizetype i = 0; i < plain.size(); i += lineLength) {
        if (i > 0)
            wrapped.append("\r\n");
        wrapped.append(plain.mid(i, lineLength));
    }
    return QString::fromLatin1(wrapped);
}

namespace {
void OpenOrRaise(QFile& file, QIODevice::OpenMode mode, const char* what)
{
    if (file.fileName().isEmpty())
        throw EFileError(QStringLiteral("Cannot %1 file \"\". The file name is empty").arg(QLatin1String(what)));
    if (!file.open(mode))
        throw EFileError(QStringLiteral("Cannot %1 file \"%2\". %3")
                             .arg(QLatin1String(what), file.fileName(), file.errorString()));
}

void WriteAll(const QString& fileName, const char* data, qsizetype size)
{
    QFile file(fileName);
    OpenOrRaise(file, QIODevice::WriteOnly | QIODevice::Truncate, "create");
    // QFile buffers its writes, so a full disk may show only at flush; it is checked before close,
    // which reports nothing. The file was truncated on opening, so a failure here leaves it
    // incomplete.
    if (file.write(data, size) != size || !file.flush())
        throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
    file.close();
}
} // namespace

// Regular files only, up to MaxFileReadSize bytes: a device, a FIFO or a larger file
// raises EFileError instead of hanging or exhausting memory.
QByteArray LoadFileToAnsi(const QString& fileName)
{
    return ReadRegularFile(fileName);
}

void SaveTextToFile(const QString& text, const QString& fileName)
{
    // Written as UTF-16 little-endian on any host, two bytes a unit, with no byte order mark.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    WriteAll(fileName, bytes.constData(), bytes.size());
}

void SaveAnsiToFile(const QByteArray& text, const QString& fileName)
{
    WriteAll(fileName, text.constData(), text.size());
}

// The count is in 32-bit values, not bytes; a null destination or a count below 1 writes nothing.
void FillDWords(uint32_t value, uint32_t* destination, int32_t count)
{
    if (destination && count > 0)
        std::fill_n(destination, count, value);
}
