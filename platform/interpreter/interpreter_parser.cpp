/*
 * Turns program text into a tree of statement and expression nodes by recursive descent, looking
 * one token ahead. Declarations fill a global and a per-routine name table, and each name used in
 * a body is resolved against them at once, so variables become slots, constants become literals
 * and calls point at their routine. A name must therefore be declared before the text that uses
 * it; an unknown one becomes a hook reference left for the run. Expressions climb from relations
 * through sums and products to single values. The first error raises and ends the parse.
 */
#include "platform/interpreter/interpreter_parser.h"

#include "platform/interpreter/interpreter_error.h"
#include "platform/interpreter/interpreter_lexer.h"
#include "platform/interpreter/interpreter_program.h"

#include <QHash>
#include <algorithm>

namespace {

// How deeply statements and parenthesised expressions may nest, and how deep an
// expression's tree may grow (a long chain of operators grows it without nesting).
// Both keep the parser's and the evaluator's recursion far from the stack's end.
constexpr int32_t MaxNesting = 100;
// Each further operator in a chain such as a + b + c puts the tree so far under a new node, one
// level deeper, though the parser itself only loops.
constexpr int32_t MaxExprDepth = 200;

// Only nkGlobal and nkLocal can be assigned to, counted with or passed to inc and dec.
enum TNameKind : uint8_t { nkGlobal, nkLocal, nkConst, nkRoutine };

// What a declared name stands for. Kind decides which other field counts: Slot for variables,
// Value for constants, Routine for routines.
struct TName
{
    TNameKind Kind = nkGlobal;
    int32_t Slot = 0;
    TInterpreterValue Value;
    // Not owned. It points at the heap object that later moves into the program's Routines, and
    // moving its unique_ptr leaves the address unchanged.
    const TRoutine* Routine = nullptr;
};

class TParser
{
public:
    // Reads the first token, so that every parsing method can start with its own first token in
    // fToken and leave the one after its construct there. The lexer keeps a reference to Source,
    // which must outlive the parser.
    explicit TParser(const QString& Source) : fLexer(Source) { Advance(); }

    std::unique_ptr<TParsedProgram> ParseProgram();

private:
    // --- Tokens ---
    void Advance() { fToken = fLexer.Next(); }
    // The kind is tested too, so the text literal '+' is not mistaken for the symbol.
    bool IsSymbol(QStringView Symbol) const { return fToken.Kind == tkSymbol && fToken.Text == Symbol; }
    bool IsKeyword(QStringView Word) const { return fToken.Kind == tkKeyword && fToken.Text == Word; }
    // Reports the place of the current token. Errors about a token already read are thrown
    // directly with its saved place instead.
    [[noreturn]] void Fail(const QString& Problem) const { throw EInterpreterError(Problem, fToken.Line, fToken.Column); }
    QString Describe() const;
    void ExpectSymbol(QStringView Symbol);
    void ExpectKeyword(QStringView Word);
    QString ExpectIdentifier();
    // Makes a node placed at the given token, usually one saved before parsing moved on.
    template <class T>
    std::unique_ptr<T> At(const TToken& Where)
    {
        auto node = std::make_unique<T>();
        node->Line = Where.Line;
        node->Column = Where.Column;
        return node;
    }

    // --- Declarations ---
    void Declarations(bool Global);
    void VarSection(bool Global);
    void ConstSection(bool Global);
    void Routine(bool IsFunction);
    void SkipType();
    void Declare(const TToken& Where, const QString& Name, TName Entry, bool Global);
    const TName* Lookup(const QString& Key) const;

    // --- Statements ---
    std::vector<PStmt> StatementList(QStringView End);
    PStmt Statement();
    PStmt IdentifierStatement();
    TVarTarget Variable(const TToken& Where, const QString& Name);

    // --- Expressions ---
    PExpr Expression();
    PExpr Simple();
    PExpr Term();
    PExpr Factor();
    PExpr Primary();
    PExpr Postfix(PExpr E);
    PExpr NamedValue(const TToken& Where);
    TExprList Arguments();
    PExpr Binary(const TToken& Where, TOperator Op, PExpr L, PExpr R);
    PExpr Checked(PExpr E);
    template <class T>
    PExpr CheckedCall(std::unique_ptr<T> E);

    // Counts one level of nesting for as long as it lives.
    struct TNest
    {
        // Statements, expressions and prefix operators share the one counter, so their nesting
        // adds up toward the same limit.
        explicit TNest(TParser& P) : fP(P)
        {
            if (++fP.fNesting > MaxNesting)
                fP.Fail(QStringLiteral("Program nested too deeply"));
        }
        ~TNest() { --fP.fNesting; }
        TParser& fP;
    };

    TInterpreterLexer fLexer;
    TToken fToken;
    std::unique_ptr<TParsedProgram> fProgram = std::make_unique<TParsedProgram>();
    // Both tables are keyed by InterpreterNameKey, not by the name as written.
    QHash<QString, TName> fGlobals;
    QHash<QString, TName> fLocals;
    // Null while global declarations and the main block are parsed, which is how Lookup knows to
    // leave the locals out.
    TRoutine* fRoutine = nullptr; // the routine being parsed
    bool fConstContext = false;   // only constants may be named
    int32_t fNesting = 0;
};

QString TParser::Describe() const
{
    switch (fToken.Kind) {
    case tkEnd:
        return QStringLiteral("end of text");
    case tkIntegerLit:
    case tkRealLit:
        return QStringLiteral("number");
    case tkTextLit:
        return QStringLiteral("text");
    default:
        // Cut to 40 characters to keep a long name from swamping the message.
        return u'\'' + fToken.Text.left(40) + u'\'';
    }
}

void TParser::ExpectSymbol(QStringView Symbol)
{
    if (!IsSymbol(Symbol))
        Fail(QStringLiteral("'%1' expected but %2 found").arg(Symbol, Describe()));
    Advance();
}

void TParser::ExpectKeyword(QStringView Word)
{
    if (!IsKeyword(Word))
        Fail(QStringLiteral("'%1' expected but %2 found").arg(Word, Describe()));
    Advance();
}

QString TParser::ExpectIdentifier()
{
    if (fToken.Kind != tkIdentifier)
        Fail(QStringLiteral("Identifier expected but %1 found").arg(Describe()));
    // Copied before Advance replaces fToken.
    QString name = fToken.Text;
    Advance();
    return name;
}

std::unique_ptr<TParsedProgram> TParser::ParseProgram()
{
    ExpectKeyword(u"program");
    // The program's name is required but not kept.
    ExpectIdentifier();
    ExpectSymbol(u";");
    Declarations(true);
    ExpectKeyword(u"begin");
    fProgram->Main = StatementList(u"end");
    ExpectKeyword(u"end");
    ExpectSymbol(u".");
    if (fToken.Kind != tkEnd)
        Fail(QStringLiteral("End of text expected but %1 found").arg(Describe()));
    // A member is not moved out implicitly, hence the std::move. It leaves the parser without a
    // program, so a parser serves for one parse.
    return std::move(fProgram);
}

// Sections may repeat and come in any order. Routines are accepted at global level only, so they
// cannot be nested; any other token ends the declarations and is left for the caller.
void TParser::Declarations(bool Global)
{
    for (;;) {
        if (IsKeyword(u"var"))
            VarSection(Global);
        else if (IsKeyword(u"const"))
            ConstSection(Global);
        else if (Global && (IsKeyword(u"procedure") || IsKeyword(u"function")))
            Routine(IsKeyword(u"function"));
        else
            return;
    }
}

// Type names are read and not checked: values carry their own kind.
void TParser::SkipType()
{
    if (IsSymbol(u":")) {
        Advance();
        ExpectIdentifier();
    }
}

// Where is the place of the name itself, since the current token has usually moved past it by now.
void TParser::Declare(const TToken& Where, const QString& Name, TName Entry, bool Global)
{
    const QString key = InterpreterNameKey(Name);
    QHash<QString, TName>& scope = Global ? fGlobals : fLocals;
    // A local may hide a global, but neither a name in the same scope nor the name of the routine
    // it belongs to.
    if (scope.contains(key) || (!Global && fRoutine && InterpreterNameKey(fRoutine->Name) == key))
        throw EInterpreterError(QStringLiteral("Identifier redeclared: '%1'").arg(Name), Where.Line, Where.Column);
    scope.insert(key, std::move(Entry));
}

void TParser::VarSection(bool Global)
{
    Advance();
    do {
        // The tokens are kept, not just the names, so that a redeclaration is reported at the name
        // at fault.
        std::vector<TToken> names;
        for (;;) {
            names.push_back(fToken);
            ExpectIdentifier();
            if (!IsSymbol(u","))
                break;
            Advance();
        }
        SkipType();
        ExpectSymbol(u";");
        for (const TToken& t : names) {
            TName entry;
            if (Global) {
                entry.Kind = nkGlobal;
                // Slots are handed out in order of declaration: with no globals yet, var a, b:
                // Integer; c: Text; gives a 0, b 1 and c 2.
                entry.Slot = fProgram->GlobalCount++;
            } else {
                entry.Kind = nkLocal;
                entry.Slot = fRoutine->LocalCount++;
            }
            Declare(t, t.Text, entry, Global);
        }
    } while (fToken.Kind == tkIdentifier);
}

void TParser::ConstSection(bool Global)
{
    Advance();
    do {
        const TToken where = fToken;
        const QString name = ExpectIdentifier();
        SkipType();
        ExpectSymbol(u"=");
        // Makes NamedValue and Postfix refuse variables, calls and members, so that the evaluation
        // below touches no variable slot.
        fConstContext = true;
        PExpr value = Expression();
        fConstContext = false;
        ExpectSymbol(u";");
        // Only literals and constants were allowed, so the value needs no run.
        const TJvInterpreterProgram limits;
        TRunState none{limits, {}};
        TName entry;
        entry.Kind = nkConst;
        // The result is stored, not the expression, and is declared before the next constant is
        // read: const a = 2; b = a * 3; sees a as the literal 2 and stores 6 for b.
        entry.Value = value->Eval(none);
        Declare(where, name, entry, Global);
    } while (fToken.Kind == tkIdentifier);
}

void TParser::Routine(bool IsFunction)
{
    Advance();
    const TToken where = fToken;
    auto routine = std::make_unique<TRoutine>();
    routine->Name = ExpectIdentifier();
    routine->IsFunction = IsFunction;
    // A function keeps slot 0 for its result, so its parameters start at 1; a procedure's start at
    // 0. For a function with parameters x and y, x is 1, y is 2 and the first var gets 3.
    routine->FirstParam = IsFunction ? 1 : 0;
    routine->LocalCount = routine->FirstParam;
    // Set before the parameters are read, because Declare checks them against the routine's name
    // and VarSection counts its slots here.
    fRoutine = routine.get();
    fLocals.clear();
    // Entered like any local, so the body assigns to it as usual and a parameter or variable of
    // that name counts as redeclared.
    if (IsFunction)
        fLocals.insert(u"result"_qs, TName{nkLocal, 0, {}, nullptr});
    if (IsSymbol(u"(")) {
        Advance();
        // Allows empty parentheses as well as a semicolon before the closing one.
        while (!IsSymbol(u")")) {
            std::vector<TToken> names;
            for (;;) {
                names.push_back(fToken);
                ExpectIdentifier();
                if (!IsSymbol(u","))
                    break;
                Advance();
            }
            SkipType();
            for (const TToken& t : names)
                Declare(t, t.Text, TName{nkLocal, routine->LocalCount++, {}, nullptr}, false);
            // Must be complete before the body is parsed, as a recursive call checks its argument
            // count against it.
            routine->ParamCount += int32_t(names.size());
            if (!IsSymbol(u";"))
                break;
            Advance();
        }
        ExpectSymbol(u")");
    }
    SkipType();
    ExpectSymbol(u";");
    // Declared before its body, so that it may call itself.
    Declare(where, routine->Name, TName{nkRoutine, 0, {}, routine.get()}, true);
    Declarations(false);
    ExpectKeyword(u"begin");
    routine->Body = StatementList(u"end");
    ExpectKeyword(u"end");
    ExpectSymbol(u";");
    // Back to global scope, so that later declarations and the main block no longer see this
    // routine's names.
    fRoutine = nullptr;
    fLocals.clear();
    fProgram->Routines.push_back(std::move(routine));
}

// The result points into a hash table, so it holds only until the next declaration changes that
// table.
const TName* TParser::Lookup(const QString& Key) const
{
    if (fRoutine) {
        const auto local = fLocals.constFind(Key);
        if (local != fLocals.cend())
            return &*local;
    }
    const auto global = fGlobals.constFind(Key);
    return global != fGlobals.cend() ? &*global : nullptr;
}

// Returns with the End word still current, for the caller to consume. Empty statements are
// dropped, so a semicolon before End is fine; a token that can neither continue nor end the list
// raises, which also stops the loop at the end of the text.
std::vector<PStmt> TParser::StatementList(QStringView End)
{
    std::vector<PStmt> list;
    for (;;) {
        if (PStmt s = Statement())
            list.push_back(std::move(s));
        if (IsSymbol(u";")) {
            Advance();
            continue;
        }
        if (IsKeyword(End))
            return list;
        Fail(QStringLiteral("';' expected but %1 found").arg(Describe()));
    }
}

PStmt TParser::Statement()
{
    const TNest nest(*this);
    const TToken where = fToken;
    if (fToken.Kind == tkIdentifier)
        return IdentifierStatement();
    if (fToken.Kind != tkKeyword)
        return nullptr; // the empty statement; the caller looks at what follows
    if (IsKeyword(u"begin")) {
        Advance();
        auto block = At<TBlock>(where);
        block->Body = StatementList(u"end");
        // No check needed: StatementList returns only when it stands on the closing word.
        Advance();
        return block;
    }
    if (IsKeyword(u"if")) {
        Advance();
        auto s = At<TIf>(where);
        s->Condition = Expression();
        ExpectKeyword(u"then");
        s->Then = Statement();
        // An empty branch or body becomes an empty block, so Then and the loops' Body are never
        // null. Else may be, both when it is absent and when it is empty.
        if (!s->Then)
            s->Then = At<TBlock>(where);
        // Taken by the innermost if still open, so in if a then if b then x else y the else
        // belongs to b.
        if (IsKeyword(u"else")) {
            Advance();
            s->Else = Statement();
        }
        return s;
    }
    if (IsKeyword(u"while")) {
        Advance();
        auto s = At<TWhile>(where);
        s->Condition = Expression();
        ExpectKeyword(u"do");
        s->Body = Statement();
        if (!s->Body)
            s->Body = At<TBlock>(where);
        return s;
    }
    if (IsKeyword(u"repeat")) {
        Advance();
        auto s = At<TRepeat>(where);
        s->Body = StatementList(u"until");
        Advance();
        s->Condition = Expression();
        return s;
    }
    if (IsKeyword(u"for")) {
        Advance();
        auto s = At<TFor>(where);
        // Saved first, because ExpectIdentifier moves on and an error should point at the counter.
        const TToken counter = fToken;
        s->Counter = Variable(counter, ExpectIdentifier());
        ExpectSymbol(u":=");
        s->From = Expression();
        if (IsKeyword(u"downto"))
            s->Down = true;
        else if (!IsKeyword(u"to"))
            Fail(QStringLiteral("'to' or 'downto' expected but %1 found").arg(Describe()));
        Advance();
        s->To = Expression();
        ExpectKeyword(u"do");
        s->Body = Statement();
        if (!s->Body)
            s->Body = At<TBlock>(where);
        return s;
    }
    if (IsKeyword(u"exit")) {
        Advance();
        return At<TExit>(where);
    }
    // A keyword that starts no statement, such as end or until, counts as an empty statement and
    // stays current.
    return nullptr;
}

// Unknown names, constants and routines are all refused here, at parse time.
TVarTarget TParser::Variable(const TToken& Where, const QString& Name)
{
    const TName* name = Lookup(InterpreterNameKey(Name));
    if (!name || (name->Kind != nkGlobal && name->Kind != nkLocal))
        throw EInterpreterError(QStringLiteral("Variable expected: '%1'").arg(Name), Where.Line, Where.Column);
    return TVarTarget{name->Kind == nkLocal, name->Slot};
}

PStmt TParser::IdentifierStatement()
{
    const TToken where = fToken;
    const QString key = InterpreterNameKey(fToken.Text);
    // Tested before any lookup, so declaring one of these names does not change what the statement
    // means.
    if (key == u"inc" || key == u"dec") {
        Advance();
        auto s = At<TIncDec>(where);
        s->Decrement = key == u"dec";
        ExpectSymbol(u"(");
        const TToken target = fToken;
        s->Target = Variable(target, ExpectIdentifier());
        // Amount stays unset when only the variable is given.
        if (IsSymbol(u",")) {
            Advance();
            s->Amount = Expression();
        }
        ExpectSymbol(u")");
        return s;
    }
    // Nothing is consumed yet: a variable needs a look at the token after it to tell an assignment
    // from a member call.
    const TName* name = Lookup(key);
    if (name && (name->Kind == nkGlobal || name->Kind == nkLocal)) {
        Advance();
        if (IsSymbol(u":=")) {
            Advance();
            auto s = At<TAssign>(where);
            s->Target = TVarTarget{name->Kind == nkLocal, name->Slot};
            s->Value = Expression();
            // Comes after both Target and Value have been set.
            s->FindAppends();
            return s;
        }
        // A variable holding an object, followed by a member.
        PExpr e = Postfix(NamedValue(where));
        // The outermost node is the last member in the chain, so a bare variable such as x; is
        // refused while x.y; and x.y.z(1); pass.
        if (dynamic_cast<TMember*>(e.get()) == nullptr)
            throw EInterpreterError(QStringLiteral("Statement expected"), where.Line, where.Column);
        auto s = At<TCallStmt>(where);
        s->Call = std::move(e);
        return s;
    }
    Advance();
    PExpr e = Postfix(NamedValue(where));
    // An unknown name parses as a hook reference, so assigning to an undeclared variable is
    // reported by name; constants, calls and members get the general message.
    if (IsSymbol(u":=")) {
        if (dynamic_cast<THookRef*>(e.get()))
            throw EInterpreterError(QStringLiteral("Variable expected: '%1'").arg(where.Text), where.Line, where.Column);
        Fail(QStringLiteral("Cannot assign to this"));
    }
    auto s = At<TCallStmt>(where);
    s->Call = std::move(e);
    return s;
}

// Every node that has children passes through here once its Depth is set, so an overdeep tree is
// stopped as it grows.
PExpr TParser::Checked(PExpr E)
{
    if (E->Depth > MaxExprDepth)
        throw EInterpreterError(QStringLiteral("Expression too complex"), E->Line, E->Column);
    return E;
}

// Raises the call's depth above that of its deepest argument; a call without arguments keeps the
// depth it started with.
template <class T>
PExpr TParser::CheckedCall(std::unique_ptr<T> E)
{
    for (const PExpr& a : E->Args)
        E->Depth = std::max(E->Depth, a->Depth + 1);
    return Checked(std::move(E));
}

PExpr TParser::Binary(const TToken& Where, TOperator Op, PExpr L, PExpr R)
{
    auto e = At<TBinary>(Where);
    e->Op = Op;
    // Read before the operands are moved into the node, after which L and R are null.
    e->Depth = std::max(L->Depth, R->Depth) + 1;
    e->Left = std::move(L);
    e->Right = std::move(R);
    return Checked(std::move(e));
}

PExpr TParser::Expression()
{
    const TNest nest(*this);
    PExpr left = Simple();
    static const QHash<QString, TOperator> relations{{u"="_qs, opEq}, {u"<>"_qs, opNe}, {u"<"_qs, opLt},
                                                     {u">"_qs, opGt}, {u"<="_qs, opLe}, {u">="_qs, opGe}};
    // At most one relation per expression: in a < b < c the second sign is left over and the
    // caller raises. Since and binds tighter than a relation, tests are joined as (a = 1) and (b =
    // 2).
    if (fToken.Kind == tkSymbol && relations.contains(fToken.Text)) {
        const TToken where = fToken;
        Advance();
        left = Binary(where, relations.value(where.Text), std::move(left), Simple());
    }
    return left;
}

PExpr TParser::Simple()
{
    PExpr left = Term();
    for (;;) {
        const TToken where = fToken;
        TOperator op;
        if (IsSymbol(u"+"))
            op = opAdd;
        else if (IsSymbol(u"-"))
            op = opSub;
        else if (IsKeyword(u"or"))
            op = opOr;
        else if (IsKeyword(u"xor"))
            op = opXor;
        else
            return left;
        Advance();
        // Looping instead of recursing groups from the left: 10 - 4 - 3 is (10 - 4) - 3, or 3.
        left = Binary(where, op, std::move(left), Term());
    }
}

PExpr TParser::Term()
{
    PExpr left = Factor();
    for (;;) {
        const TToken where = fToken;
        TOperator op;
        if (IsSymbol(u"*"))
            op = opMul;
        else if (IsSymbol(u"/"))
            op = opDivide;
        else if (IsKeyword(u"div"))
            op = opDiv;
        else if (IsKeyword(u"mod"))
            op = opMod;
        else if (IsKeyword(u"and"))
            op = opAnd;
        else
            return left;
        Advance();
        // The right side is a Factor, so all these operators rank alike: 12 / 3 * 2 is (12 / 3) *
        // 2, or 8.
        left = Binary(where, op, std::move(left), Factor());
    }
}

PExpr TParser::Factor()
{
    const TToken where = fToken;
    if (IsKeyword(u"not") || IsSymbol(u"-")) {
        // A run of signs or nots recurses without passing through Expression, so it has to count
        // its own levels.
        const TNest nest(*this);
        Advance();
        auto e = At<TUnary>(where);
        e->Op = where.Text == u"not" ? opNot : opNeg;
        // Takes just the next factor, so -a * b is (-a) * b and not a and b is (not a) and b.
        e->Operand = Factor();
        e->Depth = e->Operand->Depth + 1;
        return Checked(std::move(e));
    }
    if (IsSymbol(u"+")) {
        const TNest nest(*this);
        Advance();
        // A plus leaves no node in the tree.
        return Factor();
    }
    return Primary();
}

PExpr TParser::Primary()
{
    const TToken where = fToken;
    // The value is passed in before Advance runs, so it still comes from the literal's own token.
    auto literal = [&](TInterpreterValue V) {
        auto e = At<TLiteral>(where);
        e->Value = std::move(V);
        Advance();
        return e;
    };
    switch (fToken.Kind) {
    case tkIntegerLit:
        return literal(fToken.IntValue);
    case tkRealLit:
        return literal(fToken.RealValue);
    case tkTextLit:
        return literal(fToken.Text);
    case tkKeyword:
        if (IsKeyword(u"true"))
            return literal(true);
        if (IsKeyword(u"false"))
            return literal(false);
        if (IsKeyword(u"nil"))
            return literal(TInterpreterValue());
        break;
    case tkIdentifier:
        Advance();
        return Postfix(NamedValue(where));
    case tkSymbol:
        if (IsSymbol(u"(")) {
            Advance();
            PExpr e = Expression();
            ExpectSymbol(u")");
            return Postfix(std::move(e));
        }
        break;
    default:
        break;
    }
    // Reached by the cases that break, with the unexpected token still current for the message.
    Fail(QStringLiteral("Expression expected but %1 found").arg(Describe()));
}

// The value a name stands for; the name's token has been read.
PExpr TParser::NamedValue(const TToken& Where)
{
    const QString key = InterpreterNameKey(Where.Text);
    // Declared names come first and thus hide a built-in of the same name; only then are built-ins
    // tried, and hooks last.
    const TName* name = Lookup(key);
    // Built-ins are refused as well, since they have no entry in the tables.
    if (fConstContext && (!name || name->Kind != nkConst))
        throw EInterpreterError(QStringLiteral("Constant expected: '%1'").arg(Where.Text), Where.Line, Where.Column);
    if (name) {
        switch (name->Kind) {
        case nkGlobal: {
            auto e = At<TGlobalRef>(Where);
            e->Slot = name->Slot;
            return e;
        }
        case nkLocal: {
            auto e = At<TLocalRef>(Where);
            e->Slot = name->Slot;
            return e;
        }
        case nkConst: {
            auto e = At<TLiteral>(Where);
            // The value is copied into the tree, so a constant costs no lookup when the program
            // runs.
            e->Value = name->Value;
            return e;
        }
        case nkRoutine: {
            auto e = At<TRoutineCall>(Where);
            e->Routine = name->Routine;
            // Parentheses may be left out when there are no parameters; the name alone is then
            // already a call.
            if (IsSymbol(u"("))
                e->Args = Arguments();
            if (int32_t(e->Args.size()) != e->Routine->ParamCount)
                throw EInterpreterError(QStringLiteral("'%1' takes %2 argument(s), not %3")
                                            .arg(Where.Text)
                                            .arg(e->Routine->ParamCount)
                                            .arg(e->Args.size()),
                                        Where.Line, Where.Column);
            return CheckedCall(std::move(e));
        }
        }
    }
    int32_t minArgs = 0;
    int32_t maxArgs = 0;
    if (TBuiltin builtin = FindBuiltin(key, minArgs, maxArgs)) {
        auto e = At<TBuiltinCall>(Where);
        e->Function = builtin;
        // Unlike a declared routine, a built-in needs its parentheses even without arguments.
        if (!IsSymbol(u"("))
            Fail(QStringLiteral("'(' expected after '%1'").arg(Where.Text));
        e->Args = Arguments();
        const auto count = int32_t(e->Args.size());
        if (count < minArgs || count > maxArgs)
            throw EInterpreterError(QStringLiteral("'%1' takes %2 argument(s), not %3").arg(Where.Text).arg(maxArgs).arg(count),
                                    Where.Line, Where.Column);
        return CheckedCall(std::move(e));
    }
    // Hook names stand alone; arguments after an unknown name are an error now rather than at the
    // run.
    if (IsSymbol(u"("))
        throw EInterpreterError(QStringLiteral("Unknown routine '%1'").arg(Where.Text), Where.Line, Where.Column);
    auto e = At<THookRef>(Where);
    e->Name = Where.Text;
    return e;
}

// Entered with the opening parenthesis current, which callers have checked; leaves after the
// closing one.
TExprList TParser::Arguments()
{
    TExprList args;
    Advance(); // (
    if (IsSymbol(u")")) {
        Advance();
        return args;
    }
    for (;;) {
        args.push_back(Expression());
        if (!IsSymbol(u","))
            break;
        Advance();
    }
    ExpectSymbol(u")");
    return args;
}

// Wraps E once per member, so a.b.c becomes member c of member b of a, and the last name read is
// the outermost node.
PExpr TParser::Postfix(PExpr E)
{
    while (IsSymbol(u".")) {
        if (fConstContext)
            Fail(QStringLiteral("Constant expected"));
        Advance();
        const TToken where = fToken;
        auto m = At<TMember>(where);
        m->Name = ExpectIdentifier();
        m->Key = InterpreterNameKey(m->Name);
        if (IsSymbol(u"(")) {
            // Kept apart from Args, which is empty for both x.y and x.y().
            m->Parentheses = true;
            m->Args = Arguments();
        }
        // Needs E, so it has to come before E is moved into the node.
        m->Depth = E->Depth + 1;
        for (const PExpr& a : m->Args)
            m->Depth = std::max(m->Depth, a->Depth + 1);
        m->Object = std::move(E);
        E = Checked(std::move(m));
    }
    return E;
}

} // namespace

std::unique_ptr<TParsedProgram> ParseInterpreterProgram(const QString& Source)
{
    // The temporary parser lives until the call returns, well within the lifetime of Source.
    return TParser(Source).ParseProgram();
}

void TJvInterpreterProgram::Parse()
{
    // An unchanged source keeps its tree, so calling this before each run is cheap.
    if (fParsed && fParsedSource == fSource)
        return;
    // Dropped first, so that a failed parse leaves no tree of the former source behind and the
    // next call tries again. The count includes failed attempts.
    fParsed.reset();
    ++fParseCount;
    fParsed = ParseInterpreterProgram(fSource);
    fParsedSource = fSource;
}
