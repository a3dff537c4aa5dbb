#include "html/reports/templates/template_tokenizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TTok
{
    THtTemplateTokenKind Kind;
    QString Name;
    int32_t StartPos, EndPos;
    bool operator==(const TTok&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TTok& t)
{
    return os << int(t.Kind) << " \"" << t.Name.toStdString() << "\" " << t.StartPos << ".." << t.EndPos;
}

std::vector<TTok> Tokens(const QString& text)
{
    THtTemplateTokenizer tp(text);
    std::vector<TTok> tokens;
    while (tp.NextToken())
        tokens.push_back({tp.Token.Kind, tp.Token.Name, tp.Token.StartPos, tp.Token.EndPos});
    EXPECT_TRUE(tp.Empty);
    return tokens;
}

} // namespace

TEST(TemplateTokenizer, TokensOfASmallTextWithKindsNamesAndPositions)
{
    const std::vector<TTok> expected{
        {ttkText, u"ab"_qs, 1, 2},
        {ttkVariable, u" x "_qs, 3, 9},
        {ttkVarHTML, u"y"_qs, 10, 16},
        {ttkText, u"{c<b>"_qs, 17, 21},
        {ttkTemplate, u"<template-row a=1>{{z}}</template-row>"_qs, 22, 59},
        {ttkVariable, u"#s"_qs, 60, 65},
    };
    EXPECT_EQ(Tokens(u"ab{{ x }}{{{y}}}{c<b><template-row a=1>{{z}}</template-row>{{#s}}"_qs), expected);
}

TEST(TemplateTokenizer, EndsOfTextAndLooseClosers)
{
    struct Case
    {
        const char16_t* text;
        std::vector<TTok> tokens;
    } cases[] = {
        {u"", {}},
        // A tag at the end: the name runs to the end and the skip stops there.
        {u"{{", {{ttkVariable, u""_qs, 1, 2}}},
        {u"a{{{b", {{ttkText, u"a"_qs, 1, 1}, {ttkVarHTML, u"b"_qs, 2, 5}}},
        // Whatever follows the name is skipped, two characters for "{{", three for "{{{".
        {u"{{a}xy", {{ttkVariable, u"a"_qs, 1, 5}, {ttkText, u"y"_qs, 6, 6}}},
        {u"{{{a}}xy", {{ttkVarHTML, u"a"_qs, 1, 7}, {ttkText, u"y"_qs, 8, 8}}},
        // A block without its closer runs to the end; a block name in capitals never
        // finds a closer, since the text is compared in lower case.
        {u"<template-a>x{{y}}", {{ttkTemplate, u"<template-a>x{{y}}"_qs, 1, 18}}},
        {u"<TEMPLATE-a>x</TEMPLATE-a>b",
         {{ttkTemplate, u"<TEMPLATE-a>x</TEMPLATE-a>b"_qs, 1, 27}}},
        // The closer itself may be in capitals; only exact "<template-" ends a text run.
        {u"<template-a>x</TEMPLATE-A>b",
         {{ttkTemplate, u"<template-a>x</TEMPLATE-A>"_qs, 1, 26}, {ttkText, u"b"_qs, 27, 27}}},
        {u"x<TEMPLATE-a>y", {{ttkText, u"x<TEMPLATE-a>y"_qs, 1, 14}}},
        {u"<template-", {{ttkTemplate, u"<template-"_qs, 1, 10}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(QString::fromUtf16(c.text)), c.tokens) << QString::fromUtf16(c.text).toStdString();
}

TEST(TemplateTokenizer, AsHtXmlWritesItsState)
{
    THtTemplateTokenizer tp(u"x"_qs);
    EXPECT_EQ(tp.AsHtXML(u"tok"_qs)->Code(), u"<tok EMPTY=\"0\"/>"_qs);
    tp.NextToken();
    tp.NextToken();
    EXPECT_EQ(tp.AsHtXML(u"tok"_qs)->Code(), u"<tok EMPTY=\"1\"/>"_qs);
}
