#include "html/markup/nodes/html_parser.h"

#include <gtest/gtest.h>

#include "html/markup/support/markup_dump.h"
#include "support/utf8_literal.h"

namespace {

} // namespace

TEST(HtmlParser, ReadsTagsAndTheirAttributes)
{
    struct Case
    {
        const char* markup;
        const char* items;
    };
    const Case cases[] = {
        {"<p class=big id=\"x\">", "<p class=big id=x>"},
        {"<a href=/docs/index.html>", "<a href=/docs/index.html>"},
        {"<td width=100% align=left>", "<td align=left width=100%>"},
        {"<a href=\"x\"title='y'>", "<a href=x title=y>"},
        {"<input disabled>", "<input disabled=>"},
        {"<input disabled/>", "<input disabled=/>"},
        {"<a b=>", "<a>"},
        {"<a b = 'c' >", "<a b=c>"},
        {"<a B=1 b=2>", "<a b=2>"},               // a repeated name takes the later value
        {"<a href=/>", "<a/>"},                   // "/>" closes the tag; the value is missing
        {"<br clear=all/>", "<br clear=all/>"},
        {"<a b=c/d/ e=/f>", "<a b=c/d/ e=/f>"},
        {"<a x=<!--c-->1>", "<a x=1>"},           // comments inside a tag are passed over
        {"<br/>", "<br/>"},
        {"</p>", "</p>"},
        {"</p class=x>", "</p class=x>"}, // read, and ignored by the tree
        {"<DIV>", "<div>"},
        {"text<b>bold</b>", "'text' <b> 'bold' </b>"},
        {"-dash \"quote\"", "'-dash \"quote\"'"},  // text that begins like a tag token
        {"<a <b>", "<a> <b>"},                    // a "<" inside a tag opens the next one
        {"a < b and c > d", "'a < b and c > d'"}, // a "<" that starts no tag is text
        {"<<b>", "'<' <b>"},
        {"</ >x", "'x'"},
        {"</'a' ''>x", "'a' 'x'"}, // strings after "</" are text, empty ones nothing
        {"a>b", "'a>b'"},
        {">a<!--c-->>b", "'>a' !'c' '>b'"},  // a ">" outside a tag is text
        {"<!-- note --><?xml version=\"1.0\"?><!DOCTYPE html><![CDATA[a<b]]>",
         "!' note ' !'xml version=\"1.0\"' [a<b]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DumpItems(Q(c.markup)), c.items) << c.markup;
}

// Where "/>" closes tags (SVG inside HTML), a "/" right before ">" is no part of an
// unquoted value; in HTML it is.
TEST(HtmlParser, ASlashBeforeTheEndClosesAfterUnquotedValuesWhereAsked)
{
    struct Case
    {
        const char* markup;
        const char* name;
        const char* htmlValue; // the value and whether the tag closed, by HTML's rule
        bool htmlClosed;
        const char* value; // where "/>" closes tags
        bool closed;
    };
    const Case cases[] = {
        {"<rect fill=#f00/>", "fill", "#f00/", false, "#f00", true},
        {"<path d=M10,10h20v20z/>", "d", "M10,10h20v20z/", false, "M10,10h20v20z", true},
        {"<rect width=100%/>", "width", "100%/", false, "100%", true},
        {"<a href=/docs/>", "href", "/docs", true, "/docs", true}, // "/" then ">": closed
        {"<rect x=1 y=2/>", "y", "2", true, "2", true},
        {"<a b=c//>", "b", "c/", true, "c/", true},         // only the last "/" closes
        {"<a b=\"c/\">", "b", "c/", false, "c/", false},   // a quoted value keeps its "/"
        {"<a b='c/'>", "b", "c/", false, "c/", false},
        {"<a b=#c/ d=e>", "b", "#c/", false, "#c/", false}, // no ">" right after it
    };
    for (const Case& c : cases)
        for (const bool slashCloses : {false, true}) {
            THtmlParser HP(Q(c.markup), false);
            HP.SlashClosesUnquoted = slashCloses;
            ASSERT_TRUE(HP.NextItem()) << c.markup;
            ASSERT_GT(HP.Attributes.Count(), 0) << c.markup;
            EXPECT_EQ(HP.Attributes.GetAttribute(Q(c.name)), Q(slashCloses ? c.value : c.htmlValue))
                << c.markup << " " << slashCloses;
            EXPECT_EQ(HP.TagClosed, slashCloses ? c.closed : c.htmlClosed) << c.markup << " " << slashCloses;
        }
    // The item after a closed tag is read as usual.
    EXPECT_EQ(DumpItems(Q("<rect fill=#f00/><circle r=2/>x"), false, false, true),
              "<rect fill=#f00/> <circle r=2/> 'x'");
}

TEST(HtmlParser, KeepsCaseWhenCaseSensitive)
{
    EXPECT_EQ(DumpItems(Q("<DIV Class=x></DIV>"), false, true), "<DIV Class=x> </DIV>");
    // Attribute names still compare ignoring case: the later spelling's value wins.
    EXPECT_EQ(DumpItems(Q("<a Id=1 ID=2>"), true, true), "<a Id=2>");
}

TEST(HtmlParser, ReadsScriptAndStyleBodiesRaw)
{
    struct Case
    {
        const char* markup;
        const char* items;
    };
    const Case cases[] = {
        {"<script>if (a<b) x();</script>text", "script'if (a<b) x();' 'text'"},
        {"<script type=x>a</SCRIPT>text", "script'a' 'text'"},
        {"<style>p{}</Style><p>", "style'p{}' <p>"},
        {"<script></script>", "script''"},
        {"<script>a</script >b", "script'a</script >b'"}, // only "</script>" ends the body
        {"<script>open", "script'open'"},
        // A self-closed script has no body and swallows nothing.
        {"<script src=\"a.js\"/><p>text</p>", "<script src=a.js/> <p> 'text' </p>"},
        {"<script src=a.js/>x", "<script src=a.js/> 'x'"},
        {"<script type=text/javascript>a<b</script>x", "script'a<b' 'x'"},
        {"<style/>x", "<style/> 'x'"},
        // A stray end tag is only an end tag.
        {"</script>a<b>", "</script> 'a' <b>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DumpItems(Q(c.markup)), c.items) << c.markup;

    // In XML mode script and style are ordinary elements.
    EXPECT_EQ(DumpItems(Q("<script>a</script><b/>"), true), "<script> 'a' </script> <b/>");
    EXPECT_EQ(DumpItems(Q("<style a='1'/>x"), true), "<style a=1/> 'x'");
}

TEST(HtmlParser, YieldsNothingForATagCutOffByTheEnd)
{
    struct Case
    {
        const char* markup;
        const char* items;
    };
    const Case cases[] = {
        {"a<b", "'a'"},        {"a<b c", "'a'"},        {"a<b c=", "'a'"},
        {"a<b c=\"d", "'a'"},  {"a<b c=d", "'a'"},      {"a<b ", "'a'"},
        {"a</b", "'a'"},       {"a<", "'a<'"},           {"a<b/", "'a'"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DumpItems(Q(c.markup)), c.items) << c.markup;
}

// Every prefix of a document that uses each construct parses without reading past its
// end, and the items never reach beyond the prefix.
TEST(HtmlParser, StopsCleanlyAtEveryTruncation)
{
    const QString document = Q(
        "<!DOCTYPE html><html><head><style a=b>p{x:1}</style><script>if(a<b)f();</script></head>"
        "<body class=\"c\" id='i' v=1 w=/p/q.x flag><!-- c --><?pi x?><![CDATA[d]]>"
        "t &amp; &#65; &#x42; &zz; <br/><p>a</p></body></html>");
    for (qsizetype n = 0; n <= document.size(); ++n) {
        // A copy without spare capacity, so that reading past the end would be caught.
        const QString prefix = QString(document.constData(), n);
        THtmlParser HP(prefix, false);
        int items = 0;
        while (HP.NextItem()) {
            ASSERT_LE(HP.Value.size(), n);
            ASSERT_LT(++items, 100);
        }
        if (HP.Tokenizer) {
            EXPECT_TRUE(HP.Tokenizer->SP.Empty()) << n;
        }
    }
}

TEST(HtmlParser, HandsOverAndClearsAttributeLists)
{
    THtmlParser HP(Q("<a x=1><b><c y=2 z=3><d>"), false);
    ASSERT_TRUE(HP.NextItem());
    THtAttributes kept = HP.TakeAttributes();
    EXPECT_EQ(HP.Attributes.Count(), 0);
    ASSERT_TRUE(HP.NextItem());
    EXPECT_EQ(HP.Attributes.Count(), 0);
    EXPECT_FALSE(HP.TakeAttributes().Allocated()); // an item without attributes hands over no list
    ASSERT_TRUE(HP.NextItem());
    EXPECT_EQ(HP.Attributes.Count(), 2);
    ASSERT_TRUE(HP.NextItem());
    EXPECT_EQ(HP.Attributes.Count(), 0); // left untaken, emptied by the next item
    EXPECT_EQ(kept.Count(), 1);
    EXPECT_EQ(kept.GetAttribute(u"X"), Q("1"));
}
