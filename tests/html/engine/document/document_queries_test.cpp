/*
 * Checks what a parsed document gives back when asked: elements by id or attribute, the values of
 * its inputs, the selected text, and its markup as a string or a saved file. Short literals are
 * parsed and whole results compared, so a wrong order or a stray element shows up as well as a
 * missing one. Tags turns an element list into comparable strings, and FileBytes reads a saved
 * file back raw, so that encoding and byte order are checked along with the text.
 */
#include "html/engine/support/document_test_util.h"
#include "html/engine/support/layout_test_util.h"

#include "platform/runtime/code_page.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes each element as tag, '#', id; a text run has neither, so it shows as a bare "#".
std::vector<QString> Tags(const std::vector<TElement*>& list)
{
    std::vector<QString> tags;
    for (const TElement* e : list)
        tags.push_back(e->Tag() + u'#' + e->Id());
    return tags;
}

TEST(DocumentQueries, FindElementsByIdAndAttributeInDocumentOrder)
{
    THtDocument doc;
    // The id b stands twice, and a and A differ only in case, so the lookups show that the first
    // match wins and that case counts.
    doc.Parse(QStringLiteral("<div id=a title=t><p id=b>x</p><p id=A title=t></p></div><i id=b></i>"));
    EXPECT_EQ(doc.GetElementbyId(QStringLiteral("b"))->Tag(), u"p");
    EXPECT_EQ(doc.GetElementbyId(QStringLiteral("A"))->Tag(), u"p"); // ids compare exactly
    EXPECT_EQ(doc.GetElementbyId(QStringLiteral("c")), nullptr);

    std::vector<TElement*> list;
    doc.GetElementsbyID(QStringLiteral("b"), list);
    EXPECT_EQ(Tags(list), (std::vector<QString>{"p#b", "i#b"}));
    list.clear();
    doc.GetElementsbyAttr(QStringLiteral("title"), QStringLiteral("t"), list);
    EXPECT_EQ(Tags(list), (std::vector<QString>{"div#a", "p#A"}));
    // An empty value finds the elements without the attribute (the text run included).
    list.clear();
    doc.GetElementsbyAttr(QStringLiteral("title"), QString(), list);
    // Of the five nodes, div#a and p#A carry a title, which leaves p#b, the run x inside it and
    // i#b.
    EXPECT_EQ(Tags(list), (std::vector<QString>{"p#b", "#", "i#b"}));
}

TEST(DocumentQueries, FormValuesHoldTheLastNonEmptyValuePerName)
{
    TTestDocument doc;
    doc.Parse(QStringLiteral("<input name=a value=1><input name=b value=2><input value=nameless>"
                             "<input name=c value=3><input name=A value=4><input name=c value=''>"
                             "<p name=d value=5></p>"));
    // Names match regardless of case: A=4 replaces a=1 and brings its own spelling. The empty
    // value for c takes away the earlier 3, so c has no entry at all, and neither the input
    // without a name nor the p counts.
    EXPECT_EQ(doc.FormValues(), (QStringList{"A=4", "b=2"}));
    doc.Parse(QStringLiteral("<input name=x value=y>"));
    EXPECT_EQ(doc.FormValues(), (QStringList{"x=y"}));
}

TEST(DocumentQueries, SelectedTextJoinsTheSelectedRunsWithLineBreaksForBr)
{
    TTestDocument doc;
    doc.Parse(QStringLiteral("<p>before</p><p>one<br>two</p><p>three<br></p><p>after</p>"));
    EXPECT_EQ(doc.SelectedText(), u"\r\n\r\n"); // nothing selected: only the breaks
    TElement* one = doc.Element(1)->Element(0);
    TElement* three = doc.Element(2)->Element(0);
    doc.Selection.StartElement = three; // made backwards
    doc.Selection.EndElement = one;
    // The br after "one" and the br after "three" each give a line break, but the border between
    // the two paragraphs gives none, hence "twothree".
    EXPECT_EQ(doc.SelectedText(), u"one\r\ntwothree\r\n");
    doc.Parse(QStringLiteral("<p>x</p>"));
    // The selection pointed into the tree that this parse replaced, so it must not survive it.
    EXPECT_TRUE(doc.Selection.Empty());
}

TEST(DocumentQueries, SelectionCoversBothEndsInEitherOrder)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<b>1</b><b>2</b><b>3</b><b>4</b>"));
    TElement* e[4] = {doc.Element(0), doc.Element(1), doc.Element(2), doc.Element(3)};
    // This selection is not tied to the document; it works out what lies between its ends from the
    // elements it is given.
    TDocSelection s;
    EXPECT_TRUE(s.Empty());
    EXPECT_FALSE(s.InSelection(e[1]));
    EXPECT_FALSE(s.Inverted());
    // One end alone is still an empty selection; both must be set.
    s.StartElement = e[1];
    EXPECT_TRUE(s.Empty());
    s.EndElement = e[2];
    EXPECT_FALSE(s.InSelection(e[0]));
    EXPECT_TRUE(s.InSelection(e[1]) && s.InSelection(e[2]));
    EXPECT_FALSE(s.InSelection(e[3]));
    EXPECT_FALSE(s.Inverted());
    // Swapping the ends leaves the covered runs the same, and only Inverted tells the two apart.
    std::swap(s.StartElement, s.EndElement);
    EXPECT_TRUE(s.InSelection(e[1]) && s.InSelection(e[2]));
    EXPECT_TRUE(s.Inverted());
    s.EndElement = s.StartElement; // one run: the positions decide
    s.StartPos = 5;
    s.EndPos = 2;
    EXPECT_TRUE(s.Inverted());
    // Start 5 after end 2 was inverted; equal positions, 5 and 5, are not.
    s.EndPos = 5;
    EXPECT_FALSE(s.Inverted());
    s.Clear();
    EXPECT_TRUE(s.Empty());
}

TEST(DocumentOutput, InnerHtmlIsTheMarkupOfTheChildren)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<p class=a>x &amp; y</p><br>"));
    // The markup is written anew, not copied from the source: the attribute gains quotes, the
    // ampersand is escaped again and br closes itself.
    EXPECT_EQ(doc.InnerHTML(), u"<p class=\"a\">x &amp; y</p><br/>");
}

// Gives an empty array when the file cannot be opened, so a save that wrote nothing fails the
// comparison.
QByteArray FileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DocumentOutput, SavesMarkupInTheCodePageOrAsUnicode)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("page.html"));
    THtDocument doc;
    doc.Parse(QStringLiteral("<p>\u0416</p>")); // a letter of the 8-bit code page
    doc.SaveToFileANSI(name);
    EXPECT_EQ(FileBytes(name), ToAnsi(QStringLiteral("<html><p>\u0416</p></html>")));
    // The tags take 6 + 3 + 4 + 7 = 20 bytes, so 21 leaves exactly one for the letter.
    EXPECT_EQ(FileBytes(name).size(), 21); // one byte for the letter

    doc.SavetoFileUnicode(name);
    const QByteArray unicode = FileBytes(name);
    // FF FE is the byte order mark of little-endian UTF-16. The text after it is read by skipping
    // these two bytes and halving the rest, as each unit takes two.
    EXPECT_EQ(unicode.left(2), QByteArray("\xFF\xFE"));
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(unicode.constData() + 2), (unicode.size() - 2) / 2),
              u"<html><p>\u0416</p></html>");

    // A document that is the html element itself is not wrapped again in the code page.
    doc.SetTag(QStringLiteral("html"));
    doc.SaveToFileANSI(name);
    // Here the code page file holds only the children, with no html tags, while the Unicode file
    // below still begins with the html tag.
    EXPECT_EQ(FileBytes(name), ToAnsi(QStringLiteral("<p>\u0416</p>")));
    doc.SavetoFileUnicode(name);
    // Twelve bytes after the mark are the six characters of the opening tag. The length is passed
    // because the literal contains zero bytes, at which it would otherwise be cut short.
    EXPECT_EQ(FileBytes(name).mid(2, 12), QByteArray("<\0h\0t\0m\0l\0>\0", 12));
}

// Layout looks up where each run stands among its siblings; that must leave elements
// without children as they were, so that none is written back with an end tag of its own.
TEST(DocumentOutput, LayoutInventsNoEndTags)
{
    TLaidOutDocument page(QStringLiteral("<p>ab<br>cd<img src=x></p>"));
    const QString markup = QStringLiteral("<p>ab<br/>cd<img src=\"x\"/></p>");
    const QString wrapped = QStringLiteral("<html>") + markup + QStringLiteral("</html>");
    EXPECT_EQ(page.Doc.InnerHTML(), markup);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("page.html"));
    page.Doc.SaveToFileANSI(name);
    EXPECT_EQ(FileBytes(name), ToAnsi(wrapped));
    page.Doc.SavetoFileUnicode(name);
    const QByteArray unicode = FileBytes(name);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(unicode.constData() + 2), (unicode.size() - 2) / 2),
              wrapped);
}

} // namespace
