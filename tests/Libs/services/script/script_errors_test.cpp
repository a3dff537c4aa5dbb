/*
 * Feeds faulty scripts to the compiler and compares the message and the line it reports; script
 * lines count from 0. CompileError returns both as one text, or "(no error)" when the script
 * compiles. Besides the messages it checks the limits on parameters and nesting, the codes of the
 * type names, and that one parser can compile again after a failure.
 */
#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_parser.h"

#include "support/qstring_print.h"
#include "support/error_text.h"
#include "Libs/services/support/script_fixture.h"
#include "Libs/services/support/utf8_text.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

struct BadScript
{
    const char16_t* script;
    const char16_t* error; // "line: message"
};

} // namespace

TEST(ScriptErrors, EachMessageWithTheLineItPointsTo)
{
    const BadScript cases[] = {
        // The tokenizer: shown at the character that fails, even after blank lines.
        {u"x := 1;\n\n\tx := 2;", u"2: Invalid symbol '\t' (9)"},
        {u"x := 1;\ny := 'abc;\nz := 2;", u"1: Unterminated string"},
        {u"x := 1;\n\ny := #256;", u"2: Char index out of range (#0..#255)"},
        {u"x := \u0416;", u"0: Invalid symbol '\u0416' (1046)"},
        // Declarations.
        {u"procedure P; begin end;\nprocedure p; begin end;", u"1: Duplicate function declaration: p"},
        {u"x := 1;\nprocedure P(var x: integer); begin end;", u"1: Illegal expression in function definition"},
        {u"procedure P(x = y); begin end;", u"0: Illegal expression in function definition"},
        {u"procedure P(x: foo); begin end;", u"0: Parameter type expected, but \"foo\" found"},
        {u"procedure ;", u"0: Function name expected"},
        {u"x := 1;\nprocedure P(a", u"1: Incomplete function definition"},
        {u"function F: foo; begin end;", u"0: Function result type expected"},
        {u"procedure P(a)\nbegin end;", u"1: ';' expected"},
        {u"procedure P;\nbegin\n  procedure Q; begin end;\nend;", u"2: Subprocedures not supported"},
        {u"procedure P;\nx := 1;", u"1: 'begin' expected"},
        // Incomplete "external" declarations.
        {u"x := 1;\nexternal 'lib' name 'f';", u"1: Function expected"},
        {u"procedure P;\nexternal;", u"1: DLL name expected"},
        {u"procedure P; external 'lib'\n'f';", u"1: 'name' expected"},
        {u"procedure P; external 'lib' name\nf;", u"1: DLL Function name expected"},
        {u"procedure P; external 'lib' name 'f'\nx := 1;", u"1: ';' expected"},
        // Sections.
        {u"uses a,\n1;", u"1: Identifier expected, but '1' found"},
        {u"const\n  a := 1;", u"1: '=' expected, but ':=' found"},
        {u"const a = 1\n  2 = 3;", u"1: Identifier expected, but '2' found"},
        {u"const a = -1;", u"0: Constant value expected"},
        {u"const x = 1;\nx := 2;", u"1: Left side cannot be assigned to"},
        // Statements.
        {u"x := 1;\n1 := 2;", u"1: Variable expected (before assignment)"},
        {u"x := 1;\nvar x: integer;", u"1: 'var' not allowed here"},
        {u"if a then x := 1;\nthen y := 2;", u"1: 'then' not allowed here"},
        {u"x := 1;\ny := 2", u"1: \";\" expected"},
        {u"x := 1;\ny := ;", u"1: Expression expected (295)"},
        {u"x := 1;\ny :=", u"1: Expression expected (292)"},
        {u"x := 1;\n* 2;", u"1: Expression expected (280)"},
        {u"x := f(1,\n  g(2);", u"1: \")\" expected"},
        {u"x := 1;\ny := (2 +\n3", u"1: Unclosed \"(\""},
        {u"x := 1;\nbegin\n  y := 2;", u"1: Unclosed \"begin\""},
        {u"x := 1;\ncase x of\n1: y := 2;", u"1: Unclosed \"case\""},
        {u"if x > 1\n  x := 2;", u"1: 'then' expected"},
        {u"x := 1;\nif", u"1: Expression expected (328)"},
        {u"if then x := 1;", u"0: Expression expected (330)"},
        {u"while a\ny := 1;", u"1: 'do' expected"},
        {u"for i\nto 10 do x := 1;", u"0: Assignment expected"},
        {u"for i := 1\ndo x := 1;", u"1: 'to' expected"},
        {u"try x := 1;\nend;", u"1: \"except/finally\" expected"},
    };
    for (const BadScript& c : cases)
        EXPECT_EQ(CompileError(QString::fromUtf16(c.script)), QString::fromUtf16(c.error)) << Utf8(QStringView(c.script));
}

TEST(ScriptErrors, ErrorLineCountsEachKindOfLineBreakOnce)
{
    for (const char16_t* lineEnd : {u"\r\n", u"\n", u"\r"}) {
        const QString br = QString::fromUtf16(lineEnd);
        EXPECT_EQ(CompileError(u"x := 1;"_qs + br + u"// note"_qs + br + br + u"y := ;"_qs),
                  u"3: Expression expected (295)"_qs)
            << Utf8(br);
    }
    TParser parser(u"x := 1;"_qs);
    EXPECT_EQ(parser.ErrorLine(), -1); // no error yet
    // A position alone gives no line as long as nothing has been compiled.
    parser.ErrorPos = 0;
    EXPECT_EQ(parser.ErrorLine(), -1);
}

TEST(ScriptErrors, ADeclarationTakesAtMostFifteenParameters)
{
    // Builds a heading with n untyped parameters: for n = 2, "procedure P(p0, p1); begin end;".
    auto params = [](int n) {
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << QStringLiteral("p%1").arg(i);
        return QStringLiteral("procedure P(%1); begin end;").arg(names.join(u", "_qs));
    };
    // The limit itself is still allowed; 16 is the first count that fails.
    EXPECT_EQ(CompileError(params(15)), u"(no error)"_qs);
    EXPECT_EQ(CompileError(params(16)), u"0: Too many parameters: at most 15 are allowed"_qs);
}

TEST(ScriptErrors, DeepNestingIsRefusedBeforeItExhaustsTheStack)
{
    // Wraps the inner text in depth pairs: depth 2 with "(" and ")" around "1" gives "((1))". The
    // closing text may be empty for statements that need none.
    auto nested = [](int depth, const QString& open, const QString& close, const QString& inner) {
        return open.repeated(depth) + inner + close.repeated(depth);
    };
    // The message and the block case take the limit from MaxScriptNesting and follow it when it
    // changes. The fixed depths do not: 200 has to stay allowed and 1000 has to stay refused.
    const QString tooDeep = QStringLiteral("0: Nesting deeper than %1 levels").arg(MaxScriptNesting);
    // Blocks, statements without blocks, and brackets; a depth well inside the limit
    // compiles.
    EXPECT_EQ(CompileError(nested(200, u"begin "_qs, u"end; "_qs, u"x := 1;"_qs)), u"(no error)"_qs);
    EXPECT_EQ(CompileError(nested(MaxScriptNesting + 1, u"begin "_qs, u"end; "_qs, u"x := 1;"_qs)), tooDeep);
    EXPECT_EQ(CompileError(nested(1000, u"if a then "_qs, QString(), u"x := 1;"_qs)), tooDeep);
    EXPECT_EQ(CompileError(u"x := "_qs + nested(200, u"("_qs, u")"_qs, u"1"_qs) + u";"_qs), u"(no error)"_qs);
    EXPECT_EQ(CompileError(u"x := "_qs + nested(1000, u"f("_qs, u")"_qs, u"1"_qs) + u";"_qs), tooDeep);
}

TEST(ScriptErrors, TypeCodesOfTheTypeNames)
{
    // Different names may share a code: the class names listed here have the code of "integer",
    // and "byte" has that of "char".
    const std::pair<const char16_t*, uint16_t> codes[] = {
        {u"integer", 3}, {u"tobject", 3}, {u"txmlnode", 3}, {u"tstringlist", 3}, {u"tdataset", 3},
        {u"string", 256}, {u"word", 2}, {u"pchar", 8}, {u"boolean", 11}, {u"tdatetime", 7},
        {u"double", 5}, {u"extended", 6}, {u"cardinal", 10}, {u"array", 8192}, {u"byte", 17}, {u"char", 17}};
    for (const auto& [name, code] : codes)
        EXPECT_EQ(TypeCode(QString::fromUtf16(name)), code) << Utf8(QStringView(name));
    // An unknown name raises an error that quotes it; no default code is returned.
    EXPECT_EQ(ErrorText([] { TypeCode(u"real"_qs); }), u"Unknown type 'real'"_qs);
}

TEST(ScriptErrors, AFailedCompilationLeavesTheParserReadyForTheNext)
{
    TParser parser(u"x := ;"_qs);
    EXPECT_THROW(parser.Compile(), EParserError);
    // The same parser is used again on purpose, so tokens or an error position left over from the
    // failed script would show up in the checks below.
    parser.Script = u"x := 1;"_qs;
    parser.Compile();
    // The target carries the assignment, so "x := 1;" makes three tokens: x, 1 and ";".
    EXPECT_EQ(parser.TokenCount(), 3);
    EXPECT_EQ(parser.ErrorPos, -1); // each compilation reports its own errors only
}
