/*
 * Builds the small texts a chart drawing is put together from. The path commands send their
 * coordinates through SvgNumber, while labels and class names are cut or escaped on their own. No
 * function keeps state, so they can be called in any order.
 */
#include "html/reports/charts/chart_svg.h"

#include "html/markup/nodes/html_attributes.h"
#include "platform/runtime/format.h"

QString SvgNumber(double v)
{
    return FormatFloat(QStringLiteral("0"), v) + u' ';
}

QString SvgMove(double x, double y)
{
    return u'M' + SvgNumber(x) + u' ' + SvgNumber(y);
}

QString SvgLine(double x, double y)
{
    return u'L' + SvgNumber(x) + u' ' + SvgNumber(y);
}

QString SvgArc(double rx, double ry, double rotation, int large, int sweep, double x, double y)
{
    return u'A' + SvgNumber(rx) + SvgNumber(ry) + SvgNumber(rotation) + SvgNumber(large) + SvgNumber(sweep) +
           SvgNumber(x) + SvgNumber(y);
}

QString SvgText(const QString& text)
{
    return EscapeMarkup(text, true);
}

QString LeftChars(const QString& text, int Count)
{
    if (text.size() <= Count)
        return text;
    // A high surrogate in the last kept place would lose its other half, so the cut moves back and
    // the result is Count - 1 long.
    if (Count > 0 && text.at(Count - 1).isHighSurrogate())
        --Count;
    return text.left(Count);
}

QString CssIdentifier(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool plain = c < 128 ? (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                                         (c >= u'0' && c <= u'9') || c == u'-' || c == u'_'
                                   : QChar::isLetter(c);
        if (plain) {
            result += QChar(c);
            continue;
        }
        uint32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++i).unicode());
        // The blank ends the escape: without it, the "a" of "}a" would be read as one more hex
        // digit of "\7D".
        result += u'\\' + QString::number(code, 16).toUpper() + u' ';
    }
    return result;
}
