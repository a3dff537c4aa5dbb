/*
 * Turns CSS text into parsed declarations for tests and renders measures, colours and enum values
 * as readable strings. Applying declarations to a style and collecting the tokens of a single
 * value both go through the same parse of a wrapped rule.
 */
#pragma once

#include "html/engine/style/element_style.h"
#include "html/markup/css/css_parser.h"
#include "html/markup/css/css_value.h"
#include "support/qstring_print.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

// The declarations of "* { <text> }", in order.
inline TCSSValues Declarations(QStringView text)
{
    QString css = QStringLiteral("* {");
    css.append(text);
    css.append(u'}');
    TCSSParser parser(css, true);
    // Text that yields no section gives an empty list, so Apply then leaves the style untouched.
    if (!parser.NextSection())
        return {};
    return parser.Section->Values;
}

inline void Apply(TElementStyle& style, QStringView text)
{
    for (const TCSSValue& v : Declarations(text))
        style.ApplyDeclaration(v);
}

// The value tokens of one declaration "x: <value>" and a sequence over them, for
// decoding records directly.
struct TValueTokens
{
    explicit TValueTokens(QStringView value)
    {
        QString declaration = QStringLiteral("x: ");
        declaration.append(value);
        TCSSValues values = Declarations(declaration);
        if (!values.empty())
            Tokens = values[0].Value;
        // A value that parses to nothing still leaves one default token to read.
        if (Tokens.empty())
            Tokens.push_back(TCSSToken());
        // Built on the address of Tokens, so they are filled first.
        TS = std::make_unique<TCSSTokenSequence>(&Tokens);
    }
    TCSSTokens Tokens;
    std::unique_ptr<TCSSTokenSequence> TS;
};

inline QString UnitName(TMeasureUnit u)
{
    // Indexed by the enum's value: the names must keep the order of TMeasureUnit.
    static const char* const names[] = {"px", "%",  "in", "mm", "pt", "cm",  "em",
                                        "ex", "pc", "ms", "s",  "rem", "vw", "vh"};
    return QString::fromLatin1(names[u]);
}

// "12px", "50%", "auto".
inline QString Describe(const TMeasure& m)
{
    if (m.GetMeasureAuto())
        return QStringLiteral("auto");
    return QString::number(m.fValue) + UnitName(m.fMUnit);
}

// Pads to eight digits: 0xFF00 gives "0000FF00".
inline QString Hex(uint32_t c)
{
    return QString::number(c, 16).toUpper().rightJustified(8, u'0');
}

template <class E>
QString EnumName(const TEnumInfo& info, E value)
{
    return QString::fromLatin1(info.Names[static_cast<size_t>(value)]);
}
