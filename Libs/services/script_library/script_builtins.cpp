// The built-in functions of scripts: those every script knows by name, and those that
// write their value back into the variable their first argument names.
#include "Libs/services/script_library/script_builtins.h"

#include "Libs/services/script_library/script_automation.h"
#include "Libs/services/script_library/script_builtin_objects.h"
#include "Libs/services/script/script_error.h"
#include "Libs/services/script_library/script_native.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script_library/script_process.h"
#include "Libs/services/script_library/script_standard.h"
#include "platform/system/clipboard.h"
#include "platform/runtime/format.h"
#include "platform/system/local_files.h"
#include "platform/runtime/rounding.h"
#include "platform/lists/string_list.h"

#include <QHash>
#include <cmath>
#include <limits>

namespace framework {

using namespace Qt::Literals::StringLiterals;

namespace {

// The longest text "stringofchar" makes, so that a script's count cannot exhaust memory.
constexpr int32_t MaxStringOfChar = 1 << 24;

// One call as a built-in sees it: the parser, the argument values and how many were given. It
// holds references, so it serves only while the call runs. The readers go through BuiltinArgument,
// so a missing argument arrives as an empty value and is then converted like a given one.
struct TCall
{
    TParser& Parser;
    TVariantParams& Frame;
    int32_t Count;

    TScriptValue Arg(int32_t k) const { return BuiltinArgument(Frame, Count, k); }
    QString Text(int32_t k) const { return ValueToText(Arg(k)); }
    int32_t Integer(int32_t k) const { return native_detail::IntegerArgument(Arg(k)); }
    double Float(int32_t k) const { return native_detail::FloatArgument(Arg(k)); }
};

using TBuiltin = TScriptValue (*)(const TCall& c);

// A whole number as the script's integer, or past 32 bits as a floating value.
TScriptValue WholeNumber(double value)
{
    // The range test comes before the cast, because converting a double that int32_t cannot hold
    // is undefined. 2147483647 still becomes an integer, 2147483648 stays floating.
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return TScriptValue(int32_t(value));
    return TScriptValue(value);
}

// The choice goes by the value's kind, not by the placeholder it will meet: a text "12" is passed
// as text.
TFormatArg FormatArgument(const TScriptValue& value)
{
    switch (value.Kind()) {
    case vkByte:
    case vkSmallint:
    case vkInteger:
        return TFormatArg(value.AsInteger());
    case vkDouble:
    case vkDate:
        return TFormatArg(value.AsDouble());
    default:
        return TFormatArg(ValueToText(value));
    }
}

QString FormatValues(const QString& format, const TCall& c, int32_t from, int32_t count)
{
    return ScriptFormat(format, c.Frame, c.Count, from, count);
}

// Applies one format to consecutive groups of one to three values and joins the results with
// nothing between them. The values start at argument 2, after the format and the group size. With
// group size 2 and five values, 5 / 2 = 2 groups are formatted, from arguments 2 and 4, and the
// fifth value is dropped. Any other group size gives an empty text.
TScriptValue FormatEach(const TCall& c)
{
    const QString format = c.Text(0);
    const int32_t group = c.Integer(1);
    QString result;
    if (group < 1 || group > 3)
        return TScriptValue(result);
    const int32_t values = std::max(c.Count - 2, 0);
    for (int32_t k = 0; k < values / group; ++k)
        result += FormatValues(format, c, 2 + k * group, group);
    return TScriptValue(result);
}

// Positions count from 1, and a start below 1 is moved up to 1 without shortening the count:
// ("abcdef", 2, 3) gives "bcd" and ("abcdef", 0, 2) gives "ab". A count that runs past the end
// takes what is left, since mid clips it.
TScriptValue Copy(const TCall& c)
{
    const QString s = c.Text(0);
    const int32_t index = std::max(c.Integer(1), 1);
    const int32_t count = c.Integer(2);
    if (count <= 0 || index > s.size())
        return TScriptValue(QString());
    return TScriptValue(s.mid(index - 1, count));
}

TScriptValue ListToArray(const TCall& c)
{
    // The cast also yields null when ObjectOf gives no object, so one test covers a missing object
    // and one of another class.
    auto* list = dynamic_cast<TStringList*>(c.Parser.ObjectOf(c.Arg(0)));
    if (!list)
        throw EParserError(u"listtoarray expects a string list"_s);
    TScriptValue::TArray items;
    for (int32_t i = 0; i < list->Count(); ++i)
        items.push_back(TScriptValue(list->Strings(i)));
    return TScriptValue::Array(std::move(items));
}

TScriptValue MakeArray(const TCall& c)
{
    TScriptValue::TArray items;
    for (int32_t k = 0; k < c.Count; ++k)
        items.push_back(c.Arg(k));
    return TScriptValue::Array(std::move(items));
}

// indexOf counts from 0 and answers -1 for no match, so adding 1 gives both the position from 1
// and the 0 for "not found": "c" in "abc" is 2 + 1 = 3. An empty sub is caught first, because
// indexOf would find it at 0 and the result would be 1.
TScriptValue Pos(const TCall& c)
{
    const QString sub = c.Text(0);
    return TScriptValue(int32_t(sub.isEmpty() ? 0 : c.Text(1).indexOf(sub) + 1));
}

// Compares the first argument with those after it and stops at the first equal one. With a single
// argument the answer is false.
TScriptValue StrIn(const TCall& c)
{
    const TScriptValue value = c.Arg(0);
    for (int32_t k = 1; k < c.Count; ++k)
        if (ValuesEqual(value, c.Arg(k)))
            return TScriptValue(true);
    return TScriptValue(false);
}

// Only the first character of the text is repeated: ("ab", 3) gives "aaa". The limit is tested
// before the text is allocated.
TScriptValue StringOfChar(const TCall& c)
{
    const QString s = c.Text(0);
    const int32_t count = c.Integer(1);
    if (s.isEmpty() || count <= 0)
        return TScriptValue(QString());
    if (count > MaxStringOfChar)
        throw EParserError(u"stringofchar: %1 characters are more than a text may hold here"_s.arg(count));
    return TScriptValue(QString(count, s[0]));
}

// The table is built once, on the first call, and only read afterwards. Its keys are lower case
// and the lookup is exact, so a name must arrive in lower case. The entries are plain function
// pointers, so the lambdas cannot capture; what they need comes through TCall. "iif" picks between
// values already in the frame, so it does not spare the script the evaluation of the other branch.
const QHash<QString, TBuiltin>& Builtins()
{
    static const QHash<QString, TBuiltin> table = {
        {u"abs"_s, [](const TCall& c) { return TScriptValue(std::fabs(c.Float(0))); }},
        {u"application"_s,
         [](const TCall& c) {
             return TScriptValue(c.Parser.Objects.Borrow(&TScriptApplication::Instance(), u"TApplication"_s));
         }},
        {u"applicationpath"_s,
         [](const TCall&) {
             QString path = ProgramDirectory();
             // The path ends in exactly one added "/" at most, so a script can append a file name
             // directly.
             if (!path.endsWith(u'/'))
                 path += u'/';
             return TScriptValue(path);
         }},
        {u"copy"_s, Copy},
        {u"char"_s, [](const TCall& c) { return TScriptValue(QString(QChar(char16_t(c.Integer(0))))); }},
        {u"createoleobject"_s, [](const TCall& c) { return CreateOleObject(c.Text(0)); }},
        {u"clipboard"_s, [](const TCall&) { return TScriptValue(ClipboardText()); }},
        {u"cos"_s, [](const TCall& c) { return TScriptValue(std::cos(c.Float(0))); }},
        {u"datetime"_s, [](const TCall& c) { return TScriptValue::Date(c.Float(0)); }},
        {u"exceptionmessage"_s,
         [](const TCall& c) {
             // With no current exception the text is empty, and the null pointer is not followed.
             return TScriptValue(c.Parser.CurrentException ? c.Parser.CurrentException->Message() : QString());
         }},
        {u"frac"_s,
         [](const TCall& c) {
             // trunc cuts toward zero, so the fraction keeps the sign: -2.75 gives -2.75 - (-2) =
             // -0.75, where rounding down would give 0.25.
             const double x = c.Float(0);
             return TScriptValue(x - std::trunc(x));
         }},
        {u"format"_s, [](const TCall& c) { return TScriptValue(FormatValues(c.Text(0), c, 1, c.Count - 1)); }},
        {u"formateach"_s, FormatEach},
        {u"iif"_s, [](const TCall& c) { return ValueToBoolean(c.Arg(0)) ? c.Arg(1) : c.Arg(2); }},
        {u"isnull"_s, [](const TCall& c) { return TScriptValue(c.Arg(0).IsNull()); }},
        {u"length"_s, [](const TCall& c) { return TScriptValue(int32_t(c.Text(0).size())); }},
        {u"listtoarray"_s, ListToArray},
        {u"makearray"_s, MakeArray},
        {u"null"_s, [](const TCall&) { return TScriptValue::Null(); }},
        {u"odd"_s, [](const TCall& c) { return TScriptValue((c.Integer(0) & 1) != 0); }},
        {u"ord"_s,
         [](const TCall& c) {
             // The empty text is tested first because s[0] needs a character. The result is one
             // UTF-16 unit, so a character stored as a surrogate pair gives only its first half.
             const QString s = c.Text(0);
             return TScriptValue(int32_t(s.isEmpty() ? 0 : s[0].unicode()));
         }},
        {u"pos"_s, Pos},
        {u"random"_s, [](const TCall& c) { return TScriptValue(RandomBelow(c.Integer(0))); }},
        {u"raiseexception"_s, [](const TCall& c) -> TScriptValue { throw EParserException(c.Text(0)); }},
        {u"round"_s, [](const TCall& c) { return WholeNumber(double(RoundHalfEven(c.Float(0)))); }},
        {u"runproc"_s,
         [](const TCall& c) {
             c.Parser.RunProc(c.Text(0), -1, nullptr, 0);
             return TScriptValue(int32_t(0));
         }},
        {u"releaseobject"_s,
         [](const TCall& c) {
             // A value that stands for no object is passed over, and the call yields 0 either way.
             if (TObjectBase* object = c.Parser.ObjectOf(c.Arg(0)))
                 c.Parser.Objects.Release(object);
             return TScriptValue(int32_t(0));
         }},
        {u"strin"_s, StrIn},
        {u"shellexecute"_s,
         [](const TCall& c) {
             // This comes before the arguments are read and the command is started, so if it
             // throws, nothing has run.
             RequireSideEffects(u"shellexecute"_s);
             return TScriptValue(ShellExecute(c.Text(0), c.Text(1), c.Text(2)));
         }},
        {u"stringofchar"_s, StringOfChar},
        {u"sqr"_s,
         [](const TCall& c) {
             const double x = c.Float(0);
             return TScriptValue(x * x);
         }},
        {u"sqrt"_s, [](const TCall& c) { return TScriptValue(std::sqrt(c.Float(0))); }},
        {u"trunc"_s, [](const TCall& c) { return WholeNumber(double(Trunc(c.Float(0)))); }},
        {u"unassigned"_s, [](const TCall& c) { return TScriptValue(c.Arg(0).IsEmpty()); }},
        {u"winexec"_s,
         [](const TCall& c) {
             RequireSideEffects(u"winexec"_s);
             return TScriptValue(WinExec(c.Text(0)));
         }},
    };
    return table;
}

// The variable a write-back built-in assigns: the token at index, which must name one.
const TToken& TargetToken(TParser& P, int32_t index, const QString& name)
{
    // The range test must precede the access to TokenList: "exchange" asks for first + 2, which
    // can lie past the last token.
    if (index < 0 || index >= P.TokenCount() || P.TokenList[size_t(index)].TokenType != ttVar)
        throw EParserError(u"\"%1\" needs a variable to write into"_s.arg(name));
    return P.TokenList[size_t(index)];
}

} // namespace

// From is a position in the whole frame. For a script's "format" with three arguments it is 1 and
// Number is 2, so the format text at 0 is left out. A Number of zero or less collects no values,
// and the text still goes through Format.
QString ScriptFormat(const QString& FormatText, const TVariantParams& Frame, int32_t Count, int32_t From,
                     int32_t Number)
{
    std::vector<TFormatArg> args;
    for (int32_t k = From; k < From + Number; ++k)
        args.push_back(TFormatArg::Variant(FormatArgument(BuiltinArgument(Frame, Count, k))));
    return Format(FormatText, args);
}

// An unknown name leaves Result as it was. A negative Count is taken as 0, so the arguments read
// as empty. When the built-in throws, the exception passes to the caller before Result is
// assigned.
bool CallBuiltinFunction(TParser& Parser, const QString& Name, TVariantParams& Frame, int32_t Count,
                         TScriptValue& Result)
{
    const auto found = Builtins().constFind(Name);
    if (found == Builtins().constEnd())
        return false;
    Result = (*found)(TCall{Parser, Frame, std::max(Count, 0)});
    return true;
}

// These stay out of the table because the frame carries values only: the variable to assign has to
// be found among the tokens of the call. The old value is read from the frame, the new one goes
// out through AssignVariable. The name is tested before CallIndex is used; for a matching name
// CallIndex must be a valid token index, as it is not checked.
bool CallWriteBackBuiltin(TParser& Parser, int32_t CallIndex, const QString& Name, TVariantParams& Frame,
                          int32_t Count, TScriptValue& Result)
{
    const bool inc = Name == QLatin1String("inc");
    const bool dec = Name == QLatin1String("dec");
    const bool del = Name == QLatin1String("delete");
    const bool exchange = Name == QLatin1String("exchange");
    const bool replace = Name == QLatin1String("replacecharat");
    if (!inc && !dec && !del && !exchange && !replace)
        return false;
    const TCall c{Parser, Frame, std::max(Count, 0)};
    const int32_t first = Parser.TokenList[size_t(CallIndex)].Expression.first;
    const TToken& target = TargetToken(Parser, first, Name);
    if (inc || dec) {
        // The step may be left out and is then 1: "inc" on 5 gives 6, and with a second argument
        // of 3 gives 8.
        const TScriptValue step = c.Count > 1 ? c.Arg(1) : TScriptValue(int32_t(1));
        Result = ApplyValues(c.Arg(0), inc ? soAdd : soSubtract, step);
        Parser.AssignVariable(target, Result);
    } else if (del) {
        QString s = c.Text(0);
        const int32_t index = c.Integer(1);
        const int32_t count = c.Integer(2);
        // "abcdef" with index 2 and count 3 becomes "aef". An index outside the text or a count
        // below 1 removes nothing, but the text is still assigned below.
        if (index >= 1 && index <= s.size() && count > 0)
            s.remove(index - 1, count);
        Result = TScriptValue(s);
        Parser.AssignVariable(target, Result);
    } else if (exchange) {
        // Both arguments are single variables: the second is two tokens on, past the ",".
        const TToken& other = TargetToken(Parser, first + 2, Name);
        // Both target tokens are checked by now, so a bad second argument throws before either
        // variable has changed.
        const TScriptValue a = c.Arg(0);
        Parser.AssignVariable(target, c.Arg(1));
        Parser.AssignVariable(other, a);
        Result = TScriptValue(int32_t(0));
    } else {
        const QString s = c.Text(0);
        const int32_t position = std::max(c.Integer(1), 1);
        const QString put = c.Text(2);
        // Overwrites as many characters as put has: "abcdef" at 3 with "XY" is "ab" + "XY" + "ef".
        // Near the end the text grows, "abc" at 3 giving "abXY", and a position past the end
        // appends put without padding.
        Result = TScriptValue(s.left(position - 1) + put + s.mid(position - 1 + put.size()));
        Parser.AssignVariable(target, Result);
    }
    return true;
}

} // namespace framework
