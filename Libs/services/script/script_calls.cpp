// Calls: script procedures, registered and standard routines, names resolved at run
// time, procedures run for the host, and expressions evaluated for it.
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_objects.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script/script_reader.h"
#include "Libs/services/script/script_registries.h"
#include "Libs/services/script/script_run_depth.h"
#include "Libs/services/script_library/script_automation.h"
#include "Libs/services/script_library/script_builtins.h"
#include "platform/forms/control_classes.h"

namespace framework {

namespace {

// Installs a procedure's frame for the length of its run, and afterwards puts the
// caller's back and clears "exit", also when an exception passes.
class TFrameScope
{
public:
    // fCurrent refers to the caller's pointer variable itself, while fSaved copies what it held,
    // so the body can overwrite the first without losing the second.
    TFrameScope(TVariantParams*& current, TVariantParams* frame, bool& exitFlag)
        : fCurrent(current), fSaved(current), fExit(exitFlag)
    {
        fCurrent = frame;
    }
    ~TFrameScope()
    {
        fCurrent = fSaved;
        fExit = false;
    }
    TFrameScope(const TFrameScope&) = delete;
    TFrameScope& operator=(const TFrameScope&) = delete;

private:
    TVariantParams*& fCurrent;
    TVariantParams* fSaved;
    bool& fExit;
};

// What follows the first dot: "a.b.c" gives "b.c". A name without a dot comes back whole.
QString MemberName(const QString& name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot + 1) : name;
}

} // namespace

// Runs a declared procedure, script or external, in a frame the caller has filled. Parameters take
// slots 0 to ParamCount - 1 and "result" takes slot ParamCount; count says how many arguments were
// really given. Too many are refused, too few are not.
TScriptValue TParser::RunFunc(TParserFunc& func, TVariantParams& frame, int32_t count, const QString& name)
{
    if (count > func.ParamCount)
        throw EParserError(QStringLiteral("Invalid call to function \"") + name
                           + QStringLiteral("\": parameter number mismatch (") + QString::number(func.ParamCount)
                           + QStringLiteral(" expected)"));
    if (frame.size() < size_t(func.ParamCount) + 1)
        frame.resize(size_t(func.ParamCount) + 1);
    // Covers only the parameters the call left out: with three declared and one given, k is 1 and
    // 2. A parameter without a default keeps what its slot holds, and a negative count is taken as
    // 0.
    for (int32_t k = std::max(count, 0); k < func.ParamCount; ++k)
        if (!func.ParamDefaults[size_t(k)].IsEmpty())
            frame[size_t(k)] = func.ParamDefaults[size_t(k)];
    if (func.IsExternal) {
        const TExternalCaller caller = ExternalCaller();
        if (!caller)
            throw EParserError(QStringLiteral("External function \"") + name
                               + QStringLiteral("\" cannot be called: native and library calls are not available"));
        return caller(*this, func, frame, count);
    }
    // A procedure of this script: its declaration token is in this token list.
    const int32_t decl = func.TokenIndex;
    // TokenIndex is used as a subscript and its Statement is run as the body, so it must lie
    // inside the list and lead to a ttProc token.
    if (decl < 0 || decl >= TokenCount() || TokenList[size_t(decl)].TokenType != ttProc)
        throw EParserError(QStringLiteral("Procedure \"") + name + QStringLiteral("\" has no body in this script"));
    TRunDepth depth(*this);
    TFrameScope scope(funcparams, &frame, ExitFlag);
    RunList(TokenList[size_t(decl)].Statement);
    return frame[size_t(func.ParamCount)];
}

// Carries out the call at the token index. Arguments are evaluated first; then the call goes to
// the procedure bound to the token, to a member of an object variable, to a built-in that needs
// the token itself, or at last to CallFunction, which resolves the name at run time.
TScriptValue TParser::CallToken(int32_t index)
{
    TRunDepth depth(*this);
    const TToken& call = TokenList[size_t(index)];
    // On a call token Statement.first is the number of arguments; a negative one counts as none.
    const int32_t given = std::max(0, call.Statement.first);
    TParserFunc* func = call.IsParam ? nullptr : call.ProcAddr;
    const int32_t declared = func ? func->ParamCount : 0;
    // Sized to the call: its parameters, or its arguments when there are more, and
    // the slot of "result".
    TVariantParams frame(size_t(std::max(declared, given)) + 1);
    // Done once, ahead of every route below, so the arguments take effect even when RunFunc then
    // refuses the call for having too many.
    EvaluateArguments(call, frame);
    if (func)
        return RunFunc(*func, frame, given, call.Name);

    if (call.isObject) {
        const TScriptValue object = ObjectVariable(call);
        const QString member = MemberName(call.Name);
        switch (object.Kind()) {
        case vkDispatch:
            return InvokeAutomation(*object.AsDispatch(), member, acMethodOrGet, frame, given);
        case vkString: {
            // "s[i]": the character at a 1-based position; nothing outside the text.
            const QString text = object.AsString();
            const int32_t position = given > 0 ? ValueToInteger(frame[0]) : 0;
            return TScriptValue(position >= 1 && position <= text.size() ? QString(text[position - 1]) : QString());
        }
        case vkArray: {
            // Positions start at 0 here, unlike those in a text: three items have 0 to 2. A call
            // without an index gets -1 and so ends in the same range error.
            const TScriptValue::TArray& items = object.AsArray();
            const int32_t position = given > 0 ? ValueToInteger(frame[0]) : -1;
            if (position < 0 || size_t(position) >= items.size())
                throw EParserError(QStringLiteral("Array index %1 out of range").arg(position));
            return items[size_t(position)];
        }
        default:
            return CallMethod(ObjectOf(object, member), member, frame, given);
        }
    }

    TScriptValue result = TScriptValue::Null();
    // Tried before CallFunction because it is given the token index, which CallFunction has no
    // parameter for.
    if (!CallWriteBackBuiltin(*this, index, call.Name, frame, given, result))
        result = CallFunction(call.Name, frame, given);
    // Null stands for "not resolved", so a routine reached by name that answers with Null ends
    // here too. Procedures and members have returned before this point.
    if (result.IsNull())
        throw EParserException(QString::fromUtf8("Неизвестная функция %1").arg(call.Name));
    return result;
}

// Resolves a name in a fixed order, where the first answer wins: built-ins, registered handlers,
// the host's OnCallFunc, creation of a control, and procedures of the used units. A handler or
// OnCallFunc declines by leaving or returning Null, and the next one is asked.
TScriptValue TParser::CallFunction(const QString& name, TVariantParams& frame, int32_t count)
{
    // The built-in functions first; "null" ends the resolution with Null.
    TScriptValue result = TScriptValue::Null();
    if (CallBuiltinFunction(*this, name, frame, count, result))
        return result;
    for (const TParserFunctionHandler handler : FunctionHandlers()) {
        handler(*this, name, &frame, count, result);
        if (!result.IsNull())
            return result;
    }
    if (OnCallFunc) {
        result = OnCallFunc(*this, name, frame, count);
        if (!result.IsNull())
            return result;
    }
    static const QString create = QStringLiteral(".create");
    // Compared with case: "tbutton.create" asks for the class "tbutton".
    if (name.endsWith(create)) {
        const QString className = name.left(name.size() - create.size());
        if (ControlClassRegistered(className)) {
            auto component = std::make_unique<TScriptComponent>(className);
            // The script's object list takes the component over. One that has no control is
            // destroyed at the end of this block, and the search goes on with the units.
            if (component->Control())
                return TScriptValue(Objects.Own(std::move(component), ooScript));
        }
    }
    // Units are asked in list order, so the first that has the name hides later ones. The
    // procedure runs in the unit's own parser, on the same frame.
    for (int32_t i = 0; i < UsesList.Count(); ++i) {
        auto* unit = static_cast<TParser*>(UsesList.Objects(i));
        const int32_t index = unit ? unit->ProcIndex(name) : -1;
        if (index >= 0)
            return unit->RunProc(name, index, &frame, count);
    }
    // Not positioned here: the statement that made the call positions it.
    throw EParserError(QStringLiteral("Unknown function '") + name + QLatin1Char('\''));
}

// The host's way to call by name. A procedure of the script hides a standard one of the same name;
// what neither list holds goes to CallFunction.
TScriptValue TParser::ExtCallFunction(const QString& Name, TVariantParams& VarParams, int32_t ParamCount)
{
    // Only an outermost call starts afresh; a call made while the script runs must leave the state
    // of that run alone.
    if (fRunDepth == 0)
        ResetRunState();
    TObjectBase* found = nullptr;
    const TFastList* standard = StandardProcList();
    if (!ProcList.FindObject(Name, found) && standard)
        standard->FindObject(Name, found);
    if (VarParams.size() < size_t(std::max(ParamCount, 0)) + 1)
        VarParams.resize(size_t(std::max(ParamCount, 0)) + 1);
    if (found)
        return RunFunc(*static_cast<TParserFunc*>(found), VarParams, ParamCount, Name);
    return CallFunction(Name, VarParams, ParamCount);
}

int32_t TParser::ProcIndex(const QString& Name) const
{
    return ProcList.IndexOf(Name.toLower());
}

// Runs a procedure by its place in ProcList, or by Name when Index is -1. With Params it works in
// the caller's own frame, not in a copy, so that frame may come back longer.
TScriptValue TParser::RunProc(const QString& Name, int32_t Index, TVariantParams* Params, int32_t ParamCount)
{
    if (fRunDepth == 0)
        ResetRunState();
    ExitFlag = false;
    if (Index == -1)
        Index = ProcIndex(Name);
    if (Index < 0 || Index >= ProcList.Count())
        throw Exception(QStringLiteral("Procedure '") + Name + QStringLiteral("' not found in script"));
    auto* func = static_cast<TParserFunc*>(ProcList.Objects(Index));
    // Without a frame the procedure gets one of empty parameters; a frame too short for
    // the procedure's parameters and "result" is lengthened.
    TVariantParams own;
    TVariantParams& frame = Params ? *Params : own;
    // The larger count decides: two parameters and three arguments need four slots, the last one
    // spare.
    const size_t needed = size_t(std::max({func->ParamCount, ParamCount, 0})) + 1;
    if (frame.size() < needed)
        frame.resize(needed);
    TScriptValue result;
    if (func->IsExternal) {
        // Surplus arguments are cut off here, since RunFunc would raise for them.
        result = RunFunc(*func, frame, std::min(ParamCount, func->ParamCount), Name);
    } else {
        const int32_t decl = func->TokenIndex;
        if (decl < 0 || decl >= TokenCount() || TokenList[size_t(decl)].TokenType != ttProc)
            throw Exception(QStringLiteral("Procedure '") + Name + QStringLiteral("' not found in script"));
        TRunDepth depth(*this);
        TFrameScope scope(funcparams, &frame, ExitFlag);
        RunList(TokenList[size_t(decl)].Statement);
        result = frame[size_t(func->ParamCount)];
    }
    // The procedure's "result"; one that never set it gives 0, as a routine without a
    // value does.
    return result.IsEmpty() && !Params ? TScriptValue(int32_t(0)) : result;
}

// Compiles Exp behind the script's own tokens, runs the same binding passes over the new part, and
// evaluates it. The script's variables and procedures are thus within reach of the expression.
TScriptValue TParser::CalcExpression(const QString& Exp)
{
    // Appending can move the token list, and running calls hold references into it; the reset
    // below would also disturb their state.
    if (fRunDepth > 0)
        throw EParserError(QStringLiteral("An expression cannot be evaluated while the script runs"));
    ResetRunState();
    const int32_t from = TokenCount();
    const QString savedScript = Script;
    // The expression's tokens go after the script's and are taken away again, also on
    // failure, so the compiled script and its variables stay as they were.
    struct TRestore
    {
        TParser& P;
        int32_t From;
        QString Saved;
        ~TRestore()
        {
            P.TokenList.resize(size_t(From));
            // fRun can still be shorter than From when the failure came before PrepareRun. The
            // minimum makes this a cut and never a lengthening.
            P.fRun.resize(std::min(P.fRun.size(), size_t(From)));
            P.Script = Saved;
        }
    } restore{*this, from, savedScript};

    Script = Exp.trimmed();
    if (fVarSlots.isEmpty())
        fVarSlots.insert(QStringLiteral("nil"), 0); // never compiled: slot 0 is "nil" already
    if (OnRegisterFunctions && !fRegistered) {
        // Set before the callback, so it is called once even if it raises.
        fRegistered = true;
        OnRegisterFunctions(*this);
    }
    TScriptReader reader(Script, 0, int32_t(Script.size()));
    for (;;) {
        fPositioned = false;
        try {
            reader.Next();
            if (reader.AtEnd())
                break;
            // Only an expression: no declaration, section, statement or assignment.
            if (reader.Type == ttProc || reader.Type == ttReserved || reader.Type == ttAssign
                || reader.Type == ttDelimiter || reader.Type == ttTypePref)
                throw EParserError(QStringLiteral("Expression expected (529)"));
            AppendToken(reader);
        } catch (const Exception& e) {
            // An error that already has its position passes unchanged; any other is placed at the
            // start of the token just read.
            if (fPositioned)
                throw;
            RaiseAtOffset(reader.Start, e.Message());
        }
    }
    // Taken before the ";" is added, which keeps that token out of the evaluated range. With 10
    // script tokens and three new ones, from is 10, last is 12 and the ";" is 13. An empty
    // expression gives last = from - 1.
    const int32_t last = TokenCount() - 1;
    TToken end;
    end.TokenType = ttDelimiter;
    end.Name = QStringLiteral(";");
    end.Source = int32_t(Script.size());
    TokenList.push_back(end);

    VarCount = VarNames.Count();
    // Names met first in the expression need slots too. Growing keeps the values the script left;
    // slot 0 is set only when there were no slots at all.
    if (vars.size() < size_t(VarCount)) {
        const bool fresh = vars.empty();
        vars.resize(size_t(VarCount));
        if (fresh)
            vars[0] = TScriptValue(int32_t(0));
    }
    // The passes begin at from, past the script's tokens, which were linked when it was compiled.
    MatchBrackets(from);
    MarkExpressionRuns(from);
    BindAssignmentsAndCalls(from);
    PrepareRun(from);
    if (last < from)
        throw EParserError(QStringLiteral("Expression expected (529)"));
    // The result is built before restore takes the tokens away.
    return EvaluateRange(TTokenRange{from, last});
}

} // namespace framework
