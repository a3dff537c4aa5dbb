// The standard functions every script can call: their declarations, registered on the
// module-wide parser, and the routines behind them.
#include "Libs/services/script_library/script_standard.h"

#include "Libs/services/text/address_routines.h"
#include "Libs/services/checks/amount_words.h"
#include "Libs/services/checks/business_checks.h"
#include "Libs/services/text/date_routines.h"
#include "Libs/services/files/file_routines.h"
#include "Libs/services/text/html_to_text.h"
#include "Libs/services/files/ini_scramble.h"
#include "Libs/services/files/ini_text.h"
#include "Libs/services/text/number_routines.h"
#include "Libs/services/script_library/script_builtin_objects.h"
#include "Libs/services/script_library/script_files.h"
#include "Libs/services/script_library/script_native.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script_library/script_process.h"
#include "Libs/services/text/string_case.h"
#include "Libs/services/text/string_checks.h"
#include "Libs/services/text/string_search.h"
#include "Libs/services/text/transliteration.h"
#include "Libs/services/text/trim_text.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_template.h"
#include "Libs/services/xml/xml_text.h"
#include "platform/system/clipboard.h"
#include "platform/runtime/code_page.h"
#include "platform/graphics/color_names.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/lists/string_list.h"
#include "platform/runtime/text_compare.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <unistd.h>

namespace framework {

using namespace Qt::Literals::StringLiterals;

namespace {

// One switch for the whole process, not one per parser. It is atomic because it may be set on one
// thread while a script reads it on another.
std::atomic<bool> gSideEffects{true};

// Every routine that writes, deletes, starts, shows or waits asks first.
void Shows(QStringView name)
{
    RequireSideEffects(name.toString());
}

// Converting a double outside the int32_t range is undefined in C++, so the value is limited
// first: 3e9 becomes 2147483647 and -3e9 becomes -2147483648. NaN needs its own test, since it
// compares false with both limits and would pass through the clamp unchanged.
int32_t ClampedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    return int32_t(std::clamp(value, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

// Turns the pointer a script passes into a reference, raising on nil before a routine can use it.
// The list stays the caller's; nothing is copied or freed here.
TStringList& ListOf(TStringList* list)
{
    if (!list)
        throw Exception(QStringLiteral("A string list is expected, not nil"));
    return *list;
}

// Takes the local date and time from a single clock reading. Two readings around midnight could
// pair the old day with the new time.
TDateTime NowDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

// The steady clock does not jump when the system time is changed. Its starting point is
// unspecified, so only the difference between two readings means anything.
int64_t TickCount()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The extension with its dot, from the last "." after the last "/"; empty without one.
QString ExtractFileExt(const QString& FileName)
{
    // In "/a.b/file" the last dot is at 2 and the last slash at 4, so the dot belongs to a
    // directory and the result is empty. In "report.txt" the dot is at 6 and the missing slash
    // counts as -1, which gives ".txt". With neither, -1 > -1 is false and the result is empty
    // too.
    const qsizetype dot = FileName.lastIndexOf(u'.');
    return dot > FileName.lastIndexOf(u'/') ? FileName.mid(dot) : QString();
}

// Cuts the old extension off by its length and appends the new one as given, so Extension must
// bring its own dot. "/a.b/file" with ".txt" becomes "/a.b/file.txt", and an empty Extension just
// removes the old one.
QString ChangeFileExt(const QString& FileName, const QString& Extension)
{
    return FileName.left(FileName.size() - ExtractFileExt(FileName).size()) + Extension;
}

// The platform's filter "Text|*.txt|All|*" as Qt's "Text (*.txt);;All (*)"; a bare
// pattern stays as it is.
QString FileFilter(const QString& Ext)
{
    const QStringList parts = Ext.split(u'|');
    if (parts.size() < 2)
        return Ext;
    QStringList filters;
    // Parts are read in pairs of text and pattern; a last part without a partner is dropped. Qt
    // separates patterns with spaces, so "Pictures|*.png;*.jpg" becomes "Pictures (*.png *.jpg)".
    for (qsizetype k = 0; k + 1 < parts.size(); k += 2)
        filters << parts[k] + u" ("_s + QString(parts[k + 1]).replace(u';', u' ') + u')';
    return filters.join(u";;"_s);
}

// Moves a date by whole months, forwards or backwards, and keeps its time of day. A day the target
// month does not have becomes that month's last day: 31 January 2023 plus one month gives 28
// February 2023.
TDateTime IncMonth(TDateTime Date, int32_t NumberOfMonths)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Date, year, month, day);
    // Counts months in one number with January as 0, so that division gives the year and the
    // remainder the month. 15 January 2024 minus one month is 2024 * 12 + 0 - 1 = 24287, which is
    // year 2023, remainder 11, hence December. The 64-bit type keeps a large NumberOfMonths from
    // overflowing the sum.
    const int64_t months = int64_t(year) * 12 + (month - 1) + NumberOfMonths;
    const int newYear = int(std::clamp<int64_t>(months / 12, 1, 9999));
    const int newMonth = int(months % 12) + 1;
    // The time of day is the size of the fraction, without its sign. For a day before the zero
    // date the fraction points away from zero, so it is subtracted there: day -2 at 06:00 is
    // -2.25, not -1.75.
    const double time = std::fabs(Date - std::trunc(Date));
    const TDateTime moved = ::EncodeDate(newYear, newMonth, std::min(day, DaysInMonth(newYear, newMonth)));
    return moved < 0 ? moved - time : moved + time;
}

// Waits n milliseconds while window messages are still handled, unlike Sleep. processEvents
// returns once nothing is pending, so the loop calls it again until the time is up. Event handlers
// can therefore run in the middle of a script's Delay. Zero and negative values return at once.
void Delay(int32_t n)
{
    if (n < 0)
        return;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < n)
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(n - timer.elapsed()));
}

// One generator shared by all scripts, created at first use with the standard's fixed default
// seed. Until Randomize is called, each run of the application therefore draws the same sequence.
std::mt19937& RandomEngine()
{
    static std::mt19937 engine;
    return engine;
}

// The declaration text as written: the compiler keeps a declaration without the ";"
// that ends it, and three standard texts carry one.
void KeepDeclaration(TParser& P, const QString& Declaration)
{
    // Without a closing ";" the text that RegisterFunc stored is already the one wanted.
    if (!Declaration.endsWith(u';'))
        return;
    // Looks for the shortened text that registration left behind, so this must run after
    // RegisterFunc. "VerbalTime(d: TDateTime): string;" is searched for without its ";". The short
    // entry is removed before the full one is added, otherwise the function would be listed twice.
    const int32_t index = P.ProcDefinitions.IndexOf(Declaration.chopped(1).trimmed());
    if (index >= 0)
        P.ProcDefinitions.Delete(index);
    P.ProcDefinitions.Add(Declaration);
}

// Registers first and corrects the text second, because KeepDeclaration searches for the entry
// that RegisterFunc makes.
template <class F>
void Declare(TParser& P, const QString& Declaration, F Routine)
{
    P.RegisterFunc(Declaration, std::move(Routine));
    KeepDeclaration(P, Declaration);
}

// For routines bound to an object: the routine receives Object as its first parameter, ahead of
// the script's own arguments. Only a pointer is handed over, so the object has to outlive the
// parser; the ones used here are static instances.
template <class F, class T>
void Declare(TParser& P, const QString& Declaration, F Routine, T* Object)
{
    P.RegisterFunc(Declaration, std::move(Routine), Object);
    KeepDeclaration(P, Declaration);
}

} // namespace

// Takes effect at a routine's next call, also on parsers that were set up earlier, because the
// routines read the switch when they run and not when they are registered.
void SetScriptSideEffects(bool Allowed)
{
    gSideEffects = Allowed;
}

bool ScriptSideEffects()
{
    return gSideEffects;
}

void RequireSideEffects(const QString& Name)
{
    // The exception leaves the routine before it has done any of its work; the name in the message
    // tells the script writer which call was refused.
    if (!gSideEffects)
        throw Exception(Name + u" is not available: this host runs scripts without side effects"_s);
}

// Returns a number from 0 to Range - 1. The distribution includes both of its ends, hence the - 1:
// a Range of 6 draws from 0 to 5. A zero or negative Range would give the distribution an upper
// end below its lower one, so it answers 0 without drawing.
int32_t RandomBelow(int32_t Range)
{
    if (Range <= 0)
        return 0;
    return int32_t(std::uniform_int_distribution<int32_t>(0, Range - 1)(RandomEngine()));
}

// Created at first use and kept until the process ends, so the pointer registered with a parser
// stays valid for as long as scripts can run.
TScriptApplication& TScriptApplication::Instance()
{
    static TScriptApplication application;
    return application;
}

// Handles the messages that are pending now and returns without waiting for new ones.
void TScriptApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

TScriptClipboard& TScriptClipboard::Instance()
{
    static TScriptClipboard clipboard;
    return clipboard;
}

void TScriptClipboard::Copy(const QString& Text)
{
    SetClipboardText(Text);
}

// Fills the parser with the standard library. Each entry pairs a declaration text with the lambda
// that runs on a call, so a Shows check inside the lambda is made at each call. Several names
// exist both in this namespace and globally; the prefixes "::" and "framework::" pick the one
// meant, and dropping one can select another function or make the lambda's call ambiguous. A new
// routine that changes something outside the script must call Shows before it does any work.
void RegisterStandardFunctions(TParser& P)
{
    // Throws EAbort instead of Exception, so a handler can tell a deliberate stop from an error.
    Declare(P, u"Abort()"_s, [] { throw EAbort(); });
    // The result is empty when the dialog returns false. The Caption is accepted but not used.
    Declare(P, u"BrowseDirectory(Dir, Caption: string): string"_s, [](const QString& Dir, const QString&) { Shows(u"BrowseDirectory"); QString chosen; return DialogService().BrowseDirectory(Dir, chosen) ? chosen : QString(); });
    Declare(P, u"BrowseFile(Dir, Caption, Ext: string): string"_s, [](const QString& Dir, const QString& Caption, const QString& Ext) { Shows(u"BrowseFile"); QString chosen; return DialogService().BrowseFile(Dir, Caption, FileFilter(Ext), chosen) ? chosen : QString(); });
    // The local copy is both the text offered and the place where the answer arrives. A dialog
    // that returns false gives an empty string, which a script cannot tell from an empty answer.
    Declare(P, u"InputQuery(Caption, Prompt, Value: string): string"_s, [](const QString& Caption, const QString& Prompt, const QString& Value) { Shows(u"InputQuery"); QString value = Value; return DialogService().InputQuery(Caption, Prompt, value) ? value : QString(); });
    // Values holds one choice per line. SetText splits it into lines, which are then copied into
    // the list type the dialog takes.
    Declare(P, u"InputCombo(Caption, Values: string; DefaultValue: string=''): string"_s, [](const QString& Caption, const QString& Values, const QString& DefaultValue) { Shows(u"InputCombo"); TStringList lines; lines.SetText(Values); QStringList values; for (int32_t i = 0; i < lines.Count(); ++i) values << lines.Strings(i); QString value = DefaultValue; return DialogService().InputCombo(Caption, values, value) ? value : QString(); });
    Declare(P, u"ProcessMessages()"_s, [](TScriptApplication* a) { a->ProcessMessages(); }, &TScriptApplication::Instance());
    Declare(P, u"StringToColor(s: string): integer"_s, [](const QString& s) { return int32_t(::StringToColor(s)); });
    Declare(P, u"ShowMessage(Message: string)"_s, [](const QString& Message) { Shows(u"ShowMessage"); DialogService().ShowMessage(Message); });
    // ProgressControl is accepted so that scripts can pass it, but nothing reports progress to it.
    // The false stands where CopyFileEx passes its OverwriteReadOnly.
    Declare(P, u"CopyFile(FileName, DestName: string; ProgressControl: TObject)"_s, [](const QString& FileName, const QString& DestName, TObjectBase*) { Shows(u"CopyFile"); CopyFileTo(FileName, DestName, false); });
    // Of the extra arguments only OverwriteReadOnly has an effect; ShellDialog and ProgressControl
    // are ignored.
    Declare(P, u"CopyFileEx(FileName, DestName: string; OverwriteReadOnly, ShellDialog: Boolean; ProgressControl: TObject)"_s, [](const QString& FileName, const QString& DestName, bool OverwriteReadOnly, bool, TObjectBase*) { Shows(u"CopyFileEx"); CopyFileTo(FileName, DestName, OverwriteReadOnly); });
    // The working directory belongs to the whole process, so relative paths used outside the
    // script change meaning too. A failure raises with the system's error number, such as "I/O
    // error 2" on Linux for a directory that does not exist.
    Declare(P, u"ChDir(s: string)"_s, [](const QString& s) { Shows(u"ChDir"); if (::chdir(QFile::encodeName(s).constData()) != 0) throw EFileError(QStringLiteral("I/O error %1").arg(errno)); });
    Declare(P, u"SendTextMessage(Window, Message: string): boolean"_s, [](const QString&, const QString&) { return false; /* no window class to find here */ });
    // The text is read up to its terminating zero character, so s must have one.
    Declare(P, u"ClipboardCopy(s: pchar)"_s, [](TScriptClipboard* c, const char16_t* s) { Shows(u"ClipboardCopy"); c->Copy(QString::fromUtf16(s)); }, &TScriptClipboard::Instance());
    Declare(P, u"CheckDirectory(Dir: string)"_s, [](const QString& Dir) { framework::CheckDirectory(Dir); });
    Declare(P, u"ClearDir(Path: string; Delete: Boolean): Boolean"_s, [](const QString& Path, bool Delete) { Shows(u"ClearDir"); return framework::ClearDir(Path, Delete); });
    Declare(P, u"CheckIBAN(iban: string): Boolean;"_s, [](const QString& iban) { return framework::CheckIBAN(iban); });
    Declare(P, u"DeleteFiles(FileMask: string): Boolean"_s, [](const QString& FileMask) { Shows(u"DeleteFiles"); return framework::DeleteFiles(FileMask); });
    Declare(P, u"DecodeIniFile(s: string): string"_s, [](const QString& s) { return framework::DecodeIniFile(s); });
    Declare(P, u"EncodeIniFile(s: string): string"_s, [](const QString& s) { return framework::EncodeIniFile(s); });
    Declare(P, u"CheckEmail(email: string): boolean"_s, [](const QString& email) { return framework::CheckEmail(email); });
    Declare(P, u"CheckINN(INN: string): boolean"_s, [](const QString& INN) { return framework::CheckINN(INN); });
    Declare(P, u"CheckRNN(RNN: string): boolean"_s, [](const QString& RNN) { return framework::CheckRNN(RNN); });
    Declare(P, u"CheckKS(Value, BIK: string): boolean"_s, [](const QString& Value, const QString& BIK) { return framework::CheckKS(Value, BIK); });
    Declare(P, u"CheckRS(Value, BIK: string): boolean"_s, [](const QString& Value, const QString& BIK) { return framework::CheckRS(Value, BIK); });
    Declare(P, u"CheckOKPO(Value: string): boolean"_s, [](const QString& Value) { return framework::CheckOKPO(Value); });
    // A symbolic link to a directory counts as a directory here.
    Declare(P, u"DirExists(Path: string): boolean"_s, [](const QString& Path) { return QFileInfo(Path).isDir(); });
    // mkpath also creates the missing parent directories and accepts a directory that is already
    // there. A blank Dir does nothing.
    Declare(P, u"ForceDirectories(Dir: string)"_s, [](const QString& Dir) { Shows(u"ForceDirectories"); if (!Dir.trimmed().isEmpty()) QDir().mkpath(Dir); });
    // Rounds towards positive infinity: 2.1 gives 3 and -2.1 gives -2. Results beyond the integer
    // range stop at its limits.
    Declare(P, u"Ceil(X: double): Integer"_s, [](double X) { return ClampedInteger(std::ceil(X)); });
    Declare(P, u"ChangeFileExt(FileName, Extension: string): string"_s, [](const QString& FileName, const QString& Extension) { return ChangeFileExt(FileName, Extension); });
    // A nil schema is refused before it is dereferenced. The returned unique_ptr passes ownership
    // of the new tree to whoever receives the result.
    Declare(P, u"CreateXMLTemplate(Schema: TXMLNode; Optional, Defaults: boolean): TXMLNode"_s, [](TXMLNode* Schema, bool Optional, bool Defaults) -> std::unique_ptr<TXMLNode> { if (!Schema) throw Exception(QStringLiteral("CreateXMLTemplate needs a schema node")); return framework::CreateXMLTemplate(*Schema, Optional, Defaults); });
    Declare(P, u"CompareText(s1, s2: string): integer"_s, [](const QString& s1, const QString& s2) { return int32_t(framework::CompareText(s1, s2)); });
    // The whole part of a TDateTime is the day and the fraction is the time, so floor leaves today
    // at midnight: 45000.75 becomes 45000.
    Declare(P, u"Date(): TDateTime"_s, [] { return std::floor(NowDateTime()); });
    Declare(P, u"DayOfWeek(Date: TDateTime): integer"_s, [](double Date) { return int32_t(::DayOfWeek(Date)); });
    // exists follows links and is false for a link whose target is gone, hence the separate
    // isSymLink test. Directories are refused, but a link to a directory may go, because unlink
    // removes the link and not its target. The answer is True only if the removal worked.
    Declare(P, u"DeleteFile(FileName: string): boolean"_s, [](const QString& FileName) { Shows(u"DeleteFile"); const QFileInfo info(FileName); return (info.exists() || info.isSymLink()) && (!info.isDir() || info.isSymLink()) && ::unlink(QFile::encodeName(FileName).constData()) == 0; });
    Declare(P, u"DirectorytoStringList(Dir: string; L: TObject)"_s, [](const QString& Dir, TStringList* L) { framework::DirectorytoStringList(Dir, ListOf(L)); });
    Declare(P, u"DiskFree(Drive: integer): integer"_s, [](int32_t Drive) { return framework::DiskFree(Drive); });
    Declare(P, u"SubdirstoStringList(Dir: string; L: TObject)"_s, [](const QString& Dir, TStringList* L) { framework::SubdirstoStringList(Dir, ListOf(L)); });
    Declare(P, u"EncodeDate(Year, Month, Day: integer): TDateTime"_s, [](int32_t Year, int32_t Month, int32_t Day) { return ::EncodeDate(Year, Month, Day); });
    // The argument declared as s100 reaches EncodeTime as MSec, without any scaling.
    Declare(P, u"EncodeTime(Hour, Min, Sec, s100: integer): TDateTime"_s, [](int32_t Hour, int32_t Min, int32_t Sec, int32_t MSec) { return ::EncodeTime(Hour, Min, Sec, MSec); });
    // Keeps the closing slash: "/home/a.txt" gives "/home/". Without a slash the index is -1, so
    // zero characters are taken and the result is empty.
    Declare(P, u"ExtractFilePath(FileName: string): string"_s, [](const QString& FileName) { return FileName.left(FileName.lastIndexOf(u'/') + 1); });
    // Without a slash the text is taken from position 0, which is the whole name. A path that ends
    // in "/" gives an empty result.
    Declare(P, u"ExtractFileName(FileName: string): string"_s, [](const QString& FileName) { return FileName.mid(FileName.lastIndexOf(u'/') + 1); });
    Declare(P, u"ExtractFileExt(FileName: string): string"_s, [](const QString& FileName) { return ExtractFileExt(FileName); });
    Declare(P, u"EmptyProc()"_s, [] {});
    // The routine behind this returns a position; only whether it is above 0 reaches the script.
    // Without a Start argument the search begins at 1.
    Declare(P, u"FindChar(c: char; s: string; Start: integer=1): boolean"_s, [](char16_t c, const QString& s, int32_t Start) { return framework::FindChar(QChar(c), s, Start) > 0; });
    // exists is also true for directories, so they are excluded separately.
    Declare(P, u"FileExists(FileName: string): boolean"_s, [](const QString& FileName) { const QFileInfo info(FileName); return info.exists() && !info.isDir(); });
    Declare(P, u"FileCreate(FileName: string): integer"_s, [](const QString& FileName) { Shows(u"FileCreate"); return ScriptFileCreate(FileName); });
    // The check comes before Mode is looked at, so with side effects off even opening a file for
    // reading is refused.
    Declare(P, u"FileOpen(FileName: string; Mode: integer): integer"_s, [](const QString& FileName, int32_t Mode) { Shows(u"FileOpen"); return ScriptFileOpen(FileName, Mode); });
    // Makes no check of its own, so a handle opened earlier can still be passed on for closing
    // after side effects are switched off.
    Declare(P, u"FileClose(Handle: integer)"_s, [](int32_t Handle) { ScriptFileClose(Handle); });
    // With side effects off the usual refusal comes first; otherwise the call raises the text
    // below. The lambda has no return statement, so its int32_t result must be spelled out to
    // match the declared integer.
    Declare(P, u"FileWrite(Handle, Buffer, Count: integer): integer"_s, [](int32_t, int32_t, int32_t) -> int32_t { Shows(u"FileWrite"); throw Exception(QStringLiteral("FileWrite cannot write memory at an address a script gives; write texts with FileWriteStr")); });
    Declare(P, u"FileWriteStr(Handle: integer; s: string): integer"_s, [](int32_t Handle, const QString& s) { Shows(u"FileWriteStr"); return ScriptFileWriteStr(Handle, s, true); });
    // Takes the same path as FileWriteStr and differs only in the last flag.
    Declare(P, u"PrinterWriteStr(Handle: integer; s: string): integer"_s, [](int32_t Handle, const QString& s) { Shows(u"PrinterWriteStr"); return ScriptFileWriteStr(Handle, s, false); });
    // The file arrives as bytes, and FromAnsi turns them into text by the ANSI code page.
    Declare(P, u"FileToStr(FileName: string): string"_s, [](const QString& FileName) { return FromAnsi(framework::FileToAnsiString(FileName)); });
    Declare(P, u"FormatDateTime(Format: string; Value: TDateTime): string"_s, [](const QString& Format, double Value) { return ::FormatDateTime(Format, Value); });
    // The value is narrowed from long double to double, so digits beyond a double's precision,
    // about 15 to 17, are lost.
    Declare(P, u"FormatFloat(Format: string; Value: extended): string"_s, [](const QString& Format, long double Value) { return ::FormatFloat(Format, double(Value)); });
    Declare(P, u"FloatToStr(Value: extended): string"_s, [](long double Value) { return ::FloatToStr(double(Value)); });
    // Rounds towards negative infinity: 2.9 gives 2 and -2.1 gives -3. Results beyond the integer
    // range stop at its limits.
    Declare(P, u"Floor(X: Extended): Integer"_s, [](long double X) { return ClampedInteger(std::floor(double(X))); });
    Declare(P, u"FileSizebyName(FileName: string): integer"_s, [](const QString& FileName) { return FileSizeByName(FileName); });
    // Keeps the low 32 bits of the counter. The result turns negative once those bits pass
    // 2147483647 ms, about 24.9 days, and repeats after about 49.7 days, so a single reading
    // should not be taken as a positive number.
    Declare(P, u"GetTickCount(): integer"_s, [] { return int32_t(uint32_t(TickCount())); });
    // Blocks the calling thread and handles no messages meanwhile, unlike Delay. Zero and negative
    // values return at once.
    Declare(P, u"Sleep(n: integer)"_s, [](int32_t n) { Shows(u"Sleep"); if (n > 0) std::this_thread::sleep_for(std::chrono::milliseconds(n)); });
    // Two checks apply: the side-effect switch here, then the host policy for the program inside
    // the called function.
    Declare(P, u"ExecuteAndWait(FileName: string; HideApplication: boolean): boolean"_s, [](const QString& FileName, bool HideApplication) { Shows(u"ExecuteAndWait"); return framework::ExecuteAndWait(FileName, HideApplication); });
    Declare(P, u"ExecuteAndNoWait(FileName: string; HideApplication: boolean): boolean"_s, [](const QString& FileName, bool HideApplication) { Shows(u"ExecuteAndNoWait"); return framework::ExecuteAndNoWait(FileName, HideApplication); });
    Declare(P, u"Delay(n: integer)"_s, [](int32_t n) { Shows(u"Delay"); Delay(n); });
    Declare(P, u"HexToDec(s: string): integer"_s, [](const QString& s) { return framework::HexToDec(s); });
    Declare(P, u"HTMLtoTXT(html: string): string"_s, [](const QString& html) { return framework::HTMLtoTXT(html); });
    Declare(P, u"HTMLtoCSV(html: string): string"_s, [](const QString& html) { return framework::HTMLtoCSV(html); });
    Declare(P, u"IncMonth(Date: TDateTime; NumberOfMonths: Integer): TDateTime"_s, [](double Date, int32_t NumberOfMonths) { return IncMonth(Date, NumberOfMonths); });
    Declare(P, u"IntToStr(n: integer): string"_s, [](int32_t n) { return QString::number(n); });
    // The argument is unsigned, so 4294967295 prints as that number and not as -1.
    Declare(P, u"IntToStr64(n: cardinal): string"_s, [](uint32_t n) { return QString::number(n); });
    Declare(P, u"IPtoStr(ip: cardinal): string"_s, [](uint32_t ip) { return framework::IPtoStr(ip); });
    Declare(P, u"IBException(s: string): string"_s, [](const QString& s) { return framework::IBException(s); });
    Declare(P, u"KOItoWIN(s: string): string"_s, [](const QString& s) { return framework::KOItoWIN(s); });
    Declare(P, u"LongTimeToStr(t: TDateTime): string"_s, [](double t) { return ::LongTimeToStr(t); });
    Declare(P, u"Lower(s: string): string"_s, [](const QString& s) { return AnsiLowerCase(s); });
    Declare(P, u"Max(v1, v2: integer): integer"_s, [](int32_t v1, int32_t v2) { return std::max(v1, v2); });
    Declare(P, u"Min(v1, v2: integer): integer"_s, [](int32_t v1, int32_t v2) { return std::min(v1, v2); });
    Declare(P, u"MathRound(x: extended): integer"_s, [](long double x) { return framework::MathRound(double(x)); });
    Declare(P, u"MathRoundBy(x: extended; precision: integer): extended"_s, [](long double x, int32_t precision) { return framework::MathRoundBy(double(x), precision); });
    Declare(P, u"MoveFile(FileName, DestName: string)"_s, [](const QString& FileName, const QString& DestName) { Shows(u"MoveFile"); MoveFileTo(FileName, DestName); });
    Declare(P, u"Now(): TDateTime"_s, [] { return NowDateTime(); });
    // The first entry of the list is the program itself and is not counted. The lower limit of 0
    // covers an empty list, which would otherwise give -1.
    Declare(P, u"ParamCount()"_s, [] { return int32_t(std::max<qsizetype>(QCoreApplication::arguments().size() - 1, 0)); });
    // Index 0 is the program and the parameters start at 1. An index outside the list gives an
    // empty string instead of an error.
    Declare(P, u"ParamStr(Index: integer): string"_s, [](int32_t Index) { const QStringList arguments = QCoreApplication::arguments(); return Index >= 0 && Index < arguments.size() ? arguments[Index] : QString(); });
    Declare(P, u"Power(Base, Exponent: Extended): Extended"_s, [](long double Base, long double Exponent) { return std::pow(Base, Exponent); });
    Declare(P, u"ProperCase(s: string): string"_s, [](const QString& s) { return framework::ProperCase(s); });
    // Seeds the shared generator with the low 32 bits of the clock count, so it affects later
    // random numbers in all scripts.
    Declare(P, u"Randomize()"_s, [] { RandomEngine().seed(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count())); });
    Declare(P, u"Replace(s, srch, rep: string): string"_s, [](const QString& s, const QString& srch, const QString& rep) { return framework::Replace(s, srch, rep); });
    Declare(P, u"ReadIni(IniFile, Section, Param: string): string"_s, [](const QString& IniFile, const QString& Section, const QString& Param) { return framework::ReadIni(IniFile, Section, Param); });
    Declare(P, u"ReadFileSlice(FileName: string; Start: string; Size: cardinal): string;"_s, [](const QString& FileName, const QString& Start, uint32_t Size) { return framework::ReadFileSlice(FileName, Start, Size); });
    // QFile::rename does not replace an existing file; when NewName is already there the answer is
    // False.
    Declare(P, u"RenameFile(OldName, NewName: string): Boolean"_s, [](const QString& OldName, const QString& NewName) { Shows(u"RenameFile"); return QFile::rename(OldName, NewName); });
    Declare(P, u"RemoveTags(s: string): string"_s, [](const QString& s) { return framework::RemoveTags(s); });
    Declare(P, u"RusEnLetters(s: string): boolean"_s, [](const QString& s) { return framework::RusEnLetters(s); });
    Declare(P, u"SameText(s1, s2: string): boolean"_s, [](const QString& s1, const QString& s2) { return framework::SameText(s1, s2); });
    Declare(P, u"StartsWith(s, start: string): boolean"_s, [](const QString& s, const QString& start) { return framework::StartsWith(s, start); });
    Declare(P, u"EndsWith(s, send: string): boolean"_s, [](const QString& s, const QString& send) { return framework::EndsWith(s, send); });
    // Changes the directory of the whole process, as ChDir does, but reports failure as False
    // instead of raising.
    Declare(P, u"SetCurrentDir(Dir: string): Boolean"_s, [](const QString& Dir) { Shows(u"SetCurrentDir"); return QDir::setCurrent(Dir); });
    Declare(P, u"ShiftStr(s: string; shift: integer): string"_s, [](const QString& s, int32_t shift) { return framework::ShiftStr(s, shift); });
    Declare(P, u"StrtoDateFmt(s, format: string): TDateTime"_s, [](const QString& s, const QString& format) { return ::StrtoDateFmt(s, format); });
    Declare(P, u"StrToInt(s: string): integer"_s, [](const QString& s) { return ::StrToInt(s); });
    Declare(P, u"iStrToInt(s: string): integer"_s, [](const QString& s) { return framework::iStrToInt(s); });
    Declare(P, u"StrtoLongTime(s: string): TDateTime"_s, [](const QString& s) { return ::StrtoLongTime(s); });
    // The tokens go into the caller's list L; a nil list raises before any splitting is done.
    Declare(P, u"StrToTokens(s, delims: string; L: integer)"_s, [](const QString& s, const QString& delims, TStringList* L) { framework::StrToTokens(s, delims, ListOf(L)); });
    Declare(P, u"StrToTime(s: string): TDateTime"_s, [](const QString& s) { return ::StrToTime(s); });
    Declare(P, u"StrToDate(s: string): TDateTime"_s, [](const QString& s) { return ::StrToDate(s); });
    Declare(P, u"StrToDateTime(s: string): TDateTime"_s, [](const QString& s) { return ::StrToDateTime(s); });
    Declare(P, u"StrToFloat(s: string): extended"_s, [](const QString& s) { return framework::StrToFloat(s); });
    Declare(P, u"StrToFile(s, FileName: string)"_s, [](const QString& s, const QString& FileName) { Shows(u"StrToFile"); framework::StrToFile(s, FileName); });
    Declare(P, u"StrToFileA(s, FileName: string)"_s, [](const QString& s, const QString& FileName) { Shows(u"StrToFileA"); framework::StrToFileA(s, FileName); });
    Declare(P, u"StrToIP(s: string): cardinal"_s, [](const QString& s) { return framework::StrToIP(s); });
    Declare(P, u"TransliterateRE(s: string): string"_s, [](const QString& s) { return framework::TransliterateRE(s); });
    Declare(P, u"TransliterateER(s: string): string"_s, [](const QString& s) { return framework::TransliterateER(s); });
    Declare(P, u"Trim(s:string): string"_s, [](const QString& s) { return framework::TrimText(s); });
    Declare(P, u"TimetoStr(t: TDateTime): string"_s, [](double t) { return ::TimeToStr(t); });
    Declare(P, u"Upper(s: string): string"_s, [](const QString& s) { return AnsiUpperCase(s); });
    // The script's string holds UTF-8 bytes, each read as one ANSI character. ToAnsi brings the
    // bytes back and fromUtf8 then reads them properly: the letter "é" arrives as two characters,
    // for the bytes C3 and A9, and leaves as one.
    Declare(P, u"UTF8Decode(s: string): string"_s, [](const QString& s) { return QString::fromUtf8(ToAnsi(s)); });
    // The reverse of UTF8Decode: each UTF-8 byte becomes one ANSI character, so the result can be
    // longer than s. It is meant to be written out as ANSI bytes, not displayed.
    Declare(P, u"UTF8Encode(s: string): string"_s, [](const QString& s) { return FromAnsi(s.toUtf8()); });
    Declare(P, u"ValueToTextRUR(Value: double): string"_s, [](double Value) { return framework::ValueToTextRUR(Value); });
    Declare(P, u"ValueToTextUSD(Value: double):string"_s, [](double Value) { return framework::ValueToTextUSD(Value); });
    Declare(P, u"ValueToTextRUREn(Value: double):string"_s, [](double Value) { return framework::ValueToTextRUREn(Value); });
    Declare(P, u"ValueToTextKZT(Value: double):string"_s, [](double Value) { return framework::ValueToTextKZT(Value); });
    // Converts the bytes from the ANSI code page to CP866 and carries them in a string as ANSI
    // characters. The text looks wrong on screen, but turning it back into ANSI bytes yields the
    // CP866 ones.
    Declare(P, u"WINtoOEM(s: string): string"_s, [](const QString& s) { return FromAnsi(ConvertCodePage(ToAnsi(s), AnsiCodePage(), QStringLiteral("CP866"))); });
    Declare(P, u"WaitforSingleObject(Handle, Timing: integer): cardinal"_s, [](int32_t, int32_t) { return uint32_t(0xFFFFFFFFu); /* no such handles here: the wait fails */ });
    Declare(P, u"WordPos(w, s: string): integer"_s, [](const QString& w, const QString& s) { return framework::WordPos(w, s); });
    // Writing asks for side effects first; ReadIni above, which only reads, does not.
    Declare(P, u"WriteIni(IniFile, Section, Param, Value: string)"_s, [](const QString& IniFile, const QString& Section, const QString& Param, const QString& Value) { Shows(u"WriteIni"); framework::WriteIni(IniFile, Section, Param, Value); });
    Declare(P, u"XMLEncode(s:string): string"_s, [](const QString& s) { return ::XMLEncode(s); });
    Declare(P, u"XMLEncodeAttr(s:string): string"_s, [](const QString& s) { return ::XMLEncodeAttr(s); });
    Declare(P, u"XMLDecode(s:string): string"_s, [](const QString& s) { return ::XMLDecode(s); });
    Declare(P, u"XSDDatetoDate(s: string): TDateTime"_s, [](const QString& s) { return ::XSDDatetoDate(s); });
    Declare(P, u"DatetoXSDDate(d: TDateTime): string"_s, [](double d) { return ::DatetoXSDDate(d); });
    Declare(P, u"MonthStart(Date: TDateTime):TDateTime"_s, [](double Date) { return ::MonthStart(Date); });
    Declare(P, u"MonthEnd(Date: TDateTime):TDateTime"_s, [](double Date) { return ::MonthEnd(Date); });
    Declare(P, u"PrevMonthStart(Date: TDateTime):TDateTime"_s, [](double Date) { return ::PrevMonthStart(Date); });
    Declare(P, u"YearEnd(Date: TDateTime):TDateTime"_s, [](double Date) { return ::YearEnd(Date); });
    Declare(P, u"YearStart(Date: TDateTime):TDateTime"_s, [](double Date) { return ::YearStart(Date); });
    Declare(P, u"VerbalTime(d: TDateTime): string;"_s, [](double d) { return ::VerbalTime(d); });

    // "ParamCount()" declares no result, which would make every call answer 0; its
    // routine's count is what callers want.
    if (const int32_t index = P.ProcIndex(u"paramcount"_s); index >= 0)
        static_cast<TParserFunc*>(P.ProcList.Objects(index))->ResultType = tcInteger;

    // The factory returns a unique_ptr, so the new object comes with its ownership. The two
    // leading parameters are not used by any of the three factories; a constructor's own arguments
    // follow them.
    P.RegisterClass(u"TStringList.Create(): TObject"_s,
                    [](const QString&, bool) { return std::make_unique<TStringList>(); }, u"TStringList"_s);
    // Delta is limited to 16 up to 1048576: a script's 0 or negative number becomes 16, and
    // 5000000 becomes 1048576.
    P.RegisterClass(u"TFastString.Create(Delta: integer): TObject"_s,
                    [](const QString&, bool, int32_t Delta) {
                        // A chunk size the builder can work with, however odd the script's.
                        return std::make_unique<TScriptFastString>(std::clamp(Delta, 16, 1 << 20));
                    },
                    u"TFastString"_s);
    // Code is handed to CreateDoc, and the node it returns becomes the script's object.
    P.RegisterClass(u"TXMLNode.Create(Code: string): TObject"_s,
                    [](const QString&, bool, const QString& Code) { return TXMLNode::CreateDoc(Code); },
                    u"TXMLNode"_s);

    // Texts that document the built-ins, which need no declaration.
    for (const QString& text : {
        // Only texts are added here and no routine is registered, so a line put in this list does
        // not make a function callable. A function that needs a routine belongs with the Declare
        // calls above, which store its text as well.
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
        u"WinExec(operation: string)"_s,
         })
        P.ProcDefinitions.Add(text);
}

} // namespace framework
