/*
 * Checks how script text becomes tokens and what compiling records on them: type, name, source
 * position, and a variable slot or keyword code. Tests compile a short script through Compiled and
 * pick tokens by index, or by name with TokenAt. Where an event must be set or the script seen
 * before compiling, they build a TParser themselves, and the last test calls ReadScriptToken
 * directly. Names are expected in lower case, while text literals keep their case. Token indexes
 * count from 0 and skip ":=", which has no token of its own: the name before it becomes a ttAssign
 * token.
 */
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script/script_tokenizer.h"

#include "support/qstring_print.h"
#include "support/error_text.h"
#include "Libs/services/support/script_fixture.h"
#include "Libs/services/support/utf8_text.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// One script with the single token of it that is checked; the other tokens of the script are not
// looked at.
struct TokenCase
{
    const char* script;
    // Place in the compiled token list. "x := a <> b;" gives x, a, <>, b and ";", so index 2 is
    // the operator.
    int index;
    TTokenType type;
    const char16_t* name;
};

} // namespace

TEST(ScriptTokens, LiteralsNumbersAndCallsAsTheTokenizerReadsThem)
{
    // Adjacent character codes are not joined: "#0065#66" gives "A" at 1 and "B" at 2. The word
    // "procedure" leaves no token, so the name "p" stands at 0. An index on a plain variable turns
    // into the function "a.default", but "obj.items[i]" keeps its own member name.
    const TokenCase cases[] = {
        {"x := #65;", 1, ttStr, u"A"},
        {"x := #0065#66;", 2, ttStr, u"B"},
        {"x := 'it''s';", 1, ttStr, u"it's"},
        {"x := 'Keeps Case';", 1, ttStr, u"Keeps Case"},
        {"x := '';", 1, ttStr, u""},
        {"x := 1.2.3;", 1, ttNum, u"1.2.3"},
        {"x := .;", 1, ttNum, u"."},
        {"x := a[2];", 1, ttFunc, u"a.default"},
        {"x := obj.items[i];", 1, ttFunc, u"obj.items"},
        {"x := Foo(1);", 1, ttFunc, u"foo"},
        {"x := Foo (1);", 1, ttVar, u"foo"}, // a blank before "(": no call
        {"x := a <> b;", 2, ttBool, u"<>"},
        {"x := a >= b;", 2, ttBool, u">="},
        {"x := a *- b;", 2, ttOperation, u"*-"},
        {"x := a Div b;", 2, ttOperation, u"div"},
        {"x := a & b;", 2, ttOperation, u"&"},
        {"x := a AND b;", 2, ttBoolOp, u"and"},
        {"x := TRUE;", 1, ttBoolValue, u"true"},
        {"procedure P(s: String); begin end;", 0, ttProc, u"p"},
        {"x := _a1.b2;", 1, ttVar, u"_a1.b2"},
        {"x := \u00C0b;", 1, ttVar, u"\u00E0b"}, // codes 192 to 255 are letters, lower-cased too
    };
    for (const TokenCase& c : cases) {
        // Puts the script into each failure message, since all rows share the same two checks.
        SCOPED_TRACE(c.script);
        auto parser = Compiled(QString::fromUtf8(c.script));
        const TToken& t = parser->Token(c.index);
        EXPECT_EQ(t.TokenType, c.type);
        EXPECT_EQ(t.Name, QString::fromUtf16(c.name));
    }
}

TEST(ScriptTokens, BlanksLineBreaksAndCommentsSeparateTokens)
{
    // Line comments end at a line feed as well as at a carriage return, and a "{" comment
    // may span lines; a comment at the very end needs no line break.
    auto parser = Compiled(u"x:=1;\r\n  y  :=  2 ; // one\nz := 3; // two\rw := { a\n b } 4;\n// last"_qs);
    // Only the names are collected, so a comment or line break that left a token behind would show
    // up as an extra entry.
    QStringList names;
    for (int32_t i = 0; i < parser->TokenCount(); ++i)
        names << parser->Token(i).Name;
    EXPECT_EQ(names, QStringList({"x", "1", ";", "y", "2", ";", "z", "3", ";", "w", "4", ";"}));
    // Source is an offset into the script: "x:=1;" takes 0 to 4, the line break 5 and 6, the two
    // blanks 7 and 8, so "y" is at 9.
    EXPECT_EQ(parser->Token(3).Source, 9); // "y" on the second line
    // Token 10 is the "4". Its offset equals the length of all the text before it, so skipped
    // comments still count towards positions.
    EXPECT_EQ(parser->Token(10).Source, QString(u"x:=1;\r\n  y  :=  2 ; // one\nz := 3; // two\rw := { a\n b } "_qs).size());

    // An unterminated "{" comment runs to the end.
    EXPECT_EQ(Compiled(u"x := 1; { y := 2;"_qs)->TokenCount(), 3);
}

TEST(ScriptTokens, KeywordsCarryTheirCodes)
{
    // The script only has to compile and contain each word once or more; nothing is run, so "a",
    // "b" and "c" need no values.
    auto parser = Compiled(u"if a then b() else c(); while a do break; for i := 1 to 2 do continue; "
                           "case a of 1: exit; end; try raise; except end; begin end;"_qs);
    // A reserved word keeps its code in VarIndex, the field that holds the slot for a variable.
    // Words such as "then" or "begin" are reserved too, but carry kwNone.
    const std::pair<const char16_t*, int32_t> codes[] = {
        {u"if", kwIf},     {u"while", kwWhile},       {u"for", kwFor},     {u"case", kwCase},
        {u"end", kwEnd},   {u"continue", kwContinue}, {u"break", kwBreak}, {u"try", kwTry},
        {u"exit", kwExit}, {u"raise", kwRaise},       {u"then", kwNone},   {u"else", kwNone},
        {u"do", kwNone},   {u"to", kwNone},           {u"of", kwNone},     {u"except", kwNone},
        {u"begin", kwNone}};
    for (const auto& [name, code] : codes) {
        const int32_t at = TokenAt(*parser, QStringView(name));
        // Stops here when the word is not found, because Token raises an error for a negative
        // index.
        ASSERT_GE(at, 0) << Utf8(QStringView(name));
        EXPECT_EQ(parser->Token(at).TokenType, ttReserved) << Utf8(QStringView(name));
        EXPECT_EQ(parser->Token(at).VarIndex, code) << Utf8(QStringView(name));
    }
}

TEST(ScriptTokens, VariablesGetSlotsIgnoringCaseAndObjectsTheSlotOfTheirBase)
{
    auto parser = Compiled(u"Total := 1; obj.Caption := total; s := obj.items[total]; "
                           "l := TStringList.Create(); x := a.b.create(); y := nil;"_qs);
    // Gives the slot of a name, or -1 when the name has none.
    auto slot = [&](const char16_t* name) { return parser->VarNames.IndexOf(QStringView(name)); };
    // Slot 0 is taken by "nil", so the script's own variables start at 1.
    EXPECT_EQ(parser->VarNames.Strings(0), u"nil"_qs);
    EXPECT_EQ(parser->VarCount, parser->VarNames.Count());

    const TToken& total = parser->Token(TokenAt(*parser, u"total", 1));
    EXPECT_EQ(total.VarIndex, slot(u"total"));
    EXPECT_EQ(parser->Token(TokenAt(*parser, u"total")).VarIndex, slot(u"total"));

    const TToken& caption = parser->Token(TokenAt(*parser, u"obj.caption"));
    // The type comes from the ":=" that follows the name, and isObject tells separately that the
    // name is dotted.
    EXPECT_EQ(caption.TokenType, ttAssign);
    EXPECT_TRUE(caption.isObject);
    // A dotted name borrows the slot of the part before the first dot; the whole name
    // "obj.caption" is never stored as a variable.
    EXPECT_EQ(caption.VarIndex, slot(u"obj"));
    EXPECT_EQ(slot(u"obj.caption"), -1);

    const TToken& items = parser->Token(TokenAt(*parser, u"obj.items"));
    EXPECT_TRUE(items.isObject);
    EXPECT_EQ(items.VarIndex, slot(u"obj"));

    // A class's constructor is a plain function name; a longer dotted name is an object's.
    const TToken& create = parser->Token(TokenAt(*parser, u"tstringlist.create"));
    EXPECT_FALSE(create.isObject);
    // No slot is given to a constructor call, neither to the whole name nor to the class name in
    // front of the dot.
    EXPECT_EQ(create.VarIndex, -1);
    EXPECT_EQ(slot(u"tstringlist"), -1);
    EXPECT_TRUE(parser->Token(TokenAt(*parser, u"a.b.create")).isObject);
    EXPECT_EQ(parser->Token(TokenAt(*parser, u"a.b.create")).VarIndex, slot(u"a"));

    EXPECT_EQ(parser->Token(TokenAt(*parser, u"nil")).VarIndex, 0);
    // "nil" is an ordinary slot whose value is the integer 0.
    EXPECT_EQ(parser->vars[0], TScriptValue(int32_t(0)));
}

TEST(ScriptTokens, HostVariablesAreNumberedFromTenThousandWithoutASlot)
{
    // Built by hand because OnGetVarIndex must be set before Compile, which is when names get
    // their numbers. The tokens are host, host, +, local, ";", h2.x, 1 and ";", hence the indexes
    // 0, 1, 3 and 5 below.
    TParser parser(u"Host := host + local; h2.x := 1;"_qs);
    // The host is asked with the lower-cased name, and for "h2.x" with its base "h2". An answer of
    // 0 or more claims the name; -1 leaves it to the script, as with "local".
    parser.OnGetVarIndex = [](const QString& name) {
        return name == u"host"_qs ? 3 : (name == u"h2"_qs ? 0 : -1);
    };
    parser.Compile();
    EXPECT_EQ(parser.Token(0).VarIndex, HostVarBase + 3);
    EXPECT_EQ(parser.Token(1).VarIndex, HostVarBase + 3);
    EXPECT_EQ(parser.Token(3).VarIndex, parser.VarNames.IndexOf(u"local"));
    EXPECT_EQ(parser.Token(5).VarIndex, HostVarBase);
    // A name claimed by the host must not get a script slot as well, or there would be two places
    // for its value.
    EXPECT_EQ(parser.VarNames.IndexOf(u"host"), -1);

    // Slot 0 is "nil" even for a host that claims every name.
    TParser greedy(u"x := nil;"_qs);
    greedy.OnGetVarIndex = [](const QString&) { return 1; };
    greedy.Compile();
    EXPECT_EQ(greedy.VarNames.Count(), 1);
    EXPECT_EQ(greedy.VarNames.Strings(0), u"nil"_qs);
    EXPECT_EQ(greedy.vars[0], TScriptValue(int32_t(0)));
    // "x" is claimed and numbered by the host, so "nil" remains the one entry in VarNames.
    EXPECT_EQ(greedy.Token(0).VarIndex, HostVarBase + 1);
}

TEST(ScriptTokens, EndWithAPeriodBecomesEndAndASemicolonInTheScript)
{
    auto parser = Compiled(u"x := 1;\nEnd."_qs);
    ASSERT_EQ(parser->TokenCount(), 5);
    EXPECT_EQ(parser->Token(3).Name, u"end"_qs);
    // "x := 1;" fills 0 to 6 and the line feed is 7, which puts "End" at 8.
    EXPECT_EQ(parser->Token(3).Source, 8);
    EXPECT_EQ(parser->Token(4).TokenType, ttDelimiter);
    // The period is replaced by one character, so the script keeps its length and token positions
    // stay valid. The text keeps the capital "E"; only the token name is lower-cased.
    EXPECT_EQ(parser->Script, u"x := 1;\nEnd;"_qs);
}

TEST(ScriptTokens, TheScriptIsTrimmedAndTokenIndexesAreChecked)
{
    TParser parser(u" \t\r\n x := 1; \n\t"_qs);
    // Trimming is already done before Compile, so positions count from the trimmed text and not
    // from the text passed in.
    EXPECT_EQ(parser.Script, u"x := 1;"_qs);
    parser.Compile();
    // The script has the tokens x, 1 and ";", so 2 is the last valid index and 3 the first refused
    // one.
    EXPECT_EQ(ErrorText([&] { parser.Token(3); }), u"Token index out of range:3"_qs);
    EXPECT_EQ(parser.ErrorPos, 6); // just past the last token, kept inside the script
    EXPECT_EQ(ErrorText([&] { parser.Token(-1); }), u"Token index out of range:-1"_qs);
    EXPECT_EQ(parser.ErrorPos, 0);
}

TEST(ScriptTokens, ReadScriptTokenStepsThroughATextAndStopsAtItsEnd)
{
    // The leading blanks, the one after "#9" and the missing final ";" let the loop show how
    // blanks and the end of the text are handled.
    QString text = u"  Abc(#9 "_qs;
    // Advanced by each call, so the next call goes on where the last one stopped.
    int32_t position = 0;
    QString token;
    int32_t code = -1;
    TTokenType type = ttVar;
    // "(" makes "Abc" a function but is still read as a token of its own by the next call. The end
    // of the text is reported as an empty token of type ttNum, which differs from an empty
    // literal, whose type is ttStr.
    const std::pair<TTokenType, QString> expected[] = {
        {ttFunc, u"abc"_qs}, {ttBracket, u"("_qs}, {ttStr, u"\t"_qs}, {ttNum, QString()}};
    for (const auto& [t, name] : expected) {
        ReadScriptToken(text, position, int32_t(text.size()), token, code, type);
        EXPECT_EQ(type, t);
        EXPECT_EQ(token, name);
    }
    EXPECT_EQ(code, -1);
}
