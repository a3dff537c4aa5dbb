// Evaluating expressions: the walk over an expression's tokens with the expression and
// Boolean stacks, operators, token values and members of values.
//
// The walk gives this precedence, tightest first: members, calls and brackets; "*" and
// "/", applied at once to the operand before them; every other arithmetic operator, one
// level, strictly left to right (so "10 - 4 div 2" is 3, and "2 * -3" is 2 * 0 - 3); one
// comparison; "not" over the whole comparison after it; "and"; "or".
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script/script_run_depth.h"

namespace framework {

// Works out once for each token what the evaluation would otherwise read from its text on every
// pass: the operator, the flags and the value of a number. Entries before from are kept, which
// lets CalcExpression prepare just the tokens it appended.
void TParser::PrepareRun(int32_t from)
{
    const int32_t count = TokenCount();
    fRun.resize(size_t(count));
    for (int32_t i = from; i < count; ++i) {
        const TToken& t = TokenList[size_t(i)];
        TRunInfo& info = fRun[size_t(i)];
        info = TRunInfo();
        info.Op = OperatorOf(t.Name);
        if (t.TokenType == ttBoolOp && t.Name == QLatin1String("not"))
            info.Flags |= rfNot;
        // Marks separators that EvaluateRange steps over when they follow a value.
        if (t.Name == QLatin1String(".") || t.Name == QLatin1String(","))
            info.Flags |= rfSkip;
        if (t.TokenType == ttAssign && t.Name == QLatin1String("]"))
            info.Flags |= rfIndexed;
        if (t.TokenType == ttOperation && t.Name == QLatin1String("+"))
            info.Flags |= rfPlus;
        if (t.TokenType != ttNum || t.Name.isEmpty())
            continue;
        try {
            info.Number = NumberLiteral(t.Name);
        } catch (const Exception&) {
            // Read again when it is reached, so that the error comes where it is used.
        }
    }
}

// The value of a token that stands alone as an operand. Variables are read at each use, numbers
// come from PrepareRun's result, and a type without a case of its own gives its text.
TScriptValue TParser::TokenValue(int32_t index)
{
    const TToken& t = TokenList[size_t(index)];
    switch (t.TokenType) {
    case ttVar:
        return ReadVariable(t);
    case ttNum:
        // An empty Number means that PrepareRun could not convert the literal, so the conversion
        // below is tried again at the place of use.
        if (size_t(index) < fRun.size() && !fRun[size_t(index)].Number.IsEmpty())
            return fRun[size_t(index)].Number;
        return NumberLiteral(t.Name);
    case ttBoolValue:
        return TScriptValue(t.Name == QLatin1String("true"));
    default:
        return TScriptValue(t.Name);
    }
}

void TParser::OperationError(const QString& op, const TScriptValue& left, const TScriptValue& right)
{
    // Throws on every path, which is why the catch blocks that end in this call return nothing.
    throw EParserError(QStringLiteral("Operation \"") + op + QStringLiteral("\" do not applicable to \"")
                       + ValueToText(left) + QStringLiteral("\" and \"") + ValueToText(right));
}

// Applies an operator already known by its code, as the stacks hold it. Whatever ApplyValues
// raises is replaced by a message that shows the operator and both operands.
TScriptValue TParser::ApplyCode(const TScriptValue& left, TScriptOperator code, int32_t opToken,
                                const TScriptValue& right)
{
    // The operator's text is made only for a message or for "is".
    auto text = [&] { return opToken >= 0 ? TokenList[size_t(opToken)].Name : QStringLiteral("+"); };
    if (code == soIs)
        return ApplyOperator(left, text(), right);
    try {
        return ApplyValues(left, code, right);
    } catch (const Exception&) {
        OperationError(text(), left, right);
    }
}

TScriptValue TParser::ApplyOperator(const TScriptValue& left, const QString& op, const TScriptValue& right)
{
    const TScriptOperator code = OperatorOf(op);
    try {
        if (code == soIs) {
            // Compares class names without regard to case; when ObjectOf gives no object, the
            // answer is false.
            TObjectBase* object = ObjectOf(left);
            return TScriptValue(object
                                && Objects.ClassNameOf(object).compare(ValueToText(right), Qt::CaseInsensitive) == 0);
        }
        return ApplyValues(left, code, right);
    } catch (const Exception&) {
        OperationError(op, left, right);
    }
}

// Each entry holds a value together with the operator that joins it to the entry below. The stack
// is shared by nested evaluations, so StackSize limits them all together.
void TParser::PushEx(TScriptOperator code, int32_t opToken, TScriptValue value)
{
    if (ExStackCount >= StackSize)
        throw EParserError(QStringLiteral("Expression stack overflow"));
    TExEntry& entry = ExStack[ExStackCount++];
    entry.Code = code;
    entry.OpToken = opToken;
    entry.Value = std::move(value);
}

// An entry is the finished left side of an "and" or "or" that waits for its right side. The code
// soInvalid marks a pending "not" instead, and its value is not used.
void TParser::PushBool(TScriptOperator code, bool value)
{
    if (BoolStackCount >= StackSize)
        throw EParserError(QStringLiteral("Boolean stack overflow"));
    BoolStack[BoolStackCount++] = TBoolEntry{code, value};
}

// Joins the entries from base upward, left to right, into one value and removes them. For "10 - 4
// + 1" the stack holds 10, (-, 4) and (+, 1), giving 6 and then 7. The operator of the bottom
// entry is ignored; with no entry above base the result is Null.
TScriptValue TParser::FoldStack(int32_t base)
{
    if (ExStackCount <= base)
        return TScriptValue::Null();
    TScriptValue value = std::move(ExStack[base].Value);
    for (int32_t k = base + 1; k < ExStackCount; ++k) {
        value = ApplyCode(value, ExStack[k].Code, ExStack[k].OpToken, ExStack[k].Value);
        if (ExStack[k].Value.Kind() >= vkString)
            ExStack[k].Value = TScriptValue(); // no stale text or object is kept alive by the stack
    }
    // Lowered only once everything is applied. If an operator raises before that, the catch in
    // EvaluateRange clears the entries.
    ExStackCount = base;
    return value;
}

// Replaces a value by one of its members. A ttFunc token brings arguments, evaluated into a frame
// of their own with one slot more than their number; any other token names a member without
// arguments.
TScriptValue TParser::ApplyMember(int32_t index, const TScriptValue& value)
{
    const TToken& t = TokenList[size_t(index)];
    if (t.TokenType != ttFunc)
        return MemberOfValue(value, t.Name, GetVarParams, 0);
    const int32_t given = std::max(0, t.Statement.first);
    TVariantParams frame(size_t(given + 1));
    EvaluateArguments(t, frame);
    return MemberOfValue(value, t.Name, frame, given);
}

// Evaluates the tokens from range.first to range.last, both included. Values gather on ExStack
// until a comparison, an "and" or "or", or the end folds them; finished truth values wait on
// BoolStack. Every operand is evaluated: the right side of "and" runs even when the left is false.
TScriptValue TParser::EvaluateRange(TTokenRange range)
{
    const int32_t count = TokenCount();
    if (range.first < 0 || range.first > range.last || range.last >= count)
        throw EParserError(QStringLiteral("Expression expected (529)"));
    if (range.first == range.last)
        return TokenValue(range.first);
    TRunDepth depth(*this);
    const TToken& head = TokenList[size_t(range.first)];
    // The range is one call and nothing else, as in "f(a, b)", so the stacks are not needed.
    if (head.TokenType == ttFunc && TokenList[size_t(range.first + 1)].TokenType == ttBracket
        && TokenList[size_t(range.first + 1)].Expression.last == range.last)
        return CallToken(range.first);

    const int32_t last = range.last;
    // Entries below these marks belong to evaluations further out. This one may neither read nor
    // remove them, and leaves both counts as it found them.
    const int32_t bEx = ExStackCount;
    const int32_t bBool = BoolStackCount;
    try {
        bool pending = false; // a comparison waits for its right side
        int32_t pendingToken = -1;
        TScriptValue left;
        for (int32_t i = range.first; i <= last;) {
            const TToken& t = TokenList[size_t(i)];
            const TRunInfo& info = fRun[size_t(i)];
            const bool isNot = info.Flags & rfNot;
            TScriptOperator code = soAdd;
            int32_t opToken = -1;
            int32_t operand = i;
            // With no value of this evaluation on the stack an operand is due; otherwise the token
            // has to be an operator, a member or a separator. Folding empties the stack, so an
            // operand is due again after a comparison, "and" or "or". "not" stands before its
            // operand and is let in either way.
            if (ExStackCount != bEx || isNot) {
                switch (t.TokenType) {
                case ttBool:
                    // One comparison at a time: in "a < b < c" the second "<" finds the first
                    // still waiting.
                    if (pending)
                        throw EParserError(QStringLiteral("Error in expression (515)"));
                    pending = true;
                    pendingToken = i;
                    left = FoldStack(bEx);
                    ++i;
                    continue;
                case ttBoolOp: {
                    if (isNot) {
                        // Only a mark; it is applied when the comparison after it is complete.
                        PushBool(soInvalid, true);
                        ++i;
                        continue;
                    }
                    // "and" and "or" close the comparison before them: the right side is folded,
                    // compared with left if a comparison waits, and then negated once for each
                    // "not" mark on top.
                    TScriptValue value = FoldStack(bEx);
                    if (pending) {
                        value = ApplyCode(left, fRun[size_t(pendingToken)].Op, pendingToken, value);
                        pending = false;
                    }
                    while (BoolStackCount > bBool && BoolStack[BoolStackCount - 1].Code == soInvalid) {
                        --BoolStackCount;
                        value = NotValue(value);
                    }
                    // A waiting "and" is settled at once, a waiting "or" is not, and this makes
                    // "and" bind tighter. In "a or b and c" the "and" finds (or, a) and is stacked
                    // above it, so the end joins b and c first and a last.
                    if (BoolStackCount > bBool && BoolStack[BoolStackCount - 1].Code == soAnd) {
                        const bool entry = BoolStack[--BoolStackCount].Value;
                        value = ApplyValues(TScriptValue(entry), soAnd, value);
                    }
                    PushBool(info.Op == soAnd ? soAnd : soOr, ValueToBoolean(value));
                    ++i;
                    continue;
                }
                case ttVar:
                case ttFunc: {
                    // A member of the value before it ("f(x).name").
                    if (ExStackCount <= bEx)
                        throw EParserError(QStringLiteral("Expression expected (529)"));
                    // Taken off and pushed again with the same operator: in "1 + f(x).n" the entry
                    // (+, f(x)) becomes (+, f(x).n).
                    TExEntry entry = std::move(ExStack[--ExStackCount]);
                    entry.Value = ApplyMember(i, entry.Value);
                    PushEx(entry.Code, entry.OpToken, std::move(entry.Value));
                    // ApplyMember has dealt with the arguments, so the walk goes on behind the
                    // closing bracket: with the name at 5, "(" at 6 and ")" at 9, it resumes at
                    // 10.
                    if (t.TokenType == ttFunc && i + 1 <= last && TokenList[size_t(i + 1)].TokenType == ttBracket
                        && TokenList[size_t(i + 1)].Expression.last > i + 1)
                        i = TokenList[size_t(i + 1)].Expression.last + 1;
                    else
                        ++i;
                    continue;
                }
                case ttNum:
                case ttParamdiv:
                    if (info.Flags & rfSkip) {
                        ++i;
                        continue;
                    }
                    [[fallthrough]];
                case ttOperation:
                    code = info.Op;
                    opToken = i;
                    operand = i + 1;
                    break;
                default:
                    throw EParserError(QStringLiteral("Expression expected (529)"));
                }
            }
            // An operator with nothing after it, as in "a +".
            if (operand > last)
                throw EParserError(QStringLiteral("Expression expected (529)"));
            const TToken& o = TokenList[size_t(operand)];
            TScriptValue value;
            int32_t next = operand + 1;
            if (o.TokenType == ttOperation) {
                // A leading minus: 0 here, and the "-" acts as the next operator.
                if (o.Name != QLatin1String("-"))
                    throw EParserError(QStringLiteral("Error in expression (534)"));
                value = TScriptValue(int32_t(0));
                // The "-" is not consumed: the next round meets it with 0 on the stack and takes
                // it as an operator. "-a + 5" with a = 3 stacks 0, (-, 3) and (+, 5), which gives
                // 2.
                next = operand;
            } else if (o.TokenType == ttBracket) {
                // Index of the closing bracket. For "()" the inner range ends before it begins,
                // and the nested call refuses it.
                const int32_t closer = o.Expression.last;
                if (closer <= operand || closer > last)
                    throw EParserError(QStringLiteral("Expression expected (529)"));
                value = EvaluateRange(TTokenRange{operand + 1, closer - 1});
                next = closer + 1;
            } else if (o.TokenType == ttFunc) {
                value = CallToken(operand);
                if (operand + 1 <= last && TokenList[size_t(operand + 1)].TokenType == ttBracket
                    && TokenList[size_t(operand + 1)].Expression.last > operand + 1)
                    next = TokenList[size_t(operand + 1)].Expression.last + 1;
            } else {
                value = TokenValue(operand);
            }
            // Changes the top entry in place and leaves its operator waiting: in "2 + 3 * 4" the
            // entry (+, 3) becomes (+, 12), and the fold gives 14.
            if (code == soMultiply || code == soDivide) {
                if (ExStackCount <= bEx)
                    throw EParserError(QStringLiteral("Expression expected (529)"));
                TExEntry& top = ExStack[ExStackCount - 1];
                top.Value = ApplyCode(top.Value, code, opToken, value);
            } else if (code == soIs) {
                // The right side of "is" names a class, so the token's text is pushed and not the
                // value read for it.
                PushEx(soIs, opToken, TScriptValue(o.Name));
            } else {
                PushEx(code, opToken, std::move(value));
            }
            i = next;
        }
        // The end of the range closes the last comparison in the same way as "and" and "or" do.
        TScriptValue value = FoldStack(bEx);
        if (pending)
            value = ApplyCode(left, fRun[size_t(pendingToken)].Op, pendingToken, value);
        // Unwinds from the top, so the latest mark or operator is applied first: "a or not b"
        // negates b, then joins it with a.
        while (BoolStackCount > bBool) {
            const TBoolEntry entry = BoolStack[--BoolStackCount];
            if (entry.Code == soInvalid)
                value = NotValue(value);
            else
                value = ApplyValues(TScriptValue(entry.Value), entry.Code, value);
        }
        return value;
    } catch (...) {
        // Only this evaluation's entries go: an evaluation further out (an expression
        // that called a procedure whose own "try" caught this error) keeps its own.
        for (int32_t k = bEx; k < ExStackCount; ++k)
            ExStack[k].Value = TScriptValue();
        // Lowering the counts alone would leave texts and objects held in the unused entries,
        // hence the loop before it.
        ExStackCount = bEx;
        BoolStackCount = bBool;
        throw;
    }
}

} // namespace framework
