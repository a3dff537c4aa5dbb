/*
 * Renders short templates over the fixture's tree and compares the exact output, from single tags
 * up to nested sections, functions and errors. Most tests hand a table of cases to ExpectRendered,
 * which has the fixture build a new template for each one, so no index or context carries over
 * between cases. The last two tests build their own template, because they render it twice or look
 * at its state after a failure.
 */
#include "support/error_text.h"
#include "support/template_fixture.h"

#include "html/reports/templates/template_error.h"
#include "html/reports/templates/template_functions.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char16_t* text;
    const char16_t* expected;
};

using TemplateRender = TemplateFixture;

// A mismatch does not stop the loop; the template's text is printed with it to tell the cases
// apart.
void ExpectRendered(TemplateFixture& f, std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(f.Render(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

} // namespace

TEST_F(TemplateRender, TagFormsTrimmingAndEscaping)
{
    // Plain tags look up the name with its blanks, while the & and # forms trim it. Escaping
    // changes &, " and < but leaves > alone. The @ form goes through a second name: r holds "y",
    // and the attribute y holds "Y!". A node used as a value prints its markup, escaped in the
    // plain form.
    ExpectRendered(*this, {
        {u"{{a}}", u"1"},
        {u"{{ a }}", u""}, // the name keeps its blanks
        {u"{{& a }}", u"1"},
        {u"{{# leaf }}{{v}}{{/leaf}}", u"L"},
        {u"{{!a comment}}x", u"x"},
        {u"x{{}}y", u"xy"},
        {u"{{#leaf}}{{}}{{v}}{{/leaf}}", u"L"},
        {u"{{q}}", u"x&amp;&quot;&lt;>"},
        {u"{{{q}}}", u"x&\"<>"},
        {u"{{&q}}", u"x&\"<>"},
        {u"{{@r}}", u"Y!"},
        {u"{{{var}}}", u"<var w=\"W\"/>"},
        {u"{{var}}", u"&lt;var w=&quot;W&quot;/>"},
    });
}

TEST_F(TemplateRender, Sections)
{
    // A path takes the first match, so items.item is the item with "A"; it has no children and
    // renders once.
    ExpectRendered(*this, {
        // A node with children: once per child, the child current.
        {u"{{#items}}[{{v}}]{{/items}}", u"[A][B][C]"},
        // A node without children: once, that node current.
        {u"{{#leaf}}{{v}}{{/leaf}}", u"L"},
        {u"{{#var}}{{w}}{{/var}}", u"W"},
        {u"{{#items.item}}{{v}}{{/items.item}}", u"A"},
        // "true" renders once on the current node; "false" wins over a node of that name.
        {u"{{#t}}{{a}}{{/t}}", u"1"},
        {u"{{#f}}x{{/f}}", u""},
        {u"{{#none}}x{{/none}}", u""},
        {u"{{^none}}x{{/none}}", u"x"},
        {u"{{^f2}}x{{/f2}}", u"x"},
        {u"{{^t}}x{{/t}}", u""},
        {u"{{^leaf}}x{{/leaf}}", u""},
    });
}

TEST_F(TemplateRender, IndexFirstAndLast)
{
    // The index counts from 1, and outside any section it is 1, with -first true and -last false.
    ExpectRendered(*this, {
        {u"{{-index}}", u"1"},
        {u"{{#-first}}x{{/-first}}", u"x"},
        {u"{{#-last}}x{{/-last}}", u"" },
        {u"{{#items}}{{-index}}{{/items}}", u"123"},
        {u"{{#items}}{{#-first}}F{{/-first}}{{^-first}}n{{/-first}}{{/items}}", u"Fnn"},
        {u"{{#items}}{{#-last}}L{{/-last}}{{^-last}}n{{/-last}}{{/items}}", u"nnL"},
        // One-shot sections keep the index of the section around them.
        {u"{{#items}}{{#..t}}{{-index}}{{/..t}}{{#var}}{{-index}}{{/var}}{{/items}}", u"112233"},
        // After a section the index is the one before it.
        {u"{{#items}}{{/items}}{{-index}}", u"1"},
    });
}

TEST_F(TemplateRender, PathsAndVariables)
{
    // Two dots lead to the node current outside the section, not to the parent in the tree: within
    // items they reach the root, whose a is "1", once per item. A plain name is not searched for
    // further out, so a is empty inside leaf, yet variables such as var stay reachable there.
    ExpectRendered(*this, {
        {u"{{leaf.v}}", u"L"},
        {u"{{items.item.v}}", u"A"},
        {u"{{var.w}}", u"W"},
        {u"{{none.v}}", u""},
        {u"{{#items}}{{..a}}{{/items}}", u"111"},
        {u"{{#leaf}}{{{.}}}{{/leaf}}", u"<leaf v=\"L\"/>"},
        {u"{{#leaf}}{{a}}{{/leaf}}", u""},
        {u"{{#leaf}}{{var.w}}{{/leaf}}", u"W"},
    });
}

TEST_F(TemplateRender, TextWithoutTagsAndVerbatimBlocksPassUnchanged)
{
    ExpectRendered(*this, {
        {u"plain <b>&amp;</b> {x}", u"plain <b>&amp;</b> {x}"},
        {u"<template-row><tr>{{A}}</tr></template-row>",  u"<template-row><tr>{{A}}</tr></template-row>"},
        {u"{{a}}<template-row><tr>{{A}}</tr></template-row>{{a}}", u"1<template-row><tr>{{A}}</tr></template-row>1"},
    });
}

TEST_F(TemplateRender, FunctionSectionsIgnoreTheNamesCase)
{
    // The function works on the finished body, after escaping, which is why the entities from q
    // come out in capitals too. Its section keeps the current node and index, as the case inside
    // items shows.
    ExpectRendered(*this, {
        {u"{{#upper}}ab{{a}}{{q}}{{/upper}}", u"AB1X&AMP;&QUOT;&LT;>"},
        {u"{{#UPPER}}ab{{/UPPER}}", u"AB"},
        {u"{{#items}}{{#lower}}{{v}}{{-index}}{{/lower}}{{/items}}", u"a1b2c3"},
        // An inverted section is never a function.
        {u"{{^upper}}x{{/upper}}", u"x"},
    });
}

TEST_F(TemplateRender, ParentPathOutsideAnySectionIsAClearError)
{
    // Unlike a missing name, which renders as nothing, going up with no section open raises.
    const QString error = ErrorText([&] { Render(QStringLiteral("{{..a}}")); });
    EXPECT_TRUE(error.contains(u"no section is open")) << error.toStdString();
    EXPECT_THROW(Render(QStringLiteral("{{..x.y}}")), EHtTemplate);
}

TEST_F(TemplateRender, RenderedTwiceWithOtherVariablesGivesTheNewValues)
{
    THtTemplate t(QStringLiteral("{{var.w}}-{{#var}}{{w}}{{/var}}"));
    t.SetVariable(QStringLiteral("VAR"), Var.get());
    EXPECT_EQ(t.Render(), u"W-W"_qs);
    THtXMLNode other(QStringLiteral("<var w=\"Z\"/>"));
    // The name differs only in case from "VAR" above, so it replaces that variable, and the parsed
    // template picks up the new node on the next Render.
    t.SetVariable(QStringLiteral("var"), &other);
    EXPECT_EQ(t.Render(), u"Z-Z"_qs);
}

TEST_F(TemplateRender, AnErrorInsideNestedSectionsRestoresTheContext)
{
    RegisterTemplateFunction(QStringLiteral("failing"), [](const QString&) -> QString {
        throw EHtTemplate(QStringLiteral("failed"));
    });
    THtTemplate t(QStringLiteral("{{#items}}{{#var}}{{#failing}}x{{/failing}}{{/var}}{{/items}}"));
    t.SetVariable(QStringLiteral("."), Root.get());
    t.SetVariable(QStringLiteral("var"), Var.get());
    // With three items, the loop's own index and count cannot be 4 and 7, so values left behind by
    // the failed render would show.
    t.Context->IndexVar = 4;
    t.Context->IndexCount = 7;
    EXPECT_EQ(ErrorText([&] { t.Render(); }), u"failed"_qs);
    // An empty stack means the contexts saved by the open sections were taken off again while the
    // exception passed through.
    EXPECT_EQ(t.Stack->Count(), 0);
    EXPECT_EQ(t.Context->Context, Root.get());
    EXPECT_EQ(t.Context->IndexVar, 4);
    EXPECT_EQ(t.Context->IndexCount, 7);
}
