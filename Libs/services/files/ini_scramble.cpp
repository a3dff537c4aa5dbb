/*
 * Hides the values of ini text behind "$%" and Base64, and brings them back. Encoding and decoding
 * share one walk over the lines and differ in which values they pick and what they put in their
 * place. Both rest on the same XOR, which undoes itself when it is run twice with the same key.
 */
#include "Libs/services/files/ini_scramble.h"

#include "Libs/services/files/ini_text.h"
#include "platform/runtime/code_page.h"

namespace framework {

namespace {

// 127 printable characters of this program's own; files scrambled with another key do
// not read back.
constexpr char kKey[] = "oLB4O}PK#>{xGn0'UNGyo+80$:J ?GGVT;]qyvPU@|(kBPDQ><f4Wy(wQ$K{dTO-"
                        "wV}YK(/jo8y(vwF}~J{;d!Kg#?@OPe~W{&h3*AB!q[Bqq2,?IMY]Q'*E=5apzU8";
// Leaves out the literal's closing NUL; counting it would shift the key from the 128th byte on.
constexpr qsizetype kKeyLength = sizeof kKey - 1;
static_assert(kKeyLength == 127);

const QLatin1StringView kPrefix("$%");

QByteArray XorWithKey(QByteArray bytes)
{
    // The key starts over after 127 bytes: byte 127 meets kKey[0] again.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ kKey[i % kKeyLength]);
    return bytes;
}

// Each "name=value" line whose value passes `applies` gets the value `change` makes of it.
template <class Applies, class Change>
QString MapValues(const QString& s, Applies applies, Change change)
{
    QStringList lines = SplitIniLines(s);
    for (QString& line : lines) {
        // The first "=" parts the name from the value, so "a=b=c" has the value "b=c".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        // Taken untrimmed, so blanks after the "=" are scrambled with the rest.
        const QString value = line.mid(equals + 1);
        if (applies(value))
            line = line.left(equals + 1) + change(value);
    }
    return JoinIniLines(lines);
}

} // namespace

QByteArray ScrambleIniValue(const QByteArray& Value, bool Encode)
{
    if (Encode)
        return XorWithKey(Value).toBase64();
    return XorWithKey(QByteArray::fromBase64(Value));
}

QString ScrambledValue(const QString& value)
{
    return kPrefix + QString::fromLatin1(ScrambleIniValue(ToAnsi(value), true));
}

QString UnscrambledValue(const QString& scrambled)
{
    return FromAnsi(ScrambleIniValue(ToAnsi(scrambled), false));
}

QString EncodeIniFile(const QString& s)
{
    return MapValues(
        s, [](const QString& value) { return !value.isEmpty(); }, ScrambledValue);
}

QString DecodeIniFile(const QString& s)
{
    return MapValues(
        s, [](const QString& value) { return value.startsWith(kPrefix); },
        [](const QString& value) { return UnscrambledValue(value.mid(kPrefix.size())); });
}

} // namespace framework
