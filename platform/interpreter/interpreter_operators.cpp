// Arithmetic, logic and comparison on script values.
#include "platform/interpreter/interpreter_ast.h"
#include "platform/interpreter/interpreter_error.h"
#include "platform/runtime/text_compare.h"

#include <cmath>
#include <limits>

namespace {

// Indexed directly by TOperator, so the entries must stay in the enum's order. The minus stands
// twice, as the binary operator and at the end as the sign.
const char16_t* const OperatorNames[] = {u"+", u"-", u"*", u"/", u"div", u"mod", u"and", u"or", u"xor",
                                         u"=", u"<>", u"<", u">", u"<=", u">=", u"not", u"-"};

// Never returns, so a case or function may end with this call and need neither a break nor a
// return value.
[[noreturn]] void Mismatch(TOperator Op, const TInterpreterValue& A, const TInterpreterValue& B)
{
    throw EInterpreterFault(QStringLiteral("Operator '%1' cannot take %2 and %3")
                                .arg(QString::fromUtf16(OperatorNames[Op]), A.KindName(), B.KindName()));
}

// Integers wrap around instead of overflowing.
int64_t Wrap(uint64_t Value)
{
    // Callers compute in uint64_t, where overflow is defined, and convert back here:
    // 9223372036854775807 + 1 comes out as -9223372036854775808.
    return static_cast<int64_t>(Value);
}

// Anything but add, subtract and multiply is taken as division, so callers must pass no other
// operator.
TInterpreterValue Real(TOperator Op, double A, double B)
{
    switch (Op) {
    case opAdd:
        return A + B;
    case opSub:
        return A - B;
    case opMul:
        return A * B;
    default:
        // Also true for -0.0, so neither zero is ever divided by.
        if (B == 0)
            throw EInterpreterFault(QStringLiteral("Division by zero"));
        return A / B;
    }
}

// Takes the arithmetic and bitwise operators only; whatever has no case of its own ends up as xor.
TInterpreterValue Integer(TOperator Op, int64_t A, int64_t B)
{
    switch (Op) {
    case opAdd:
        return Wrap(uint64_t(A) + uint64_t(B));
    case opSub:
        return Wrap(uint64_t(A) - uint64_t(B));
    case opMul:
        return Wrap(uint64_t(A) * uint64_t(B));
    // The slash gives a real even for two integers: 7 / 2 is 3.5, while 7 div 2 is 3.
    case opDivide:
        return Real(Op, double(A), double(B));
    case opDiv:
    case opMod:
        if (B == 0)
            throw EInterpreterFault(QStringLiteral("Division by zero"));
        // Negating through Wrap avoids the overflow: the smallest int64_t div -1 gives itself
        // again, and any number mod -1 is 0.
        if (B == -1) // the one quotient that does not fit
            return Op == opDiv ? Wrap(0 - uint64_t(A)) : int64_t(0);
        // Both round toward zero: -7 div 2 is -3 and -7 mod 2 is -1.
        return Op == opDiv ? A / B : A % B;
    case opAnd:
        return A & B;
    case opOr:
        return A | B;
    default:
        return A ^ B;
    }
}

// <0, 0 or >0 for two values that can be ordered; raises for any other pair.
int Compare(TOperator Op, const TInterpreterValue& A, const TInterpreterValue& B)
{
    // Integers are compared as they are, because a double cannot tell apart all values beyond
    // 2^53, and a subtraction could overflow.
    if (A.Kind() == vkInteger && B.Kind() == vkInteger)
        return A.Integer() < B.Integer() ? -1 : A.Integer() > B.Integer() ? 1 : 0;
    if (A.IsNumber() && B.IsNumber()) {
        const double a = A.Number();
        const double b = B.Number();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (A.Kind() == vkText && B.Kind() == vkText)
        return CompareStr(A.Text(), B.Text());
    // False orders before true.
    if (A.Kind() == vkBoolean && B.Kind() == vkBoolean)
        return int(A.Boolean()) - int(B.Boolean());
    Mismatch(Op, A, B);
}

// Equality over any two values: values of different kinds (numbers aside) differ, and
// objects are equal when they are the same object.
bool Equal(const TInterpreterValue& A, const TInterpreterValue& B)
{
    if (A.IsNumber() && B.IsNumber())
        return Compare(opEq, A, B) == 0;
    // Unlike ordering, this does not raise: 1 = '1' is false, but 1 < '1' ends in Mismatch.
    if (A.Kind() != B.Kind())
        return false;
    switch (A.Kind()) {
    case vkNil:
        return true;
    case vkBoolean:
        return A.Boolean() == B.Boolean();
    case vkText:
        return A.Text() == B.Text();
    case vkObject:
        return A.Obj() == B.Obj();
    default:
        return false;
    }
}

} // namespace

TInterpreterValue ApplyOperator(TOperator Op, const TInterpreterValue& A, const TInterpreterValue& B,
                                int64_t MaxText)
{
    switch (Op) {
    case opAdd:
        if (A.Kind() == vkText && B.Kind() == vkText) {
            // Checked before the joined text is built; a result of exactly MaxText characters
            // still passes.
            if (A.Text().size() + B.Text().size() > MaxText)
                throw EInterpreterFault(QStringLiteral("Text longer than %1 characters").arg(MaxText));
            return A.Text() + B.Text();
        }
        [[fallthrough]];
    case opSub:
    case opMul:
    case opDivide:
        // Two integers stay integers except under the slash; one real operand makes the whole
        // operation real.
        if (A.Kind() == vkInteger && B.Kind() == vkInteger)
            return Integer(Op, A.Integer(), B.Integer());
        if (A.IsNumber() && B.IsNumber())
            return Real(Op, A.Number(), B.Number());
        Mismatch(Op, A, B);
    case opDiv:
    case opMod:
        if (A.Kind() == vkInteger && B.Kind() == vkInteger)
            return Integer(Op, A.Integer(), B.Integer());
        Mismatch(Op, A, B);
    case opAnd:
    case opOr:
    case opXor:
        // Booleans combine logically and integers bit by bit, as in 6 and 3 = 2. A mix of the two
        // raises.
        if (A.Kind() == vkBoolean && B.Kind() == vkBoolean) {
            if (Op == opAnd)
                return A.Boolean() && B.Boolean();
            if (Op == opOr)
                return A.Boolean() || B.Boolean();
            return A.Boolean() != B.Boolean();
        }
        if (A.Kind() == vkInteger && B.Kind() == vkInteger)
            return Integer(Op, A.Integer(), B.Integer());
        Mismatch(Op, A, B);
    case opEq:
        return Equal(A, B);
    case opNe:
        return !Equal(A, B);
    case opLt:
        return Compare(Op, A, B) < 0;
    case opGt:
        return Compare(Op, A, B) > 0;
    case opLe:
        return Compare(Op, A, B) <= 0;
    case opGe:
        return Compare(Op, A, B) >= 0;
    default:
        break;
    }
    // Reached by operators without a case above, such as opNot and opNeg, which take one operand.
    Mismatch(Op, A, B);
}
