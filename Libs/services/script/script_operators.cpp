// The value rules of the script language. Every binary operator goes through one table
// of the kinds its operands fall into:
//
//   operands                      + - *          /        div mod shl shr   & or xor          comparisons
//   two integers                  integer (a     floating integer           bitwise           numeric
//                                 result beyond
//                                 32 bits turns
//                                 floating)
//   a floating value or date and  floating       floating integers (round-  bitwise on the     numeric
//   a number                      (date ± number                 ed half to rounded integers
//                                 stays a date)                  even)
//   two texts                     "+" concate-   the texts read as numbers, as below           text order
//                                 nates
//   a text and a number           the text is read as a number (integer, else floating);       numeric
//                                 a text that is no number raises
//   two Booleans                  as integers    floating integers          logical           True < False
//                                 (True = -1)                                                  (as -1 and 0)
//   a Boolean and a number        the Boolean is the integer -1 or 0
//   empty (never assigned)        0 beside a number, "" beside a text
//   Null                          Null                                                        only Null equals
//                                                                                             Null; it orders
//                                                                                             first
//   objects, arrays               raise                                                       "=" and "<>" only
//
// A division by zero (integer or floating) and a floating result that is no finite
// number raise: a script never sees inf or NaN.
#include "Libs/services/script/script_operators.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/rounding.h"

#include <cmath>
#include <limits>

namespace framework {

namespace {

// A number taken from a value: an integer (64 bits while computing) or a floating one.
struct TNumber
{
    bool IsInt = true;
    // Set only together with a false IsInt, for a value of kind vkDate; adding and subtracting
    // read it to decide whether the result is a date.
    bool IsDate = false;
    int64_t I = 0;
    double D = 0;

    double AsDouble() const { return IsInt ? double(I) : D; }
};

[[noreturn]] void CannotConvert(const TScriptValue& value, const char* into)
{
    // Indexed by Kind(), so the names must stand in the order of the kind codes with none left
    // out; otherwise the message names the wrong type.
    static const char* const kinds[] = {"Empty", "Null", "Byte", "Smallint", "Integer", "Double",
                                        "Date", "Boolean", "String", "Dispatch", "Array"};
    throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(QLatin1String(kinds[value.Kind()]), QLatin1String(into)));
}

bool IsText(const TScriptValue& v)
{
    return v.Kind() == vkString;
}

// Reduces a value to a number for arithmetic, logic and numeric comparison. Null, objects and
// arrays raise here, so a caller that gives them a meaning has to deal with them first.
TNumber NumberOf(const TScriptValue& v)
{
    TNumber n;
    switch (v.Kind()) {
    case vkEmpty:
        return n;
    case vkByte:
    case vkSmallint:
    case vkInteger:
        n.I = v.AsInteger();
        return n;
    case vkBoolean:
        // True is -1, all bits set, so True + 1 gives 0 and True * 5 gives -5.
        n.I = v.AsBoolean() ? -1 : 0;
        return n;
    case vkDouble:
    case vkDate:
        n.IsInt = false;
        n.IsDate = v.Kind() == vkDate;
        n.D = v.AsDouble();
        return n;
    case vkString: {
        const QString text = v.AsString();
        int64_t i = 0;
        // The integer reading comes first, so that "12" * 3 stays the integer 36; only a text that
        // fails it is tried as a floating value.
        if (TryStrToInt64(text, i)) {
            n.I = i;
            return n;
        }
        double d = 0;
        if (TryStrToFloat(text, d)) {
            n.IsInt = false;
            n.D = d;
            return n;
        }
        CannotConvert(v, "Double");
    }
    default:
        CannotConvert(v, "Double");
    }
}

// Narrows a 64-bit result to the script's 32-bit integer, or turns it floating when it does not
// fit: 2147483647 + 1 arrives as 2147483648 and leaves as a Double instead of wrapping to a
// negative number.
TScriptValue FromInt(int64_t value)
{
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return TScriptValue(int32_t(value));
    return TScriptValue(double(value));
}

TScriptValue FromDouble(double value, bool isDate = false)
{
    // Catches infinity and NaN where a result is made, so that they do not travel on into later
    // operations; 1e308 * 10 ends here.
    if (!std::isfinite(value))
        throw Exception(QStringLiteral("Floating point overflow"));
    return isDate ? TScriptValue::Date(value) : TScriptValue(value);
}

int64_t IntegerOf(const TNumber& n)
{
    if (n.IsInt)
        return n.I;
    // The limit lies a little under 2^63 (about 9.223e18), so that the rounded value still fits 64
    // bits.
    if (!std::isfinite(n.D) || std::fabs(n.D) >= 9.2e18)
        throw EConvertError(QStringLiteral("Integer overflow"));
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return RoundHalfEven(n.D);
}

int32_t Int32Of(const TNumber& n)
{
    // The range is tested after rounding: 2147483647.4 becomes 2147483647 and fits, while
    // 2147483647.5 rounds to 2147483648 and raises.
    const int64_t i = IntegerOf(n);
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        throw EConvertError(QStringLiteral("Integer overflow"));
    return int32_t(i);
}

// -1, 0 or 1; texts in their own order, everything else as numbers.
int CompareValues(const TScriptValue& a, const TScriptValue& b)
{
    // Null is settled before anything is converted, since NumberOf would raise on it. Two Nulls
    // give 0; otherwise the Null side is the smaller one, even beside an object.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
    // Text order needs at least one text and nothing but texts and empties: "10" is less than "9",
    // but "10" is greater than the number 9. Two empties fail the last test and compare as 0 and
    // 0.
    if ((IsText(a) || a.IsEmpty()) && (IsText(b) || b.IsEmpty()) && (IsText(a) || IsText(b))) {
        const int c = a.AsString().compare(b.AsString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Equal answers for objects and arrays itself, so this is reached for them only by the
    // ordering operators, which have no meaning there.
    if (a.Kind() == vkDispatch || a.Kind() == vkArray || b.Kind() == vkDispatch || b.Kind() == vkArray)
        throw Exception(QStringLiteral("Invalid variant operation"));
    const TNumber x = NumberOf(a);
    const TNumber y = NumberOf(b);
    if (x.IsInt && y.IsInt)
        return x.I < y.I ? -1 : (x.I > y.I ? 1 : 0);
    const double dx = x.AsDouble();
    const double dy = y.AsDouble();
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
}

bool Equal(const TScriptValue& a, const TScriptValue& b)
{
    const bool aRef = a.Kind() == vkDispatch || a.Kind() == vkArray;
    const bool bRef = b.Kind() == vkDispatch || b.Kind() == vkArray;
    // One object or array is enough to leave CompareValues aside, which would raise; the values'
    // own equality decides instead.
    if (aRef || bRef)
        return a == b;
    return CompareValues(a, b) == 0;
}

TScriptValue Logic(const TScriptValue& a, TScriptOperator op, const TScriptValue& b)
{
    // The logical form needs two Booleans. With one Boolean and a number the bitwise form below
    // applies: True and 6 is -1 & 6, which gives the integer 6.
    if (a.Kind() == vkBoolean && b.Kind() == vkBoolean) {
        const bool x = a.AsBoolean();
        const bool y = b.AsBoolean();
        return TScriptValue(op == soAnd ? (x && y) : op == soOr ? (x || y) : (x != y));
    }
    // Floating operands are rounded first, so 2.5 and 3 becomes 2 & 3, which is 2. An operand
    // outside 32 bits raises rather than losing its upper bits.
    const int32_t x = Int32Of(NumberOf(a));
    const int32_t y = Int32Of(NumberOf(b));
    return TScriptValue(op == soAnd ? (x & y) : op == soOr ? (x | y) : (x ^ y));
}

TScriptValue Arithmetic(const TScriptValue& a, TScriptOperator op, const TScriptValue& b)
{
    // Only "+" joins, and only when no number takes part: "2" + "3" is "23", "2" + 3 is 5 and "2"
    // - "3" is -1. An empty value beside a text adds nothing, while two empties go on as numbers
    // and give 0.
    if (op == soAdd && (IsText(a) || a.IsEmpty()) && (IsText(b) || b.IsEmpty()) && (IsText(a) || IsText(b)))
        return TScriptValue(a.AsString() + b.AsString());
    const TNumber x = NumberOf(a);
    const TNumber y = NumberOf(b);
    switch (op) {
    case soAdd:
    case soSubtract:
    case soMultiply:
        if (x.IsInt && y.IsInt)
            return FromInt(op == soAdd ? x.I + y.I : op == soSubtract ? x.I - y.I : x.I * y.I);
        {
            const double dx = x.AsDouble();
            const double dy = y.AsDouble();
            // A date moved by a number of days stays a date; two dates apart are days.
            const bool date = op != soMultiply && (x.IsDate != y.IsDate) && (op == soAdd || x.IsDate);
            return FromDouble(op == soAdd ? dx + dy : op == soSubtract ? dx - dy : dx * dy, date);
        }
    case soDivide:
        // Tested before dividing, so that the script gets this message and not the overflow one
        // from FromDouble. The quotient is floating even when it comes out whole: 6 / 3 is the
        // Double 2.
        if (y.AsDouble() == 0)
            throw Exception(QStringLiteral("Division by zero"));
        return FromDouble(x.AsDouble() / y.AsDouble());
    case soDiv:
    case soMod: {
        // Both sides are rounded before the division: 7.5 div 2 is 8 div 2, so 4. The zero test
        // has to follow the rounding, because a divisor of 0.4 becomes 0 only here.
        const int64_t i = IntegerOf(x);
        const int64_t j = IntegerOf(y);
        if (j == 0)
            throw Exception(QStringLiteral("Division by zero"));
        if (j == -1)
            return FromInt(op == soDiv ? -i : 0); // no overflow at the 64-bit minimum
        // C++ division cuts toward zero and the remainder takes the sign of the left side: -7 div
        // 2 is -3 and -7 mod 2 is -1.
        return FromInt(op == soDiv ? i / j : i % j);
    }
    case soShl:
    case soShr: {
        // Unsigned, so that shr fills with zeros from the left instead of copying the sign: -8 shr
        // 1 gives 2147483644.
        const uint32_t i = uint32_t(Int32Of(x));
        // Only the low five bits of the count matter, as C++ leaves a shift by 32 or more
        // undefined: a count of 33 shifts by 1, and -1 shifts by 31.
        const uint32_t count = uint32_t(Int32Of(y)) & 31u;
        return TScriptValue(int32_t(op == soShl ? i << count : i >> count));
    }
    default:
        throw Exception(QStringLiteral("Invalid variant operation"));
    }
}

} // namespace

TScriptOperator OperatorOf(const QString& text)
{
    if (text.isEmpty())
        return soInvalid;
    // The signs are told apart by their first character; a text that begins with none of them
    // leaves the switch and is compared with the words below.
    switch (text[0].unicode()) {
    case '=':
        return text.size() == 1 ? soEqual : soInvalid;
    case '<':
        if (text.size() == 1)
            return soLess;
        if (text.size() == 2 && text[1] == QLatin1Char('>'))
            return soNotEqual;
        if (text.size() == 2 && text[1] == QLatin1Char('='))
            return soLessEqual;
        return soInvalid;
    case '>':
        if (text.size() == 1)
            return soGreater;
        if (text.size() == 2 && text[1] == QLatin1Char('='))
            return soGreaterEqual;
        return soInvalid;
    // For these four signs the length is not looked at, unlike the comparisons above, where a
    // trailing character makes the text soInvalid.
    case '+':
        return soAdd;
    case '-':
        return soSubtract;
    case '*':
        return soMultiply;
    case '/':
        return soDivide;
    default:
        break;
    }
    // The words match in lower case only; "AND" gives soInvalid.
    if (text == QLatin1String("&") || text == QLatin1String("and"))
        return soAnd;
    if (text == QLatin1String("or"))
        return soOr;
    if (text == QLatin1String("xor"))
        return soXor;
    if (text == QLatin1String("div"))
        return soDiv;
    if (text == QLatin1String("mod"))
        return soMod;
    if (text == QLatin1String("shl"))
        return soShl;
    if (text == QLatin1String("shr"))
        return soShr;
    if (text == QLatin1String("is"))
        return soIs;
    return soInvalid;
}

TScriptValue ApplyValues(const TScriptValue& left, TScriptOperator op, const TScriptValue& right)
{
    // Two integers are the common case of loops and counters: no detour through TNumber.
    if (left.Kind() == vkInteger && right.Kind() == vkInteger) {
        // Computed in 64 bits, where no pair of 32-bit operands can overflow: -2147483648 div -1
        // gives 2147483648, which FromInt hands on as a Double.
        const int64_t a = left.AsInteger();
        const int64_t b = right.AsInteger();
        switch (op) {
        case soAdd:
            return FromInt(a + b);
        case soSubtract:
            return FromInt(a - b);
        case soMultiply:
            return FromInt(a * b);
        case soMod:
            if (b == 0)
                throw Exception(QStringLiteral("Division by zero"));
            return FromInt(a % b);
        case soDiv:
            if (b == 0)
                throw Exception(QStringLiteral("Division by zero"));
            return FromInt(a / b);
        case soLess:
            return TScriptValue(a < b);
        case soEqual:
            return TScriptValue(a == b);
        // The other operators are not shortened and take the general way below, with the same
        // results as for mixed kinds.
        default:
            break;
        }
    }
    // Comparisons come before the Null test further down, because they answer with a Boolean even
    // for Null: Null = Null is True, whereas Null + 1 is Null.
    switch (op) {
    case soEqual:
        return TScriptValue(Equal(left, right));
    case soNotEqual:
        return TScriptValue(!Equal(left, right));
    case soLess:
        return TScriptValue(CompareValues(left, right) < 0);
    case soLessEqual:
        return TScriptValue(CompareValues(left, right) <= 0);
    case soGreater:
        return TScriptValue(CompareValues(left, right) > 0);
    case soGreaterEqual:
        return TScriptValue(CompareValues(left, right) >= 0);
    case soInvalid:
    case soIs:
        throw Exception(QStringLiteral("Invalid variant operation"));
    default:
        break;
    }
    // One Null decides the result whatever the other side is: Null and False is Null, and Null +
    // an object is Null too, as the test for objects comes after.
    if (left.IsNull() || right.IsNull())
        return TScriptValue::Null();
    if (left.Kind() == vkDispatch || left.Kind() == vkArray || right.Kind() == vkDispatch || right.Kind() == vkArray)
        throw Exception(QStringLiteral("Invalid variant operation"));
    if (op == soAnd || op == soOr || op == soXor)
        return Logic(left, op, right);
    return Arithmetic(left, op, right);
}

TScriptValue NotValue(const TScriptValue& value)
{
    switch (value.Kind()) {
    case vkNull:
        return value;
    case vkBoolean:
        return TScriptValue(!value.AsBoolean());
    case vkByte:
    case vkSmallint:
    case vkInteger:
        // Flips the bits, so not 5 is -6. As a condition, not 1 still counts as true, since it
        // gives -2.
        return TScriptValue(~value.AsInteger());
    default:
        // Floating values, dates, texts and empty are judged as conditions and give a Boolean: not
        // 2.5 is False, not of an empty value is True. Objects and arrays raise in ValueToBoolean.
        return TScriptValue(!ValueToBoolean(value));
    }
}

bool ValueToBoolean(const TScriptValue& value)
{
    switch (value.Kind()) {
    case vkEmpty:
        return false;
    case vkBoolean:
        return value.AsBoolean();
    case vkByte:
    case vkSmallint:
    case vkInteger:
        return value.AsInteger() != 0;
    case vkDouble:
    case vkDate:
        return value.AsDouble() != 0;
    case vkString: {
        // The blanks are dropped for comparing with the two words only; the number reading below
        // gets the text as it was.
        const QString text = value.AsString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        // Follows the same reading as arithmetic: "0" is false, "7" is true, and a text that is no
        // number raises.
        return NumberOf(value).AsDouble() != 0;
    }
    default:
        CannotConvert(value, "Boolean");
    }
}

int32_t ValueToInteger(const TScriptValue& value)
{
    if (value.Kind() == vkInteger)
        return value.AsInteger();
    // NumberOf would raise for these as well, but its message would name Double as the wanted
    // type.
    if (value.IsNull() || value.Kind() == vkDispatch || value.Kind() == vkArray)
        CannotConvert(value, "Integer");
    return Int32Of(NumberOf(value));
}

// Does not raise for any kind: objects and arrays give a fixed word instead of their contents, and
// a date is written as its plain number.
QString ValueToText(const TScriptValue& value)
{
    switch (value.Kind()) {
    case vkByte:
    case vkSmallint:
    case vkInteger:
        return QString::number(value.AsInteger());
    case vkDouble:
    case vkDate:
        return FloatToStr(value.AsDouble());
    case vkBoolean:
        return value.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case vkString:
        return value.AsString();
    case vkDispatch:
        return QStringLiteral("(dispatch)");
    case vkArray:
        return QStringLiteral("(array)");
    default:
        return QString();
    }
}

bool ValuesEqual(const TScriptValue& left, const TScriptValue& right)
{
    return Equal(left, right);
}

} // namespace framework
