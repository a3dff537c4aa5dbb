// Variables of a running script: script variables, parameters and "result" in the call's
// frame, host variables through the events, and members of object variables.
#include "Libs/services/script_library/script_automation.h"
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_parser.h"

namespace framework {

namespace {

// A dotted name's member: the text after the first ".".
QString MemberName(const QString& name)
{
    // Only the first dot splits, so "a.b.c" gives the member "b.c" and the base "a"; a name
    // without a dot comes back whole from both helpers.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot + 1) : name;
}

QString BaseName(const QString& name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

// At most this many index arguments fit before the assigned value in a frame.
constexpr int32_t MaxIndexArguments = MaxParams - 1;

} // namespace

// Returns the storage itself, so that AssignVariable can write through it. Host variables have no
// slot here: callers must deal with indices from HostVarBase up before they call.
TScriptValue& TParser::FrameSlot(const TToken& token)
{
    if (token.IsParam) {
        // A null funcparams or an index outside it raises here, so a parameter token cannot reach
        // a script variable that happens to have the same index.
        if (!funcparams || token.VarIndex < 0 || size_t(token.VarIndex) >= funcparams->size())
            throw EParserError(QStringLiteral("Parameter \"") + BaseName(token.Name)
                               + QStringLiteral("\" is used outside a call of its procedure"));
        return (*funcparams)[size_t(token.VarIndex)];
    }
    if (token.VarIndex < 0 || size_t(token.VarIndex) >= vars.size())
        throw EParserError(QStringLiteral("Unknown variable \"") + BaseName(token.Name) + QLatin1Char('"'));
    return vars[size_t(token.VarIndex)];
}

// Returns a copy, which keeps a shared reference to a dispatch object while its member runs, even
// if that member reassigns the variable.
TScriptValue TParser::ObjectVariable(const TToken& token)
{
    if (!token.IsParam && token.VarIndex >= HostVarBase) {
        // An object in a host variable is fetched through the event, as a value would be.
        TScriptValue result = TScriptValue::Null();
        // With no handler set, or one that leaves the result alone, the value stays Null, which
        // ObjectOf turns into no object.
        if (OnGetVar)
            OnGetVar(BaseName(token.Name), token.VarIndex - HostVarBase, &result);
        return result;
    }
    return FrameSlot(token);
}

// Integer kinds are handles looked up in Objects; empty and Null mean no object and give nullptr,
// which callers must expect. Other kinds raise, even a Double that holds a whole number.
TObjectBase* TParser::ObjectOf(const TScriptValue& value, const QString& Call) const
{
    switch (value.Kind()) {
    case vkEmpty:
    case vkNull:
        return nullptr;
    case vkByte:
    case vkSmallint:
    case vkInteger:
        return Objects.Find(value.AsInteger(), Call);
    default:
        throw EParserError(QStringLiteral("The value \"") + ValueToText(value) + QStringLiteral("\" is no object"));
    }
}

// The arguments form a chain: the call token holds the first expression and, in Statement.last,
// the index of the token with the next one. Statement.first is the count, and a negative count is
// read as none.
int32_t TParser::EvaluateArguments(const TToken& call, TVariantParams& frame)
{
    const int32_t given = std::max(0, call.Statement.first);
    if (frame.size() < size_t(given))
        frame.resize(size_t(given) + 1);
    const TToken* holder = &call;
    for (int32_t k = 0; k < given; ++k) {
        const TTokenRange range = holder->Expression;
        frame[size_t(k)] = range.first >= 0 && range.first == range.last ? TokenValue(range.first) : EvaluateRange(range);
        if (holder->Statement.last < 0 || holder->Statement.last >= TokenCount())
            break;
        holder = &TokenList[size_t(holder->Statement.last)];
    }
    return given;
}

TScriptValue TParser::MemberOfValue(const TScriptValue& object, const QString& member, TVariantParams& frame,
                                    int32_t count)
{
    if (object.Kind() == vkDispatch)
        return InvokeAutomation(*object.AsDispatch(), member, acMethodOrGet, frame, count);
    return CallMethod(ObjectOf(object, member), member, frame, count);
}

TScriptValue TParser::ReadVariable(const TToken& token)
{
    if (token.isObject)
        return MemberOfValue(ObjectVariable(token), MemberName(token.Name), GetVarParams, 0);
    if (!token.IsParam && token.VarIndex >= HostVarBase) {
        TScriptValue result = TScriptValue::Null();
        if (OnGetVar)
            OnGetVar(token.Name, token.VarIndex - HostVarBase, &result);
        return result;
    }
    return FrameSlot(token);
}

// A plain target is stored directly; a member target becomes a call with the assigned value as the
// last argument, after any index arguments.
void TParser::AssignVariable(const TToken& token, const TScriptValue& value)
{
    // For an indexed target the token is the closing bracket, and its Expression.first leads to
    // the token that holds the name and the index arguments.
    const bool indexed = token.TokenType == ttAssign && token.Name.size() == 1 && token.Name[0] == QLatin1Char(']');
    const TToken& target = indexed ? TokenList[size_t(token.Expression.first)] : token;
    if (!target.isObject) {
        if (!target.IsParam && target.VarIndex >= HostVarBase) {
            if (OnSetVar)
                OnSetVar(target.Name, target.VarIndex - HostVarBase, value);
            return;
        }
        FrameSlot(target) = value;
        return;
    }

    const QString member = MemberName(target.Name);
    const int32_t given = indexed ? std::max(0, target.Statement.first) : 0;
    if (given > MaxIndexArguments)
        throw EParserError(QStringLiteral("Too many index arguments: at most %1 fit before the assigned value")
                               .arg(MaxIndexArguments));
    // A frame of its own: an index argument may call a procedure that assigns too.
    TVariantParams frame(static_cast<size_t>(MaxParams));
    // The indices are evaluated before the object is fetched, so a change they make to the
    // variable is seen by the write.
    if (indexed)
        EvaluateArguments(target, frame);
    const TScriptValue object = ObjectVariable(target);
    if (object.Kind() == vkDispatch) {
        frame[size_t(given)] = value;
        InvokeAutomation(*object.AsDispatch(), member, acPropertyPut, frame, given + 1);
        return;
    }
    if (object.Kind() == vkString) {
        // "s[i] := c" replaces one character of the text.
        if (given < 1)
            throw EParserError(QStringLiteral("Character index expected for \"") + BaseName(target.Name)
                               + QLatin1Char('"'));
        QString text = object.AsString();
        // Positions count from 1: with "abc", index 2 and the value "xy", text[1] becomes "x" and
        // "axc" is stored.
        const int32_t position = ValueToInteger(frame[0]);
        if (position < 1 || position > text.size())
            throw EParserError(QStringLiteral("Character index %1 out of range (1..%2)").arg(position).arg(text.size()));
        const QString replacement = ValueToText(value);
        if (replacement.isEmpty())
            return;
        text[position - 1] = replacement[0];
        // The change was made on a copy, so the whole text has to be written back to the variable.
        if (!target.IsParam && target.VarIndex >= HostVarBase) {
            if (OnSetVar)
                OnSetVar(BaseName(target.Name), target.VarIndex - HostVarBase, TScriptValue(text));
            return;
        }
        FrameSlot(target) = TScriptValue(text);
        return;
    }
    // The value follows the indices, so one index argument makes a call with Count 2; many
    // built-in methods tell a write from a read by that count.
    frame[size_t(given)] = value;
    (void)CallMethod(ObjectOf(object, member), member, frame, given + 1);
}

void TParser::SetVariable(const QString& vName, const TScriptValue& Value)
{
    // Slots are keyed by lower-case name; a name without a slot in vars is ignored without an
    // error.
    const auto slot = fVarSlots.constFind(vName.toLower());
    if (slot != fVarSlots.constEnd() && *slot >= 0 && size_t(*slot) < vars.size())
        vars[size_t(*slot)] = Value;
}

} // namespace framework
