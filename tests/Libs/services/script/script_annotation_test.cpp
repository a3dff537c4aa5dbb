/*
 * Compiles short scripts and checks the structure that compilation writes into the token list. A
 * test takes its parser from Compiled, finds a token by name and occurrence (counted from 0) with
 * TokenAt, and compares the ranges held by that token, either as token indices or as text.
 * Expression, Statement and Statement2 mean different things for an assignment, a call, a loop or
 * a declaration, and the expectations spell out the meaning for each of them. In these ranges an
 * index of -1 stands for "none".
 */
#include "Libs/services/script/script_parser.h"

#include "support/qstring_print.h"
#include "Libs/services/support/script_fixture.h"
#include "Libs/services/support/utf8_text.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// The text of a range has one blank between tokens whatever the script's spacing was, and names
// appear in lower case: "F(1, 2)" in a script is compared as "f ( 1 , 2 )".
QString Text(const TParser& parser, TTokenRange range)
{
    return RangeText(parser, range);
}

} // namespace

TEST(ScriptAnnotation, AssignmentsKeepTheirValueAndMarkASingleCall)
{
    auto p = Compiled(u"x := a + 1; y := f(1, g(2)); z := f(1) + 1; w := 'a'; v := -a;"_qs);
    const TToken& x = p->Token(TokenAt(*p, u"x"));
    // The target token itself carries the assignment. Statement2 spans the value; Expression stays
    // -1 on both sides because the target has no index and the value is not a lone call.
    EXPECT_EQ(x.TokenType, ttAssign);
    EXPECT_EQ(Text(*p, x.Statement2), u"a + 1"_qs);
    EXPECT_EQ(x.Expression, (TTokenRange{-1, -1}));

    const TToken& y = p->Token(TokenAt(*p, u"y"));
    EXPECT_EQ(Text(*p, y.Statement2), u"f ( 1 , g ( 2 ) )"_qs);
    // The whole value is one call, so Expression.last names the call's token. The nested g(2) is
    // only an argument and does not change that.
    EXPECT_EQ(y.Expression, (TTokenRange{-1, TokenAt(*p, u"f")}));

    // A call followed by more of the expression is no single call.
    const TToken& z = p->Token(TokenAt(*p, u"z"));
    EXPECT_EQ(Text(*p, z.Statement2), u"f ( 1 ) + 1"_qs);
    EXPECT_EQ(z.Expression.last, -1);

    // A lone literal is not marked as anything special, and a leading sign belongs to the value's
    // run.
    EXPECT_EQ(Text(*p, p->Token(TokenAt(*p, u"w")).Statement2), u"'a'"_qs);
    EXPECT_EQ(Text(*p, p->Token(TokenAt(*p, u"v")).Statement2), u"- a"_qs);
    // The first token of each value run holds the run itself.
    EXPECT_EQ(p->Token(TokenAt(*p, u"a")).Statement2, x.Statement2);
}

TEST(ScriptAnnotation, AnIndexedTargetAssignsThroughTheTokenBeforeItsBracket)
{
    auto p = Compiled(u"a[i + 1] := 5; obj.items[k, 2] := f(3);"_qs);
    // With an index, the token that carries the assignment is the closing bracket, not the name.
    // Expression.first leads back to the token before the opening bracket, which is where the
    // indexed object is found.
    const int32_t first = TokenAt(*p, u"]");
    const TToken& target = p->Token(first);
    EXPECT_EQ(target.TokenType, ttAssign);
    // A bare name before a bracket is renamed to its "default" member, so "a[" becomes
    // "a.default". A name that already has a member, such as obj.items below, stays as written.
    EXPECT_EQ(target.Expression.first, TokenAt(*p, u"a.default"));
    EXPECT_EQ(Text(*p, target.Statement2), u"5"_qs);
    // The opening bracket spans itself and its closer, which gives the way from one end of the
    // index to the other.
    EXPECT_EQ(p->Token(TokenAt(*p, u"[")).Expression, (TTokenRange{TokenAt(*p, u"["), first}));

    const TToken& second = p->Token(TokenAt(*p, u"]", 1));
    // Both halves of Expression are in use here: first is the indexed name, last is the single
    // call that forms the value.
    EXPECT_EQ(second.Expression, (TTokenRange{TokenAt(*p, u"obj.items"), TokenAt(*p, u"f")}));
    const TToken& items = p->Token(TokenAt(*p, u"obj.items"));
    // For an indexed name, as for a call, Statement.first is the number of arguments (k and 2) and
    // Expression is the first of them.
    EXPECT_EQ(items.Statement.first, 2);
    EXPECT_EQ(Text(*p, items.Expression), u"k"_qs);
}

TEST(ScriptAnnotation, CallArgumentsFormAChainOverTheirSeparators)
{
    // The call holds its first argument and the separator after it; each separator holds
    // the next argument and the separator after that. Empty arguments are left out.
    auto p = Compiled(u"f(g(1, (2)), , 'x', h[3]);"_qs);
    // Four places stand between the brackets but one is empty, so the count is 3. Statement2 runs
    // from the name to the closing bracket, which is the last token but one because the ";"
    // follows it.
    const TToken& f = p->Token(0);
    EXPECT_EQ(f.Statement.first, 3);
    EXPECT_EQ(f.Statement2, (TTokenRange{0, p->TokenCount() - 2}));
    EXPECT_EQ(Text(*p, f.Expression), u"g ( 1 , ( 2 ) )"_qs);

    QStringList arguments;
    // The walk starts at the separator after the first argument, so g(...) is not collected here;
    // it is checked above through f.Expression.
    for (int32_t sep = f.Statement.last; sep >= 0; sep = p->Token(sep).Statement.last) {
        const TToken& s = p->Token(sep);
        if (s.Expression.first < 0)
            break; // the closer after the last argument
        arguments << Text(*p, s.Expression);
    }
    EXPECT_EQ(arguments, QStringList({u"'x'"_qs, u"h.default [ 3 ]"_qs}));
    EXPECT_EQ(p->Token(f.Statement.last).Name, u","_qs);

    const TToken& g = p->Token(TokenAt(*p, u"g"));
    EXPECT_EQ(g.Statement.first, 2);
    EXPECT_EQ(Text(*p, g.Expression), u"1"_qs);
    EXPECT_EQ(Text(*p, p->Token(g.Statement.last).Expression), u"( 2 )"_qs);

    // An index in square brackets is annotated like a call with one argument.
    const TToken& h = p->Token(TokenAt(*p, u"h.default"));
    EXPECT_EQ(h.Statement.first, 1);
    EXPECT_EQ(Text(*p, h.Expression), u"3"_qs);

    // Without arguments the count is 0 and there is no separator to follow, hence -1.
    EXPECT_EQ(Compiled(u"f();"_qs)->Token(0).Statement, (TTokenRange{0, -1}));
}

TEST(ScriptAnnotation, IfWithAndWithoutElse)
{
    auto p = Compiled(u"if a > 1 then x := 1 else begin y := 2; z := 3; end; "
                      "if not b then w := 4; v := 5;"_qs);
    // For "if", Expression is the condition, Statement the then-part and Statement2 the else-part.
    // The ";" that ends a part is not included in it.
    const TToken& first = p->Token(TokenAt(*p, u"if"));
    EXPECT_EQ(Text(*p, first.Expression), u"a > 1"_qs);
    EXPECT_EQ(Text(*p, first.Statement), u"x := 1"_qs);
    // The block's "begin" is left out and its "end" kept; the interpreter passes over it.
    EXPECT_EQ(Text(*p, first.Statement2), u"y := 2 ; z := 3 ; end"_qs);

    const int32_t second = TokenAt(*p, u"if", 1);
    const TToken& t = p->Token(second);
    EXPECT_EQ(Text(*p, t.Expression), u"not b"_qs);
    EXPECT_EQ(Text(*p, t.Statement), u"w := 4"_qs);
    // No else-part: Statement2 tells only where the statement ends.
    EXPECT_EQ(t.Statement2, (TTokenRange{-1, TokenAt(*p, u"4")}));
}

TEST(ScriptAnnotation, WhileAndForLoops)
{
    auto p = Compiled(u"while i < 10 do begin i := i + 1; end; "
                      "for k := 1 to n - 1 do s := s + k; "
                      "for j := 10 downto 1 do begin end;"_qs);
    // For loops the body is in Statement2. A "while" keeps its condition in Expression.
    const TToken& loop = p->Token(TokenAt(*p, u"while"));
    EXPECT_EQ(Text(*p, loop.Expression), u"i < 10"_qs);
    EXPECT_EQ(Text(*p, loop.Statement2), u"i := i + 1 ; end"_qs);

    const TToken& up = p->Token(TokenAt(*p, u"for"));
    // A "for" does not keep one run in Expression but two separate tokens: the counter, whose own
    // Statement2 is the start value, and the first token of the limit, whose Statement2 is the
    // whole limit. For "k := 1 to n - 1" these are k with "1" and n with "n - 1".
    EXPECT_EQ(up.Expression, (TTokenRange{TokenAt(*p, u"k"), TokenAt(*p, u"n")}));
    EXPECT_EQ(Text(*p, p->Token(up.Expression.first).Statement2), u"1"_qs);
    EXPECT_EQ(Text(*p, p->Token(up.Expression.last).Statement2), u"n - 1"_qs);
    EXPECT_EQ(Text(*p, up.Statement2), u"s := s + k"_qs);

    // An empty block leaves an empty body.
    const TToken& down = p->Token(TokenAt(*p, u"for", 1));
    // The direction is read from the token just before the limit, so that token has to stay in the
    // list.
    EXPECT_EQ(p->Token(down.Expression.last - 1).Name, u"downto"_qs);
    // An empty run has its last index below its first, so a loop from first to last does nothing.
    EXPECT_LT(down.Statement2.last, down.Statement2.first);
}

TEST(ScriptAnnotation, CaseBranchesAreLinkedUpToTheElseAndTheEnd)
{
    auto p = Compiled(u"case x + 1 of 1: a := 1; 'b': begin b := 2; end; else c := 3; end; d := 4;"_qs);
    const int32_t at = TokenAt(*p, u"case");
    const TToken& c = p->Token(at);
    // The first "end" closes the block of the 'b' branch; the second one, occurrence 1, closes the
    // case.
    const int32_t end = TokenAt(*p, u"end", 1);
    EXPECT_EQ(Text(*p, c.Expression), u"x + 1"_qs);
    EXPECT_EQ(c.Statement2.last, end);

    QStringList labels, branches;
    // The chain starts in the case token's Statement.first and goes on through the same field of
    // each label's ":" and of "else", until it reaches the closing "end". Each link holds its
    // label in Expression and its branch in Statement2.
    int32_t link = c.Statement.first;
    for (; p->Token(link).Name != u"end"_qs; link = p->Token(link).Statement.first) {
        const TToken& l = p->Token(link);
        labels << l.Name + QLatin1Char(' ') + Text(*p, l.Expression);
        branches << Text(*p, l.Statement2);
    }
    EXPECT_EQ(link, end);
    // "else" has no label, so nothing follows the blank that was added after its name.
    EXPECT_EQ(labels, QStringList({u": 1"_qs, u": 'b'"_qs, u"else "_qs}));
    EXPECT_EQ(branches, QStringList({u"a := 1"_qs, u"b := 2 ; end"_qs, u"c := 3"_qs}));
    // The statement after the case has its own structure.
    EXPECT_EQ(Text(*p, p->Token(TokenAt(*p, u"d")).Statement2), u"4"_qs);
}

TEST(ScriptAnnotation, TryWithExceptAndWithFinally)
{
    auto p = Compiled(u"try x := 1; f(x); except y := 2; end; "
                      "try begin z := 3; end finally w := 4; end;"_qs);
    // The guarded part is Statement and the handler or cleanup part is Statement2. Which of the
    // two it is can be told only from the token just before Statement2, so that word is checked
    // too.
    const TToken& guarded = p->Token(TokenAt(*p, u"try"));
    EXPECT_EQ(Text(*p, guarded.Statement), u"x := 1 ; f ( x ) ;"_qs);
    EXPECT_EQ(Text(*p, guarded.Statement2), u"y := 2 ;"_qs);
    EXPECT_EQ(p->Token(guarded.Statement2.first - 1).Name, u"except"_qs);

    const TToken& cleanup = p->Token(TokenAt(*p, u"try", 1));
    // A block's own "end" stays in the run, as for "if", but the "end" that closes the whole try
    // is left out of the second part.
    EXPECT_EQ(Text(*p, cleanup.Statement), u"z := 3 ; end"_qs);
    EXPECT_EQ(Text(*p, cleanup.Statement2), u"w := 4 ;"_qs);
    EXPECT_EQ(p->Token(cleanup.Statement2.first - 1).Name, u"finally"_qs);
}

TEST(ScriptAnnotation, ProceduresBindParametersAndResultToFrameSlots)
{
    auto p = Compiled(u"a := 0;\n"
                      "function F(a, b: integer; c: string = 'x'; d = 2.5; e = true): string;\n"
                      "begin result := a + b; G(c); obj.x := e; end;\n"
                      "procedure G(s);\n"
                      "begin s := s + a; end;\n"
                      "x := F(1, 2); y := a;"_qs);
    TObjectBase* found = nullptr;
    // The lookup uses the lower-case name. Without the assertion a failed lookup would leave a
    // null pointer to be read below.
    ASSERT_TRUE(p->ProcList.FindObject(u"f", found));
    const auto* f = static_cast<TParserFunc*>(found);
    ASSERT_TRUE(p->ProcList.FindObject(u"g", found));
    const auto* g = static_cast<TParserFunc*>(found);

    EXPECT_EQ(f->ParamCount, 5);
    EXPECT_EQ(f->ResultType, tcString);
    EXPECT_EQ(f->ParamNames[2], u"c"_qs);
    // Six entries are compared: the five parameters and the one after them. A parameter with a
    // default but no type, such as d and e, has type 0.
    EXPECT_EQ((std::vector<uint16_t>(f->ParamTypes.begin(), f->ParamTypes.begin() + 6)),
              (std::vector<uint16_t>{tcInteger, tcInteger, tcString, 0, 0, 0}));
    EXPECT_EQ(f->ParamDefaults[2], TScriptValue(u"x"_qs));
    EXPECT_EQ(f->ParamDefaults[3], TScriptValue(2.5));
    EXPECT_EQ(f->ParamDefaults[4], TScriptValue(true));
    EXPECT_TRUE(f->ParamDefaults[0].IsEmpty());
    // The list of definitions keeps the heading as it was written, capitals included, although the
    // token's name is in lower case.
    EXPECT_EQ(p->ProcDefinitions.IndexOf(u"F(a, b: integer; c: string = 'x'; d = 2.5; e = true): string"), 0);

    const TToken& decl = p->Token(f->TokenIndex);
    EXPECT_EQ(decl.TokenType, ttProc);
    EXPECT_EQ(decl.Name, u"f"_qs);
    EXPECT_EQ(Text(*p, decl.Statement), u"result := a + b ; g ( c ) ; obj.x := e ; end"_qs);
    // The declaration reaches up to the ";" after its "end", and the next declaration starts right
    // behind it.
    EXPECT_EQ(p->Token(decl.Statement2.last).TokenType, ttDelimiter);
    EXPECT_EQ(decl.Statement2.last + 1, g->TokenIndex);

    // Inside F: "result" is the slot after the parameters, a parameter its position.
    struct Bound { const char16_t* name; int nth; int32_t slot; };
    // Occurrences count tokens in the list, and the names in a heading leave none: "a" number 0 is
    // the first statement, 1 is in F, 2 in G and 3 in the last statement. With five parameters in
    // slots 0 to 4, "result" takes slot 5. A slot of -1 means the token must not be a parameter.
    for (const Bound& b : {Bound{u"result", 0, 5}, Bound{u"a", 1, 0}, Bound{u"b", 0, 1},
                           Bound{u"c", 0, 2}, Bound{u"obj.x", 0, -1}, Bound{u"e", 0, 4}}) {
        const TToken& t = p->Token(TokenAt(*p, QStringView(b.name), b.nth));
        EXPECT_EQ(t.IsParam, b.slot >= 0) << Utf8(QStringView(b.name));
        if (b.slot >= 0) {
            EXPECT_EQ(t.VarIndex, b.slot) << Utf8(QStringView(b.name));
        }
    }
    // Other names keep their global slots, inside procedures and out.
    const int32_t globalA = p->VarNames.IndexOf(u"a");
    EXPECT_EQ(p->Token(TokenAt(*p, u"a", 0)).VarIndex, globalA);
    const TToken& aInG = p->Token(TokenAt(*p, u"a", 2));
    EXPECT_FALSE(aInG.IsParam);
    EXPECT_EQ(aInG.VarIndex, globalA);
    EXPECT_EQ(p->Token(TokenAt(*p, u"a", 3)).VarIndex, globalA);

    // F calls G before G is declared: bound all the same, though not by token index.
    const TToken& callG = p->Token(TokenAt(*p, u"g"));
    EXPECT_EQ(callG.ProcAddr, g);
    EXPECT_EQ(callG.VarIndex, -1);
    // Occurrence 0 of "f" is the declaration, so the call is number 1. F is already declared at
    // this point and the call can hold its token index.
    const TToken& callF = p->Token(TokenAt(*p, u"f", 1));
    EXPECT_EQ(callF.ProcAddr, f);
    EXPECT_EQ(callF.VarIndex, f->TokenIndex);

    // The main block is what follows the last procedure.
    EXPECT_EQ(Text(*p, p->SelfRange), u"x := f ( 1 , 2 ) ; y := a ;"_qs);
}

TEST(ScriptAnnotation, ExternalDeclarationsNameTheirLibraryAndFunction)
{
    auto p = Compiled(u"function Abs2(x: integer): integer; external 'libm.so.6' name 'abs';\n"
                      "procedure Beep; external 'libc.so.6' name 'beep';\n"
                      "y := abs2(-1);"_qs);
    TObjectBase* found = nullptr;
    ASSERT_TRUE(p->ProcList.FindObject(u"abs2", found));
    const auto* f = static_cast<TParserFunc*>(found);
    EXPECT_TRUE(f->IsExternal);
    EXPECT_EQ(f->DllName, u"libm.so.6"_qs);
    EXPECT_EQ(f->FunName, u"abs"_qs);
    EXPECT_EQ(f->ParamCount, 1);
    EXPECT_EQ(f->ResultType, tcInteger);
    const TToken& decl = p->Token(f->TokenIndex);
    // An external function has no body. Its declaration's range ends at the word "external", and
    // both ranges are the same.
    EXPECT_EQ(p->Token(decl.Statement.last).Name, u"external"_qs);
    EXPECT_EQ(decl.Statement2, decl.Statement);
    EXPECT_EQ(p->Token(TokenAt(*p, u"abs2", 1)).ProcAddr, f);
    EXPECT_EQ(Text(*p, p->SelfRange), u"y := abs2 ( - 1 ) ;"_qs);
}

TEST(ScriptAnnotation, ConstantsFillTheirSlotsAndFollowEachOtherUpToTheSemicolon)
{
    auto p = Compiled(u"const a = 1 b = 'x' c = 2.5 d = false; e = 3;\nx := a + b + c + d + e;"_qs);
    EXPECT_EQ(p->ConstList.Count(), 4);
    // The name must occur in the script: an unknown one would give index -1, which turns into a
    // huge subscript.
    auto value = [&](const char16_t* name) { return p->vars[size_t(p->VarNames.IndexOf(QStringView(name)))]; };
    EXPECT_EQ(value(u"a"), TScriptValue(int32_t(1)));
    EXPECT_EQ(value(u"b"), TScriptValue(u"x"_qs));
    EXPECT_EQ(value(u"c"), TScriptValue(2.5));
    EXPECT_EQ(value(u"d"), TScriptValue(false));
    // "e = 3" after the ";" is script text: an expression statement, no constant.
    EXPECT_TRUE(value(u"e").IsEmpty());
    // The constants leave no tokens behind, so the list starts with the first statement after
    // them.
    EXPECT_EQ(p->Token(0).Name, u"e"_qs);
    EXPECT_EQ(Text(*p, p->Token(0).Statement2), u"e = 3"_qs);
}

TEST(ScriptAnnotation, TheMainBlockMayEndWithEndAndAPeriod)
{
    auto p = Compiled(u"procedure P; begin end;\nx := 1;\nend."_qs);
    // The closing period is read as a ";", and the "end" before it stays in the main block.
    EXPECT_EQ(Text(*p, p->SelfRange), u"x := 1 ; end ;"_qs);
}

TEST(ScriptAnnotation, StatementsAfterAStrayEndStillGetTheirStructure)
{
    // The main block runs on past an "end" that closes nothing, so what follows it must
    // be structured as well.
    auto p = Compiled(u"x := 1; end; if a then y := 2;"_qs);
    EXPECT_EQ(Text(*p, p->Token(TokenAt(*p, u"if")).Expression), u"a"_qs);
    EXPECT_EQ(Text(*p, p->Token(TokenAt(*p, u"if")).Statement), u"y := 2"_qs);
}
