// The passes over the token list after the first one: brackets and blocks matched with
// their closers, expression runs marked, assignments and calls tied to their values and
// arguments. Each is one walk over the list.
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_parser.h"

namespace framework {

namespace {

bool IsBlockOpener(const TToken& t)
{
    return t.TokenType == ttReserved
        && (t.Name == QLatin1String("begin") || t.Name == QLatin1String("except")
            || t.Name == QLatin1String("finally") || t.Name == QLatin1String("case"));
}

// Tokens that end an expression run.
bool EndsRun(TTokenType type)
{
    return type == ttReserved || type == ttDelimiter || type == ttAssign || type == ttTypePref;
}

QString NestingTooDeep()
{
    return QStringLiteral("Nesting deeper than %1 levels").arg(MaxScriptNesting);
}

} // namespace

void TParser::MatchBrackets(int32_t from)
{
    // One walk with a stack for brackets and one for blocks. Of the openers that find no
    // closer, the first in the script is reported, as a search from each opener in turn
    // would find it; a bracket fails where a statement boundary interrupts it.
    const int32_t count = TokenCount();
    fOpener.assign(size_t(count), -1);
    std::vector<int32_t> brackets;
    std::vector<int32_t> blocks;
    int32_t failedBracket = -1; // the first bracket that fails
    int32_t failedAt = -1;      // and where: its barrier, or -1 when it stays open
    for (int32_t i = from; i < count; ++i) {
        TToken& t = TokenList[size_t(i)];
        if (t.TokenType == ttBracket) {
            if (int32_t(brackets.size()) >= MaxScriptNesting)
                RaiseAt(i, NestingTooDeep());
            brackets.push_back(i);
        } else if (t.TokenType == ttCloseBr || (t.TokenType == ttAssign && t.Name == QLatin1String("]"))) {
            // Any closer closes any bracket; an indexed assignment target is a closer too.
            if (!brackets.empty()) {
                const int32_t opener = brackets.back();
                brackets.pop_back();
                TokenList[size_t(opener)].Expression = TTokenRange{opener, i};
                fOpener[size_t(i)] = opener;
            }
        } else if (t.TokenType == ttReserved || t.TokenType == ttDelimiter || t.TokenType == ttAssign) {
            if (!brackets.empty()) {
                if (failedBracket < 0) {
                    failedBracket = brackets.front();
                    failedAt = i;
                }
                brackets.clear();
            }
        }
        if (IsBlockOpener(t)) {
            if (int32_t(blocks.size()) >= MaxScriptNesting)
                RaiseAt(i, NestingTooDeep());
            blocks.push_back(i);
        } else if (t.TokenType == ttReserved && t.Name == QLatin1String("end") && !blocks.empty()) {
            const int32_t opener = blocks.back();
            blocks.pop_back();
            TokenList[size_t(opener)].Expression = TTokenRange{opener, i};
        }
    }
    if (failedBracket < 0 && !brackets.empty())
        failedBracket = brackets.front();
    const int32_t failedBlock = blocks.empty() ? -1 : blocks.front();
    if (failedBlock >= 0 && (failedBracket < 0 || failedBlock < failedBracket))
        RaiseAt(failedBlock, QStringLiteral("Unclosed \"") + TokenList[size_t(failedBlock)].Name + QLatin1Char('"'));
    if (failedBracket >= 0) {
        if (failedAt >= 0)
            RaiseAt(failedAt, QStringLiteral("\")\" expected"));
        RaiseAt(failedBracket, QStringLiteral("Unclosed \"(\""));
    }
}

void TParser::MarkExpressionRuns(int32_t from)
{
    const int32_t count = TokenCount();
    for (int32_t i = from; i < count;) {
        TToken& t = TokenList[size_t(i)];
        if (EndsRun(t.TokenType)) {
            ++i;
            continue;
        }
        const bool badStart = t.TokenType == ttParamdiv || t.TokenType == ttBool
            || (t.TokenType == ttOperation && t.Name != QLatin1String("-"))
            || (t.TokenType == ttBoolOp && t.Name != QLatin1String("not"));
        if (badStart)
            RaiseAt(i, QStringLiteral("Expression expected (280)"));
        int32_t end = i + 1;
        while (end < count && !EndsRun(TokenList[size_t(end)].TokenType))
            ++end;
        if (end >= count)
            RaiseAt(count - 1, QStringLiteral("\";\" expected"));
        t.Statement2 = TTokenRange{i, end - 1};
        i = end;
    }
}

void TParser::BindAssignmentsAndCalls(int32_t from)
{
    const int32_t count = TokenCount();
    const TFastList* standard = StandardProcList();
    for (int32_t i = from; i < count; ++i) {
        TToken& t = TokenList[size_t(i)];
        if (t.TokenType == ttFunc) {
            TObjectBase* func = nullptr;
            if (!ProcList.FindObject(t.Name, func) && standard)
                standard->FindObject(t.Name, func);
            t.ProcAddr = static_cast<TParserFunc*>(func);
            BindCall(i);
            continue;
        }
        if (t.TokenType != ttAssign)
            continue;
        if (i + 1 >= count)
            RaiseAt(i, QStringLiteral("Expression expected (292)"));
        const TToken& value = TokenList[size_t(i + 1)];
        // A ":" is refused too: it starts no expression, so the value would have no range.
        if (value.TokenType == ttReserved || value.TokenType == ttDelimiter || value.TokenType == ttParamdiv
            || value.TokenType == ttAssign || value.TokenType == ttTypePref)
            RaiseAt(i + 1, QStringLiteral("Expression expected (295)"));
        t.Statement2 = value.Statement2;
        t.Expression = TTokenRange{};
        // A value that is a single call is called directly.
        if (value.TokenType == ttFunc && i + 2 < count && TokenList[size_t(i + 2)].TokenType == ttBracket
            && TokenList[size_t(i + 2)].Expression.last == value.Statement2.last)
            t.Expression.last = i + 1;
        if (t.Name == QLatin1String("]")) {
            // "a[i] := x" assigns through the call-like token before the "[".
            const int32_t opener = fOpener[size_t(i)];
            if (opener < 1 || TokenList[size_t(opener)].Name != QLatin1String("[")
                || TokenList[size_t(opener - 1)].TokenType != ttFunc)
                RaiseAt(i, QStringLiteral("Variable expected (before assignment)"));
            t.Expression.first = opener - 1;
        }
    }
}

void TParser::BindCall(int32_t index)
{
    // The arguments are split at the commas outside nested brackets; each argument's
    // range goes to the token before it (the call, then each separator), with the
    // separator that ends it. Empty arguments are left out.
    const int32_t bracket = index + 1;
    TToken& call = TokenList[size_t(index)];
    call.Statement.first = 0;
    if (bracket >= TokenCount() || TokenList[size_t(bracket)].TokenType != ttBracket)
        return;
    const int32_t closer = TokenList[size_t(bracket)].Expression.last;
    if (closer <= bracket)
        return;
    TToken* holder = &call;
    int32_t argCount = 0;
    int32_t argStart = bracket + 1;
    for (int32_t k = argStart; k <= closer;) {
        const TToken& t = TokenList[size_t(k)];
        if (k == closer || t.TokenType == ttParamdiv) {
            if (k > argStart) {
                holder->Expression = TTokenRange{argStart, k - 1};
                holder->Statement.last = k;
                holder = &TokenList[size_t(k)];
                ++argCount;
            }
            argStart = k + 1;
            ++k;
        } else if (t.TokenType == ttBracket && t.Expression.last > k) {
            k = t.Expression.last + 1; // a nested group belongs to the argument
        } else {
            ++k;
        }
    }
    call.Statement.first = argCount;
}

} // namespace framework
