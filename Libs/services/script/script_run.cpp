// Running statements: the main block, statement lists and the statements that steer
// them (if, while, for, case, try, break, continue, exit, raise), and assignments.
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script/script_run_depth.h"

namespace framework {

namespace {

// Clears the loop flags for the statements of a "finally" part and puts back those
// that were set before it, so that an "exit" or "break" in the protected part still
// runs the "finally" part and then takes effect.
class TFlagsAside
{
public:
    TFlagsAside(bool& continueFlag, bool& breakFlag, bool& exitFlag)
        : fContinue(continueFlag), fBreak(breakFlag), fExit(exitFlag),
          fSaved{continueFlag, breakFlag, exitFlag}
    {
        fContinue = fBreak = fExit = false;
    }
    ~TFlagsAside()
    {
        fContinue = fContinue || fSaved[0];
        fBreak = fBreak || fSaved[1];
        fExit = fExit || fSaved[2];
    }
    TFlagsAside(const TFlagsAside&) = delete;
    TFlagsAside& operator=(const TFlagsAside&) = delete;

private:
    bool& fContinue;
    bool& fBreak;
    bool& fExit;
    bool fSaved[3];
};

bool NotEmpty(TTokenRange range)
{
    return range.first >= 0 && range.first <= range.last;
}

} // namespace

void TParser::ResetRunState()
{
    // A run starts clean: a "break" or "continue" left over from an earlier run does not
    // stop this one, and its errors report their own places.
    ContinueFlag = BreakFlag = ExitFlag = false;
    ErrorPos = -1;
    fPositioned = false;
    if (fRunDepth == 0)
        ExStackCount = BoolStackCount = 0;
}

void TParser::Run()
{
    ResetRunState();
    RunList(SelfRange);
}

void TParser::RepositionError(int32_t a)
{
    // Called inside a catch block: an error that no statement has positioned yet is
    // positioned at this one; anything that is no Exception becomes one.
    try {
        throw;
    } catch (const Exception& e) {
        if (!fPositioned)
            RaiseAt(a, e.Message());
        throw;
    } catch (const std::exception& e) {
        if (!fPositioned)
            RaiseAt(a, QString::fromUtf8(e.what()));
        throw EParserError(QString::fromUtf8(e.what()));
    }
}

void TParser::RunList(TTokenRange range)
{
    if (range.first < 0) {
        if (range.last >= 0 && range.first != -1)
            throw EParserError(QStringLiteral("invalid range in RunList"));
        return;
    }
    TRunDepth depth(*this);
    const int32_t last = std::min(range.last, TokenCount() - 1);
    for (int32_t a = range.first; a <= last && !ContinueFlag && !BreakFlag && !ExitFlag;) {
        CurrentToken = a;
        const TToken& t = TokenList[size_t(a)];
        if (t.TokenType == ttDelimiter) {
            ++a;
            continue;
        }
        if (DebugEvent)
            DebugEvent(*this, t);
        try {
            RunStatement(a, t);
        } catch (...) {
            RepositionError(a);
        }
        a = std::max(a + 1, t.Statement2.last + 1);
    }
}

void TParser::RunStatement(int32_t a, const TToken& t)
{
    switch (t.TokenType) {
    case ttReserved:
        switch (t.VarIndex) {
        case kwEnd:
            return;
        case kwIf:
            if (ValueToBoolean(EvaluateRange(t.Expression))) {
                if (t.Statement.first >= 0)
                    RunList(t.Statement);
            } else if (t.Statement2.first >= 0) {
                RunList(t.Statement2);
            }
            return;
        case kwWhile:
            for (;;) {
                if (!ValueToBoolean(EvaluateRange(t.Expression)))
                    break;
                ContinueFlag = BreakFlag = false;
                RunList(t.Statement2);
                if (BreakFlag || ExitFlag)
                    break;
                // Each pass is a step a host can watch, even with an empty body.
                if (DebugEvent)
                    DebugEvent(*this, t);
            }
            ContinueFlag = BreakFlag = false;
            return;
        case kwFor:
            RunFor(a, t);
            return;
        case kwCase:
            RunCase(a, t);
            return;
        case kwContinue:
            ContinueFlag = true;
            return;
        case kwBreak:
            BreakFlag = true;
            return;
        case kwExit:
            ExitFlag = true;
            return;
        case kwTry:
            RunTry(t);
            return;
        case kwRaise:
            throw Exception(CurrentException ? CurrentException->Message() : QString());
        default:
            RaiseAt(a, QLatin1Char('\'') + t.Name + QStringLiteral("' not allowed here"));
        }
    case ttAssign: {
        if (TryAppend(a, t))
            return;
        TScriptValue value;
        if (t.Expression.last != -1)
            value = CallToken(t.Expression.last);
        else if (t.Statement2.first >= 0 && t.Statement2.first == t.Statement2.last)
            value = TokenValue(t.Statement2.first);
        else
            value = EvaluateRange(t.Statement2);
        AssignVariable(t, value);
        return;
    }
    case ttFunc: {
        // "list[i] := x" starts with the indexed name, whose run ends at the "]" that
        // assigns: the assignment calls the member, so it is not read first as well.
        const int32_t after = t.Statement2.last + 1;
        if (after < TokenCount() && TokenList[size_t(after)].TokenType == ttAssign
            && TokenList[size_t(after)].Expression.first == a)
            return;
        (void)EvaluateRange(t.Statement2);
        return;
    }
    default:
        RaiseAt(a, QStringLiteral("Statement expected but \"") + t.Name + QStringLiteral("\" found"));
    }
}

bool TParser::TryAppend(int32_t a, const TToken& t)
{
    // "s := s + x" on a text appends to the variable's own text, so that a loop that
    // builds a text grows it in place instead of copying it on every pass. Only the
    // plain form is taken: a script or parameter variable, and a literal or another
    // plain variable added to it, whose reading has no side effects.
    const TTokenRange run = t.Statement2;
    if (run.first < 0 || run.last != run.first + 2 || t.Expression.last != -1 || t.isObject || (fRun[size_t(a)].Flags & rfIndexed))
        return false;
    const TToken& first = TokenList[size_t(run.first)];
    const TToken& operand = TokenList[size_t(run.last)];
    if (first.TokenType != ttVar || first.isObject || first.VarIndex != t.VarIndex || first.IsParam != t.IsParam
        || !(fRun[size_t(run.first + 1)].Flags & rfPlus))
        return false;
    if (operand.TokenType != ttStr
        && !(operand.TokenType == ttVar && !operand.isObject && (operand.IsParam || operand.VarIndex < HostVarBase)))
        return false;
    if (t.VarIndex >= HostVarBase && !t.IsParam)
        return false;
    TScriptValue& target = FrameSlot(t);
    if (target.Kind() != vkString)
        return false;
    const QString* addend = operand.TokenType == ttStr ? &operand.Name : FrameSlot(operand).IfString();
    if (!addend || addend == target.IfString())
        return false; // "s := s + s" reads the text it would change
    target.AppendString(*addend);
    return true;
}

void TParser::RunFor(int32_t a, const TToken& t)
{
    const int32_t targetIndex = t.Expression.first;
    const TToken& target = TokenList[size_t(targetIndex)];
    if (target.IsParam)
        RaiseAt(a, QStringLiteral("Can't use parameter as \"for\" variable"));
    TScriptValue startValue;
    if (target.Expression.last != -1)
        startValue = CallToken(target.Expression.last);
    else if (target.Statement2.first >= 0 && target.Statement2.first == target.Statement2.last)
        startValue = TokenValue(target.Statement2.first);
    else
        startValue = EvaluateRange(target.Statement2);
    const int32_t start = ValueToInteger(startValue);
    const int32_t limit = ValueToInteger(EvaluateRange(TokenList[size_t(t.Expression.last)].Statement2));
    const bool down = TokenList[size_t(target.Statement2.last + 1)].Name == QLatin1String("downto");

    // A plain script variable is set directly; any other target (a host variable, an
    // object's property) through the assignment rules.
    const bool plain = !target.isObject && target.VarIndex >= 0 && target.VarIndex < HostVarBase
        && size_t(target.VarIndex) < vars.size();
    auto set = [&](int32_t value) {
        if (plain)
            vars[size_t(target.VarIndex)] = TScriptValue(value);
        else
            AssignVariable(target, TScriptValue(value));
    };
    set(0);
    BreakFlag = false;
    const bool runs = down ? start >= limit : limit >= start;
    const bool body = NotEmpty(t.Statement2);
    for (int64_t counter = start; runs; counter += down ? -1 : 1) {
        set(int32_t(counter));
        ContinueFlag = BreakFlag = false;
        if (body)
            RunList(t.Statement2);
        if (BreakFlag || ExitFlag || counter == limit)
            break;
        if (DebugEvent)
            DebugEvent(*this, t);
    }
    ContinueFlag = BreakFlag = false;
}

void TParser::RunCase(int32_t a, const TToken& t)
{
    const TScriptValue selector = EvaluateRange(t.Expression);
    const int32_t end = t.Statement2.last;
    for (int32_t link = a;;) {
        const int32_t next = TokenList[size_t(link)].Statement.first;
        if (next <= link || next >= end || next >= TokenCount())
            return;
        const TToken& l = TokenList[size_t(next)];
        if (l.TokenType == ttReserved && l.Name == QLatin1String("else")) {
            RunList(l.Statement2);
            return;
        }
        if (l.Expression.first >= 0 && ValuesEqual(TokenValue(l.Expression.first), selector)) {
            RunList(l.Statement2);
            return;
        }
        link = next;
    }
}

void TParser::RunTry(const TToken& t)
{
    const int32_t handler = t.Statement2.first;
    const bool except = handler > 0 && TokenList[size_t(handler - 1)].Name == QLatin1String("except");
    if (except) {
        try {
            RunList(t.Statement);
        } catch (const Exception& e) {
            CurrentException = std::make_shared<Exception>(e.Message());
            // Handled: the next error reports its own place.
            ErrorPos = -1;
            fPositioned = false;
            RunList(t.Statement2);
        }
        return;
    }
    try {
        RunList(t.Statement);
    } catch (...) {
        TFlagsAside aside(ContinueFlag, BreakFlag, ExitFlag);
        RunList(t.Statement2);
        throw;
    }
    TFlagsAside aside(ContinueFlag, BreakFlag, ExitFlag);
    RunList(t.Statement2);
}

} // namespace framework
