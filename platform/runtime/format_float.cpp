// The platform's number picture (FormatFloat).
#include "platform/runtime/conversions.h"
#include "platform/runtime/format.h"
#include "platform/runtime/format_settings.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

enum TPart : uint8_t { fpLiteral, fpInteger, fpPoint, fpFraction, fpExponent };

struct TPiece
{
    TPart Part = fpLiteral;
    QString Text;     // a literal's text; "0" or "#" for a digit
    bool Plus = false; // an exponent that shows its "+"
    int32_t Digits = 0; // the least digits of an exponent
};

struct TPicture
{
    std::vector<TPiece> Pieces;
    int32_t Integers = 0;      // digit places before the point
    int32_t MinIntegers = 0;   // from the first "0" before the point on
    int32_t Fractions = 0;     // digit places after the point
    int32_t MinFractions = 0;  // up to the last "0" after the point
    bool Groups = false;
    bool Exponent = false;
};

// The picture's sections, split at ";" outside quotes.
QStringList Sections(const QString& Fmt)
{
    QStringList sections(QString{});
    QChar quote;
    for (const QChar c : Fmt) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

TPicture Parse(const QString& Fmt)
{
    TPicture p;
    bool afterPoint = false;
    for (qsizetype i = 0; i < Fmt.size(); ++i) {
        const QChar c = Fmt[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = Fmt.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? Fmt.size() : end;
            p.Pieces.push_back({fpLiteral, Fmt.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++p.Fractions;
                if (c == u'0')
                    p.MinFractions = p.Fractions;
                p.Pieces.push_back({fpFraction, QString(c)});
            } else {
                ++p.Integers;
                if (c == u'0' && p.MinIntegers == 0)
                    p.MinIntegers = -1; // counted once the places are known
                if (p.MinIntegers < 0)
                    --p.MinIntegers;
                p.Pieces.push_back({fpInteger, QString(c)});
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            p.Pieces.push_back({fpPoint, QString()});
        } else if (c == u',' && !afterPoint) {
            p.Groups = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < Fmt.size() && (Fmt[i + 1] == u'+' || Fmt[i + 1] == u'-')
                   && !p.Exponent) {
            TPiece e{fpExponent, QString(c)};
            e.Plus = Fmt[i + 1] == u'+';
            i += 2;
            while (i < Fmt.size() && Fmt[i] == u'0') {
                ++e.Digits;
                ++i;
            }
            --i;
            p.Exponent = true;
            p.Pieces.push_back(e);
        } else {
            p.Pieces.push_back({fpLiteral, QString(c)});
        }
    }
    // MinIntegers ran from -1 down by one per place from the first "0": its places.
    p.MinIntegers = p.MinIntegers < 0 ? -p.MinIntegers - 1 : 0;
    return p;
}

// The digits of |V| rounded to Decimals places, halves away from zero, read from its 15
// significant digits so that 2.675 (stored a little below) still rounds up.
void RoundedDigits(double V, int32_t Decimals, QString& Integer, QString& Fraction)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(V));
    QString mantissa;
    const char* s = buffer;
    for (; *s && *s != 'e'; ++s)
        if (*s >= '0' && *s <= '9')
            mantissa += QChar(*s);
    const int32_t exponent = *s == 'e' ? std::atoi(s + 1) : 0;
    // The number is 0.<mantissa> * 10^(exponent + 1).
    int32_t intCount = exponent + 1;
    QString digits = mantissa;
    if (intCount < 0) {
        digits = QString(-intCount, u'0') + digits;
        intCount = 0;
    }
    const int32_t keep = intCount + Decimals;
    while (digits.size() < keep + 1)
        digits += u'0';
    QString kept = digits.left(keep);
    if (digits[keep] >= u'5') {
        int32_t k = keep - 1;
        for (; k >= 0; --k) {
            if (kept[k] == u'9') {
                kept[k] = u'0';
            } else {
                kept[k] = QChar(kept[k].unicode() + 1);
                break;
            }
        }
        if (k < 0) {
            kept.prepend(u'1');
            ++intCount;
        }
    }
    Integer = kept.left(intCount);
    Fraction = kept.mid(intCount);
    while (Integer.startsWith(u'0'))
        Integer.remove(0, 1);
}

QString Render(const TPicture& p, double V, bool Sign)
{
    int32_t exponent = 0;
    if (p.Exponent && V != 0) {
        exponent = int32_t(std::floor(std::log10(std::fabs(V)))) - (std::max(p.Integers, 1) - 1);
        V /= std::pow(10.0, exponent);
    }
    QString integer, fraction;
    RoundedDigits(V, p.Fractions, integer, fraction);
    if (p.Exponent && integer.size() > std::max(p.Integers, 1)) {
        // Rounding carried into one more place: 9.99 became 10.0.
        V /= 10;
        ++exponent;
        RoundedDigits(V, p.Fractions, integer, fraction);
    }
    if (integer.size() < p.MinIntegers)
        integer = QString(p.MinIntegers - integer.size(), u'0') + integer;
    while (fraction.size() > p.MinFractions && fraction.endsWith(u'0'))
        fraction.chop(1);
    const bool nonZero = std::any_of(integer.begin(), integer.end(), [](QChar c) { return c != u'0'; })
        || std::any_of(fraction.begin(), fraction.end(), [](QChar c) { return c != u'0'; });

    const TFormatSettings& settings = FormatSettings();
    QString out;
    int32_t place = 0; // integer places met so far
    int32_t fractionPlace = 0;
    const qsizetype length = integer.size();
    for (const TPiece& piece : p.Pieces) {
        switch (piece.Part) {
        case fpLiteral:
            out += piece.Text;
            break;
        case fpInteger: {
            // The first place takes every digit beyond the places; each place its own.
            const qsizetype from = place == 0 ? 0 : length - (p.Integers - place);
            const qsizetype to = length - (p.Integers - place - 1);
            for (qsizetype k = std::max<qsizetype>(from, 0); k < to; ++k) {
                out += integer[k];
                const qsizetype rest = length - k - 1;
                if (p.Groups && rest > 0 && rest % 3 == 0)
                    out += settings.ThousandSeparator;
            }
            ++place;
            break;
        }
        case fpPoint:
            if (!fraction.isEmpty())
                out += settings.DecimalSeparator;
            break;
        case fpFraction:
            if (fractionPlace < fraction.size())
                out += fraction[fractionPlace];
            ++fractionPlace;
            break;
        case fpExponent: {
            QString digits = QString::number(std::abs(exponent));
            while (digits.size() < piece.Digits)
                digits.prepend(u'0');
            out += piece.Text + (exponent < 0 ? QStringLiteral("-") : piece.Plus ? QStringLiteral("+") : QString())
                + digits;
            break;
        }
        }
    }
    if (Sign && V < 0 && nonZero) {
        // The minus stands next to the digits: blanks of the picture that come before them
        // (the digit groups of a short number) stay in front of it, so "-40.5" under
        // "# ### ##0.00" reads "  -40.50", never "-  40.50".
        qsizetype blanks = 0;
        while (blanks < out.size() && out[blanks] == u' ')
            ++blanks;
        out.insert(blanks, u'-');
    }
    return out;
}

} // namespace

QString FormatFloat(const QString& Fmt, double Value)
{
    if (Fmt.isEmpty() || !std::isfinite(Value))
        return FloatToStr(Value);
    const QStringList sections = Sections(Fmt);
    if (Value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return Render(Parse(sections[2]), 0, false);
    if (Value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return Render(Parse(sections[1]), -Value, false);
    return Render(Parse(sections[0]), Value, true);
}
