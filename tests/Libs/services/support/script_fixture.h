#pragma once

#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_parser.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

// Helpers of the script compiler's tests: compile a text, find a token, show a range.

inline std::unique_ptr<framework::TParser> Compiled(const QString& script)
{
    auto parser = std::make_unique<framework::TParser>(script);
    parser->Compile();
    return parser;
}

// Index of the nth token (from 0) whose name is name; -1 when there is none.
inline int32_t TokenAt(const framework::TParser& parser, QStringView name, int nth = 0)
{
    for (int32_t i = 0; i < int32_t(parser.TokenList.size()); ++i)
        if (parser.TokenList[size_t(i)].Name == name && nth-- == 0)
            return i;
    return -1;
}

// The tokens of a range as text, an assignment target followed by ":=", so that a range
// reads like the script: "x := a + f ( 1 )". An empty range gives "".
inline QString RangeText(const framework::TParser& parser, framework::TTokenRange range)
{
    QStringList words;
    for (int32_t i = range.first; i >= 0 && i <= range.last && i < int32_t(parser.TokenList.size()); ++i) {
        const framework::TToken& t = parser.TokenList[size_t(i)];
        words << (t.TokenType == framework::ttStr ? QLatin1Char('\'') + t.Name + QLatin1Char('\'') : t.Name);
        if (t.TokenType == framework::ttAssign)
            words << QStringLiteral(":=");
    }
    return words.join(QLatin1Char(' '));
}

// The message and the line of the error that compiling script raises, as "line: message",
// or "(no error)".
inline QString CompileError(const QString& script)
{
    framework::TParser parser(script);
    try {
        parser.Compile();
    } catch (const EParserError& e) {
        return QString::number(parser.ErrorLine()) + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("(no error)");
}
