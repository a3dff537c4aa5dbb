// The value rules, operand kind by operand kind.
#include "Libs/services/script/script_operators.h"

#include "support/qstring_print.h"
#include "Libs/services/support/script_run.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// One operation with two operands. The operator is given as it is written in a script and
// converted by OperatorOf. Cases that must raise leave the expected value empty, as it is not
// looked at.
struct OperatorCase
{
    TScriptValue left;
    const char* op;
    TScriptValue right;
    TScriptValue expected;
};

// Makes a text value; the literal is read as Latin-1.
TScriptValue T(const char* s)
{
    return TScriptValue(QString::fromLatin1(s));
}

} // namespace

TEST(ScriptOperators, ResultsByTheKindsOfTheOperands)
{
    const TScriptValue empty;
    // The kind of the result matters as much as its number. A date plus a number stays a date, but
    // the difference of two dates is a plain number. 46341 * 46341 is 2147488281, above the 32-bit
    // maximum of 2147483647, so it becomes a floating value. "mod" takes the sign of its left
    // operand. Null carries through "+", while comparisons with it give a plain true or false.
    const OperatorCase cases[] = {
        {TScriptValue(7), "div", TScriptValue(2), TScriptValue(3)},
        {TScriptValue(-7), "mod", TScriptValue(2), TScriptValue(-1)},
        {TScriptValue(7.5), "div", TScriptValue(2), TScriptValue(4)}, // 7.5 rounds half to even: 8 div 2
        {TScriptValue(1.5), "+", TScriptValue(1), TScriptValue(2.5)},
        {TScriptValue::Byte(200), "+", TScriptValue::Smallint(-1), TScriptValue(199)},
        {TScriptValue::Date(45000.0), "+", TScriptValue(1), TScriptValue::Date(45001.0)},
        {TScriptValue::Date(45003.0), "-", TScriptValue::Date(45000.0), TScriptValue(3.0)},
        {T("3"), "-", T("1"), TScriptValue(2)}, // texts read as numbers for anything but "+"
        {T("a"), "+", T("b"), T("ab")},
        {empty, "+", T("b"), T("b")},
        {empty, "+", TScriptValue(2), TScriptValue(2)},
        {TScriptValue(true), "and", TScriptValue(false), TScriptValue(false)},
        {TScriptValue(true), "xor", TScriptValue(true), TScriptValue(false)},
        {TScriptValue(true), "&", TScriptValue(6), TScriptValue(6)}, // True is -1: all bits
        {TScriptValue(12), "&", TScriptValue(10), TScriptValue(8)},
        {TScriptValue(1), "shl", TScriptValue(31), TScriptValue(int32_t(0x80000000u))},
        {TScriptValue(true), "<", TScriptValue(false), TScriptValue(true)}, // -1 < 0
        {TScriptValue::Null(), "+", TScriptValue(1), TScriptValue::Null()},
        {TScriptValue::Null(), "=", TScriptValue::Null(), TScriptValue(true)},
        {TScriptValue::Null(), "=", TScriptValue(0), TScriptValue(false)},
        {TScriptValue::Null(), "<", TScriptValue(0), TScriptValue(true)},
        {T("10"), "<", T("9"), TScriptValue(true)}, // two texts compare as texts
        {T("10"), "<", TScriptValue(9), TScriptValue(false)},
        {TScriptValue(46341), "*", TScriptValue(46341), TScriptValue(2147488281.0)},
    };
    for (const OperatorCase& c : cases) {
        SCOPED_TRACE(ValueToText(c.left).toStdString() + ' ' + c.op + ' ' + ValueToText(c.right).toStdString());
        EXPECT_EQ(ApplyValues(c.left, OperatorOf(QString::fromLatin1(c.op)), c.right), c.expected);
    }
}

TEST(ScriptOperators, WhatCannotBeComputedRaisesInsteadOfGivingInfinity)
{
    // 1e308 * 10 exceeds the range of a double, and 1e300 is too large for the integers "div"
    // works with. "=<" is no operator; the conversion of its name stands inside the check as well,
    // so either call may raise.
    const OperatorCase cases[] = {
        {TScriptValue(1), "div", TScriptValue(0), {}},
        {TScriptValue(1), "mod", TScriptValue(0), {}},
        {TScriptValue(1.0), "/", TScriptValue(0.0), {}},
        {TScriptValue(1e308), "*", TScriptValue(10.0), {}},
        {T("x"), "*", TScriptValue(2), {}},
        {TScriptValue(1e300), "div", TScriptValue(2), {}},
        {TScriptValue(1), "=<", TScriptValue(2), {}},
        {TScriptValue::Array({TScriptValue(1)}), "+", TScriptValue(1), {}},
    };
    for (const OperatorCase& c : cases) {
        SCOPED_TRACE(ValueToText(c.left).toStdString() + ' ' + c.op + ' ' + ValueToText(c.right).toStdString());
        EXPECT_THROW(ApplyValues(c.left, OperatorOf(QString::fromLatin1(c.op)), c.right), Exception);
    }
}

TEST(ScriptOperators, ConversionsForConditionsAndCounters)
{
    EXPECT_TRUE(ValueToBoolean(T("TRUE")));
    EXPECT_FALSE(ValueToBoolean(T("0")));
    // An empty value counts as false, but Null cannot be decided and raises.
    EXPECT_FALSE(ValueToBoolean(TScriptValue()));
    EXPECT_THROW(ValueToBoolean(TScriptValue::Null()), Exception);
    // A half goes to the even neighbour, as for 7.5 above: 2.5 gives 2.
    EXPECT_EQ(ValueToInteger(TScriptValue(2.5)), 2);
    EXPECT_EQ(ValueToInteger(T(" 42 ")), 42);
    // 3e9 does not fit into 32 bits, and raising keeps it from being cut.
    EXPECT_THROW(ValueToInteger(TScriptValue(3e9)), Exception);
    // On a number "not" flips all bits, so 0 becomes -1; on a boolean it stays a boolean.
    EXPECT_EQ(NotValue(TScriptValue(0)), TScriptValue(-1));
    EXPECT_EQ(NotValue(TScriptValue(true)), TScriptValue(false));
    EXPECT_EQ(ValueToText(TScriptValue(0.1)), u"0.1"_qs);
}
