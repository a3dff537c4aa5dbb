/*
 * Tests short texts by three independent routines without shared state: letters by their code page
 * bytes, a message by its asterisks and an e-mail address by its parts. The address check goes
 * from plain tests on the text to the conversion of the domain, and the first failed test ends it.
 */
#include "Libs/services/text/string_checks.h"

#include "platform/runtime/code_page.h"

#include <QUrl>

namespace framework {

namespace {

bool PermittedByte(unsigned char b)
{
    // The first range ends at ":", which directly follows "9", so the colon passes with the
    // digits.
    if ((b >= '0' && b <= ':') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
        return true;
    switch (b) {
    case ' ': case '"': case '\'': case ',': case '-': case '.': case '/':
    case 185:
        return true;
    default:
        return b >= 192;
    }
}

} // namespace

bool RusEnLetters(QStringView s)
{
    // A character the code page lacks arrives as "?", which is not permitted.
    const QByteArray bytes = ToAnsi(s.toString());
    for (char c : bytes)
        if (!PermittedByte(static_cast<unsigned char>(c)))
            return false;
    return true;
}

QString IBException(const QString& s)
{
    const qsizetype first = s.indexOf(u'*');
    const qsizetype second = first < 0 ? -1 : s.indexOf(u'*', first + 1);
    // One test covers a missing asterisk (second is -1) and two adjacent ones; "a*b*c" has them at
    // 1 and 3 and gives "b".
    if (second <= first + 1)
        return s;
    return s.mid(first + 1, second - first - 1);
}

namespace {

bool LocalPartChar(QChar ch)
{
    const char16_t c = ch.unicode();
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    return c < 128 && QLatin1StringView("!#$%&'*+-/=?^_`{|}~").contains(ch);
}

bool DomainLabel(QStringView label)
{
    if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-'))
        return false;
    for (const QChar ch : label)
        if (!ch.isLetterOrNumber() && ch != u'-')
            return false;
    return true;
}

} // namespace

bool CheckEmail(const QString& s)
{
    const qsizetype at = s.indexOf(u'@');
    // at is also the length of the local part, so this refuses a missing "@", an empty local part
    // and one over 64.
    if (at <= 0 || at > 64 || s.indexOf(u'@', at + 1) >= 0)
        return false;
    const QStringView local = QStringView(s).left(at);
    const QStringView domain = QStringView(s).mid(at + 1);
    if (local.startsWith(u'.') || local.endsWith(u'.') || local.contains(u".."))
        return false;
    for (const QChar ch : local)
        if (ch != u'.' && !LocalPartChar(ch))
            return false;
    // split keeps empty parts, so "a..b" gives an empty label, which DomainLabel refuses.
    const QList<QStringView> labels = domain.split(u'.');
    if (labels.size() < 2)
        return false;
    for (const QStringView label : labels)
        if (!DomainLabel(label))
            return false;
    bool numeric = true;
    for (const QChar ch : labels.back())
        numeric = numeric && ch.isDigit();
    if (numeric)
        return false;
    // The converted (ASCII) form is what the name system sees: it must convert, and its
    // labels and whole length must keep within the system's limits.
    const QByteArray ace = QUrl::toAce(domain.toString());
    if (ace.isEmpty() || ace.size() > 253)
        return false;
    for (const QByteArray& label : ace.split('.'))
        if (label.isEmpty() || label.size() > 63)
            return false;
    return true;
}

} // namespace framework
