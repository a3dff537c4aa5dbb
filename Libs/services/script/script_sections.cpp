// The "uses" and "const" sections of a script, read during the first pass.
#include "Libs/services/files/file_routines.h"
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script/script_reader.h"
#include "platform/runtime/code_page.h"

namespace framework {

namespace {

QString IdentifierExpected(const QString& found)
{
    return QStringLiteral("Identifier expected, but '") + found + QStringLiteral("' found");
}

} // namespace

// Names are gathered up to the ";" and loaded afterwards, so an error in the list is raised before
// any unit is compiled. A comma is skipped rather than required: "uses a b;" reads the same two
// units as "uses a, b;".
void TParser::ParseUses(TScriptReader& reader)
{
    struct TUnitName
    {
        QString Name;
        int32_t Start;
    };
    std::vector<TUnitName> units;
    for (;;) {
        reader.Next();
        if (reader.Type == ttDelimiter)
            break;
        if (reader.Type == ttVar) {
            units.push_back({reader.Token, reader.Start});
        } else if (reader.Is(ttReserved, QLatin1String("in"))) {
            reader.Next(); // the unit's file: units are found by name alone
        } else if (reader.Type != ttParamdiv) {
            throw EParserError(IdentifierExpected(reader.Token));
        }
    }
    // In silent mode the list is still checked, but no unit is compiled.
    if (SilentMode)
        return;
    for (const TUnitName& unit : units)
        LoadUnit(unit.Name, unit.Start);
}

// Compiles the unit with a parser of its own, which takes over this parser's folder and callbacks,
// and keeps it in UsesList. With UsesDirectory "lib" the unit "math" is read from "lib/math.txt".
void TParser::LoadUnit(const QString& name, int32_t offset)
{
    if (UsesList.IndexOf(name) >= 0)
        return; // named twice
    try {
        // A unit that is still being compiled further up would recurse without end.
        if (fUnitChain.contains(name))
            throw EParserError(QStringLiteral("Units use each other in a cycle: ")
                               + (fUnitChain + QStringList{name}).join(QStringLiteral(" -> ")));
        QString folder = UsesDirectory;
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        auto unit = std::make_unique<TParser>(FromAnsi(FileToAnsiString(folder + name + QStringLiteral(".txt"))));
        unit->UsesDirectory = UsesDirectory;
        unit->OnCallFunc = OnCallFunc;
        unit->OnCallMethod = OnCallMethod;
        unit->OnRegisterFunctions = OnRegisterFunctions;
        // The chain holds the units being compiled from the outermost down, with this one last, so
        // that a unit naming itself is caught too. If a uses b and b uses a, the message ends in
        // "a -> b -> a".
        unit->fUnitChain = fUnitChain;
        unit->fUnitChain.append(name);
        unit->Compile();
        // Only a unit that compiled gets into the list; when Compile throws, the unique_ptr
        // deletes the parser.
        UsesList.AddObject(name, unit.release());
    } catch (const Exception& e) {
        // The offset is that of the name in this script's "uses", as a position inside the unit
        // would mean nothing here.
        RaiseAtOffset(offset, QStringLiteral("Compilation of unit '") + name + QStringLiteral("' failed. Error: ")
                                  + e.Message());
    }
}

void TParser::ParseConst(TScriptReader& reader)
{
    // Entries follow each other without a separator up to the first ";":
    // "const a = 1 b = 'x';" declares two constants.
    for (;;) {
        reader.Next();
        // The ";" counts only where a name could start, so "const;" declares nothing.
        if (reader.Type == ttDelimiter)
            return;
        if (reader.Type != ttVar)
            throw EParserError(IdentifierExpected(reader.Token));
        const QString name = reader.Token;
        reader.Next();
        if (!reader.Is(ttBool, QLatin1String("=")))
            throw EParserError(QStringLiteral("'=' expected, but '") + reader.Token + QStringLiteral("' found"));
        reader.Next();
        TScriptValue value;
        if (!reader.ReadLiteral(value))
            throw EParserError(QStringLiteral("Constant value expected"));
        ConstList.AddObject(name, new TVarClass(std::move(value)));
        fConstNames.insert(name);
    }
}

} // namespace framework
