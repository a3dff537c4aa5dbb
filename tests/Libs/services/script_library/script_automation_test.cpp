// Automation objects: classes the host registers with the policy, made by
// "createoleobject" and reached through their dispatch interface.
#include "Libs/services/script_library/script_automation.h"
#include "Libs/services/script_library/script_host_policy.h"

#include "support/qstring_print.h"
#include "Libs/services/support/script_run.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// A counter with a property "Value", a method "Add" and a method "Echo" that tells what
// arrived; it records each call's kind.
class TCounterObject : public TDispatchObject
{
public:
    // These numbers are also the positions in the names array of GetIDOfName, so both must keep
    // the same order.
    enum : int32_t { idValue, idAdd, idEcho };

    // Looks the name up without regard to case, so "VALUE" and "value" reach the same member; -1
    // tells the caller that the member is unknown.
    int32_t GetIDOfName(const QString& Name) override
    {
        static const char* const names[] = {"value", "add", "echo"};
        for (int32_t id = 0; id < 3; ++id)
            if (Name.compare(QLatin1String(names[id]), Qt::CaseInsensitive) == 0)
                return id;
        return -1;
    }

    // Records the kind of the call before anything else, then acts by member number. Reading and
    // writing "Value" share one case and differ only in the put bit.
    TScriptValue Invoke(int32_t DispID, uint8_t Kind, const TAutomationArgs& Args) override
    {
        Kinds << Kind;
        switch (DispID) {
        case idValue:
            // A write carries the new value as its last argument, so a put needs at least one. The
            // case then returns the stored value for reads and writes alike.
            if (Kind & acPropertyPut)
                Value = Args.back().Integer;
            return TScriptValue(Value);
        // Adds up the Integer field of whatever arrives, without looking at the argument kinds.
        case idAdd: {
            int32_t sum = 0;
            for (const TAutomationArg& arg : Args)
                sum += arg.Integer;
            return TScriptValue(sum);
        }
        // Reached for idEcho. Each argument becomes a letter for its kind, t, b or i, followed by
        // its content, so the text shows how script values were converted on the way.
        default: {
            QStringList seen;
            for (const TAutomationArg& arg : Args)
                seen << (arg.Kind == TAutomationArg::akText ? u't' + arg.Text
                                                            : (arg.Kind == TAutomationArg::akBoolean ? u'b' : u'i')
                                                                  + QString::number(arg.Integer));
            return TScriptValue(seen.join(u' '));
        }
        }
    }

    int32_t Value = 0;
    // One entry for each Invoke, in call order.
    QList<uint8_t> Kinds;
};

class ScriptAutomation : public ::testing::Test
{
protected:
    // The policy is global, so it has to be in place before a script runs. The factory captures
    // the fixture and stores each new object in Made, which lets a test look at the object the
    // script is working on.
    void SetUp() override
    {
        auto policy = std::make_unique<TScriptHostPolicy>();
        policy->RegisterAutomationClass(u"Test.Counter"_qs, [this] {
            Made = std::make_shared<TCounterObject>();
            return Made;
        });
        SetScriptHostPolicy(std::move(policy));
    }
    // Puts the default policy back, so that no factory pointing to this fixture stays behind for
    // later tests.
    void TearDown() override { SetScriptHostPolicy(nullptr); }

    // Shares ownership with the script, and holds only the object made last.
    std::shared_ptr<TCounterObject> Made;
};

} // namespace

TEST_F(ScriptAutomation, MethodsAndPropertiesGoThroughTheDispatchInterface)
{
    // The class was registered as "Test.Counter", so writing 'test.COUNTER' here shows that class
    // names ignore case as well.
    auto parser = Ran(u"o := CreateOleObject('test.COUNTER'); o.Value := 5; same := o; same.value := 6;"
                      "v := o.VALUE; sum := o.add(2, 3); seen := o.Echo(1, true, 'x', false);"_qs);
    ASSERT_TRUE(Made);
    EXPECT_EQ(Made->Value, 6); // both variables share the one object
    EXPECT_EQ(Var(*parser, u"v"_qs), TScriptValue(6));
    EXPECT_EQ(Var(*parser, u"sum"_qs), TScriptValue(5));
    EXPECT_EQ(Var(*parser, u"seen"_qs), TScriptValue(u"i1 b-1 tx b0"_qs)); // True arrives as -1
    // Two writes, one read and two method calls, in script order. A read and a method call arrive
    // with the same kind, so the object cannot tell them apart by it.
    EXPECT_EQ(Made->Kinds, (QList<uint8_t>{acPropertyPut, acPropertyPut, acMethodOrGet, acMethodOrGet, acMethodOrGet}));

    // A property write gives 0, whatever the member answers.
    TVariantParams frame{TScriptValue(9)};
    // Invoke itself answers 9 here, the new value, so the 0 comes from InvokeAutomation. The frame
    // holds the one argument that the final 1 counts.
    EXPECT_EQ(InvokeAutomation(*Made, u"value"_qs, acPropertyPut, frame, 1), TScriptValue(0));
    EXPECT_EQ(Made->Value, 9);
}

TEST_F(ScriptAutomation, WhatAutomationRefusesRaisesAtTheCall)
{
    const QString make = u"o := CreateOleObject('Test.Counter');\n"_qs;
    // One argument more than the limit; the last check of this test passes exactly 15 and
    // succeeds.
    const QString many = u"x := o.add(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);"_qs;
    const struct
    {
        QString Script;
        QString Error;
    } cases[] = {
        {make + u"o.foo(1);"_qs, u"1: Method unknown: foo"_qs},
        {make + u"x := o.bar;"_qs, u"1: Method unknown: bar"_qs},
        {make + u"x := o.add(1.5);"_qs,
         u"1: The automation member \"add\" cannot take a floating number: only integers, Booleans and text are "
         "passed to automation objects"_qs},
        {make + many, u"1: The automation member \"add\" is given 16 arguments: at most 15 are passed"_qs},
        {u"x := 0;\no := CreateOleObject('Excel.Application');"_qs,
         u"1: No automation class 'Excel.Application' is registered with the host"_qs},
    };
    // Each row runs as a script of its own with a new object, so an error in one leaves nothing
    // behind for the next.
    for (const auto& c : cases)
        EXPECT_EQ(RunError(c.Script), c.Error) << c.Script.toStdString();
    EXPECT_EQ(RunError(make + u"x := o.add(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);"_qs),
              u"(no error)"_qs);
}

TEST(ScriptHostPolicy, TheDefaultAllowsOnlyWhatWasRegistered)
{
    // Null brings back the default policy, so the test does not depend on what ran before it.
    SetScriptHostPolicy(nullptr);
    EXPECT_THROW(RequireProgram(u"ls"_qs), Exception);
    EXPECT_THROW(RequireLibrary(u"libc.so.6"_qs), Exception);
    // An unknown class gives an empty result here and no exception.
    EXPECT_FALSE(ScriptHostPolicy().CreateAutomationObject(u"Test.Counter"_qs));
    try {
        RequireProgram(u"rm"_qs);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Starting the program 'rm' is not allowed by the host"_qs);
    }
    // Changes the policy now installed, so the two names refused above pass from here on.
    ScriptHostPolicy().AllowProgram(u"ls"_qs);
    ScriptHostPolicy().AllowLibrary(u"libc.so.6"_qs);
    EXPECT_NO_THROW(RequireProgram(u"ls"_qs));
    EXPECT_NO_THROW(RequireLibrary(u"libc.so.6"_qs));
    // Program names are compared with their case, unlike automation class names: allowing "ls"
    // does not allow "LS".
    EXPECT_THROW(RequireProgram(u"LS"_qs), Exception);
    // Installing the default again also drops the names just allowed, which keeps them from
    // leaking into other tests.
    SetScriptHostPolicy(nullptr);
    EXPECT_THROW(RequireProgram(u"ls"_qs), Exception);
}
