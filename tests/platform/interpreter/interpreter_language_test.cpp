// The language: expressions, statements, routines and names.
#include "platform/interpreter/interpreter_test_util.h"

#include <gtest/gtest.h>

// Each expression is shown through ShowMessage, so the table fixes the printed form as well as the
// value: a real without a fraction prints like an integer, as 2.5e1 gives 25. On integers the
// logical operators work bit by bit: 6 and 3 is 110 and 011, giving 010 = 2, and not 0 sets every
// bit, giving -1. The sign of mod follows the left operand.
TEST(InterpreterLanguage, ExpressionsGiveTheirValues)
{
    const struct
    {
        const char* Expression;
        const char* Shown;
    } cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"-2 * -3", "6"},
        {"7 div 2", "3"},
        {"-7 mod 3", "-1"},
        {"7 / 2", "3.5"},
        {"1.5 + 1", "2.5"},
        {"2.5e1", "25"},
        {"$FF", "255"},
        {"9223372036854775807 + 1", "-9223372036854775808"}, // integers wrap
        {"'it''s' + #65#$42", "it'sAB"},
        {"'a' < 'b'", "True"},
        {"'B' < 'a'", "True"}, // ordinal order of texts
        {"3 = 3.0", "True"},
        {"2 <> 2", "False"},
        {"(1 <= 1) and (2 >= 3)", "False"},
        {"not (1 > 2) or False", "True"},
        {"True xor True", "False"},
        {"6 and 3", "2"},
        {"6 or 1", "7"},
        {"not 0", "-1"},
        {"nil = nil", "True"},
        {"'' = nil", "False"},
        {"1 = '1'", "False"},
        {"(1 > 2) and (1 div 0 = 0)", "False"}, // and stops at a False left side
        {"(1 < 2) or (1 div 0 = 0)", "True"},
    };
    // The division by zero on the right of "and" and "or" would end the script with an error, so
    // these cases pass only if that side is not evaluated.
    TRecordingProgram p;
    for (const auto& c : cases)
        EXPECT_EQ(p.Run(Main(u"ShowMessage("_qs + QString::fromUtf8(c.Expression) + u")"_qs)).toStdString(), c.Shown)
            << c.Expression;
}

// Text positions count from 1, and 0 from Pos means not found. Copy clips its range to the text: a
// start of 0 acts as 1 without shortening the count, so Copy('abc', 0, 2) gives "ab", and a count
// past the end stops at the last character. Round takes 2.5 to 2 and 3.5 to 4, hence the sum 6,
// while Trunc cuts towards zero.
TEST(InterpreterLanguage, StandardRoutines)
{
    const struct
    {
        const char* Call;
        const char* Shown;
    } cases[] = {
        {"IntToStr(-42) + '!'", "-42!"},
        {"StrToInt(' 17') + 1", "18"},
        {"StrToIntDef('x', 5)", "5"},
        {"FloatToStr(0.25)", "0.25"},
        {"StrToFloat('2.5') * 2", "5"},
        {"Length('abc')", "3"},
        {"Copy('abcdef', 2, 3)", "bcd"},
        {"Copy('abc', 0, 2)", "ab"},
        {"Copy('abc', 3, 100)", "c"},
        {"Copy('abc', 9, 1) = ''", "True"},
        {"Pos('cd', 'abcdcd')", "3"},
        {"Pos('', 'abc')", "0"},
        {"UpperCase('aZ\u00e9')", "AZ\u00e9"}, // only ASCII letters change case
        {"LowerCase('AbC')", "abc"},
        {"'[' + Trim('  a b ' + #9) + ']'", "[a b]"},
        {"Chr(65) + Chr(97)", "Aa"},
        {"Ord('A') + Ord(True)", "66"},
        {"Abs(-3) + Abs(-1.5)", "4.5"},
        {"Round(2.5) + Round(3.5)", "6"}, // halves to even
        {"Trunc(-2.7)", "-2"},
    };
    TRecordingProgram p;
    for (const auto& c : cases)
        EXPECT_EQ(p.Run(Main(u"ShowMessage("_qs + QString::fromUtf8(c.Call) + u")"_qs)).toStdString(), c.Shown)
            << c.Call;
}

// The expected strings hold the messages of a run joined by single spaces, so they show the order
// and number of turns. A repeat body runs before its condition is tested, a for loop whose start
// lies past its end runs no turn, and exit leaves the whole program even from inside a loop.
TEST(InterpreterLanguage, Statements)
{
    const struct
    {
        const char* Body;
        const char* Shown;
    } cases[] = {
        {"x := 1; if x = 1 then ShowMessage('one') else ShowMessage('other')", "one"},
        {"x := 2; if x = 1 then ShowMessage('one') else if x = 2 then ShowMessage('two')", "two"},
        {"x := 0; while x < 3 do begin x := x + 1; ShowMessage(x) end", "1 2 3"},
        {"x := 5; repeat ShowMessage(x); x := x - 1 until x < 4", "5 4"},
        {"for x := 1 to 3 do ShowMessage(x)", "1 2 3"},
        {"for x := 3 downto 2 do ShowMessage(x)", "3 2"},
        {"for x := 2 to 1 do ShowMessage(x); ShowMessage('none')", "none"},
        {"x := 1; Inc(x); Inc(x, 10); Dec(x, 2); ShowMessage(x)", "10"},
        {"ShowMessage('a'); exit; ShowMessage('b')", "a"},
        {"for x := 1 to 10 do begin if x = 3 then exit; ShowMessage(x) end", "1 2"},
        {"begin ; ; end; ShowMessage(N + 1)", "11"},
    };
    TRecordingProgram p;
    // The shared declarations give every body the variable x and the constant N = 10, which is why
    // N + 1 shows 11.
    for (const auto& c : cases)
        EXPECT_EQ(p.Run(Main(QString::fromUtf8(c.Body), u"var x: Integer; const N = 10;"_qs)).toStdString(), c.Shown)
            << c.Body;
}

// Covers recursion, a Result kept through exit, parameters passed by value and a local variable
// hiding a global one.
TEST(InterpreterLanguage, ProceduresAndFunctions)
{
    TRecordingProgram p;
    const QString declarations = uR"(
var Total: Integer;
function Fact(N: Integer): Integer;
begin
  if N <= 1 then Result := 1 else Result := N * Fact(N - 1);
end;
function Sign(X: Integer): Text;
begin
  Result := 'zero';
  if X = 0 then exit;
  if X > 0 then Result := 'plus' else Result := 'minus';
end;
procedure Add(A, B: Integer; Note: string);
var Total: Integer; { a local one hides the global }
begin
  Total := A + B;
  ShowMessage(Note + IntToStr(Total));
  A := 0;
end;
function Answer: Integer;
begin
  Result := 42;
end;
)"_qs;
    // Add(x, 2, 'sum=') shows 5 + 2 = 7. Its assignments to A and to its own Total reach neither x
    // nor the global Total, which still show 5 and 1. Sign(0) exits early with the 'zero' stored
    // beforehand, and Answer is called with and without parentheses: 42 + 42 = 84.
    EXPECT_EQ(p.Run(Main(uR"(Total := 1; x := 5; Add(x, 2, 'sum='); ShowMessage(x); ShowMessage(Total);
ShowMessage(Fact(10)); ShowMessage(Sign(0) + Sign(3) + Sign(-3)); ShowMessage(Answer + Answer()))"_qs,
                         u"var x;"_qs + declarations))
                  .toStdString(),
              "sum=7 5 1 3628800 zeroplusminus 84");
}

// In "S := S + S + S" an append visible to the last operand would give "aaaa" in place of "aaa".
// The last case has a sum as its right operand, which must still read the old S: "ab" + "ca".
TEST(InterpreterLanguage, AddingToAVariableReadsItsValueBeforeTheOtherOperands)
{
    // "S := S + ..." appends to the variable's text in place: the operands still see the
    // variable as it was, in their order, and a value that shares the text keeps it.
    const struct
    {
        const char* Body;
        const char* Shown;
    } cases[] = {
        {"S := 'a'; T := S; S := S + 'b' + 'c'; ShowMessage(S + ',' + T)", "abc,a"},
        {"S := 'a'; S := S + S + S; ShowMessage(S)", "aaa"},
        {"S := 'a'; S := S + Change + S; ShowMessage(S)", "achanged:achanged:a"},
        {"S := 'a'; S := S + 'b' + IntToStr(1) + Length(S); ShowMessage(S)", ""},
        {"S := 1; S := S + 2 + 3; ShowMessage(S)", "6"},
        {"S := 'a'; S := (S + 'b') + ('c' + S); ShowMessage(S)", "abca"},
    };
    // Change alters S while the sum is being worked out. The first operand was read before the
    // call and stays "a"; the call returns "changed:a", and the S after it reads that new value
    // too.
    const QString declarations = u"var S, T; function Change; begin S := 'changed:' + S; Result := S end;"_qs;
    TRecordingProgram p;
    for (const auto& c : cases) {
        const QString body = QString::fromUtf8(c.Body);
        if (*c.Shown)
            EXPECT_EQ(p.Run(Main(body, declarations)).toStdString(), c.Shown) << c.Body;
        else // the operator fails on the integer, where the expression would have
            EXPECT_EQ(p.Error(Main(body, declarations)).toStdString(),
                      "Operator '+' cannot take text and integer at line 4, column 38")
                << c.Body;
    }
}

TEST(InterpreterLanguage, NamesKeywordsAndCommentsIgnoreCase)
{
    TRecordingProgram p;
    // The line breaks in this text matter: the // comment runs to the end of its line and would
    // otherwise swallow the rest of the program.
    EXPECT_EQ(p.Run(uR"(PROGRAM Mixed; VAR Count: INTEGER;
FUNCTION Twice(v): integer; BEGIN RESULT := V * 2 END;
Begin
  count := 2; (* a comment *) COUNT := twice(Count); // to the end of the line
  SHOWMESSAGE(INTTOSTR(cOuNt) + LowerCase('X')) { another }
END.)"_qs)
                  .toStdString(),
              "4x");
}

TEST(InterpreterLanguage, GlobalsStartAfreshAndTheSourceIsParsedOnlyWhenChanged)
{
    TRecordingProgram p;
    const QString source = Main(u"if x = nil then ShowMessage('fresh'); x := 1"_qs, u"var x;"_qs);
    EXPECT_EQ(p.Run(source), u"fresh"_qs);
    // The first run left x at 1. A value carried over would fail the nil test and show nothing.
    EXPECT_EQ(p.Run(source), u"fresh"_qs);
    // Two runs of the same source count as one parse; the different source below raises the count
    // to 2.
    EXPECT_EQ(p.Program.ParseCount(), 1);
    p.Run(Main(u"ShowMessage('other')"_qs));
    EXPECT_EQ(p.Program.ParseCount(), 2);
}
