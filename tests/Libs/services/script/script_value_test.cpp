/*
 * Checks the value type that scripts compute with: its kinds, how values compare and copy, and how
 * number literals are turned into values. Comparison is strict, so two values are equal only when
 * kind and content both match. Arrays act as separate copies, while automation objects are shared
 * and compared by identity.
 */
#include "Libs/services/script_library/script_automation.h"
#include "Libs/services/script/script_value.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// An automation object without members: values only hold and compare it.
class TNoMembers : public TDispatchObject
{
public:
    // Answers -1, meaning no such member, for every name.
    int32_t GetIDOfName(const QString&) override { return -1; }
    TScriptValue Invoke(int32_t, uint8_t, const TAutomationArgs&) override { return {}; }
};

} // namespace

TEST(ScriptValue, KindsAreKeptApartAndCompareByKindAndValue)
{
    EXPECT_TRUE(TScriptValue().IsEmpty());
    EXPECT_TRUE(TScriptValue::Null().IsNull());
    // A value never set and a Null are two different states, so testing for one does not cover the
    // other.
    EXPECT_NE(TScriptValue(), TScriptValue::Null());

    EXPECT_EQ(TScriptValue::Byte(200).Kind(), vkByte);
    EXPECT_EQ(TScriptValue::Byte(200).AsInteger(), 200);
    EXPECT_EQ(TScriptValue::Smallint(-5).AsInteger(), -5);
    EXPECT_EQ(TScriptValue::Date(45000.5).Kind(), vkDate);
    // The half day in the fraction survives.
    EXPECT_EQ(TScriptValue::Date(45000.5).AsDouble(), 45000.5);
    EXPECT_EQ(TScriptValue(u"é"_qs).AsString(), u"é"_qs);

    // Equal numbers of different kinds are different values here; the interpreter's
    // comparison converts.
    EXPECT_NE(TScriptValue(int32_t(1)), TScriptValue(1.0));
    EXPECT_NE(TScriptValue(int32_t(1)), TScriptValue::Byte(1));
    EXPECT_NE(TScriptValue(true), TScriptValue(int32_t(1)));
    EXPECT_EQ(TScriptValue(int32_t(7)), TScriptValue(int32_t(7)));

    // No conversion: another kind answers the neutral value.
    EXPECT_EQ(TScriptValue(u"12"_qs).AsInteger(), 0);
    EXPECT_EQ(TScriptValue(int32_t(12)).AsString(), QString());
}

TEST(ScriptValue, ArraysAreCopiedBeforeAChangeAndDispatchObjectsShared)
{
    TScriptValue a = TScriptValue::Array({TScriptValue(int32_t(1)), TScriptValue(u"x"_qs)});
    TScriptValue b = a;
    // Asking for the mutable array gives "b" its own items first; "a" still holds 1 afterwards.
    b.MutableArray()[0] = TScriptValue(int32_t(2));
    EXPECT_EQ(a.AsArray()[0], TScriptValue(int32_t(1)));
    EXPECT_EQ(b.AsArray()[0], TScriptValue(int32_t(2)));
    EXPECT_NE(a, b);
    b.MutableArray()[0] = TScriptValue(int32_t(1));
    EXPECT_EQ(a, b); // item by item

    auto object = std::make_shared<TNoMembers>();
    const TScriptValue d = TScriptValue::Dispatch(object);
    EXPECT_EQ(d.AsDispatch(), object.get());
    EXPECT_EQ(d, TScriptValue::Dispatch(object));
    // The two objects hold no data that could differ, yet they are unequal: only the same object
    // counts.
    EXPECT_NE(d, TScriptValue::Dispatch(std::make_shared<TNoMembers>()));
    // Reading an object or an array out of a value of another kind gives null or an empty array
    // and does not raise.
    EXPECT_EQ(TScriptValue().AsDispatch(), nullptr);
    EXPECT_TRUE(TScriptValue().AsArray().empty());
}

TEST(ScriptValue, NumberLiteralsAreIntegersUnlessTheyHaveAPoint)
{
    EXPECT_EQ(NumberLiteral(u"42"_qs), TScriptValue(int32_t(42)));
    EXPECT_EQ(NumberLiteral(u"2.5"_qs), TScriptValue(2.5));
    // The tokenizer passes "1.2.3" on as one number. It has a point, so the result is floating,
    // and as it cannot be read it becomes 0.0 without an error.
    EXPECT_EQ(NumberLiteral(u"1.2.3"_qs), TScriptValue(0.0));
    // Without a point the literal must fit 32 bits, whose largest value is 2147483647. A larger
    // one raises and is not turned into a floating number.
    EXPECT_THROW(NumberLiteral(u"99999999999"_qs), Exception);
}
