// Syntax and run-time errors with their places, and the limits that keep an untrusted
// script from hanging or exhausting memory.
#include "platform/interpreter/interpreter_test_util.h"

#include <gtest/gtest.h>

// Each message is compared whole, place included. Lines and columns count from 1, and the place is
// that of the token that gave the trouble: in "ShowMessage(1 div 0)" the call starts at column 18,
// the 1 is at column 30 and the reported column 32 is the operator. A missing ';' is reported at
// the token found in its stead, here on the next line.
TEST(InterpreterErrors, NameTheProblemAndItsPlace)
{
    const struct
    {
        const char* Source;
        const char* Message;
    } cases[] = {
        // Syntax.
        {"begin end.", "'program' expected but 'begin' found at line 1, column 1"},
        {"program P;\nbegin\n  x := 1\nend.", "Variable expected: 'x' at line 3, column 3"},
        {"program P;\nbegin\n  ShowMessage(1)\n  ShowMessage(2)\nend.", "';' expected but 'ShowMessage' found at line 4, column 3"},
        {"program P; begin ShowMessage('abc) end.", "Unterminated text at line 1, column 30"},
        {"program P; { open", "Unterminated comment at line 1, column 12"},
        {"program P; begin ShowMessage(1 + ) end.", "Expression expected but ')' found at line 1, column 34"},
        {"program P; begin end. x", "End of text expected but 'x' found at line 1, column 23"},
        {"program P; var a, A; begin end.", "Identifier redeclared: 'A' at line 1, column 19"},
        {"program P; begin Nope(1) end.", "Unknown routine 'Nope' at line 1, column 18"},
        {"program P; begin Length('a', 'b') end.", "'Length' takes 1 argument(s), not 2 at line 1, column 18"},
        {"program P; begin ShowMessage(1) := 2 end.", "Cannot assign to this at line 1, column 33"},
        {"program P; begin this.x := 2 end.", "Cannot assign to this at line 1, column 25"},
        {"program P; const C = x; begin end.", "Constant expected: 'x' at line 1, column 22"},
        {"program P; uses Files; begin end.", "'begin' expected but 'uses' found at line 1, column 12"},
        {"program P; begin ShowMessage(@) end.", "Unexpected character '@' at line 1, column 30"},
        // Run time.
        {"program P; begin ShowMessage(1 div 0) end.", "Division by zero at line 1, column 32"},
        {"program P; begin ShowMessage(1 + 'a') end.", "Operator '+' cannot take integer and text at line 1, column 32"},
        {"program P; begin if 1 then ; end.", "Boolean expected but integer found at line 1, column 21"},
        {"program P; begin ShowMessage(StrToInt('x1')) end.", "'x1' is not a valid integer value at line 1, column 30"},
        {"program P; begin ShowMessage(Chr(70000)) end.", "Character code 70000 out of range at line 1, column 30"},
        {"program P; begin ShowMessage(Round(1e300)) end.", "Invalid floating point operation at line 1, column 30"},
        {"program P; var i; begin for i := 'a' to 2 do ; end.", "Integer expected but text found at line 1, column 34"},
    };
    // One program object runs all the cases, so a failed script must leave nothing behind that
    // changes the outcome of the next one.
    TRecordingProgram p;
    for (const auto& c : cases)
        EXPECT_EQ(p.Error(QString::fromUtf8(c.Source)).toStdString(), c.Message) << c.Source;
}

// Each script is built to hit one limit before the others. Doubling 'ab' reaches 4096 characters
// after 11 turns, which is still allowed, and fails on the 12th, long before 10000 steps. The
// copying scripts hold a text of 10 * 2^8 = 2560 characters, under the length limit, but copying
// 2559 characters a turn alone passes 1,000,000 by turn 391 of 3000.
TEST(InterpreterErrors, LimitsStopRunawayScripts)
{
    const struct
    {
        const char* Source;
        const char* Message;
    } cases[] = {
        {"program P; begin while True do ; end.", "Step limit of 10000 exceeded"},
        {"program P; var i; begin for i := 1 to 9223372036854775807 do ; end.", "Step limit of 10000 exceeded"},
        {"program P; procedure R; begin R end; begin R end.", "Call depth limit of 50 exceeded"},
        {"program P; var s; begin s := 'ab'; while True do s := s + s end.", "Text longer than 4096 characters"},
        // Copying a long text at every turn, within the step and length limits.
        {"program P; var s, i; begin s := '0123456789'; for i := 1 to 8 do s := s + s;"
         " for i := 1 to 3000 do s := 'y' + Copy(s, 1, 2559) end.",
         "Text work limit of 1000000 characters exceeded"},
        {"program P; var s, t, i; begin s := '0123456789'; for i := 1 to 8 do s := s + s;"
         " for i := 1 to 3000 do begin t := s + 'y'; s := Copy(t, 2, 2560) end end.",
         "Text work limit of 1000000 characters exceeded"},
    };
    TRecordingProgram p;
    p.Program.MaxSteps = 10000;
    p.Program.MaxCallDepth = 50;
    p.Program.MaxTextLength = 4096;
    p.Program.MaxTextWork = 1'000'000;
    for (const auto& c : cases) {
        const QString message = p.Error(QString::fromUtf8(c.Source));
        // Only the start is compared, so these cases do not fix the place at which a limit is
        // noticed.
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.Message))) << c.Source << ": " << message.toStdString();
    }
    // Calls stop before they use up the thread's stack, whatever depth is allowed.
    p.Program.MaxCallDepth = 1 << 30;
    // With the depth limit out of reach, the 64 KiB stack allowance has to run out before the
    // 10000 steps still in force do.
    p.Program.MaxStackBytes = 64 * 1024;
    EXPECT_TRUE(p.Error(u"program P; procedure R; begin R end; begin R end."_qs).startsWith(u"Calls nested too deeply"_qs));
    // Within the limits the same kinds of script run to their end.
    EXPECT_EQ(p.Run(u"program P; var i, s; begin s := ''; for i := 1 to 1000 do s := s + 'ab'; ShowMessage(Length(s)) end."_qs),
              u"2000"_qs);
}

TEST(InterpreterErrors, ATextBuiltInALoopEndsWithItsResultOrTheTextLimit)
{
    // Each turn adds 9 characters: 115,000 turns stay under the default limit of 1,048,576
    // and 120,000 pass it. A copy of the whole text at every turn took minutes for these.
    const QString big = uR"(function Big(N); var S, I; begin
S := ''; for I := 1 to N do S := S + 'ab' + 'cde' + 'f' + 'ghi'; Result := S end;)"_qs;
    TRecordingProgram p;
    // The text is 115000 * 9 = 1035000 characters long, so a copy from 1034990 takes exactly the
    // last 11: the final turn's nine and the "hi" of the turn before. This shows that the pieces
    // were joined in order right up to the end.
    const QString built = u"S := Big(115000); ShowMessage(Length(S)); ShowMessage(Copy(S, 1034990, 11))"_qs;
    EXPECT_EQ(p.Run(Main(built, u"var S;"_qs + big)), u"1035000 hiabcdefghi"_qs);
    // After 116508 turns the text has 1048572 characters. The next 'ab' makes 1048574 and fits;
    // 'cde' would make 1048577, so the error stands at the second '+' of the line, column 43.
    EXPECT_EQ(p.Error(Main(u"ShowMessage(Length(Big(120000)))"_qs, big)).toStdString(),
              "Text longer than 1048576 characters at line 3, column 43");
}

TEST(InterpreterErrors, TheParserRefusesNestingItCannotFollow)
{
    TRecordingProgram p;
    // The parentheses balance and the expression is valid, so its depth is the only reason to
    // refuse it.
    const QString parens = QString(5000, u'(') + u'1' + QString(5000, u')');
    EXPECT_TRUE(p.Error(Main(u"ShowMessage("_qs + parens + u")"_qs)).startsWith(u"Program nested too deeply"_qs));
    // A chain of additions has no brackets to nest, yet its length is bounded too, with a message
    // of its own.
    QString chain = u"1"_qs;
    for (int i = 0; i < 20000; ++i)
        chain += u" + 1"_qs;
    EXPECT_TRUE(p.Error(Main(u"ShowMessage("_qs + chain + u")"_qs)).startsWith(u"Expression too complex"_qs));
    // These blocks are never closed, so the nesting has to be refused before the parser gets to
    // the missing ends.
    QString blocks;
    for (int i = 0; i < 5000; ++i)
        blocks += u"begin "_qs;
    EXPECT_TRUE(p.Error(Main(blocks)).startsWith(u"Program nested too deeply"_qs));
    // Ordinary depths pass.
    EXPECT_EQ(p.Run(Main(u"ShowMessage("_qs + QString(50, u'(') + u'1' + QString(50, u')') + u")"_qs)), u"1"_qs);
}
