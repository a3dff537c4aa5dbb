/*
 * Runs whole scripts and checks the variables they leave behind or the error they end with. Ran
 * compiles and runs a script in one step; Compiled only prepares it, so that a test can set
 * variables first or run it several times. Var reads a variable afterwards, and RunError and
 * RunErrorOf return "line: message" with lines counted from 0. The cases cover expressions,
 * statements, procedures, exceptions and the limits of the interpreter.
 */
#include "support/qstring_print.h"
#include "Libs/services/support/script_run.h"

#include <gtest/gtest.h>

namespace script_run_test {

using namespace framework;

namespace {

struct ExpressionCase
{
    const char16_t* expression;
    TScriptValue expected;
};

TScriptValue Text(const char16_t* s)
{
    return TScriptValue(QString::fromUtf16(s));
}

} // namespace

TEST(ScriptRun, ExpressionsFollowTheLanguagesPrecedence)
{
    // Several results differ from what usual precedence would give, so they should not be
    // "corrected". "12 div 2 * 3" is 12 div 6. "-16 shr 28" shifts in zeros: the bits FFFFFFF0
    // moved right by 28 leave 15. "not true and false" is (not true) and false; applied to the
    // whole it would be true.
    const ExpressionCase cases[] = {
        {u"2 + 3 * 4", TScriptValue(14)},
        {u"10 - 4 div 2", TScriptValue(3)},  // one level, left to right
        {u"2 * -3", TScriptValue(-3)},       // 2 * 0, then minus 3
        {u"-5 + 2", TScriptValue(-3)},
        {u"12 div 2 * 3", TScriptValue(2)},  // "*" binds to the operand before it
        {u"(1 + 2) * (3 + 4)", TScriptValue(21)},
        {u"7 / 2", TScriptValue(3.5)},
        {u"6 / 3", TScriptValue(2.0)},       // "/" always gives a floating value
        {u"7 mod 3", TScriptValue(1)},
        {u"1 shl 4", TScriptValue(16)},
        {u"-16 shr 28", TScriptValue(15)},
        {u"6 & 3", TScriptValue(2)},
        {u"6 xor 3", TScriptValue(5)},
        {u"'ab' + 'cd'", Text(u"abcd")},
        {u"'5' + 1", TScriptValue(6)},       // a text meeting a number becomes a number
        {u"'2.5' * 2", TScriptValue(5.0)},
        {u"true", TScriptValue(true)},
        {u"true + 0", TScriptValue(-1)},     // True counts as -1
        {u"3 > 2", TScriptValue(true)},
        {u"'abc' < 'abd'", TScriptValue(true)},
        {u"2 <> 2", TScriptValue(false)},
        {u"2 >= 3", TScriptValue(false)},
        {u"1 = 1.0", TScriptValue(true)},
        {u"1 + 1 = 2 and 3 > 2", TScriptValue(true)},
        {u"1 = 2 or 2 = 2", TScriptValue(true)},
        {u"1 = 1 or 1 = 2 and 1 = 2", TScriptValue(true)},  // "and" before "or"
        {u"not 1 = 2", TScriptValue(true)},  // over the whole comparison
        {u"not true and false", TScriptValue(false)},
        {u"2147483647 + 1", TScriptValue(2147483648.0)},  // no silent wrap
        {u"nil", TScriptValue(0)},
    };
    for (const ExpressionCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.expression).toStdString());
        // Each expression gets a parser of its own, so no value is carried over from the case
        // before.
        auto parser = Ran(QStringLiteral("x := ") + QString::fromUtf16(c.expression) + QStringLiteral(";"));
        EXPECT_EQ(Var(*parser, u"x"_qs), c.expected);
    }
}

TEST(ScriptRun, TheCharactersOfATextAreReadAndWritten)
{
    // Characters count from 1. Reading beyond the end gives an empty text, whereas writing there
    // raises. Of an assigned text only the first character is used, so 'xyz' turns 'abc' into
    // 'axc'.
    auto parser = Ran(u"s := 'abc'; c := s[2]; out := s[9]; s[2] := 'xyz'; t := s;"_qs);
    EXPECT_EQ(Var(*parser, u"c"_qs), Text(u"b"));
    EXPECT_EQ(Var(*parser, u"out"_qs), Text(u""));
    EXPECT_EQ(Var(*parser, u"t"_qs), Text(u"axc"));
    EXPECT_EQ(RunError(u"s := 'abc';\ns[4] := 'x';"_qs), u"1: Character index 4 out of range (1..3)"_qs);
}

TEST(ScriptRun, ConditionsAndLoops)
{
    // "up" collects its digits in the order of the passes: 1, 12, 123. In the "sum" loop even
    // numbers are skipped before the test for "break", so 8 is passed over and the loop ends at 9
    // with 1 + 3 + 5 + 7.
    auto parser = Ran(
        u"if 1 > 2 then a := 1 else a := 2;\n"
        "if 1 < 2 then begin b := 1; b := b + 1; end;\n"
        "n := 0; while n < 5 do n := n + 1;\n"
        "up := 0; for i := 1 to 3 do up := up * 10 + i;\n"
        "down := 0; for j := 3 downto 1 do down := down * 10 + j;\n"
        "for k := 5 to 1 do never := 1;\n"
        "sum := 0; for m := 1 to 10 do begin if m mod 2 = 0 then continue; if m > 7 then break; sum := sum + m; end;\n"
        "w := 0; while true do begin w := w + 1; if w = 3 then break; end;"_qs);
    EXPECT_EQ(Var(*parser, u"a"_qs), TScriptValue(2));
    EXPECT_EQ(Var(*parser, u"b"_qs), TScriptValue(2));
    EXPECT_EQ(Var(*parser, u"n"_qs), TScriptValue(5));
    EXPECT_EQ(Var(*parser, u"up"_qs), TScriptValue(123));
    // The counter keeps the value of the last pass; it does not go one step past the limit.
    EXPECT_EQ(Var(*parser, u"i"_qs), TScriptValue(3));
    EXPECT_EQ(Var(*parser, u"down"_qs), TScriptValue(321));
    EXPECT_EQ(Var(*parser, u"j"_qs), TScriptValue(1));
    EXPECT_EQ(Var(*parser, u"k"_qs), TScriptValue(0)); // an empty loop leaves 0
    // The name is known from compilation, but its assignment did not run, so the value is still
    // empty.
    EXPECT_TRUE(Var(*parser, u"never"_qs).IsEmpty());
    EXPECT_EQ(Var(*parser, u"sum"_qs), TScriptValue(1 + 3 + 5 + 7));
    EXPECT_EQ(Var(*parser, u"w"_qs), TScriptValue(3));
}

TEST(ScriptRun, CaseTakesTheFirstMatchingLabelOrElse)
{
    const char16_t* script =
        u"case x of\n"
        "  1: r := 'one';\n"
        "  2 + 1: r := 'two';\n" // only a label's first token counts: this is 2
        "else r := 'other';\n"
        "end;";
    const std::pair<TScriptValue, const char16_t*> cases[] = {
        {TScriptValue(1), u"one"}, {TScriptValue(2), u"two"}, {TScriptValue(3), u"other"}};
    auto parser = Compiled(QString::fromUtf16(script));
    // One compiled script is run three times, with x set from outside before each run. The name is
    // given as "X" although the script writes "x": case does not matter.
    for (const auto& [x, r] : cases) {
        parser->SetVariable(u"X"_qs, x);
        parser->Run();
        EXPECT_EQ(Var(*parser, u"r"_qs), Text(r));
    }
    // Without a match and without "else" nothing is run and r keeps its 0. Labels may be texts as
    // well as numbers.
    auto noElse = Ran(u"r := 0; case 5 of 1: r := 1; 2: r := 2; end; case 'b' of 'a': t := 1; 'b': t := 2; end;"_qs);
    EXPECT_EQ(Var(*noElse, u"r"_qs), TScriptValue(0));
    EXPECT_EQ(Var(*noElse, u"t"_qs), TScriptValue(2));
}

TEST(ScriptRun, ExceptionsAreCaughtRaisedAndFinallyRuns)
{
    auto parser = Ran(
        u"try x := 1 div 0; except msg := 'caught'; end;\n"
        "try try y := 'a' + 1; finally f := 1; end; except g := 2; end;\n"
        "procedure p; begin try exit; finally h := 3; end; after := 1; end;\n"_qs.replace(
            u"procedure p; begin try exit; finally h := 3; end; after := 1; end;\n"_qs, QString())
        + u""_qs);
    EXPECT_EQ(Var(*parser, u"msg"_qs), Text(u"caught"));
    // 'a' + 1 fails, the inner "finally" sets f, and the error then goes on to the outer "except",
    // which sets g. Both values together show that "finally" does not swallow the error.
    EXPECT_EQ(Var(*parser, u"f"_qs), TScriptValue(1));
    EXPECT_EQ(Var(*parser, u"g"_qs), TScriptValue(2));
    // The last caught exception is still held after its handler has ended.
    EXPECT_TRUE(parser->CurrentException);

    // "raise" passes the caught exception on; before any was caught its message is empty.
    EXPECT_EQ(RunError(u"try z := 1 div 0; except raise; end;"_qs),
              u"0: Operation \"div\" do not applicable to \"1\" and \"0"_qs);
    EXPECT_EQ(RunError(u"x := 1;\nraise;"_qs), u"1: "_qs);

    // "exit" inside "try ... finally" still runs the finally part, then leaves.
    auto exits = Ran(u"procedure p; begin try exit; finally h := 3; end; after := 1; end;\np();"_qs);
    EXPECT_EQ(Var(*exits, u"h"_qs), TScriptValue(3));
    // The statement after the try is skipped, which shows that "exit" is resumed once the cleanup
    // is done.
    EXPECT_TRUE(Var(*exits, u"after"_qs).IsEmpty());
}

TEST(ScriptRun, ProceduresTakeArgumentsDefaultsAndGiveTheirResult)
{
    // "early" keeps the result set before its "exit". "fact" needs a frame of its own for each
    // call: n must still have its value after the inner call returns, or 10! would not come out as
    // 3628800.
    auto parser = Ran(
        u"function add(a, b = 10): integer; begin result := a + b; end;\n"
        "procedure nothing; begin end;\n"
        "function early(n); begin result := 1; if n > 0 then exit; result := 2; end;\n"
        "function fact(n); begin if n <= 1 then result := 1 else result := n * fact(n - 1); end;\n"
        "x := add(1, 2); y := add(5); z := nothing(); e := early(1); f := fact(10);\n"
        "after := 1;"_qs);
    EXPECT_EQ(Var(*parser, u"x"_qs), TScriptValue(3));
    EXPECT_EQ(Var(*parser, u"y"_qs), TScriptValue(15));
    EXPECT_TRUE(Var(*parser, u"z"_qs).IsEmpty()); // a procedure that never sets "result"
    EXPECT_EQ(Var(*parser, u"e"_qs), TScriptValue(1));
    EXPECT_EQ(Var(*parser, u"f"_qs), TScriptValue(3628800));
    EXPECT_EQ(Var(*parser, u"after"_qs), TScriptValue(1)); // "exit" in a call ends only the call
    // Missing arguments are filled from defaults, but one too many is refused.
    EXPECT_EQ(RunError(u"function add(a, b); begin end;\nx := add(1, 2, 3);"_qs),
              u"1: Invalid call to function \"add\": parameter number mismatch (2 expected)"_qs);
}

TEST(ScriptRun, RunTimeErrorsCarryTheirMessageAndTheirStatementsLine)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"a := 1;\nx := 1 = 1 = 1;", u"1: Error in expression (515)"},
        {u"a := 1;\nx := 'a' + 1;", u"1: Operation \"+\" do not applicable to \"a\" and \"1"},
        {u"a := 1;\nx := 1 / 0;", u"1: Operation \"/\" do not applicable to \"1\" and \"0"},
        {u"a := 1;\nx := 1 == 1;", u"1: Operation \"==\" do not applicable to \"1\" and \"1"},
        {u"procedure p; begin end;\n\np;", u"2: Statement expected but \"p\" found"},
        {u"x := 1;\nbegin x := 2; end;", u"1: 'begin' not allowed here"},
        {u"x := 1;\n\ny := foo(1);", u"2: Unknown function 'foo'"},
        {u"x := nil;\nx.foo();", u"1: Object not created. Method: foo"},
        {u"x := 7;\ny := x.caption;", u"1: No object has the handle 7: it was never handed out or is freed"},
        {u"x := 'abc';\ny := x.caption;", u"1: The value \"abc\" is no object"},
        {u"a := 1;\nx := 1 + * 2;", u"1: Error in expression (534)"},
        {u"function f(n); begin result := f(n + 1); end;\nx := f(1);",
         u"0: Calls and expressions nested deeper than 1000 levels"},
        {u"procedure p(a); begin for a := 1 to 2 do ; end;\np(1);",
         u"0: Can't use parameter as \"for\" variable"},
        {u"x := 'abc';\nif x then y := 1;",
         u"1: Could not convert variant of type (String) into type (Double)"},
    };
    for (const auto& [script, error] : cases)
        EXPECT_EQ(RunError(QString::fromUtf16(script)), QString::fromUtf16(error));
}

TEST(ScriptRun, TheExpressionStackHoldsOneHundredOperands)
{
    // Builds a sum with the given number of operands: sum(3) is "x := 1 + 1 + 1;".
    auto sum = [](int operands) {
        QString text = QStringLiteral("x := 1");
        for (int i = 1; i < operands; ++i)
            text += QStringLiteral(" + 1");
        return text + QLatin1Char(';');
    };
    auto parser = Ran(sum(100));
    EXPECT_EQ(Var(*parser, u"x"_qs), TScriptValue(100));
    // All operands of a sum wait on the stack together, so the 101st finds no room.
    EXPECT_EQ(RunError(u"a := 1;\n"_qs + sum(101)), u"1: Expression stack overflow"_qs);
    // A product needs one entry, however long.
    QString product = QStringLiteral("y := 1");
    // Multiplication is carried out as soon as its right operand is read, which leaves one entry
    // for 301 factors.
    for (int i = 0; i < 300; ++i)
        product += QStringLiteral(" * 1");
    EXPECT_EQ(Var(*Ran(product + QLatin1Char(';')), u"y"_qs), TScriptValue(1));
}

TEST(ScriptRun, AStrayBreakEndsOnlyItsOwnRun)
{
    auto parser = Compiled(u"n := n + 1; break; after := 1;"_qs);
    parser->SetVariable(u"n"_qs, TScriptValue(0));
    // Both runs add 1 before they reach "break". If the first one left its "break" pending, the
    // second would stop too early and n would stay at 1.
    parser->Run();
    parser->Run();
    EXPECT_EQ(Var(*parser, u"n"_qs), TScriptValue(2));
    EXPECT_TRUE(Var(*parser, u"after"_qs).IsEmpty());
}

TEST(ScriptRun, EachErrorCarriesItsOwnPosition)
{
    auto parser = Compiled(u"x := 1;\nif y = 1 then z := 1 div 0;\nw := 'a' - 1;"_qs);
    parser->SetVariable(u"y"_qs, TScriptValue(1));
    EXPECT_EQ(RunErrorOf(*parser), u"1: Operation \"div\" do not applicable to \"1\" and \"0"_qs);
    parser->SetVariable(u"y"_qs, TScriptValue(2));
    EXPECT_EQ(RunErrorOf(*parser), u"2: Operation \"-\" do not applicable to \"a\" and \"1"_qs);
    // An error a script handler caught does not hold the place of the next one.
    auto handled = Compiled(u"try x := 1 div 0; except end;\n\ny := foo();"_qs);
    EXPECT_EQ(RunErrorOf(*handled), u"2: Unknown function 'foo'"_qs);
}

TEST(ScriptRun, TextsBuiltInALoopAreAppendedInPlace)
{
    // Each pass adds 'ab' and then 'x', three characters, so 1000 passes give 3000. The literal
    // and the variable are both appended, and "n := s" reads the finished text once more.
    auto parser = Ran(u"s := ''; t := 'x'; for i := 1 to 1000 do begin s := s + 'ab'; s := s + t; end; n := s;"_qs);
    const TScriptValue s = Var(*parser, u"s"_qs);
    // The built text must still present itself as an ordinary string value before its content is
    // read.
    ASSERT_EQ(s.Kind(), vkString);
    EXPECT_EQ(s.AsString().size(), 3000);
    EXPECT_EQ(s.AsString().left(6), u"abxabx"_qs);
    // A number added to a text in that form still follows the value rules.
    EXPECT_EQ(Var(*Ran(u"s := '5'; s := s + 1;"_qs), u"s"_qs), TScriptValue(6));
}

} // namespace script_run_test
