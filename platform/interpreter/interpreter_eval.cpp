// Running a parsed program: each node evaluates itself over the run's state.
#include "platform/interpreter/interpreter_ast.h"
#include "platform/interpreter/interpreter_error.h"
#include "platform/interpreter/interpreter_program.h"

#include <exception>

namespace {

// Runs Work; a failure without a place (a value's, a routine's or a host method's) gets
// the place of Where.
template <class F>
auto AtPlace(const TNode& Where, F&& Work)
{
    try {
        return Work();
    } catch (const EInterpreterError&) {
        // Already has a place, and the innermost one is the most exact, so it passes unchanged.
        // This handler must stay ahead of the next, because EInterpreterError is itself an
        // Exception.
        throw;
    } catch (const Exception& e) {
        Where.Fail(e.Message());
    } catch (const std::exception& e) {
        Where.Fail(QString::fromUtf8(e.what()));
    }
}

// No other kind is converted: an integer 1 as a condition is an error, placed at the condition
// itself.
bool IsTrue(TRunState& S, const TExpr& E)
{
    const TInterpreterValue value = E.Eval(S);
    if (value.Kind() != vkBoolean)
        E.Fail(QStringLiteral("Boolean expected but %1 found").arg(value.KindName()));
    return value.Boolean();
}

// Exiting is left set on return, so the loops and lists around this one stop too, until
// TRoutineCall::Eval clears it or the main program ends.
void ExecList(TRunState& S, const std::vector<PStmt>& Body)
{
    for (const PStmt& statement : Body) {
        statement->Exec(S);
        if (S.Exiting)
            return;
    }
}

int64_t IntegerBound(TRunState& S, const TExpr& E)
{
    const TInterpreterValue value = E.Eval(S);
    if (value.Kind() != vkInteger)
        E.Fail(QStringLiteral("Integer expected but %1 found").arg(value.KindName()));
    return value.Integer();
}

} // namespace

void TNode::Fail(const QString& Problem) const
{
    throw EInterpreterError(Problem, Line, Column);
}

void CountStep(TRunState& S, const TNode& Where)
{
    // Counted before the test, so with a limit of 3 the fourth step fails. Loops call this on
    // every pass, which lets the limit stop a loop with an empty body.
    if (++S.Steps > S.Program.MaxSteps)
        Where.Fail(QStringLiteral("Step limit of %1 exceeded").arg(S.Program.MaxSteps));
}

// Counts the characters an addition of texts built against the run's work limit.
static void CountTextWork(TRunState& S, const TNode& Where, int64_t Characters)
{
    S.TextWork += Characters;
    if (S.TextWork > S.Program.MaxTextWork)
        Where.Fail(QStringLiteral("Text work limit of %1 characters exceeded").arg(S.Program.MaxTextWork));
}

TInterpreterValue THookRef::Eval(TRunState& S) const
{
    TInterpreterValue value;
    // The hook fills value and answers whether it knows the name. No hook, or a false answer, ends
    // in the error below.
    if (S.Program.OnGetValue && AtPlace(*this, [&] { return S.Program.OnGetValue(Name, value); }))
        return value;
    Fail(QStringLiteral("Unknown identifier '%1'").arg(Name));
}

TInterpreterValue TUnary::Eval(TRunState& S) const
{
    const TInterpreterValue value = Operand->Eval(S);
    if (Op == opNot) {
        if (value.Kind() == vkBoolean)
            return !value.Boolean();
        // On an integer, not flips the bits: not 5 is -6.
        if (value.Kind() == vkInteger)
            return ~value.Integer();
    } else {
        // Subtracting as unsigned keeps the lowest integer from overflowing; it comes back as
        // itself.
        if (value.Kind() == vkInteger)
            return int64_t(0 - uint64_t(value.Integer()));
        if (value.Kind() == vkReal)
            return -value.Real();
    }
    Fail(QStringLiteral("Operator '%1' cannot take %2").arg(Op == opNot ? u"not"_qs : u"-"_qs, value.KindName()));
}

TInterpreterValue TBinary::Eval(TRunState& S) const
{
    const TInterpreterValue left = Left->Eval(S);
    // and, or on Booleans stop once the left side decides.
    if (left.Kind() == vkBoolean) {
        if (Op == opAnd && !left.Boolean())
            return false;
        if (Op == opOr && left.Boolean())
            return true;
    }
    return Apply(S, left, Right->Eval(S));
}

TInterpreterValue TBinary::Apply(TRunState& S, const TInterpreterValue& L, const TInterpreterValue& R) const
{
    // Also called by TAssign::AppendInPlace, so both ways of computing a sum share its errors and
    // limits. The whole length of a resulting text is charged: 'ab' + 'c' costs 3.
    TInterpreterValue result = AtPlace(*this, [&] { return ApplyOperator(Op, L, R, S.Program.MaxTextLength); });
    if (result.Kind() == vkText)
        CountTextWork(S, *this, result.Text().size());
    return result;
}

TInterpreterValue TRoutineCall::Eval(TRunState& S) const
{
    if (S.Depth >= S.Program.MaxCallDepth)
        Fail(QStringLiteral("Call depth limit of %1 exceeded").arg(S.Program.MaxCallDepth));
    // Depth alone does not bound the native stack, since expressions nested inside a routine use
    // it too. Run stores its own frame address as StackBase, and on a stack that grows downwards
    // the difference is the number of bytes used since. Testing for StackBase > here first keeps
    // the unsigned subtraction from wrapping.
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (S.StackBase > here && int64_t(S.StackBase - here) > S.Program.MaxStackBytes)
        Fail(QStringLiteral("Calls nested too deeply"));
    // The arguments are evaluated while S.Locals still points to the caller's variables, so they
    // read those. The frame is never resized, which keeps the pointer stored in S.Locals valid.
    // With FirstParam 1, the second argument lands in slot 2.
    std::vector<TInterpreterValue> frame(size_t(Routine->LocalCount));
    for (size_t i = 0; i < Args.size(); ++i)
        frame[size_t(Routine->FirstParam) + i] = Args[i]->Eval(S);
    TInterpreterValue* caller = S.Locals;
    S.Locals = frame.data();
    ++S.Depth;
    try {
        ExecList(S, Routine->Body);
    } catch (...) {
        // The caller's variables and depth are put back on failure as well, because S.Locals would
        // otherwise point into a frame about to be destroyed.
        S.Locals = caller;
        --S.Depth;
        throw;
    }
    S.Locals = caller;
    --S.Depth;
    // An exit ends only the routine it stands in; left set, the flag would stop the caller's
    // statements too.
    S.Exiting = false;
    // Slot 0 of a function's frame holds its result; a procedure gives an empty value.
    return Routine->IsFunction ? std::move(frame[0]) : TInterpreterValue();
}

TInterpreterValue TBuiltinCall::Eval(TRunState& S) const
{
    // Arguments are evaluated outside AtPlace, as their errors carry places of their own; only a
    // failure of the routine itself is put at this call.
    TInterpreterArgs args;
    args.reserve(Args.size());
    for (const PExpr& a : Args)
        args.push_back(a->Eval(S));
    return AtPlace(*this, [&] { return Function(S, args); });
}

TInterpreterValue TMember::Eval(TRunState& S) const
{
    const TInterpreterValue object = Object->Eval(S);
    if (object.IsNil())
        Fail(QStringLiteral("'%1' called on nil").arg(Name));
    if (object.Kind() != vkObject || !object.Obj().Class)
        Fail(QStringLiteral("'%1' called on %2, which is not an object").arg(Name, object.KindName()));
    const TInterpreterClass* cls = object.Obj().Class;
    // Methods are tried before properties, and a property only when the name was written without
    // parentheses. The count is checked before any argument is evaluated, so a call with the wrong
    // number has no side effects from its arguments.
    if (const TInterpreterMethodEntry* method = cls->FindMethod(Key)) {
        if (int32_t(Args.size()) != method->ArgCount)
            Fail(QStringLiteral("'%1' takes %2 argument(s), not %3").arg(Name).arg(method->ArgCount).arg(Args.size()));
        TInterpreterArgs args;
        args.reserve(Args.size());
        for (const PExpr& a : Args)
            args.push_back(a->Eval(S));
        return AtPlace(*this, [&] { return method->Handler(object.Obj().Instance, args); });
    }
    if (!Parentheses)
        if (const TInterpreterGetter* getter = cls->FindProperty(Key))
            return AtPlace(*this, [&] { return (*getter)(object.Obj().Instance); });
    Fail(QStringLiteral("%1 has no member '%2'").arg(cls->Name(), Name));
}

void TAssign::FindAppends()
{
    // Recognises X := X + a + b. Additions nest to the left, as (X + a) + b, so the walk down the
    // left side meets '+ b' before '+ a' and ends at the leftmost operand. If that is the target
    // variable, Appends gets the additions in reverse, in order of evaluation; otherwise it stays
    // empty. Its pointers lead into Value's tree, so this must run again if Value is replaced.
    Appends.clear();
    std::vector<const TBinary*> outermostFirst;
    const TExpr* e = Value.get();
    for (auto* b = dynamic_cast<const TBinary*>(e); b && b->Op == opAdd; b = dynamic_cast<const TBinary*>(e)) {
        outermostFirst.push_back(b);
        e = b->Left.get();
    }
    const auto* global = dynamic_cast<const TGlobalRef*>(e);
    const auto* local = dynamic_cast<const TLocalRef*>(e);
    const bool same = Target.Local ? local && local->Slot == Target.Slot : global && global->Slot == Target.Slot;
    if (same)
        Appends.assign(outermostFirst.rbegin(), outermostFirst.rend());
}

void TAssign::Exec(TRunState& S) const
{
    CountStep(S, *this);
    // The variable's kind is known only at run time; with a number in it the sum takes the
    // ordinary path.
    if (!Appends.empty() && Target.In(S).Kind() == vkText)
        AppendInPlace(S);
    else
        Target.In(S) = Value->Eval(S);
}

// The value's operands are evaluated in their order, and a mismatch or a text past the
// limit fails where the expression would; only the texts added are collected first and
// appended to the variable's text at the end.
void TAssign::AppendInPlace(TRunState& S) const
{
    // What the expression reads first: an operand may call a routine that changes the
    // variable meanwhile.
    TInterpreterValue start = Target.In(S);
    const int64_t maxText = S.Program.MaxTextLength;
    QString added;
    for (size_t i = 0; i < Appends.size(); ++i) {
        TInterpreterValue right = Appends[i]->Right->Eval(S);
        // The limit applies to the whole text so far, not to the piece: with a limit of 10, a
        // start of 6 and 3 added, a piece of 2 no longer goes this way.
        if (right.Kind() == vkText && start.Text().size() + added.size() + right.Text().size() <= maxText) {
            added += right.Text();
            continue;
        }
        // Not a text, or one too long: the rest as the operators compute it.
        TInterpreterValue value = start.Text() + added;
        // Starts with the operand already evaluated, so none is evaluated twice. Apply raises the
        // error at the operator it belongs to. The variable is assigned only once all operators
        // have succeeded.
        for (;;) {
            value = Appends[i]->Apply(S, value, right);
            if (++i == Appends.size())
                break;
            right = Appends[i]->Right->Eval(S);
        }
        Target.In(S) = std::move(value);
        return;
    }
    TInterpreterValue& target = Target.In(S);
    // Still the text read first (shared with start, so unchanged): once start lets go of
    // it, the variable may hold it alone and the append needs no copy.
    if (target.Kind() == vkText && target.Text().constData() == start.Text().constData() &&
        target.Text().size() == start.Text().size()) {
        start = TInterpreterValue();
        QString text = target.TakeText();
        text += added;
        target = std::move(text);
        // Only the new characters are charged. Adding one character 1000 times to an empty text
        // costs 1000 here, against 1 + 2 + ... + 1000 = 500500 if each sum were built anew.
        CountTextWork(S, *this, added.size());
    } else {
        // An operand changed the variable meanwhile. The expression had read it before that, so
        // the result is still built from start, and the full length is charged.
        target = start.Text() + added;
        CountTextWork(S, *this, target.Text().size());
    }
}

void TCallStmt::Exec(TRunState& S) const
{
    CountStep(S, *this);
    (void)Call->Eval(S);
}

void TBlock::Exec(TRunState& S) const
{
    ExecList(S, Body);
}

void TIf::Exec(TRunState& S) const
{
    CountStep(S, *this);
    if (IsTrue(S, *Condition))
        Then->Exec(S);
    else if (Else)
        Else->Exec(S);
}

void TWhile::Exec(TRunState& S) const
{
    for (;;) {
        // Each test of the condition is a step, the last one included: three passes cost four
        // steps besides those of the body.
        CountStep(S, *this);
        if (!IsTrue(S, *Condition))
            return;
        Body->Exec(S);
        if (S.Exiting)
            return;
    }
}

void TRepeat::Exec(TRunState& S) const
{
    for (;;) {
        CountStep(S, *this);
        ExecList(S, Body);
        // Exiting is tested first, so after an exit the condition is not evaluated any more.
        if (S.Exiting || IsTrue(S, *Condition))
            return;
    }
}

void TFor::Exec(TRunState& S) const
{
    CountStep(S, *this);
    // Both bounds are evaluated once, before the first pass. An empty range returns without
    // touching the counter.
    const int64_t from = IntegerBound(S, *From);
    const int64_t to = IntegerBound(S, *To);
    if (Down ? from < to : from > to)
        return;
    // The loop counts in its own i, so a script that assigns to the counter does not change the
    // number of passes. From 3 to 5 it runs for 3, 4 and 5 and leaves the counter at 5. Comparing
    // with the bound before stepping keeps i from overflowing when the bound is the greatest
    // integer.
    for (int64_t i = from;; Down ? --i : ++i) {
        Counter.In(S) = i;
        Body->Exec(S);
        if (S.Exiting || i == to)
            return;
        CountStep(S, *this);
    }
}

void TExit::Exec(TRunState& S) const
{
    CountStep(S, *this);
    // Only a flag is set; the lists and loops around it see the flag and return.
    S.Exiting = true;
}

void TIncDec::Exec(TRunState& S) const
{
    CountStep(S, *this);
    // The amount comes before the reference to the target is taken, because evaluating it may call
    // a routine that changes the variable. A missing amount counts as 1.
    TInterpreterValue amount = Amount ? Amount->Eval(S) : TInterpreterValue(1);
    TInterpreterValue& target = Target.In(S);
    if (target.Kind() != vkInteger || amount.Kind() != vkInteger)
        Fail(QStringLiteral("%1 takes integers").arg(Decrement ? u"Dec"_qs : u"Inc"_qs));
    target = ApplyOperator(Decrement ? opSub : opAdd, target, amount, 0);
}

TJvInterpreterProgram::TJvInterpreterProgram() = default;
TJvInterpreterProgram::~TJvInterpreterProgram() = default;

void TJvInterpreterProgram::Run()
{
    // Parsing comes first, as it yields the number of globals. The state is local to this call, so
    // variables and counts do not carry over to another run.
    Parse();
    TRunState S{*this, std::vector<TInterpreterValue>(size_t(fParsed->GlobalCount))};
    S.StackBase = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    ExecList(S, fParsed->Main);
}
