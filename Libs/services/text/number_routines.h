#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// Number routines of the framework: lenient reading of numbers typed by people, the two
// rounding rules of the framework's scripts, and small integer helpers.
namespace framework {

// s as a number with "." or "," as the decimal separator, whatever the settings' separator
// is. 0 when s is empty, does not start with a digit, "+", "-" or ".", or does not read
// as a number (a thousands separator too: "1,234.5" gives 0). Never raises.
double StrToFloat(const QString& s);
// The StrToFloat values of A and B compared: 1, 0 or -1.
int32_t CompareFloatStr(const QString& A, const QString& B);
// A and B compared: 1 when A > B, -1 when A < B, else 0.
int32_t CompareFloat(double A, double B);

// s as a 64-bit integer; the empty text gives 0, any other text that is not an integer
// raises EConvertError.
int64_t iStrToInt(const QString& s);
// The integer after the leading "0" characters; empty or only zeros gives 0. Other text
// that is not an integer raises EConvertError.
int32_t StrToIntSkipZeros(const QString& S);
// N in decimal, with a leading "0" when N is below 10 ("7" gives "07").
QString TwoDigitStr(int32_t N);
// Hexadecimal text, lower or upper case, with or without "0x" in front or "h" behind
// ("0x1F", "1fh", "1F"). Not validated: other characters count -1 and letters past "f"
// 16 to 35, the sum wrapping at 32 bits. Never raises.
int32_t HexToDec(const QString& s);

// To the nearest integer, a fraction of exactly one half upwards (2.5 gives 3) and other
// halves to the even neighbour (-2.5 gives -2). Values beyond the 32-bit range give its
// nearest end.
int32_t MathRound(double x);
// x rounded to precision decimals (tens, hundreds for a negative precision), halves
// upwards. A half is judged on the value's 15 significant digits, so that decimal halves
// that binary fractions hold a little low round up too (1.005 to 2 places gives 1.01)
// while 2.41 to 0 places stays 2.
double MathRoundBy(double x, int32_t precision);

inline int32_t iMin(int32_t A, int32_t B) { return A < B ? A : B; }
inline int32_t iMax(int32_t A, int32_t B) { return A > B ? A : B; }
// Sets Count bytes of Buffer to zero; nothing for a null buffer or Count <= 0.
void ZeroFill(void* Buffer, int64_t Count);

} // namespace framework
