// The standard functions and the built-in functions of scripts: their declarations, the
// pure built-ins, those that write back into a variable, and the sandbox of hosts that
// run scripts without side effects.
#include "Libs/services/script/script_registries.h"
#include "Libs/services/script_library/script_standard.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"
#include "Libs/services/support/script_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>

using namespace framework;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the script and gives the text of variable x.
QString X(const QString& script)
{
    // An exception becomes the result text, so a failing row of a table shows its message in the
    // comparison and the remaining rows still run.
    try {
        auto parser = Ran(script);
        // Comparing as text keeps the tables simple but hides the type: the number 1 and the text
        // '1' look the same here.
        return ValueToText(Var(*parser, u"x"_s));
    } catch (const Exception& e) {
        return u"raised: "_s + e.Message();
    }
}

} // namespace

TEST(ScriptStandard, DeclarationTextsAreKeptExactlyAndSorted)
{
    // The texts are compared character by character, so uneven spacing and the semicolons at the
    // end of some declarations belong to them. Their order here is free, because the comparison
    // below uses sets.
    const QStringList expected = {
    u"Abort()"_s,
    u"BrowseDirectory(Dir, Caption: string): string"_s,
    u"BrowseFile(Dir, Caption, Ext: string): string"_s,
    u"InputQuery(Caption, Prompt, Value: string): string"_s,
    u"InputCombo(Caption, Values: string; DefaultValue: string=''): string"_s,
    u"ProcessMessages()"_s,
    u"StringToColor(s: string): integer"_s,
    u"ShowMessage(Message: string)"_s,
    u"CopyFile(FileName, DestName: string; ProgressControl: TObject)"_s,
    u"CopyFileEx(FileName, DestName: string; OverwriteReadOnly, ShellDialog: Boolean; ProgressControl: TObject)"_s,
    u"ChDir(s: string)"_s,
    u"SendTextMessage(Window, Message: string): boolean"_s,
    u"ClipboardCopy(s: pchar)"_s,
    u"CheckDirectory(Dir: string)"_s,
    u"ClearDir(Path: string; Delete: Boolean): Boolean"_s,
    u"CheckIBAN(iban: string): Boolean;"_s,
    u"DeleteFiles(FileMask: string): Boolean"_s,
    u"DecodeIniFile(s: string): string"_s,
    u"EncodeIniFile(s: string): string"_s,
    u"CheckEmail(email: string): boolean"_s,
    u"CheckINN(INN: string): boolean"_s,
    u"CheckRNN(RNN: string): boolean"_s,
    u"CheckKS(Value, BIK: string): boolean"_s,
    u"CheckRS(Value, BIK: string): boolean"_s,
    u"CheckOKPO(Value: string): boolean"_s,
    u"DirExists(Path: string): boolean"_s,
    u"ForceDirectories(Dir: string)"_s,
    u"Ceil(X: double): Integer"_s,
    u"ChangeFileExt(FileName, Extension: string): string"_s,
    u"CreateXMLTemplate(Schema: TXMLNode; Optional, Defaults: boolean): TXMLNode"_s,
    u"CompareText(s1, s2: string): integer"_s,
    u"Date(): TDateTime"_s,
    u"DayOfWeek(Date: TDateTime): integer"_s,
    u"DeleteFile(FileName: string): boolean"_s,
    u"DirectorytoStringList(Dir: string; L: TObject)"_s,
    u"DiskFree(Drive: integer): integer"_s,
    u"SubdirstoStringList(Dir: string; L: TObject)"_s,
    u"EncodeDate(Year, Month, Day: integer): TDateTime"_s,
    u"EncodeTime(Hour, Min, Sec, s100: integer): TDateTime"_s,
    u"ExtractFilePath(FileName: string): string"_s,
    u"ExtractFileName(FileName: string): string"_s,
    u"ExtractFileExt(FileName: string): string"_s,
    u"EmptyProc()"_s,
    u"FindChar(c: char; s: string; Start: integer=1): boolean"_s,
    u"FileExists(FileName: string): boolean"_s,
    u"FileCreate(FileName: string): integer"_s,
    u"FileOpen(FileName: string; Mode: integer): integer"_s,
    u"FileClose(Handle: integer)"_s,
    u"FileWrite(Handle, Buffer, Count: integer): integer"_s,
    u"FileWriteStr(Handle: integer; s: string): integer"_s,
    u"PrinterWriteStr(Handle: integer; s: string): integer"_s,
    u"FileToStr(FileName: string): string"_s,
    u"FormatDateTime(Format: string; Value: TDateTime): string"_s,
    u"FormatFloat(Format: string; Value: extended): string"_s,
    u"FloatToStr(Value: extended): string"_s,
    u"Floor(X: Extended): Integer"_s,
    u"FileSizebyName(FileName: string): integer"_s,
    u"GetTickCount(): integer"_s,
    u"Sleep(n: integer)"_s,
    u"ExecuteAndWait(FileName: string; HideApplication: boolean): boolean"_s,
    u"ExecuteAndNoWait(FileName: string; HideApplication: boolean): boolean"_s,
    u"Delay(n: integer)"_s,
    u"HexToDec(s: string): integer"_s,
    u"HTMLtoTXT(html: string): string"_s,
    u"HTMLtoCSV(html: string): string"_s,
    u"IncMonth(Date: TDateTime; NumberOfMonths: Integer): TDateTime"_s,
    u"IntToStr(n: integer): string"_s,
    u"IntToStr64(n: cardinal): string"_s,
    u"IPtoStr(ip: cardinal): string"_s,
    u"IBException(s: string): string"_s,
    u"KOItoWIN(s: string): string"_s,
    u"LongTimeToStr(t: TDateTime): string"_s,
    u"Lower(s: string): string"_s,
    u"Max(v1, v2: integer): integer"_s,
    u"Min(v1, v2: integer): integer"_s,
    u"MathRound(x: extended): integer"_s,
    u"MathRoundBy(x: extended; precision: integer): extended"_s,
    u"MoveFile(FileName, DestName: string)"_s,
    u"Now(): TDateTime"_s,
    u"ParamCount()"_s,
    u"ParamStr(Index: integer): string"_s,
    u"Power(Base, Exponent: Extended): Extended"_s,
    u"ProperCase(s: string): string"_s,
    u"Randomize()"_s,
    u"Replace(s, srch, rep: string): string"_s,
    u"ReadIni(IniFile, Section, Param: string): string"_s,
    u"ReadFileSlice(FileName: string; Start: string; Size: cardinal): string;"_s,
    u"RenameFile(OldName, NewName: string): Boolean"_s,
    u"RemoveTags(s: string): string"_s,
    u"RusEnLetters(s: string): boolean"_s,
    u"SameText(s1, s2: string): boolean"_s,
    u"StartsWith(s, start: string): boolean"_s,
    u"EndsWith(s, send: string): boolean"_s,
    u"SetCurrentDir(Dir: string): Boolean"_s,
    u"ShiftStr(s: string; shift: integer): string"_s,
    u"StrtoDateFmt(s, format: string): TDateTime"_s,
    u"StrToInt(s: string): integer"_s,
    u"iStrToInt(s: string): integer"_s,
    u"StrtoLongTime(s: string): TDateTime"_s,
    u"StrToTokens(s, delims: string; L: integer)"_s,
    u"StrToTime(s: string): TDateTime"_s,
    u"StrToDate(s: string): TDateTime"_s,
    u"StrToDateTime(s: string): TDateTime"_s,
    u"StrToFloat(s: string): extended"_s,
    u"StrToFile(s, FileName: string)"_s,
    u"StrToFileA(s, FileName: string)"_s,
    u"StrToIP(s: string): cardinal"_s,
    u"TransliterateRE(s: string): string"_s,
    u"TransliterateER(s: string): string"_s,
    u"Trim(s:string): string"_s,
    u"TimetoStr(t: TDateTime): string"_s,
    u"Upper(s: string): string"_s,
    u"UTF8Decode(s: string): string"_s,
    u"UTF8Encode(s: string): string"_s,
    u"ValueToTextRUR(Value: double): string"_s,
    u"ValueToTextUSD(Value: double):string"_s,
    u"ValueToTextRUREn(Value: double):string"_s,
    u"ValueToTextKZT(Value: double):string"_s,
    u"WINtoOEM(s: string): string"_s,
    u"WaitforSingleObject(Handle, Timing: integer): cardinal"_s,
    u"WordPos(w, s: string): integer"_s,
    u"WriteIni(IniFile, Section, Param, Value: string)"_s,
    u"XMLEncode(s:string): string"_s,
    u"XMLEncodeAttr(s:string): string"_s,
    u"XMLDecode(s:string): string"_s,
    u"XSDDatetoDate(s: string): TDateTime"_s,
    u"DatetoXSDDate(d: TDateTime): string"_s,
    u"MonthStart(Date: TDateTime):TDateTime"_s,
    u"MonthEnd(Date: TDateTime):TDateTime"_s,
    u"PrevMonthStart(Date: TDateTime):TDateTime"_s,
    u"YearEnd(Date: TDateTime):TDateTime"_s,
    u"YearStart(Date: TDateTime):TDateTime"_s,
    u"VerbalTime(d: TDateTime): string;"_s,
    u"TStringList.Create(): TObject"_s,
    u"TFastString.Create(Delta: integer): TObject"_s,
    u"TXMLNode.Create(Code: string): TObject"_s,
    u"Abs(x)"_s,
    u"Application(): TObject"_s,
    u"ApplicationPath(): string"_s,
    u"Copy(s: string; index, count: integer): string"_s,
    u"Cos(x: extended): extended"_s,
    u"Char(n: integer): char"_s,
    u"CreateOleObject(ClassName: string): TOleObject"_s,
    u"Dec(var n: integer [; value: integer]): integer"_s,
    u"Delete(var s: string; Index, Count:integer)"_s,
    u"Exchange(var a, b)"_s,
    u"ExceptionMessage(): string"_s,
    u"Format(Format: string; Arg1..ArgN: variant): string"_s,
    u"Frac(x: extended): extended"_s,
    u"Inc(var n: integer [; value:integer]): integer"_s,
    u"IIF(x: boolean; a, b: variant): variant"_s,
    u"Length(s: string): integer"_s,
    u"Odd(x: integer): boolean"_s,
    u"Ord(s: string): integer"_s,
    u"Pos(substr, s: string): string"_s,
    u"Random(range: integer): integer"_s,
    u"RaiseException(Message: string)"_s,
    u"Round(x: extended): integer"_s,
    u"RunProc(procname: string)"_s,
    u"ShellExecute(operation, file, params: string)"_s,
    u"Sqr(x: extended): extended"_s,
    u"Sqrt(x: extended): extended"_s,
    u"StringOfChar(char: string; count: integer)"_s,
    u"Trunc(x: extended): integer"_s,
    u"Unassigned(v: variant): boolean"_s,
    u"WinExec(operation: string)"_s,    };
    const TFastList& definitions = StandardParser()->ProcDefinitions;
    // Counted separately because the sets below would hide a declaration that is held twice. A
    // wrong count ends the test at once.
    ASSERT_EQ(definitions.Count(), 166);
    QStringList held;
    for (int32_t i = 0; i < definitions.Count(); ++i) {
        held << definitions.Strings(i);
        // The first entry has no neighbour before it to compare with.
        if (i > 0) {
            // The order is judged by the list's own comparison and not by that of QString, as the
            // two need not agree on upper and lower case. Equal neighbours pass.
            EXPECT_LE(definitions.CompareStrings(definitions.Strings(i - 1), definitions.Strings(i)), 0) << i;
        }
    }
    EXPECT_EQ(QSet<QString>(held.begin(), held.end()), QSet<QString>(expected.begin(), expected.end()));
    // This is 30 fewer than the definitions. That is the number of texts above from Abs(x) to
    // WinExec, the built-ins, which are described for the user but need no registered routine.
    EXPECT_EQ(StandardParser()->ProcList.Count(), 136);
}

TEST(ScriptStandard, RegisteredFunctionsAnswerThroughTheirDeclarations)
{
    // Some results combine two calls to check both at once. Ceil(1.2) * 10 + Floor(-1.2) is 20 - 2
    // = 18, and the colour clRed, 255, plus hexadecimal 10, 16, is 271. FindChar with Start 2
    // passes over the first 'a' of 'abca' and finds the one at position 4.
    const struct
    {
        // The date rows cover the edges of the calendar: one month after 31 January 2024 is 29
        // February, the last day of the shorter month, and DayOfWeek counts from Sunday, so Sunday
        // 2 June 2024 gives 1. The last argument of EncodeTime is taken as milliseconds, since 40
        // comes back as .040.
        const char16_t* Script;
        // The value of x as text. In the row with the path '/a/b.c/d' the extension is empty,
        // because the dot belongs to a directory and not to the file name.
        const char16_t* Expected;
    } cases[] = {
        // A hit at an even position is still a hit, and Booleans come back as 1 or 0.
        {u"x := FindChar('.', 'a.b');", u"1"},
        {u"x := FindChar('x', 'abc');", u"0"},
        {u"x := FindChar('a', 'abca', 2);", u"1"},
        {u"x := SameText('ABC', 'abc');", u"1"},
        // The unsigned value, not the same bits read as a signed one.
        {u"x := IntToStr64('4294967295');", u"4294967295"},
        {u"x := IntToStr(-5);", u"-5"},
        {u"x := WaitforSingleObject(1, 10);", u"4294967295"},
        {u"x := SendTextMessage('Shell_TrayWnd', 'hello');", u"0"},
        {u"x := DiskFree(3);", u"-1"},
        {u"x := Max(3, 7) + Min(3, 7);", u"10"},
        {u"x := Ceil(1.2) * 10 + Floor(-1.2);", u"18"},
        {u"x := ChangeFileExt('/a/b.txt', '.xml');", u"/a/b.xml"},
        {u"x := ExtractFilePath('/a/b.txt') + '|' + ExtractFileName('/a/b.txt') + '|' + ExtractFileExt('/a/b.c/d');",
         u"/a/|b.txt|"},
        {u"x := FormatFloat('# ##0.00', 1234.5);", u"1 234.50"},
        {u"x := StringToColor('clRed') + StringToColor('$10');", u"271"},
        {u"x := Upper('абв') + Lower('XY');", u"АБВxy"},
        {u"x := Trim('  a b ');", u"a b"},
        {u"x := UTF8Decode(UTF8Encode('жёлтый'));", u"жёлтый"},
        {u"x := FormatDateTime('dd.mm.yyyy', IncMonth(EncodeDate(2024, 1, 31), 1));", u"29.02.2024"},
        {u"x := DayOfWeek(EncodeDate(2024, 6, 2));", u"1"},
        {u"x := FormatDateTime('hh:nn:ss.zzz', EncodeTime(1, 2, 3, 40));", u"01:02:03.040"},
        {u"x := FormatDateTime('dd.mm.yyyy hh:nn', StrToDateTime('05.06.2024 07:08'));", u"05.06.2024 07:08"},
        {u"x := TimetoStr(StrToTime('7:08:09 PM'));", u"19:08:09"},
        {u"x := Power(2, 10);", u"1024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X(QString::fromUtf16(c.Script)), QString::fromUtf16(c.Expected)) << QString::fromUtf16(c.Script).toStdString();
}

TEST(ScriptStandard, ParamCountAnswersTheCountThoughItsDeclarationNamesNoResult)
{
    // Qt fills this list only while a QCoreApplication object exists, so the test program has to
    // create one. Entry 0 is the program itself, which is why the expected count is one less than
    // the size.
    const QStringList arguments = QCoreApplication::arguments();
    EXPECT_EQ(X(u"x := ParamCount();"_s), QString::number(arguments.size() - 1));
    // Index 0 gives the program, and an index far past the end gives an empty text instead of an
    // error, so nothing follows the separator.
    EXPECT_EQ(X(u"x := ParamStr(0) + '|' + ParamStr(100000);"_s), arguments.value(0) + u'|');
}

TEST(ScriptStandard, WinToOemGivesTheOemCodePage)
{
    // "Ж" is 0xC6 in the system code page and 0x86 in the OEM one, which the system code
    // page then reads as "†".
    EXPECT_EQ(X(u"x := WINtoOEM('Ж');"_s), u"†"_s);
}

TEST(ScriptStandard, PureBuiltinsGiveTheirValues)
{
    // The second argument of formateach is the number of values used in each round. A round that
    // cannot be filled is dropped, so the lone 'c' after two pairs leaves no trace. A group size
    // of 4 gives an empty text even with four values at hand.
    const struct
    {
        // The numeric rows fix the rounding: halves go to the even neighbour, so round(2.5) * 10 +
        // round(3.5) is 2 * 10 + 4 = 24, while trunc drops the fraction and turns -2.7 into -2. In
        // the row of squares the sum is 9 + 4 + 1 = 14.
        const char16_t* Script;
        // Built-ins such as odd and strin give True or False, unlike registered functions, whose
        // Booleans read as 1 or 0. The copy row yields just 'bcd', because a start past the end
        // and a missing count both give an empty text. Likewise ord('') adds 0 to the 65 of 'A'.
        const char16_t* Expected;
    } cases[] = {
        {u"x := formateach('%s;', 1, 'a', 'b');", u"a;b;"},
        {u"x := formateach('[%s=%d]', 2, 'a', 1, 'b', 2, 'c');", u"[a=1][b=2]"},
        {u"x := formateach('%s%s%s,', 3, 1, 2, 3, 4, 5, 6);", u"123,456,"},
        {u"x := formateach('%s', 4, 1, 2, 3, 4);", u""},
        {u"x := format('%s is %d, %.2f, %5s|%-3d|', 'n', 42, 3.14159, 'ab', 7);", u"n is 42, 3.14,    ab|7  |"},
        {u"x := iif(1 > 2, 'yes', 'no');", u"no"},
        {u"x := iif(true, 'yes');", u"yes"},
        {u"x := strin('b', 'a', 'b', 'c');", u"True"},
        {u"x := strin(4, 1, 2, 3);", u"False"},
        {u"x := pos('b', 'abc');", u"2"},
        {u"x := pos('', 'abc');", u"0"},
        {u"x := round(2.5) * 10 + round(3.5);", u"24"},
        {u"x := trunc(-2.7);", u"-2"},
        {u"x := copy('abcdef', 2, 3) + copy('abc', 5, 1) + copy('abc', 2);", u"bcd"},
        {u"x := stringofchar('xy', 3) + stringofchar('', 3);", u"xxx"},
        {u"x := ord('A') + ord('');", u"65"},
        {u"x := length('héllo');", u"5"},
        {u"x := sqr(3) + sqrt(16) + abs(-1);", u"14"},
        {u"x := odd(3);", u"True"},
        {u"x := unassigned(y);", u"True"},
        {u"a := makearray(1, 'b'); x := a[1];", u"b"},
        {u"x := isnull(1);", u"False"},
        {u"try raiseexception('boom'); except x := exceptionmessage(); end;", u"boom"},
        {u"x := exceptionmessage();", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X(QString::fromUtf16(c.Script)), QString::fromUtf16(c.Expected)) << QString::fromUtf16(c.Script).toStdString();
}

TEST(ScriptStandard, WriteBackBuiltinsChangeTheirVariable)
{
    // These built-ins receive the variable itself and not its value, so the rows read the variable
    // again after the call. The row with r also checks that inc returns the new value: 1 + 5 gives
    // 6 in both.
    const struct
    {
        // The positions in these scripts count from 1. Deleting 3 characters from position 2 of
        // 'abcdef' removes 'bcd' and leaves 'aef'. The exchange row swaps a number with a text, so
        // the types move along with the values.
        const char16_t* Script;
        // The replacecharat rows show that it overwrites and does not insert: 'XY' at position 3
        // takes the place of 'cd'. When the new text reaches past the end, the variable grows, so
        // 'abc' becomes the four characters of 'XYZW'.
        const char16_t* Expected;
    } cases[] = {
        {u"i := 1; inc(i); x := i;", u"2"},
        {u"i := 1; r := inc(i, 5); x := IntToStr(i) + ',' + IntToStr(r);", u"6,6"},
        {u"i := 10; dec(i); dec(i, 3); x := i;", u"6"},
        {u"s := 'abcdef'; delete(s, 2, 3); x := s;", u"aef"},
        {u"a := 1; b := 'two'; exchange(a, b); x := a + ',' + IntToStr(b);", u"two,1"},
        {u"s := 'abcdef'; replacecharat(s, 3, 'XY'); x := s;", u"abXYef"},
        {u"s := 'abc'; replacecharat(s, 1, 'XYZW'); x := s;", u"XYZW"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X(QString::fromUtf16(c.Script)), QString::fromUtf16(c.Expected)) << QString::fromUtf16(c.Script).toStdString();
    // A literal offers nothing to write into, so the call raises instead of dropping the result.
    // Errors of these one-line scripts carry -1 where a line number would stand.
    EXPECT_EQ(RunError(u"inc(5);"_s), u"-1: \"inc\" needs a variable to write into"_s);
}

TEST(ScriptStandard, BuiltinsTakeMissingArgumentsAsEmpty)
{
    // The calls lack the start and count, the count, and the value for false. All three give an
    // empty text and none raises, so the two separators are all that remains.
    EXPECT_EQ(X(u"x := copy('abc') + '|' + stringofchar('a') + '|' + iif(false, 1);"_s), u"||"_s);
}

TEST(ScriptStandard, NullIsRefusedFromAScriptButAnswersTheHost)
{
    // For a script the name does not exist: the message says in Russian that the function null is
    // unknown.
    EXPECT_EQ(RunError(u"x := null();"_s), u"-1: Неизвестная функция null"_s);
    TParser parser(u"x := 1;"_s);
    parser.Compile();
    TVariantParams frame(1);
    // The same name answers when the host calls it directly, and the result is a real null value
    // rather than an empty text.
    EXPECT_TRUE(parser.ExtCallFunction(u"null"_s, frame, 0).IsNull());
    // The assignment yields the frame itself, so the call sees the two new values. The parentheses
    // around it are needed, because the macro would otherwise split its arguments at the comma
    // between the braces.
    EXPECT_EQ(ValueToText(parser.ExtCallFunction(u"max"_s, (frame = {TScriptValue(2), TScriptValue(9)}), 2)), u"9"_s);
}

TEST(ScriptStandard, FileWriteRefusesAnAddress)
{
    // The declaration takes Buffer as an integer, so the 4096 would have to be used as a memory
    // address. The call raises instead and names the function that writes texts.
    EXPECT_EQ(RunError(u"x := FileWrite(1, 4096, 10);"_s),
              u"-1: FileWrite cannot write memory at an address a script gives; write texts with FileWriteStr"_s);
}

TEST(ScriptStandard, WithoutSideEffectsNothingIsWrittenStartedOrShown)
{
    // The switch holds for the whole process and not for one parser. The messages are therefore
    // collected first and checked after it is back on, so a failed check cannot leave it off for
    // later tests.
    SetScriptSideEffects(false);
    // The calls cover registered functions as well as the built-in winexec. Sleep is among them
    // although it writes nothing: if it were not refused, the long wait would hold up the test.
    const QString messages[] = {
        RunError(u"DeleteFiles('/tmp/*.none');"_s),
        RunError(u"ShowMessage('hi');"_s),
        RunError(u"ExecuteAndWait('true', false);"_s),
        RunError(u"winexec('true');"_s),
        RunError(u"Sleep(100000);"_s),
    };
    SetScriptSideEffects(true);
    // The full wording is checked once. The other messages start with different names, so for them
    // the common ending is enough.
    EXPECT_EQ(messages[0], u"-1: DeleteFiles is not available: this host runs scripts without side effects"_s);
    for (const QString& message : messages)
        EXPECT_TRUE(message.endsWith(u"without side effects"_s)) << message.toStdString();
    // Runs with the switch on again and shows that ordinary calls still work after the refusals.
    EXPECT_EQ(X(u"x := Max(1, 2);"_s), u"2"_s);
}

TEST(ScriptStandard, AbortStopsTheRunSilently)
{
    auto parser = Compiled(u"Abort();"_s);
    // Abort ends the run by raising, so a host that calls Run has to catch the exception and
    // decide for itself to show nothing.
    EXPECT_THROW(parser->Run(), Exception);
    EXPECT_EQ(RunError(u"Abort();"_s), u"-1: Operation aborted"_s);
}

TEST(ScriptStandard, DialogsAskTheDialogService)
{
    auto dialogs = std::make_unique<TScriptedDialogs>();
    // Taken before the pointer is moved away, because the test still needs to reach the service.
    // The reference is valid only until another service takes its place.
    TScriptedDialogs& d = *dialogs;
    // The answers are used up in the order in which the dialogs open. The empty one stands for a
    // cancelled InputQuery, which gives the script an empty text. ShowMessage needs no answer, so
    // four entries serve five dialogs.
    d.Answers = {u"two"_s, std::nullopt, u"/home/f.txt"_s, u"typed"_s};
    SetDialogService(std::move(dialogs));
    // The calls stand in one expression and are made from left to right, which has to match the
    // order of the answers. The filter for BrowseFile is written as pairs of a name and its masks,
    // with bars between them.
    auto parser = Compiled(u"x := InputCombo('Pick', vals, 'one') + '|' + InputQuery('C', 'P', 'v')"
                           " + '|' + BrowseFile('/home', 'Open', 'Text|*.txt;*.text|All|*') + '|'"
                           " + BrowseDirectory('/', 'ignored'); ShowMessage('done');"_s);
    // The host sets the variable because its value holds a line break. This comes after Compile
    // and before Run, so the script finds it when it starts.
    parser->SetVariable(u"vals"_s, TScriptValue(u"one\r\ntwo"_s));
    parser->Run();
    const QString x = ValueToText(Var(*parser, u"x"_s));
    // Copied while the service still exists: resetting it on the next statement destroys the
    // object that the reference names.
    const QStringList log = d.Log;
    // The service is reset before the checks, so a failed one cannot leave the scripted dialogs in
    // place for later tests.
    SetDialogService(nullptr);
    EXPECT_EQ(x, u"two||/home/f.txt|typed"_s);
    // The log shows what reached the service: the two lines of vals became two items, the filter
    // pairs became the form Qt expects, with masks in parentheses and ";;" between the entries,
    // and the caption given to BrowseDirectory was not passed on.
    EXPECT_EQ(log, (QStringList{u"InputCombo: Pick|one,two|one"_s, u"InputQuery: C|P|v"_s,
                                u"BrowseFile: /home|Open|Text (*.txt *.text);;All (*)"_s, u"BrowseDirectory: /"_s,
                                u"ShowMessage: done"_s}));
}
