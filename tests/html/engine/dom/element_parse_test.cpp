#include "html/engine/support/element_test_util.h"

#include "html/markup/nodes/html_parser.h"

#include <gtest/gtest.h>

namespace {

struct NestingCase
{
    const char* html;
    const char* tree;
};

class NestingRepairs : public testing::TestWithParam<NestingCase>
{
};

TEST_P(NestingRepairs, GiveTheExpectedTree)
{
    EXPECT_EQ(ParsedTree(QString::fromUtf8(GetParam().html)), GetParam().tree) << GetParam().html;
}

INSTANTIATE_TEST_SUITE_P(
    Element, NestingRepairs,
    testing::Values(
        // Table rows and cells without their end tags or parents.
        NestingCase{"<table><tr><td>a<td>b</table>", "table(tr(td('a') td('b')))"},
        NestingCase{"<table><td>x</td></table>", "table(td('x'))"},
        NestingCase{"<table><tbody><tr><td>a<tr><td>b</table>", "table(tbody(tr(td('a')) tr(td('b'))))"},
        NestingCase{"<table><tr><td>a<tbody><tr><td>b</table>", "table(tr(td('a')) tbody(tr(td('b'))))"},
        // A cell of a nested table without rows stays in its own table.
        NestingCase{"<table><tr><td><table><td>x</table></table>", "table(tr(td(table(td('x')))))"},
        // Paragraphs end at the next paragraph and at blocks; what follows the block
        // comes after it, as in the text (Chromium's trees for the same markup).
        NestingCase{"<p>one<p>two", "p('one') p('two')"},
        NestingCase{"<p>one<p>two</p>after", "p('one') p('two') 'after'"},
        NestingCase{"<p>a<div>b</div>c</p>", "p('a') div('b') 'c'"},
        NestingCase{"<p>a<pre>b</pre>c", "p('a') pre('b') 'c'"},
        NestingCase{"<p>a<table><tr><td>b</table>c", "p('a') table(tr(td('b'))) 'c'"},
        NestingCase{"<p>a<hr>b", "p('a') hr 'b'"},
        NestingCase{"<p>a<form>b</form>c", "p('a') form('b') 'c'"},
        NestingCase{"<p>a<ol><li>b</ol>c", "p('a') ol(li('b')) 'c'"},
        NestingCase{"<p>a<dl><dt>b</dl>c", "p('a') dl(dt('b')) 'c'"},
        NestingCase{"<p>a<blockquote>b</blockquote>c", "p('a') blockquote('b') 'c'"},
        NestingCase{"<p>a<address>b</address><center>c</center>d", "p('a') address('b') center('c') 'd'"},
        NestingCase{"<div><p>a<h3>b</h3>c</div>d", "div(p('a') h3('b') 'c') 'd'"},
        NestingCase{"<p>a<span>b</span><p>c", "p('a' span('b')) p('c')"},
        NestingCase{"<p>a<h2>b</h2>", "p('a') h2('b')"},
        NestingCase{"<p>a<ul><li>b</ul>", "p('a') ul(li('b'))"},
        NestingCase{"<p>a<span>b<div>c</div></span>", "p('a' span('b')) div('c')"},
        NestingCase{"<h1>a<p>b</h1>", "h1('a' p('b'))"},
        // The table ends the paragraph; a block inside its cell stays in the cell.
        NestingCase{"<p>x<table><tr><td><div>y</div></table>", "p('x') table(tr(td(div('y'))))"},
        NestingCase{"<table><tr><td><p>x<div>y</div>z</table>", "table(tr(td(p('x') div('y') 'z')))"},
        // Definition lists.
        NestingCase{"<dl><dd>a<dd>b</dl>", "dl(dd('a') dd('b'))"},
        NestingCase{"<dl><dt>t<dd>d<dt>u</dl>", "dl(dt('t') dd('d') dt('u'))"},
        NestingCase{"<dl><dd>a<dl><dd>b</dl></dl>", "dl(dd('a' dl(dd('b'))))"},
        // List items go to their nearest list of any kind.
        NestingCase{"<ul><li>a<li>b</ul>", "ul(li('a') li('b'))"},
        NestingCase{"<ul><li>a<li>b</li>c</ul>", "ul(li('a') li('b') 'c')"},
        NestingCase{"<ol><li>a<li>b</ol>", "ol(li('a') li('b'))"},
        NestingCase{"<menu><li>a<li>b</menu>", "menu(li('a') li('b'))"},
        NestingCase{"<ul><li>a<ol><li>b<li>c</ol></ul>", "ul(li('a' ol(li('b') li('c'))))"},
        NestingCase{"<div><li>x</div>", "div(li('x'))"}));

TEST(ElementParse, NestedBodyBecomesXbodyAndLendsItsAttributesToTheDocument)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<html><head><title>t</title></head>"
                             "<body style=\"color:red\" class=\"main\"><p>a</p></body></html>"));
    EXPECT_EQ(Tree(doc), "head(title('t')) xbody(p('a'))");
    EXPECT_EQ(doc.Tag(), u"body");
    EXPECT_EQ(doc.SelfStyle(), u"color:red");
    EXPECT_EQ(doc.StyleClass(), u"main");
    TElement* xbody = Find(doc, u"xbody");
    ASSERT_NE(xbody, nullptr);
    EXPECT_EQ(xbody->Attributes(), nullptr);
}

TEST(ElementParse, BodyInsideHeadMovesToTheHeadsParent)
{
    EXPECT_EQ(ParsedTree(QStringLiteral("<head><meta><body>x</body></head>")), "head(meta) xbody('x')");
}

TEST(ElementParse, AnchorsStartAsLinks)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<a href=\"u.html\">go</a>"));
    TElement* a = Find(doc, u"a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Style()->CurrentPC[pcLink]);
    EXPECT_EQ(a->Content(), u"u.html"); // links keep their target there
}

TEST(ElementParse, StyleElementsAndLinkedSheetsGoToTheDocumentSheet)
{
    THtDocument doc;
    QStringList asked;
    doc.OnGetUrl = [&asked](THtDocument*, const QString& url, TElement*) {
        asked << url;
        return url == u"x.css" ? QStringLiteral("div{color:blue}") : QString();
    };
    doc.Parse(QStringLiteral("<style>p{color:red}</style>"
                             "<link rel=\"alternate stylesheet\" href=\"alt.css\">"
                             "<link rel=\"stylesheet\">"
                             "<link type=\"text/css\" href=\"x.css\">"
                             "<link rel=\"StyleSheet\" href=\"empty.css\">"));
    EXPECT_EQ(asked, QStringList({QStringLiteral("x.css"), QStringLiteral("empty.css")}));
    ASSERT_EQ(doc.Styles->Sections().Count(), 2);
    EXPECT_EQ(doc.Styles->Sections()[0]->Selectors[0]->Tag(), u"p");
    EXPECT_EQ(doc.Styles->Sections()[1]->Selectors[0]->Tag(), u"div");
}

TEST(ElementParse, ImportsListedWhileParsingAreFetchedOnceAndNotRecursively)
{
    THtDocument doc;
    QStringList asked;
    doc.OnGetUrl = [&asked](THtDocument*, const QString& url, TElement*) {
        asked << url;
        return url == u"a.css" ? QStringLiteral("@import \"b.css\"; i{color:red}") : QString();
    };
    doc.Parse(QStringLiteral("<style>@import \"a.css\";</style><p>x</p>"));
    EXPECT_EQ(asked, QStringList({QStringLiteral("a.css")}));
    ASSERT_EQ(doc.Styles->Sections().Count(), 1);
    EXPECT_EQ(doc.Styles->Sections()[0]->Selectors[0]->Tag(), u"i");
}

TEST(ElementParse, ImportsOfALinkedSheetLieBesideThatSheet)
{
    THtDocument doc;
    QStringList asked;
    doc.OnGetUrl = [&asked](THtDocument*, const QString& url, TElement*) {
        asked << url;
        if (url == u"css/main.css")
            return QStringLiteral("@import url(base.css); @import '/top.css'; @import 'http://host/x.css';"
                                  "@import url(../up/y.css?v=1); #b{width:22px}");
        if (url == u"/file/docs/_static/theme.css")
            return QStringLiteral("@import url(\"basic.css\");");
        return QString();
    };
    doc.Parse(QStringLiteral("<link rel=stylesheet href=\"css/main.css\">"
                             "<link rel=stylesheet href=\"/file/docs/_static/theme.css\">"
                             "<style>@import \"css/other.css\";</style><p>x</p>"));
    EXPECT_EQ(asked, QStringList({QStringLiteral("css/main.css"), QStringLiteral("/file/docs/_static/theme.css"),
                                  QStringLiteral("css/base.css"), QStringLiteral("/top.css"),
                                  QStringLiteral("http://host/x.css"), QStringLiteral("up/y.css?v=1"),
                                  QStringLiteral("/file/docs/_static/basic.css"),
                                  QStringLiteral("css/other.css")}));
}

TEST(ElementParse, ParsingAgainReplacesTheTreeAndRestartsTheNumbering)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<p>a</p><p>b</p>"));
    doc.Parse(QString());
    EXPECT_EQ(doc.Count(), 0);
    EXPECT_EQ(doc.Tag(), u"body");
    doc.Parse(QStringLiteral("<div><span>x</span></div>"));
    EXPECT_EQ(Tree(doc), "div(span('x'))");
    const TElement* div = doc.Element(0);
    EXPECT_EQ(div->Index, TCurrency(1));
    EXPECT_EQ(div->Element(0)->Index, TCurrency(2));
    EXPECT_EQ(div->Element(0)->Element(0)->Index, TCurrency(3));
}

struct AttributeCase
{
    const char* html;
    const char* tag;
    const char* css; // the declarations the attributes add
};

class PresentationalAttributes : public testing::TestWithParam<AttributeCase>
{
};

TEST_P(PresentationalAttributes, AddInlineCss)
{
    THtDocument doc;
    doc.Parse(QString::fromUtf8(GetParam().html));
    TElement* e = Find(doc, QString::fromUtf8(GetParam().tag));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(SelfCSS(*e), QString::fromUtf8(GetParam().css)) << GetParam().html;
}

INSTANTIATE_TEST_SUITE_P(
    Element, PresentationalAttributes,
    testing::Values(
        AttributeCase{"<font size=\"5\">x</font>", "font", "font-size: 22px;"},
        AttributeCase{"<font size=\"12pt\">x</font>", "font", "font-size: 12px;"},
        AttributeCase{"<font size=\"x\">x</font>", "font", "font-size: 10px;"},
        AttributeCase{"<div size=\"5\">x</div>", "div", ""},
        AttributeCase{"<td valign=\"middle\">x</td>", "td", "vertical-align: middle;"},
        AttributeCase{"<td valign=\"Text-Top\">x</td>", "td", "vertical-align: text-top;"},
        AttributeCase{"<td valign=\"center\">x</td>", "td", ""},
        AttributeCase{"<font face=\"Arial, Helvetica\">x</font>", "font", "font-family: Arial;"},
        AttributeCase{"<font face=\"monospace\">x</font>", "font", "font-family: Courier New;"},
        AttributeCase{"<font color=\"red\">x</font>", "font", "color: red;"},
        AttributeCase{"<p align=\"center\">x</p>", "p", "text-align: center;"},
        AttributeCase{"<td nowrap>x</td>", "td", "white-space: nowrap;"},
        AttributeCase{"<div height=\"40\">x</div>", "div", "height: 40;"},
        // The style attribute goes in first, once the element has its own sheet.
        AttributeCase{"<p style=\"margin:0\" align=\"right\">x</p>", "p", "margin: 0; text-align: right;"},
        // Width and background colour add no CSS of their own on a plain element.
        AttributeCase{"<div width=\"50%\" bgcolor=\"red\">x</div>", "div", ""}));

TEST(ElementParse, AttributesSetStyleFieldsDirectly)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<div width=\"50%\" height=\"3em\" align=\"justify\" face=\"Georgia,serif\">x</div>"));
    const TElementStyle* s = Find(doc, u"div")->Style();
    EXPECT_EQ(s->Width.fMUnit, muPercent);
    EXPECT_EQ(s->Width.fValue, 50);
    EXPECT_FALSE(s->Width.GetMeasureAuto());
    EXPECT_EQ(s->Height.fMUnit, muEM);
    EXPECT_EQ(s->Height.fValue, 3);
    EXPECT_EQ(s->HAlign, thJustify);
    EXPECT_EQ(s->FontName, u"Georgia");
}

TEST(ElementParse, MalformedNumericAttributesNeverFailTheParse)
{
    THtDocument doc;
    EXPECT_NO_THROW(doc.Parse(QStringLiteral(
        "<table border=\"1px\" cellspacing=\"x\" cellpadding=\"2.5\"><tr><td colspan=\"2x\" rowspan=\"\""
        " width=\"abc\" height=\"-\">a</td></tr></table><font size=\"99999999999\">b</font>")));
    EXPECT_EQ(Tree(doc).substr(0, 5), "table");
    EXPECT_EQ(SelfCSS(*Find(doc, u"font")), u"font-size: 10px;");
}

TEST(ElementConversions, HtmlFontSizeToPx)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"1", 10}, {"2", 12}, {"3", 14}, {"4", 18}, {"5", 22}, {"6", 26}, {"7", 36},
        {"0", 0},  {"8", 8},  {"20", 20}, {"-1", 10}, {"12pt", 12}, {"5pt", 5}, {"pt", 10},
        {"t", 10}, {"", 10},  {"abc", 10}, {"-3pt", 10}};
    for (const auto& [text, px] : cases)
        EXPECT_EQ(HtmlFontSizeToPx(QString::fromUtf8(text)), px) << text;
}

TEST(ElementConversions, HtmlAttrToIntReadsTheLeadingInteger)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"3", 3},    {" 3 ", 3}, {"3px", 3}, {"3.7", 3},     {"-2", -2},
        {"+4", 4},   {"", -1},   {"x", -1},  {"-", -1},      {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(HtmlAttrToInt(QString::fromUtf8(text), -1), value) << text;
}

TEST(ElementConversions, ColoursAndRectangles)
{
    EXPECT_EQ(ColorToARGB(0x0000FF), 0xFFFF0000u); // platform red (low byte) to ARGB
    EXPECT_EQ(ColorToARGB(0x332211), 0xFF112233u);
    EXPECT_EQ(MakeSRectLTRB(1.5f, 2, 4, 10), (TSRect{1.5f, 2, 2.5f, 8}));
}

} // namespace
