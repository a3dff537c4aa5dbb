/*
 * Turns CSS text into a token list and that list into one line of text, so that a test can compare
 * a whole tokenizer run with a single string. Tokenize collects the tokens, and Describe renders
 * them with the names from TokenTypeName.
 */
#pragma once

#include "html/markup/css/css_tokenizer.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

// Lets test failures show texts readably.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Every token of a text, in order.
inline std::vector<TCSSToken> Tokenize(const QString& text, bool convertNumbers = true)
{
    TCSSTokenizer tokenizer(text, convertNumbers);
    std::vector<TCSSToken> tokens;
    for (;;) {
        tokenizer.NextToken();
        // The end shows only after a read, so this test sits between NextToken and the use of
        // Token.
        if (tokenizer.Empty)
            break;
        tokens.push_back(tokenizer.Token);
    }
    return tokens;
}

inline const char* TokenTypeName(TCSSTokenType t)
{
    // Indexed by the enum value without a range check, so the order must follow TCSSTokenType.
    static const char* const names[] = {
        "Unknown",   "Ident",  "AtKeyword", "String",  "BlockStart", "BlockEnd", "Hash",
        "Number",    "Percentage", "Dimension", "URI", "CDO",        "CDC",      "Comment",
        "Function",  "Colon",  "Semicolon", "Comma",   "OpenPar",    "ClosePar", "Delimiter",
        "OpenBr",    "CloseBr", "Space"};
    return names[t];
}

// Tokens as "Kind(name)" joined by blanks; space tokens are written without their text.
inline QString Describe(const std::vector<TCSSToken>& tokens)
{
    QStringList parts;
    for (const TCSSToken& t : tokens)
        parts << (t.CType == ctSpace ? QStringLiteral("Space")
                                     : QString::fromLatin1(TokenTypeName(t.CType)) + u'(' + t.Name + u')');
    return parts.join(u' ');
}
