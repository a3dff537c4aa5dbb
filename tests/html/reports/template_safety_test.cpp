// Values that must stay values: quotes of either kind in HTML attributes, and values in
// SQL texts; and template texts whose tags are malformed.
#include "support/error_text.h"
#include "support/template_fixture.h"

#include "html/reports/templates/template_error.h"

#include <gtest/gtest.h>

namespace template_safety_test {

namespace {

struct Case
{
    const char16_t* text;
    const char16_t* expected; // the rendered text, or a part of the error's message
};

// What Run raised names the case's expected part.
template <class F>
void ExpectErrorNames(const Case& C, F&& Run)
{
    const QString error = ErrorText(std::forward<F>(Run));
    EXPECT_TRUE(error.contains(QString::fromUtf16(C.expected)))
        << QString::fromUtf16(C.text).toStdString() << ": " << error.toStdString();
}

// The fixture's tree with values that try to leave their place.
class TemplateSafety : public TemplateFixture
{
public:
    TemplateSafety()
    {
        Root->SetAttr(QStringLiteral("s"), QStringLiteral("x' or '1'='1"));
        Root->SetAttr(QStringLiteral("t2"), QStringLiteral("x' onclick='alert(1)"));
        Root->SetAttr(QStringLiteral("n"), QStringLiteral("-5"));
        Root->SetAttr(QStringLiteral("d"), QStringLiteral("12.50"));
    }

    QString RenderSQL(const QString& text)
    {
        THtTemplate t(text);
        t.SQLText = true;
        t.SetVariable(QStringLiteral("."), Root.get());
        return t.Render();
    }
};

} // namespace

TEST_F(TemplateSafety, EscapedValuesStayInsideAttributesQuotedEitherWay)
{
    EXPECT_EQ(Render(u"<a title='{{t2}}'>"_qs), u"<a title='x&#39; onclick=&#39;alert(1)'>"_qs);
    EXPECT_EQ(Render(u"<a title=\"{{q}}\">"_qs), u"<a title=\"x&amp;&quot;&lt;>\">"_qs);
    // Unescaped tags still print the value as it is.
    EXPECT_EQ(Render(u"{{{t2}}}|{{&t2}}"_qs), u"x' onclick='alert(1)|x' onclick='alert(1)"_qs);
}

TEST_F(TemplateSafety, ValuesInSQLTextCannotChangeTheStatement)
{
    const Case written[] = {
        // Inside a string literal the value's quotes are doubled, whatever the tag's form.
        {u"where R = '{{s}}'", u"where R = 'x'' or ''1''=''1'"},
        {u"where R = '{{{s}}}' or R = '{{&s}}'", u"where R = 'x'' or ''1''=''1' or R = 'x'' or ''1''=''1'"},
        {u"where R = 'a''{{s}}'", u"where R = 'a''x'' or ''1''=''1'"},
        {u"where R = '{{#upper}}{{s}}{{/upper}}'", u"where R = 'X'' OR ''1''=''1'"},
        // Outside a literal plain numbers go in, and nothing for a missing value.
        {u"where ID = {{d}} order by {{a}}", u"where ID = 12.50 order by 1"},
        {u"where X = 1 -{{n}}", u"where X = 1 - -5"},
        {u"where X = {{none}}", u"where X = "},
        {u"-- {{a}}\nwhere '{{s}}'", u"-- 1\nwhere 'x'' or ''1''=''1'"},
        // Sections choose the author's text; values travel as parameters.
        {u"select * from T{{#t}} where R = :s{{/t}}{{#f}} and 1=1{{/f}}", u"select * from T where R = :s"},
        // Quotes inside comments and quoted names open no literal.
        {u"/* it's */ select \"a'b\" from T where R = '{{s}}'", u"/* it's */ select \"a'b\" from T where R = 'x'' or ''1''=''1'"},
    };
    for (const Case& c : written)
        EXPECT_EQ(RenderSQL(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();

    const Case refused[] = {
        {u"where R = {{s}}", u"pass it as the parameter :s"},
        {u"where R = {{{s}}}", u":s"},
        {u"where R = \"{{s}}\"", u":s"},
        {u"where R = 1 -- {{s}}", u":s"},
        {u"where R = 1 /* {{s}} */", u":s"},
        {u"where R = '' || {{s}}", u":s"},
        {u"select {{r}} from T", u":r"}, // a name would let a value pick any column
        {u"where {{#items}}{{v}}{{/items}} = 1", u":v"},
    };
    for (const Case& c : refused)
        ExpectErrorNames(c, [&] { RenderSQL(QString::fromUtf16(c.text)); });
    EXPECT_THROW(RenderSQL(u"where R = {{s}}"_qs), EHtTemplate);
}

TEST_F(TemplateSafety, MalformedTemplatesRaiseWithTheirPosition)
{
    const Case cases[] = {
        {u"<p>{{product", u"Template tag at line 1, column 4 is not closed by \"}}\""},
        {u"<p>\n  {{a}", u"Template tag at line 2, column 3 is not closed by \"}}\""},
        {u"{{a}x}}", u"Template tag at line 1, column 1 is not closed by \"}}\""},
        {u"x{{", u"Template tag at line 1, column 2 is not closed by \"}}\""},
        {u"<h1>{{{title}}</h1>", u"Template tag at line 1, column 5 is not closed by \"}}}\""},
        {u"{{#upper}}abc{{/lower}}",
         u"Template section \"upper\" opened at line 1, column 1 is closed by \"{{/lower}}\" at line 1, column 14"},
        {u"{{#leaf}}{{v}}{{/ leaf}}", u"is closed by \"{{/ leaf}}\""},
        {u"{{#items}}\n{{#leaf}}{{/items}}", u"Template section \"leaf\" opened at line 2, column 1 is closed by"},
        {u"a\n{{#items}}{{v}}", u"Template section \"items\" opened at line 2, column 1 is not closed"},
        {u"x{{/b}}y", u"Template closer \"{{/b}}\" at line 1, column 2 closes no open section"},
    };
    for (const Case& c : cases) {
        THtTemplate t(u"kept{{a}}"_qs);
        ExpectErrorNames(c, [&] { t.Parse(QString::fromUtf16(c.text)); });
        EXPECT_THROW(THtTemplate{QString::fromUtf16(c.text)}, EHtTemplate);
        EXPECT_EQ(t.Render(), QString()); // nothing of a text that failed is left to render
    }
}

TEST_F(TemplateSafety, BracesBesideWellFormedTagsStayText)
{
    const Case cases[] = {
        {u".a {width: {{a}}px}", u".a {width: 1px}"},
        {u".a {width: {{a}}}", u".a {width: 1}"},
        {u"{ {{a}} }", u"{ 1 }"},
        {u"{{{a}}}}", u"1}"},
        {u"{{#leaf}}{{v}}{{/leaf}}{{!done}}", u"L"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Render(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

} // namespace template_safety_test
