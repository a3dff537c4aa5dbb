#include "Libs/services/text/string_checks.h"

#include "platform/runtime/code_page.h"

namespace framework {

namespace {

bool PermittedByte(unsigned char b)
{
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
    if (second <= first + 1)
        return s;
    return s.mid(first + 1, second - first - 1);
}

} // namespace framework
