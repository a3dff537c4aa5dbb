/*
 * Checks how "uses" loads other scripts as units, and what a parser keeps when it is compiled
 * again. The fixture writes unit files to a temporary folder and makes parsers that look there;
 * they are left uncompiled so that a test can first set events or modes. Compile then reads each
 * unit as a lower-cased name plus ".txt" and keeps its parser in UsesList. Errors inside a unit
 * come back wrapped in the message of the script that uses it.
 */
#include "Libs/services/script/script_parser.h"
#include "platform/runtime/code_page.h"

#include "support/qstring_print.h"
#include "Libs/services/support/script_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace framework;

namespace {

// Scripts whose units lie in a temporary folder, written in the 8-bit code page.
class ScriptUnits : public ::testing::Test
{
protected:
    // Returns void because ASSERT_TRUE needs that. A failed open ends only this helper, not the
    // test that called it. The file is closed when "file" goes out of scope, so its text is
    // complete before a parser reads it.
    void WriteUnit(const QString& fileName, const QString& text)
    {
        QFile file(dir.filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ToAnsi(text));
    }

    std::unique_ptr<TParser> Parser(const QString& script)
    {
        auto parser = std::make_unique<TParser>(script);
        parser->UsesDirectory = dir.path(); // without the trailing "/"
        return parser;
    }

    // Compiles and returns "line: message", with lines counted from 0, or "(no error)". Only
    // EParserError is caught; another exception would fail the test.
    QString Error(TParser& parser)
    {
        try {
            parser.Compile();
        } catch (const EParserError& e) {
            return QString::number(parser.ErrorLine()) + QStringLiteral(": ") + e.Message();
        }
        return QStringLiteral("(no error)");
    }

    // Each test gets its own folder, which is deleted with the fixture, so units of one test are
    // not found by another.
    QTemporaryDir dir;
};

// Counts the objects of its kind that were freed.
class TTracked : public TObjectBase
{
public:
    explicit TTracked(int& freed) : fFreed(freed) {}
    ~TTracked() override { ++fFreed; }

private:
    // A reference, so the counter must outlive the object that refers to it.
    int& fFreed;
};

} // namespace

TEST_F(ScriptUnits, AUnitIsReadUnderItsLowerCasedNameInTheCodePageAndCompiled)
{
    // The unit is found as "texts.txt" although the script says "Texts" and names 'Texts.pas': the
    // path after "in" does not choose the file. The Cyrillic text shows that reading undoes what
    // ToAnsi wrote.
    WriteUnit(u"texts.txt"_qs, u"function Greeting(name): string;\r\nbegin result := 'Привет, ' + name; end;"_qs);
    int registrations = 0;
    auto parser = Parser(u"uses Texts in 'Texts.pas';\ns := greeting('мир');"_qs);
    parser->OnRegisterFunctions = [&](TParser&) { ++registrations; };
    parser->Compile();

    ASSERT_EQ(parser->UsesList.Count(), 1);
    EXPECT_EQ(parser->UsesList.Strings(0), u"texts"_qs);
    // The objects in UsesList are the units' parsers, stored beside their names, which is why this
    // cast holds.
    auto* unit = static_cast<TParser*>(parser->UsesList.Objects(0));
    // The unit gets the same folder, so its own "uses" would be looked up there too.
    EXPECT_EQ(unit->UsesDirectory, dir.path());
    EXPECT_GE(unit->ProcList.IndexOf(u"greeting"), 0);
    // The literal is the token directly before the "+".
    EXPECT_EQ(unit->Token(TokenAt(*unit, u"+") - 1).Name, u"Привет, "_qs);
    EXPECT_EQ(registrations, 2); // the unit's parser has the event too
    // The call stays unbound: used units are searched when it runs.
    EXPECT_EQ(parser->Token(TokenAt(*parser, u"greeting")).ProcAddr, nullptr);
    EXPECT_EQ(parser->Token(0).Name, u"s"_qs); // "uses" leaves no tokens
}

TEST_F(ScriptUnits, AUnitThatFailsToCompileOrIsMissingFailsTheScriptAtItsName)
{
    WriteUnit(u"broken.txt"_qs, u"x := 1;\ny := ;"_qs);
    auto parser = Parser(u"x := 1;\nuses Broken;"_qs);
    // The line belongs to the script, not to the unit: "uses Broken" is on its second line,
    // counted as 1.
    EXPECT_EQ(Error(*parser), u"1: Compilation of unit 'broken' failed. Error: Expression expected (295)"_qs);

    auto missing = Parser(u"uses a, Nothere;"_qs);
    // Written after the parser was made but before it compiles, which is early enough, as units
    // are read by Compile. Unit "a" loads, so the error names the second unit.
    WriteUnit(u"a.txt"_qs, u"x := 1;"_qs);
    const QString error = Error(*missing);
    // Only the start and the file name are compared, as the rest of the message is not fixed by
    // this test.
    EXPECT_TRUE(error.startsWith(u"0: Compilation of unit 'nothere' failed. Error: "_qs)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"nothere.txt"_qs)) << error.toStdString();
}

TEST_F(ScriptUnits, UnitsThatUseEachOtherAreRefusedInsteadOfRecursing)
{
    WriteUnit(u"a.txt"_qs, u"uses b;\nprocedure PA; begin end;"_qs);
    WriteUnit(u"b.txt"_qs, u"uses a;\nprocedure PB; begin end;"_qs);
    WriteUnit(u"self.txt"_qs, u"uses Self;"_qs);
    auto parser = Parser(u"uses a;"_qs);
    // Each level adds its own prefix: the script fails on "a", "a" on "b", and "b" on the second
    // "a", where the chain is refused.
    EXPECT_EQ(Error(*parser), u"0: Compilation of unit 'a' failed. Error: Compilation of unit 'b' failed. Error: "
                              "Compilation of unit 'a' failed. Error: Units use each other in a cycle: a -> b -> a"_qs);
    // "uses" may also follow a statement. The unit "self" is first opened from the script and
    // refused when it names itself.
    auto itself = Parser(u"x := 1; uses self;"_qs);
    EXPECT_EQ(Error(*itself), u"0: Compilation of unit 'self' failed. Error: Compilation of unit 'self' failed. "
                              "Error: Units use each other in a cycle: self -> self"_qs);

    // A unit used by two others is no cycle.
    WriteUnit(u"c.txt"_qs, u"uses d, e;"_qs);
    WriteUnit(u"d.txt"_qs, u"uses e;"_qs);
    WriteUnit(u"e.txt"_qs, u"procedure PE; begin end;"_qs);
    auto shared = Parser(u"uses c, e;"_qs);
    // "e" is reached through "c", through "d" and directly. Only a unit that is still being
    // compiled further up the chain counts as a cycle, not one met before.
    EXPECT_EQ(Error(*shared), u"(no error)"_qs);
    // The script lists just the units it names, "c" and "e"; "d" belongs to the unit "c".
    EXPECT_EQ(shared->UsesList.Count(), 2);
}

TEST_F(ScriptUnits, SilentModeLeavesUnitsUnread)
{
    // Neither unit has a file, so Compile would fail here if it tried to read them.
    auto parser = Parser(u"uses Nothere, Other;\nx := 1;"_qs);
    parser->SilentMode = true;
    parser->Compile();
    EXPECT_EQ(parser->UsesList.Count(), 0);
    EXPECT_EQ(parser->TokenCount(), 3);
}

TEST_F(ScriptUnits, RecompilingReplacesTheCompiledFormButKeepsTheObjectsOfEarlierRuns)
{
    WriteUnit(u"u.txt"_qs, u"procedure PU; begin end;"_qs);
    int freed = 0;
    {
        // The first script fills every list that the checks below expect to be empty: a unit, a
        // constant, a procedure and a variable.
        auto parser = Parser(u"uses u;\nconst k = 1;\nprocedure P(a); begin end;\nx := k;"_qs);
        parser->Compile();
        auto tracked = std::make_unique<TTracked>(freed);
        // Kept for the comparison below, because the parser owns the object once it is moved in.
        TObjectBase* object = tracked.get();
        const int32_t handle = parser->CreateObject(std::move(tracked));
        parser->Script = u"y := 2;"_qs;
        parser->Compile();
        EXPECT_EQ(freed, 0);
        ASSERT_EQ(parser->Objects.Count(), 1);
        // The old handle still leads to the same object after the new script is compiled.
        EXPECT_EQ(parser->Objects.Find(handle), object);
        EXPECT_EQ(parser->UsesList.Count(), 0);
        EXPECT_EQ(parser->ConstList.Count(), 0);
        EXPECT_EQ(parser->ProcList.Count(), 0);
        EXPECT_EQ(parser->ProcDefinitions.Count(), 0);
        EXPECT_EQ(parser->VarNames.IndexOf(u"x"), -1);
        // The two slots are "nil" and "y"; "x" from the first script is gone.
        EXPECT_EQ(parser->VarCount, 2);
        EXPECT_EQ(RangeText(*parser, parser->SelfRange), u"y := 2 ;"_qs);
    }
    // The object is freed with the parser at the end of the inner block, and exactly once.
    EXPECT_EQ(freed, 1);
}
