#include "support/error_text.h"
#include "support/template_fixture.h"

#include "html/reports/templates/template_context.h"
#include "html/reports/templates/template_error.h"

#include <gtest/gtest.h>

using TemplateLimits = TemplateFixture;

namespace {

QString Repeat(const QString& s, int n)
{
    return s.repeated(n);
}

} // namespace

TEST_F(TemplateLimits, SectionsNestUpTo512Levels)
{
    const QString deepest = Repeat(u"{{#t}}"_qs, 512) + u"{{a}}"_qs + Repeat(u"{{/t}}"_qs, 512);
    EXPECT_EQ(Render(deepest), u"1"_qs);

    const QString error = ErrorText([&] { Render(Repeat(u"{{#t}}"_qs, 513)); });
    EXPECT_EQ(error, u"Template sections nested deeper than 512 levels at position 3073"_qs);
    EXPECT_THROW(Render(Repeat(u"{{#a}}"_qs, 100000)), EHtTemplate);
    // A text that fails to parse leaves nothing of itself, nor of the text before it.
    THtTemplate t(u"x{{a}}"_qs);
    EXPECT_THROW(t.Parse(u"y"_qs + Repeat(u"{{#t}}"_qs, 513)), EHtTemplate);
    EXPECT_EQ(t.Render(), QString());
    // Closed sections in a row are no nesting.
    EXPECT_EQ(Render(Repeat(u"{{#t}}x{{/t}}"_qs, 2000)), Repeat(u"x"_qs, 2000));
}

TEST_F(TemplateLimits, LargeAndUnfinishedTextsEndWithoutReadingPastTheEnd)
{
    // Ten megabytes of UTF-16 each; what is rendered is told by its length and its ends.
    const int32_t n = 5 * 1000 * 1000;
    const struct
    {
        QString text;
        qsizetype length;
        QString head, tail;
    } cases[] = {
        // One verbatim block without its closer.
        {u"<template-x>{{a}}"_qs + Repeat(u"<"_qs, n), n + 17, u"<template-x>{{a}}<"_qs, u"<<"_qs},
        // Text with single braces, and a tag at the very end.
        {Repeat(u"{x}"_qs, n / 3) + u"{{a}}"_qs, n / 3 * 3 + 1, u"{x}{"_qs, u"}1"_qs},
    };
    for (const auto& c : cases) {
        const QString out = Render(c.text);
        EXPECT_EQ(out.size(), c.length) << c.text.left(20).toStdString();
        EXPECT_TRUE(out.startsWith(c.head) && out.endsWith(c.tail)) << c.text.left(20).toStdString();
    }
    // A tag whose name runs to the end, and an unclosed section holding the rest that ends
    // in an unfinished tag, are refused with the place where they begin.
    EXPECT_EQ(ErrorText([&] { Render(u"{{"_qs + Repeat(u"{"_qs, n)); }),
              u"Template tag at line 1, column 1 is not closed by \"}}}\""_qs);
    EXPECT_EQ(ErrorText([&] { Render(u"{{#leaf}}"_qs + Repeat(u"ab"_qs, n / 2) + u"{{v"_qs); }),
              QStringLiteral("Template tag at line 1, column %1 is not closed by \"}}\"").arg(n + 10));
}

TEST(TemplateContext, PushCopiesAndPopRestores)
{
    THtContextStack stack;
    auto context = std::make_unique<THtContext>();
    THtXMLNode node(u"<n/>"_qs);
    context->IndexVar = 2;
    context->IndexCount = 5;
    context->Context = &node;
    THtContext* saved = context.get();

    stack.Push(context);
    EXPECT_NE(context.get(), saved);
    EXPECT_EQ(&stack.Last(), saved);
    EXPECT_EQ(context->IndexVar, 2);
    EXPECT_EQ(context->IndexCount, 5);
    EXPECT_EQ(context->Context, &node);
    EXPECT_EQ(context->AsHtXML(u"c"_qs)->Code(), u"<c INDEXCOUNT=\"5\" INDEXVAR=\"2\"/>"_qs);

    context->IndexVar = 3;
    stack.Pop(context);
    EXPECT_EQ(context.get(), saved);
    EXPECT_EQ(context->IndexVar, 2);
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_EQ(ErrorText([&] { stack.Pop(context); }), u"Pop from empty stack"_qs);
    EXPECT_EQ(context.get(), saved);
    EXPECT_THROW(stack.Last(), EHtTemplate);
}

TEST(TemplateObject, AsHtXmlAndTextWithoutTags)
{
    THtTemplate plain(u"<p>{x}</p>"_qs);
    EXPECT_EQ(plain.AsHtXML(u"t"_qs)->Code(), u"<t NOTEMPLATE=\"1\" TEMPLATESIZE=\"0\"/>"_qs);
    EXPECT_EQ(plain.Render(), u"<p>{x}</p>"_qs);

    THtTemplate tagged(u"a{{b}}"_qs);
    EXPECT_EQ(tagged.AsHtXML(u"t"_qs)->Code(), u"<t NOTEMPLATE=\"0\" TEMPLATESIZE=\"6\"/>"_qs);
    EXPECT_EQ(tagged.Render(), u"a"_qs); // no "." variable: no current node
    EXPECT_EQ(THtTemplate().Render(), QString());
}
