#include "Libs/services/text/number_routines.h"

#include "html/markup/strings/text_routines.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/rounding.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace framework {

double StrToFloat(const QString& s)
{
    return TextToDoubleAnySeparator(s);
}

int32_t CompareFloat(double A, double B)
{
    return A > B ? 1 : (A < B ? -1 : 0);
}

int32_t CompareFloatStr(const QString& A, const QString& B)
{
    return CompareFloat(framework::StrToFloat(A), framework::StrToFloat(B));
}

int64_t iStrToInt(const QString& s)
{
    return s.isEmpty() ? 0 : StrToInt64(s);
}

int32_t StrToIntSkipZeros(const QString& S)
{
    qsizetype zeros = 0;
    while (zeros < S.size() && S[zeros] == u'0')
        ++zeros;
    return zeros == S.size() ? 0 : StrToInt(S.mid(zeros));
}

QString TwoDigitStr(int32_t N)
{
    return N < 10 ? u'0' + QString::number(N) : QString::number(N);
}

int32_t HexToDec(const QString& s)
{
    return HexTextToInt(s);
}

int32_t MathRound(double x)
{
    if (std::isnan(x))
        return 0;
    double whole = 0;
    if (std::modf(x, &whole) == 0.5)
        x = whole + 1;
    if (x >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (x <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(RoundHalfEven(x));
}

double MathRoundBy(double x, int32_t precision)
{
    const double b = std::pow(10.0, precision);
    const double scaled = x * b;
    // At this size a double has no digits left behind the last place to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 1e15)
        return x;
    // The scaled value as its 15 significant digits show it: 1.005 * 100 is a little
    // below 100.5 in binary but 100.5 in decimal, and a decimal half goes up.
    const double shown = QString::number(scaled, 'g', 15).toDouble();
    return std::floor(shown + 0.5) / b;
}

void ZeroFill(void* Buffer, int64_t Count)
{
    if (Buffer && Count > 0)
        std::memset(Buffer, 0, static_cast<size_t>(Count));
}

} // namespace framework
