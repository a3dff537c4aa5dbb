// The standard routines of page scripts. All are pure functions of their arguments but
// ShowMessage, which hands its text to the host; none reaches files, processes or
// libraries.
#include "platform/runtime/conversions.h"
#include "platform/interpreter/interpreter_ast.h"
#include "platform/interpreter/interpreter_error.h"
#include "platform/interpreter/interpreter_program.h"
#include "platform/runtime/rounding.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// The fault thrown here has no place yet; TBuiltinCall::Eval runs each routine inside AtPlace,
// which adds the line and column of the call. Index is not checked, so that many arguments must be
// there. The reference returned points into Args and lasts no longer than it.
const QString& TextArg(const TInterpreterArgs& Args, size_t Index)
{
    if (Args[Index].Kind() != vkText)
        throw EInterpreterFault(QStringLiteral("Text expected but %1 found").arg(Args[Index].KindName()));
    return Args[Index].Text();
}

int64_t IntegerArg(const TInterpreterArgs& Args, size_t Index)
{
    if (Args[Index].Kind() != vkInteger)
        throw EInterpreterFault(QStringLiteral("Integer expected but %1 found").arg(Args[Index].KindName()));
    return Args[Index].Integer();
}

double NumberArg(const TInterpreterArgs& Args, size_t Index)
{
    if (!Args[Index].IsNumber())
        throw EInterpreterFault(QStringLiteral("Number expected but %1 found").arg(Args[Index].KindName()));
    return Args[Index].Number();
}

// A real rounded or cut to an integer; one outside the integers' range is an error.
int64_t ToInteger(double Value, int64_t (*Rule)(double))
{
    // Written as a negated less-than so that NaN, for which the comparison is false, is refused
    // along with infinities and large values. The bound lies just under 2^63, about 9.223e18, so
    // what reaches Rule fits an int64_t.
    if (!(std::fabs(Value) < 9.2e18))
        throw EInterpreterFault(QStringLiteral("Invalid floating point operation"));
    return Rule(Value);
}

// ASCII case mapping, the same on every machine.
QString MapAscii(const QString& Text, bool Upper)
{
    // Works on a copy, so the caller's text stays as it was. The two cases of a letter lie 32
    // apart: 'a' is 97 and 'A' is 65.
    QString out = Text;
    for (QChar& c : out) {
        if (Upper && c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (!Upper && c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

TInterpreterValue IntToStrF(TRunState&, const TInterpreterArgs& A)
{
    return IntToStr(IntegerArg(A, 0));
}

TInterpreterValue StrToIntF(TRunState&, const TInterpreterArgs& A)
{
    int64_t value = 0;
    if (!TryStrToInt64(TextArg(A, 0), value))
        throw EInterpreterFault(QStringLiteral("'%1' is not a valid integer value").arg(TextArg(A, 0).left(40)));
    return value;
}

// The default is looked at only when the text does not convert, so its kind is checked only then.
TInterpreterValue StrToIntDefF(TRunState&, const TInterpreterArgs& A)
{
    int64_t value = 0;
    return TryStrToInt64(TextArg(A, 0), value) ? value : IntegerArg(A, 1);
}

TInterpreterValue FloatToStrF(TRunState&, const TInterpreterArgs& A)
{
    return FloatToStr(NumberArg(A, 0));
}

TInterpreterValue StrToFloatF(TRunState&, const TInterpreterArgs& A)
{
    double value = 0;
    if (!TryStrToFloat(TextArg(A, 0), value))
        throw EInterpreterFault(
            QStringLiteral("'%1' is not a valid floating point value").arg(TextArg(A, 0).left(40)));
    return value;
}

TInterpreterValue LengthF(TRunState&, const TInterpreterArgs& A)
{
    return int64_t(TextArg(A, 0).size());
}

// Copy(S, Index, Count): Index from 1; the part outside the text is left out.
TInterpreterValue CopyF(TRunState&, const TInterpreterArgs& A)
{
    const QString& s = TextArg(A, 0);
    // An Index below 1 becomes 1 without shortening Count, so Copy('hello', -1, 2) gives 'he'.
    const int64_t index = std::max<int64_t>(IntegerArg(A, 1), 1);
    const int64_t count = IntegerArg(A, 2);
    if (index > s.size() || count <= 0)
        return QString();
    // The checks above leave at least one character from index on. Copy('hello', 4, 10) takes
    // min(10, 5 - 4 + 1) = 2 characters from offset 3, 'lo'. Count is cut down while still 64 bits
    // wide, before the cast to qsizetype.
    return s.mid(qsizetype(index - 1), qsizetype(std::min<int64_t>(count, s.size() - index + 1)));
}

// Pos(Sub, S): the place of the first Sub in S from 1; 0 when none, or Sub is empty.
TInterpreterValue PosF(TRunState&, const TInterpreterArgs& A)
{
    const QString& sub = TextArg(A, 0);
    if (sub.isEmpty())
        return int64_t(0);
    // indexOf counts from 0 and gives -1 for no match, so adding 1 yields both the place from 1
    // and the 0 for none.
    return int64_t(TextArg(A, 1).indexOf(sub) + 1);
}

TInterpreterValue UpperCaseF(TRunState&, const TInterpreterArgs& A)
{
    return MapAscii(TextArg(A, 0), true);
}

TInterpreterValue LowerCaseF(TRunState&, const TInterpreterArgs& A)
{
    return MapAscii(TextArg(A, 0), false);
}

// Blanks and control characters off both ends.
TInterpreterValue TrimF(TRunState&, const TInterpreterArgs& A)
{
    const QString& s = TextArg(A, 0);
    // The part kept runs from first up to but not including last. For ' a ' they end at 1 and 2;
    // in a text of blanks alone first reaches last and the result is empty.
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s[first].unicode() <= u' ')
        ++first;
    while (last > first && s[last - 1].unicode() <= u' ')
        --last;
    return s.mid(first, last - first);
}

TInterpreterValue ChrF(TRunState&, const TInterpreterArgs& A)
{
    const int64_t code = IntegerArg(A, 0);
    if (code < 0 || code > 0xFFFF)
        throw EInterpreterFault(QStringLiteral("Character code %1 out of range").arg(code));
    return QString(QChar(char16_t(code)));
}

// The code of a one-character text, 0 or 1 for a Boolean, an integer itself.
TInterpreterValue OrdF(TRunState&, const TInterpreterArgs& A)
{
    switch (A[0].Kind()) {
    case vkBoolean:
        return int64_t(A[0].Boolean());
    case vkInteger:
        return A[0].Integer();
    case vkText:
        // A text of any other length, the empty one included, leaves the switch for the error
        // below.
        if (A[0].Text().size() == 1)
            return int64_t(A[0].Text()[0].unicode());
        break;
    default:
        break;
    }
    throw EInterpreterFault(QStringLiteral("Ord takes a character, a Boolean or an integer"));
}

TInterpreterValue AbsF(TRunState&, const TInterpreterArgs& A)
{
    // Negating as unsigned avoids signed overflow for the lowest integer, which comes back
    // unchanged; -5 gives 5. An integer stays an integer, and only other numbers go through
    // double.
    if (A[0].Kind() == vkInteger)
        return A[0].Integer() < 0 ? int64_t(0 - uint64_t(A[0].Integer())) : A[0].Integer();
    return std::fabs(NumberArg(A, 0));
}

TInterpreterValue RoundF(TRunState&, const TInterpreterArgs& A)
{
    return ToInteger(NumberArg(A, 0), RoundHalfEven);
}

TInterpreterValue TruncF(TRunState&, const TInterpreterArgs& A)
{
    return ToInteger(NumberArg(A, 0), Trunc);
}

TInterpreterValue ShowMessageF(TRunState& S, const TInterpreterArgs& A)
{
    // Without a handler the text is dropped and the script goes on.
    if (S.Program.OnShowMessage)
        S.Program.OnShowMessage(A[0].AsText());
    return {};
}

struct TBuiltinEntry
{
    TBuiltin Function;
    int32_t MinArgs, MaxArgs;
};

} // namespace

// Key must be lower-cased already, as the table holds its names that way and the lookup is exact.
// MinArgs and MaxArgs are written only on success. The routines index their arguments unchecked,
// so the count has to be held to these limits before a call.
TBuiltin FindBuiltin(const QString& Key, int32_t& MinArgs, int32_t& MaxArgs)
{
    static const QHash<QString, TBuiltinEntry> builtins{
        {u"inttostr"_qs, {IntToStrF, 1, 1}},   {u"strtoint"_qs, {StrToIntF, 1, 1}},
        {u"strtointdef"_qs, {StrToIntDefF, 2, 2}}, {u"floattostr"_qs, {FloatToStrF, 1, 1}},
        {u"strtofloat"_qs, {StrToFloatF, 1, 1}}, {u"length"_qs, {LengthF, 1, 1}},
        {u"copy"_qs, {CopyF, 3, 3}},           {u"pos"_qs, {PosF, 2, 2}},
        {u"uppercase"_qs, {UpperCaseF, 1, 1}}, {u"lowercase"_qs, {LowerCaseF, 1, 1}},
        {u"trim"_qs, {TrimF, 1, 1}},           {u"chr"_qs, {ChrF, 1, 1}},
        {u"ord"_qs, {OrdF, 1, 1}},             {u"abs"_qs, {AbsF, 1, 1}},
        {u"round"_qs, {RoundF, 1, 1}},         {u"trunc"_qs, {TruncF, 1, 1}},
        {u"showmessage"_qs, {ShowMessageF, 1, 1}},
    };
    const auto it = builtins.constFind(Key);
    if (it == builtins.cend())
        return nullptr;
    MinArgs = it->MinArgs;
    MaxArgs = it->MaxArgs;
    return it->Function;
}
