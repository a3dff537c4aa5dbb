/*
 * Converts IPv4 addresses between number and text, and takes "host:port/path" addresses apart to
 * read or replace the port. The functions share no state; text that does not parse raises
 * EConvertError.
 */
#include "Libs/services/text/address_routines.h"

#include "platform/runtime/char_classes.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"

#include <QStringList>

namespace framework {

QString IPtoStr(uint32_t ip)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ip >> 24).arg((ip >> 16) & 0xFF).arg((ip >> 8) & 0xFF).arg(ip & 0xFF);
}

uint32_t StrToIP(const QString& s)
{
    // A group above 255 or a fifth group is refused rather than wrapped or dropped, so a
    // mistyped address never turns into another valid one.
    const auto fail = [&s]() { return EConvertError(QStringLiteral("Incorrect IP: ") + s + QStringLiteral(". ")); };
    const QStringList groups = s.split(u'.');
    if (groups.size() != 4)
        throw fail();
    uint32_t ip = 0;
    for (const QString& group : groups) {
        if (group.isEmpty())
            throw fail();
        uint32_t value = 0;
        for (QChar c : group) {
            if (!IsAsciiDigit(c.unicode()))
                throw fail();
            // Testing after each digit keeps value at 2559 or less, so a long group cannot
            // overflow. Leading zeros are accepted: "007" is 7.
            value = value * 10 + (c.unicode() - u'0');
            if (value > 255)
                throw fail();
        }
        ip = (ip << 8) | value;
    }
    return ip;
}

void SplitURL(const QString& Address, QString& Host, QString& Path, int32_t& Port)
{
    const qsizetype colon = Address.indexOf(u':');
    const qsizetype portStart = colon + 1; // 0 without a colon
    // The search starts after the colon: in "host:8080/a" the colon is at 4 and the slash at 9,
    // which leaves "8080".
    const qsizetype slash = Address.indexOf(u'/', portStart);
    const QString portText = Address.mid(portStart, slash < 0 ? -1 : slash - portStart);
    // Converted before Host and Path are assigned, so a bad port leaves all three outputs
    // unchanged.
    Port = StrToInt(portText);
    Host = colon < 0 ? QString() : Address.left(colon);
    Path = slash < 0 ? QString() : Address.mid(slash);
}

QString SetURLPort(const QString& Address, int32_t Port)
{
    QString host;
    QString path;
    int32_t oldPort = 0;
    SplitURL(Address, host, path, oldPort);
    return host + u':' + QString::number(Port) + path;
}

} // namespace framework
