#pragma once

#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"

#include "script_fixture.h"

#include <QString>
#include <memory>
#include <ostream>

// Helpers of the interpreter's tests: run a script, read its variables, show a value.

namespace framework {

// "Integer 3", "String abc", "Null": the kind and the text, in failure messages.
inline void PrintTo(const TScriptValue& value, std::ostream* os)
{
    static const char* const kinds[] = {"Empty", "Null", "Byte", "Smallint", "Integer", "Double",
                                        "Date", "Boolean", "String", "Dispatch", "Array"};
    *os << kinds[value.Kind()] << ' ' << ValueToText(value).toStdString();
}

} // namespace framework

inline std::unique_ptr<framework::TParser> Ran(const QString& script)
{
    auto parser = Compiled(script);
    parser->Run();
    return parser;
}

// The value of a script variable after a run, as a host reads it; Null when the script
// never mentions the name.
inline framework::TScriptValue Var(const framework::TParser& parser, const QString& name)
{
    const int32_t slot = parser.VarNames.IndexOf(name.toLower());
    return slot < 0 ? framework::TScriptValue::Null() : parser.vars[size_t(slot)];
}

// What running an already compiled parser raises, as "line: message", or "(no error)".
inline QString RunErrorOf(framework::TParser& parser)
{
    try {
        parser.Run();
    } catch (const Exception& e) {
        return QString::number(parser.ErrorLine()) + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("(no error)");
}

inline QString RunError(const QString& script)
{
    auto parser = Compiled(script);
    return RunErrorOf(*parser);
}
