// Functions of shared libraries declared with "external": a library the test suite
// builds, and glibc's abs.
#include "Libs/services/script_library/script_host_policy.h"

#include "support/qstring_print.h"
#include "Libs/services/support/script_run.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// The macro must expand to a string literal for QStringLiteral to accept it. The same text is
// written into the declarations, allowed by the policy and expected in the error messages, so the
// three always agree.
const QString TestLib = QStringLiteral(HT_SCRIPT_TEST_LIB);

// The declaration of a function of the test library.
QString Declare(const QString& header, const QString& function, const QString& library = TestLib)
{
    // The line break gives each declaration a line of its own, and the expected errors depend on
    // it: a call after one declaration is reported with "1:", after two with "2:". The three texts
    // are filled in by one arg call, so a percent sign inside one of them is not taken for a
    // placeholder.
    return QStringLiteral("function %1; external '%2' name '%3';\n").arg(header, library, function);
}

class ScriptLibrary : public ::testing::Test
{
protected:
    // The libraries have to be allowed before the policy is moved away, because the local pointer
    // is empty afterwards.
    void SetUp() override
    {
        auto policy = std::make_unique<TScriptHostPolicy>();
        policy->AllowLibrary(TestLib);
        policy->AllowLibrary(QStringLiteral("libc.so.6"));
        // Allowed although it does not exist: otherwise the policy would refuse it first and the
        // test for a missing library would never reach the loading error.
        policy->AllowLibrary(QStringLiteral("no-such-lib.so"));
        SetScriptHostPolicy(std::move(policy));
    }
    // Puts the default policy back, so the permissions of one test do not reach the next. It also
    // runs after a failed assertion.
    void TearDown() override { SetScriptHostPolicy(nullptr); }
};

} // namespace

TEST_F(ScriptLibrary, ArgumentsAndResultsByTypeCode)
{
    // The name a script uses and the name in the library are independent, as cabs and abs show.
    // The function tl_wide is declared three times with different result types, so one value,
    // 0x12345678, shows how each type narrows it: 0x5678 for word, all of it for integer, 0x78 for
    // boolean.
    const QString script = Declare(u"add(a, b: integer): integer"_qs, u"tl_add"_qs)
                           + Declare(u"twice(w: word): word"_qs, u"tl_word_twice"_qs)
                           + Declare(u"negate(b: boolean): boolean"_qs, u"tl_not"_qs)
                           + Declare(u"code(c: char): integer"_qs, u"tl_code"_qs)
                           + Declare(u"len(s: pchar): integer"_qs, u"tl_length"_qs)
                           + Declare(u"first(s: pchar): integer"_qs, u"tl_first"_qs)
                           + Declare(u"wideword(): word"_qs, u"tl_wide"_qs)
                           + Declare(u"wideint(): integer"_qs, u"tl_wide"_qs)
                           + Declare(u"widebool(): boolean"_qs, u"tl_wide"_qs)
                           + Declare(u"touch()"_qs, u"tl_touch"_qs)
                           + Declare(u"cabs(x: integer): integer"_qs, u"abs"_qs, u"libc.so.6"_qs)
                           + u"a := add(40, 2); w := twice(40000); t := negate(false); f := negate(true);"
                             "c := code('Жz'); n := len('héllo'); p := first('Ж'); ww := wideword(); wi := wideint();"
                             "wb := widebool(); none := touch(); m := cabs(-7);"_qs;
    auto parser = Ran(script);
    const struct
    {
        const char16_t* Name;
        // Results are compared as integers, Booleans included. Twice 40000 is 80000, which leaves
        // 14464 in 16 bits. From 'Жz' a char parameter takes the first character, 0x416, and a
        // function declared without a result reads as 0.
        int32_t Expected;
    } cases[] = {
        {u"a", 42},
        {u"w", 80000 & 0xFFFF}, // a word result keeps 16 bits
        {u"t", 1},
        {u"f", 0},
        {u"c", 0x416},
        {u"n", 5},
        {u"p", 0x416}, // pchar text arrives as UTF-16
        {u"ww", 0x5678},
        {u"wi", 0x12345678},
        {u"wb", 0x78}, // a Boolean result keeps its low 8 bits
        {u"none", 0},
        {u"m", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Var(*parser, QString::fromUtf16(c.Name)), TScriptValue(c.Expected))
            << QString::fromUtf16(c.Name).toStdString();
}

TEST_F(ScriptLibrary, TypesALibraryCannotTakeFailAtTheCall)
{
    // Read once before the refused call and once after it. Equal readings show that tl_add was not
    // entered in between.
    const QString calls = Declare(u"calls(): integer"_qs, u"tl_calls"_qs);
    // Text reaches libraries only as pchar.
    EXPECT_EQ(RunError(Declare(u"slen(s: string): integer"_qs, u"tl_length"_qs) + u"x := slen('a');"_qs),
              u"1: Incorrect external function parameter type"_qs);
    // The result type is checked before the function runs.
    auto parser = Compiled(calls + Declare(u"addf(a, b: integer): double"_qs, u"tl_add"_qs)
                           + u"before := calls(); x := addf(1, 2);"_qs);
    // The run stops at addf, but the variable assigned by the statement ahead of it keeps its
    // value and can still be read from this parser.
    EXPECT_EQ(RunErrorOf(*parser), u"2: Incorrect external function result type"_qs);
    // A second parser takes the later reading, so the comparison needs a count that is kept by the
    // library and not by a parser.
    auto after = Ran(calls + u"after := calls();"_qs);
    EXPECT_EQ(Var(*after, u"after"_qs), Var(*parser, u"before"_qs));
}

TEST_F(ScriptLibrary, ALibraryOrFunctionThatIsMissingFailsAtItsCall)
{
    const QString missing = Declare(u"f(): integer"_qs, u"f"_qs, u"no-such-lib.so"_qs);
    // Never called: the script runs.
    EXPECT_EQ(RunError(missing + u"x := 1;"_qs), u"(no error)"_qs);

    auto parser = Compiled(missing + u"x := 1;"_qs);
    TVariantParams frame(1);
    // The second pass checks that a failed load is not remembered as a success: the same call must
    // raise the same error again.
    for (int call = 0; call < 2; ++call) {
        try {
            parser->ExtCallFunction(u"f"_qs, frame, 0);
            ADD_FAILURE() << "the library loaded";
        } catch (const EParserException& e) {
            // Called directly by the host, the function fails without the line prefix that errors
            // of a running script carry.
            EXPECT_EQ(e.Message(), u"Can't load library 'no-such-lib.so'"_qs);
        }
    }

    // Here the library loads and the lookup of the name fails, so the message gives both the
    // function and the module.
    EXPECT_EQ(RunError(Declare(u"g(): integer"_qs, u"no_such_function"_qs) + u"x := g();"_qs),
              QStringLiteral("1: Function 'no_such_function' not found in module '%1'").arg(TestLib));
}

TEST_F(ScriptLibrary, ALibraryTheHostDidNotAllowIsRefusedAtTheCall)
{
    const QString script = Declare(u"cos(x: integer): integer"_qs, u"cos"_qs, u"libm.so.6"_qs);
    // Compiling with the declaration raises nothing, which shows that the policy is consulted no
    // earlier than the call.
    EXPECT_EQ(CompileError(script + u"x := 1;"_qs), u"(no error)"_qs);
    EXPECT_EQ(RunError(script + u"x := cos(0);"_qs),
              u"1: Loading the library 'libm.so.6' is not allowed by the host"_qs);

    SetScriptHostPolicy(nullptr); // the default allows no library at all
    // The fixture had allowed this same library, so the refusal can come only from the policy
    // having been replaced.
    EXPECT_EQ(RunError(Declare(u"add(a, b: integer): integer"_qs, u"tl_add"_qs) + u"x := add(1, 2);"_qs),
              QStringLiteral("1: Loading the library '%1' is not allowed by the host").arg(TestLib));
}
