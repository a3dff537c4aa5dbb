/*
 * Checks three ways of turning HTML into plain text: dropping the tags, laying a table out with
 * tabs, and laying it out with semicolons. Both table tests convert the same kTable, so their
 * expectations show how the two layouts differ over entities, source line breaks and empty cells.
 */
#include "Libs/services/text/html_to_text.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// The source mixes a CRLF, a bare LF and no break between rows, so each kind can be followed into
// the output.
const QString kTable = u"<h1>Итоги</h1><table>\r\n<tr><th>Name</th><th>Sum</th></tr>\n"
                       u"<tr><td>x &amp; &quot;y&quot;</td><td>a;b&nbsp;c</td></tr>"
                       u"<tr><td/><td>1<br/>2</td></tr></table>"_qs;

} // namespace

TEST(HtmlToText, RemoveTagsDropsEveryRunAndAnUnclosedBracket)
{
    // An unclosed bracket loses only the "<" itself; the "d" after it stays.
    EXPECT_EQ(RemoveTags(u"a<b>c<d"_qs), u"acd"_qs);
    EXPECT_EQ(RemoveTags(u"<p class=\"x\">text</p>"_qs), u"text"_qs);
    EXPECT_EQ(RemoveTags(u"a > b"_qs), u"a > b"_qs);
    EXPECT_EQ(RemoveTags(QString()), QString());
    // The runs are longer than 65535 characters, so a 16-bit length or index would fail here.
    const QString big = QString(70000, u'x') + u"<i>"_qs + QString(70000, u'y');
    EXPECT_EQ(RemoveTags(big), QString(70000, u'x') + QString(70000, u'y'));
}

TEST(HtmlToText, TableAsTabsAndLines)
{
    // The line breaks of the source stay; entities stay as they are.
    EXPECT_EQ(HTMLtoTXT(kTable), u"Итоги\r\n\r\n"
                                 u"Name\tSum\t\r\n\n"
                                 u"x &amp; &quot;y&quot;\ta;b&nbsp;c\t\r\n"
                                 u"1\r\n2\t\r\n\r\n"_qs);
}

TEST(HtmlToText, TableAsSemicolonSeparatedFields)
{
    // Line breaks of the source become blanks; an empty cell is an empty field.
    EXPECT_EQ(HTMLtoCSV(kTable), u"Итоги\r\n  "
                                 u"Name;Sum;\r\n "
                                 u"x & \"y\";a b c;\r\n"
                                 u";1\r\n2;\r\n\r\n"_qs);
    // A semicolon inside a cell becomes a blank, because it would otherwise split the field in
    // two.
    EXPECT_EQ(HTMLtoCSV(u"<tr><td>x</td><td>y;z</td></tr>"_qs), u"x;y z;\r\n"_qs);
}
