// The structure pass: for each statement the ranges of its condition, its parts and its
// body, and the procedures with their bodies and parameters.
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_parser.h"

namespace framework {

namespace {

// Counts the depth of the structure pass, so that deeply nested statements are refused
// before they exhaust the stack.
class TDepthGuard
{
public:
    // The constructor does not throw, so ParseBlock checks the limit with the guard already in
    // place, and the destructor takes the level back when that check raises.
    explicit TDepthGuard(int32_t& depth) : fDepth(++depth) {}
    ~TDepthGuard() { --fDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

private:
    int32_t& fDepth;
};

} // namespace

// Walks forward from start, fills in the ranges of the statements it meets and returns the index
// where it stopped, or the token count at the end of the list. A closing "end", "else", "except"
// or "finally" is left for the caller to check. Expression tokens are just stepped over, since
// their runs are already in Statement2.
int32_t TParser::ParseBlock(int32_t start, bool stopAtSemicolon)
{
    TDepthGuard guard(fDepth);
    if (fDepth > MaxScriptNesting)
        RaiseAt(start, QStringLiteral("Nesting deeper than %1 levels").arg(MaxScriptNesting));
    // The outermost call has depth 1. A procedure's body is walked by a further call, so a
    // declaration inside it, or inside another statement's part, is refused.
    const bool nested = fDepth > 1;
    const int32_t count = TokenCount();
    int32_t i = start;
    while (i < count) {
        // References into TokenList are held across the nested calls, so this pass must not add or
        // remove tokens.
        TToken& t = TokenList[size_t(i)];
        if (t.TokenType == ttProc) {
            if (nested)
                RaiseAt(i, QStringLiteral("Subprocedures not supported"));
            i = ParseProcedure(i);
            continue;
        }
        if (t.TokenType == ttDelimiter) {
            if (stopAtSemicolon)
                return i;
            ++i;
            continue;
        }
        if (t.TokenType != ttReserved) {
            ++i;
            continue;
        }
        switch (t.VarIndex) {
        case kwIf: {
            // For "if a then b else c;" with "if" at index 0, the condition is 1..1, the then-part
            // 3..3 and the else-part 5..5, and the walk goes on at the ";" at 6.
            const int32_t then = ParseCondition(i, i, QStringLiteral("then"));
            int32_t next = BlockRange(t.Statement, then, true);
            TokenList[size_t(i)].Statement2 = TTokenRange{-1, next - 1};
            // The nearest "if" takes the "else": in "if a then if b then c else d" the inner one
            // has used it before the outer one looks.
            if (IsWord(next, QLatin1String("else")))
                next = BlockRange(TokenList[size_t(i)].Statement2, next + 1, true);
            i = next;
            continue;
        }
        case kwWhile: {
            const int32_t body = ParseCondition(i, i, QStringLiteral("do"));
            i = BlockRange(t.Statement2, body, true);
            continue;
        }
        case kwFor:
            i = ParseFor(i);
            continue;
        case kwCase:
            i = ParseCase(i);
            continue;
        case kwTry:
            i = ParseTry(i);
            continue;
        case kwBreak:
        case kwContinue:
        case kwExit:
        case kwRaise:
            ++i;
            continue;
        case kwEnd:
            return i;
        default:
            break;
        }
        if (t.Name == QLatin1String("begin"))
            return ParseBlock(i + 1, false) + 1; // right after the block's "end"
        if (t.Name == QLatin1String("else") || t.Name == QLatin1String("except") || t.Name == QLatin1String("finally"))
            return i;
        // ParseCondition and ParseFor pass over "then", "do", "to" and "of", so one that turns up
        // here stands outside its statement.
        RaiseAt(i, QLatin1Char('\'') + t.Name + QStringLiteral("' not allowed here"));
    }
    return i;
}

// With the name at 0, "(" at 1, ")" at 3, ";" at 4, "begin" at 5, a body of one token, "end" at 7
// and ";" at 8, the body is 6..7, the declaration 0..8 and the main block starts at 9. Each ";" is
// passed over if present.
int32_t TParser::ParseProcedure(int32_t index)
{
    const int32_t count = TokenCount();
    int32_t h = index + 1;
    if (h < count && TokenList[size_t(h)].TokenType == ttDelimiter)
        ++h;
    TToken& decl = TokenList[size_t(index)];
    if (IsWord(h, QLatin1String("external"))) {
        // An external procedure has no body, so both ranges cover just the declaration, and the
        // walk goes on after "external".
        decl.Statement = TTokenRange{index, h};
        decl.Statement2 = TTokenRange{index, h};
        SelfRange.first = h + 1;
        return h + 1;
    }
    if (IsWord(h, QLatin1String("(")) && TokenList[size_t(h)].Expression.last > h)
        h = TokenList[size_t(h)].Expression.last + 1;
    if (h < count && TokenList[size_t(h)].TokenType == ttDelimiter)
        ++h;
    if (!IsWord(h, QLatin1String("begin")))
        RaiseAt(h, QStringLiteral("'begin' expected"));
    const int32_t stop = BlockRange(TokenList[size_t(index)].Statement, h, true);
    const int32_t next = (stop < count && TokenList[size_t(stop)].TokenType == ttDelimiter) ? stop + 1 : stop;
    TokenList[size_t(index)].Statement2 = TTokenRange{index, next - 1};
    // The main block is what follows the last procedure.
    SelfRange.first = next;
    return next;
}

int32_t TParser::ParseFor(int32_t index)
{
    const int32_t target = index + 1;
    if (target >= TokenCount() || TokenList[size_t(target)].TokenType != ttAssign)
        RaiseAt(target, QStringLiteral("Assignment expected"));
    const int32_t direction = TokenList[size_t(target)].Statement2.last + 1;
    if (!IsWord(direction, QLatin1String("downto")))
        Expect(direction, QStringLiteral("to"));
    const int32_t body = ParseCondition(direction, index, QStringLiteral("do"));
    // This must follow ParseCondition, which has stored the limit's run in the same field. With
    // "for" at 0, the target at 1, its value at 2 and "to" at 3, Expression becomes 1..4: the
    // target and the first token of the limit.
    TokenList[size_t(index)].Expression = TTokenRange{target, direction + 1};
    return BlockRange(TokenList[size_t(index)].Statement2, body, true);
}

int32_t TParser::ParseCase(int32_t index)
{
    const int32_t count = TokenCount();
    // The "end" is known from the matching step, before the selector takes Expression.
    TokenList[size_t(index)].Statement2.last = TokenList[size_t(index)].Expression.last;
    int32_t labels = ParseCondition(index, index, QStringLiteral("of"));
    // Each branch is a link: the case token, then each ":" or "else", points to the
    // next link, and the last to the "end".
    int32_t link = index;
    for (;;) {
        int32_t k = labels;
        while (k < count && TokenList[size_t(k)].TokenType != ttTypePref && !IsWord(k, QLatin1String("else"))
               && !IsWord(k, QLatin1String("end")))
            ++k;
        if (k >= count)
            RaiseAt(index, QStringLiteral("Unclosed \"case\""));
        // For "case x of 1: a; 2: b; end" with "case" at 0, the links run from 0 to the ":" at 4,
        // on to the ":" at 8 and then to the "end" at 11.
        TokenList[size_t(link)].Statement.first = k;
        if (IsWord(k, QLatin1String("end")))
            return k + 1;
        link = k;
        TokenList[size_t(k)].Expression = TTokenRange{labels, k - 1};
        const int32_t stop = BlockRange(TokenList[size_t(k)].Statement2, k + 1, true);
        labels = (stop < count && TokenList[size_t(stop)].TokenType == ttDelimiter) ? stop + 1 : stop;
    }
}

// For "try a; finally b; end" with "try" at 0, the protected part is 1..2 and the handler 4..5.
// Both forms are stored alike; the token just before the handler tells "except" from "finally".
int32_t TParser::ParseTry(int32_t index)
{
    const int32_t handler = BlockRange(TokenList[size_t(index)].Statement, index + 1, false);
    if (!IsWord(handler, QLatin1String("except")) && !IsWord(handler, QLatin1String("finally")))
        RaiseAt(handler, QStringLiteral("\"except/finally\" expected"));
    const int32_t stop = ParseBlock(handler + 1, false);
    TokenList[size_t(index)].Statement2 = TTokenRange{handler + 1, stop - 1};
    // On after the "end" that closes the handler; the walk always moves forward.
    return std::max(TokenList[size_t(handler)].Expression.last + 1, stop);
}

// Gives owner the run of the expression after keyword, requires word right behind it and returns
// the index after that word. The two indexes differ only for a "for" loop, where the limit follows
// "to" or "downto".
int32_t TParser::ParseCondition(int32_t keyword, int32_t owner, const QString& word)
{
    const int32_t first = keyword + 1;
    if (first >= TokenCount())
        RaiseAt(first, QStringLiteral("Expression expected (328)"));
    const TToken& t = TokenList[size_t(first)];
    const bool starts = t.TokenType == ttVar || t.TokenType == ttStr || t.TokenType == ttNum
        || t.TokenType == ttBracket || t.TokenType == ttFunc || t.TokenType == ttBoolValue
        || (t.TokenType == ttBoolOp && t.Name == QLatin1String("not"));
    if (!starts)
        RaiseAt(first, QStringLiteral("Expression expected (330)"));
    if (t.Statement2.first < 0)
        RaiseAt(first, QStringLiteral("Error in expression (332)"));
    TokenList[size_t(owner)].Expression = t.Statement2;
    const int32_t after = t.Statement2.last + 1;
    Expect(after, word);
    return after + 1;
}

int32_t TParser::BlockRange(TTokenRange& range, int32_t start, bool stopAtSemicolon)
{
    // The range of one statement, or of a "begin" block without its "begin"; the
    // block's own "end" stays in it and is passed over when run.
    const int32_t first = IsWord(start, QLatin1String("begin")) ? start + 1 : start;
    const int32_t stop = ParseBlock(start, stopAtSemicolon);
    int32_t last = stop - 1;
    // Only a range of at most one token is trimmed, so that "begin end" comes out empty: with
    // "begin" at 3 and "end" at 4, first and last are both 4 and the range becomes 4..3.
    if (last <= first) {
        while (last >= first && (IsWord(last, QLatin1String("end")) || TokenList[size_t(last)].TokenType == ttDelimiter))
            --last;
    }
    range = TTokenRange{first, last};
    return stop;
}

void TParser::BindParameters()
{
    // A procedure has no local variables but its parameters and "result", which live in
    // the frame of each call; every other name keeps its global slot.
    static const QString result = QStringLiteral("result");
    const int32_t count = TokenCount();
    for (int32_t p = 0; p < ProcList.Count(); ++p) {
        const auto* func = static_cast<const TParserFunc*>(ProcList.Objects(p));
        if (!func || func->IsExternal || func->TokenIndex < 0 || func->TokenIndex >= count
            || TokenList[size_t(func->TokenIndex)].TokenType != ttProc)
            continue;
        const TTokenRange body = TokenList[size_t(func->TokenIndex)].Statement;
        for (int32_t k = std::max(body.first, 0); k <= body.last && k < count; ++k) {
            TToken& t = TokenList[size_t(k)];
            if (t.TokenType != ttAssign && t.TokenType != ttVar && t.TokenType != ttFunc)
                continue;
            // For "list.count" only "list" is compared, since the object is what may be a
            // parameter.
            const qsizetype dot = t.isObject ? t.Name.indexOf(QLatin1Char('.')) : -1;
            const QStringView base = dot >= 0 ? QStringView(t.Name).left(dot) : QStringView(t.Name);
            int32_t slot = -1;
            if (base == result) {
                // The slot of "result" comes right after the parameters: with a and b in slots 0
                // and 1 it is 2. It is tested first, so it wins over a parameter of the same name.
                slot = func->ParamCount;
            } else {
                for (int32_t q = 0; q < func->ParamCount; ++q) {
                    if (base == func->ParamNames[size_t(q)]) {
                        slot = q;
                        break;
                    }
                }
            }
            if (slot >= 0) {
                t.VarIndex = slot;
                t.IsParam = true;
                // A parameter hides a routine of the same name, so a binding made earlier must go.
                t.ProcAddr = nullptr;
            }
        }
    }
}

} // namespace framework
