/*
 * Covers the XML node tree: parsing, error positions, writing, editing, and lookup by path or
 * attribute. Most tests parse a short text and compare either the markup written back or the form
 * made by Dump, which shows structure without relying on the writer. Parsing happens in the
 * constructor, so errors surface there as exceptions. Nodes are owned by their parent through
 * unique_ptr, and the raw pointers used here are valid only while their owner lives.
 */
#include "html/markup/strings/fast_string.h"
#include "html/markup/xml/xml_node.h"
#include "platform/runtime/exception.h"
#include "support/utf8_literal.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace xml_node_test {

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

// Name[a=v ...](children) for an element, 'text' for text, [text] for a CDATA section.
QString Dump(const THtXMLNode& node)
{
    // An element has a name; text and CDATA nodes have none and differ just in TagType. A
    // default-built node therefore prints as ''.
    if (node.Name.isEmpty())
        return node.TagType == htCData ? u'[' + node.GetValue() + u']' : u'\'' + node.GetValue() + u'\'';
    QString out = node.Name;
    // The attribute list may be null, in which case no brackets are written.
    if (const THtAttributes* attributes = node.Attributes()) {
        QStringList pairs;
        for (int32_t i = 0; i < attributes->Count(); ++i)
            pairs << attributes->Names(i) + u'=' + attributes->Values(i);
        out += u'[' + pairs.join(u' ') + u']';
    }
    if (node.Count() > 0) {
        QStringList children;
        for (int32_t i = 0; i < node.Count(); ++i)
            children << Dump(*node.GetNode(i));
        out += u'(' + children.join(u' ') + u')';
    }
    return out;
}

std::string ParsedDump(const char* xml)
{
    return S(Dump(THtXMLNode(Q(xml))));
}

// Returns the message of the exception that parsing raises, or a fixed text when there is none, so
// that good and bad input fit in one table.
std::string ErrorOf(const char* xml)
{
    try {
        THtXMLNode node(Q(xml));
    } catch (const Exception& e) {
        return S(e.Message());
    }
    return "no error";
}

} // namespace

TEST(XmlNode, ReadsTheDocumentElementWithNamesAsWritten)
{
    struct Case
    {
        const char* xml;
        const char* tree;
    };
    // Parsing stops at the first top-level item that counts: a second root is ignored, while text
    // before the root becomes the result itself. Elements still open at the end are accepted.
    // Attributes are listed in name order, so "e" comes before "t" though written after it.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><root a=\"1\"><b>x</b></root>", "root[a=1](b('x'))"},
        // The usual file layout: declaration, line breaks and comments before the root.
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- made by hand -->\n<root/>", "root"},
        {"<!DOCTYPE r>\n<r/>", "r"},
        {"<DataPacket Ver=\"2\"><RowData><Row ID=\"1\"/></RowData></DataPacket>",
         "DataPacket[Ver=2](RowData(Row[ID=1]))"},
        // Text of blanks between elements is dropped; other text keeps its blanks.
        {"<a>  <b/>  </a>", "a(b)"},
        {"<a>\r\n\t<b> x </b>\n</a>", "a(b(' x '))"},
        // Comments and processing instructions are not kept; the text around one stays one text.
        {"<a><!--c-->t</a>", "a('t')"},
        {"<a>x<!--c-->y<?pi?></a>", "a('xy')"},
        // style and script are elements like any other.
        {"<r><style a=\"1\"><x/></style><script>t</script></r>", "r(style[a=1](x) script('t'))"},
        // CDATA sections are kept, blank ones too.
        {"<a><![CDATA[ ]]><![CDATA[<b>&amp;]]></a>", "a([ ] [<b>&amp;])"},
        {"<a t=\"&quot;&lt;&amp;\" e=\"\">&lt;x&amp;</a>", "a[e= t=\"<&]('<x&')"},
        {"<a><b>x", "a(b('x'))"},
        {"<a/><b/>", "a"},
        {"hello <a/>", "'hello '"},
        {"", "''"},
        {" <!-- only a comment --> ", "''"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsedDump(c.xml), c.tree) << c.xml;

    THtXMLNode root(Q("<a>t<b/></a>"));
    EXPECT_EQ(root.TagType, htIdent);
    EXPECT_EQ(root.Parent, nullptr);
    EXPECT_EQ(root.GetNode(0)->TagType, htString);
    EXPECT_EQ(root.GetNode(1)->Parent, &root);
}

TEST(XmlNode, MismatchedEndTagRaisesWithThePositionOfItsName)
{
    struct Case
    {
        const char* xml;
        const char* error;
    };
    // Positions are 1-based and point at the name behind the slash: in "<a><b></a>" that is the
    // 9th character. Names are matched with case. The blank in "</ a>" keeps it from closing the
    // element, so /a is still expected when /c arrives. With nothing open, the expected name is
    // empty.
    const Case cases[] = {
        {"<a><b></a>", "Tag order error: /b expected, /a found at position 9"},
        {"<a>\n<b></B></a>", "Tag order error: /b expected, /B found at position 10"},
        {"<a><b/></ a>x</c>", "Tag order error: /a expected, /c found at position 16"},
        {"</x><a/>", "Tag order error: / expected, /x found at position 3"},
        {"<a><b>x</b></a>", "no error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.xml), c.error) << c.xml;
}

TEST(XmlNode, NestingBeyondTheDepthLimitRaises)
{
    QString xml;
    for (int i = 0; i < THtXMLNode::MaxParseDepth; ++i)
        xml += u"<a>";
    // The braces matter: with parentheses the statement would declare a new variable called xml.
    // The elements are never closed, which parsing allows, so depth is the one thing tested.
    EXPECT_NO_THROW(THtXMLNode{xml});
    xml += u"<a>";
    // The last three characters are "<a>", so the 1-based position of the name is one less than
    // the length.
    const qsizetype position = xml.size() - 1;
    try {
        THtXMLNode node(xml);
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The limit is spelled out in the expected message, so a change of MaxParseDepth needs a
        // change here.
        EXPECT_EQ(S(e.Message()), "XML nesting deeper than 512 levels at position " + std::to_string(position));
    }
}

TEST(XmlNode, WritesTextThatReadsBackToTheSameTree)
{
    struct Case
    {
        const char* xml;
        const char* code;
    };
    // In text ">" is left as it is, since "<" and "&" are the ones escaped there. The declaration,
    // comments and blank text between elements are gone, so the output can differ from the input
    // while the tree stays the same.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\n<root a=\"1\"><b>x</b></root>", "<root a=\"1\"><b>x</b></root>"},
        // Empty values are kept; "<", "&" and the quote are escaped in values.
        {"<a z=\"\" b=\"x&lt;y&quot;&amp;\"/>", "<a b=\"x&lt;y&quot;&amp;\" z=\"\"/>"},
        {"<a>&lt;p&gt; &amp; q</a>", "<a>&lt;p> &amp; q</a>"},
        {"<a><![CDATA[<p>&amp;]]>t</a>", "<a><![CDATA[<p>&amp;]]>t</a>"},
        {"<a><!--c-->t</a>", "<a>t</a>"},
        {"<a>\n  <b/>\n</a>", "<a><b/></a>"},
        {"<Row ID=\"1\"><style/></Row>", "<Row ID=\"1\"><style/></Row>"},
        {"text", "text"},
    };
    for (const Case& c : cases) {
        const THtXMLNode node(Q(c.xml));
        const QString code = node.Code();
        EXPECT_EQ(S(code), c.code) << c.xml;
        // Reading the output again must give an equal tree, even where the markup itself changed.
        EXPECT_EQ(S(Dump(THtXMLNode(code))), S(Dump(node))) << c.xml;
        TFastString fs(16);
        // FastCode must append to what the buffer already holds, so the bracket has to survive.
        fs.Add(u"[");
        node.FastCode(fs);
        EXPECT_EQ(S(fs.ToString()), "[" + std::string(c.code)) << c.xml;
    }

    const THtXMLNode node(Q("<a x=\"1\">t<b/><c>u</c></a>"));
    EXPECT_EQ(S(node.InnerCode()), "t<b/><c>u</c>");
    EXPECT_EQ(S(node.GetNode(0)->InnerCode()), "");
}

TEST(XmlNode, CDataHoldingTheSectionEndIsWrittenAsTwoSections)
{
    THtXMLNode node(Q("<a><![CDATA[x]]></a>"));
    // The value contains the end mark of a section twice. Each one is cut between "]]" and ">", so
    // the pieces are "1]]", ">2]]" and ">", each in a section of its own.
    node.GetNode(0)->SetValue(Q("1]]>2]]>"));
    const QString code = node.Code();
    EXPECT_EQ(S(code), "<a><![CDATA[1]]]]><![CDATA[>2]]]]><![CDATA[>]]></a>");
    // Reading joins neighbouring sections, which restores the value.
    EXPECT_EQ(S(THtXMLNode(code).GetValue()), "1]]>2]]>");
}

TEST(XmlNode, EscapingRoutines)
{
    // "&" is escaped by all three routines, "<" by the text and full forms, and the double quote
    // by the attribute and full forms. ">" and the apostrophe stay as they are.
    const char* text = "a&b<c\"d>'";
    EXPECT_EQ(S(EscapeXmlText(Q(text))), "a&amp;b&lt;c\"d>'");
    EXPECT_EQ(S(EscapeXmlAttr(Q(text))), "a&amp;b<c&quot;d>'");
    EXPECT_EQ(S(EscapeXmlAll(Q(text))), "a&amp;b&lt;c&quot;d>'");
    const QString plain = Q("plain text");
    // With nothing to escape, the input's own buffer comes back instead of a copy.
    EXPECT_TRUE(EscapeXmlAll(plain).isSharedWith(plain));
}

TEST(XmlNode, ChildrenAreAddedInsertedDeletedAndExtracted)
{
    THtXMLNode root;
    EXPECT_EQ(root.Count(), 0);
    EXPECT_EQ(S(Dump(root)), "''");
    THtXMLNode* b = root.Add(Q("b"));
    auto a = std::make_unique<THtXMLNode>();
    a->Name = Q("a");
    // Ownership moves into the tree; the returned pointer is for access and lasts until the node
    // is deleted.
    THtXMLNode* aRaw = root.InsertNode(0, std::move(a));
    root.AddNode(std::make_unique<THtXMLNode>(Q("<c/>")));
    root.Name = Q("r");
    EXPECT_EQ(S(Dump(root)), "r(a b c)");
    EXPECT_EQ(aRaw->Parent, &root);
    EXPECT_EQ(b->Parent, &root);
    // A node added by name keeps the unknown type, whereas a parsed element gets htIdent.
    EXPECT_EQ(b->TagType, htUnknown);
    EXPECT_THROW(root.InsertNode(4, std::make_unique<THtXMLNode>()), EStringListError);

    // With three children the valid indexes are 0 to 2, so these are the nearest ones outside on
    // either side.
    for (int32_t index : {-1, 3}) {
        try {
            root.GetNode(index);
            FAIL() << index;
        } catch (const Exception& e) {
            EXPECT_EQ(S(e.Message()), "Node index " + std::to_string(index) + " out of range");
        }
        EXPECT_THROW(root.Delete(index), Exception);
    }
    EXPECT_THROW(THtXMLNode().GetNode(0), Exception);

    // Extract hands ownership back and clears Parent, so b stays usable after it has left the
    // tree.
    std::unique_ptr<THtXMLNode> extracted = root.Extract(b);
    EXPECT_EQ(extracted.get(), b);
    EXPECT_EQ(b->Parent, nullptr);
    EXPECT_EQ(S(Dump(root)), "r(a c)");

    // A node that is not a child is refused and left where it is.
    THtXMLNode other(Q("<o><p/></o>"));
    THtXMLNode* p = other.GetNode(0);
    EXPECT_THROW(root.Extract(p), EStringListError);
    EXPECT_THROW(THtXMLNode().Extract(p), EStringListError);
    EXPECT_EQ(p->Parent, &other);
    EXPECT_EQ(other.Count(), 1);

    root.DeleteNode(p); // not a child: nothing happens
    EXPECT_EQ(root.Count(), 2);
    // This destroys the node, so aRaw must not be used afterwards. Only c is left for the next
    // call.
    root.DeleteNode(aRaw);
    root.Delete(0);
    EXPECT_EQ(S(root.Code()), "<r/>");
}

TEST(XmlNode, AttributesIgnoreCaseAndKeepEmptyValues)
{
    THtXMLNode node(Q("<a Name=\"x\"/>"));
    EXPECT_EQ(S(node.GetAttr(u"NAME")), "x");
    EXPECT_EQ(S(node.A(u"missing")), "");
    // The name matches without case, so the value is replaced while the spelling "Name" stays, as
    // the output below shows.
    node.SetAttr(Q("name"), Q("y"));
    // A null string is stored as an empty value. As a missing attribute also reads as empty,
    // HasAttribute is what tells the two apart.
    node.SetAttr(Q("empty"), QString());
    node.SetAttr(Q("B"), Q("1"));
    EXPECT_TRUE(node.HasAttribute(u"EMPTY"));
    EXPECT_FALSE(node.HasAttribute(u"missing"));
    EXPECT_FALSE(THtXMLNode().HasAttribute(u"x"));
    EXPECT_EQ(S(node.Code()), "<a B=\"1\" empty=\"\" Name=\"y\"/>");
}

TEST(XmlNode, ValuesOfTextAndElements)
{
    THtXMLNode node(Q("<a>x<b>inner</b><![CDATA[y]]></a>"));
    EXPECT_EQ(S(node.GetValue()), "xy"); // text inside child elements is not included
    // Replaces the first text child and leaves the CDATA section alone, so the full value is now
    // "zy".
    node.SetValue(Q("z"));
    EXPECT_EQ(S(node.Code()), "<a>z<b>inner</b><![CDATA[y]]></a>");
    node.GetNode(0)->SetValue(Q("w"));
    EXPECT_EQ(S(node.GetNode(0)->GetValue()), "w");

    THtXMLNode bare(Q("<a><b/></a>"));
    // Without a text child a new one is appended after the existing children.
    bare.SetValue(Q("1<2"));
    EXPECT_EQ(S(bare.Code()), "<a><b/>1&lt;2</a>");
    EXPECT_EQ(S(bare.Value()), "1<2");
}

TEST(XmlNode, PathsAreReadAndSet)
{
    THtXMLNode node(Q("<DATAPACKET><METADATA><FIELDS><FIELD n=\"1\"/></FIELDS></METADATA>"
                      "<P>one</P><P><Q>two</Q></P></DATAPACKET>"));
    EXPECT_EQ(node.NodebyName(u"metadata/fields"), node.GetNode(0)->GetNode(0));
    // Leading, doubled and trailing slashes are ignored, and names match without case.
    EXPECT_EQ(node.NodebyName(u"/metadata//FIELDS/"), node.GetNode(0)->GetNode(0));
    EXPECT_EQ(node.NodebyName(u"metadata/none"), nullptr);
    EXPECT_EQ(node.NodebyName(u""), nullptr);
    EXPECT_EQ(THtXMLNode().NodebyName(u"a"), nullptr);
    // Only the first child of a name is followed.
    EXPECT_EQ(node.NodebyName(u"p/q"), nullptr);
    EXPECT_EQ(S(node.GetNode1(u"p")), "one");
    EXPECT_EQ(S(node.Node(u"p/q")), "");

    node.SetNode(u"P", Q("uno"));
    EXPECT_EQ(S(node.Node(u"p")), "uno");

    THtXMLNode doc(Q("<r><x/></r>"));
    // Missing steps of a path are created: y under the existing x here, and the whole chain s, t,
    // u in the next call. Setting x/y again overwrites the value instead of adding a second y, and
    // an empty path does nothing.
    doc.SetNode(u"x/y", Q("v"));
    doc.SetNode(u"s/t/u", Q("w"));
    doc.SetNode(u"x/y", Q("v2"));
    doc.SetNode(u"", Q("ignored"));
    EXPECT_EQ(S(doc.Code()), "<r><x><y>v2</y></x><s><t><u>w</u></t></s></r>");
    EXPECT_EQ(S(doc.Node(u"S/T/U")), "w");
}

TEST(XmlNode, SearchesCompareAttributeValuesExactly)
{
    // The names differ in case and ids repeat at two depths, so each search below has a near miss
    // to pass over. Child 0 is the text, hence the indexes from 1.
    THtXMLNode node(Q("<r>text<ROW id=\"1\"><row id=\"2\" k=\"\"/></ROW><Row id=\"2\"><ROW id=\"2\"/></Row>"
                      "<row id=\"3\"/></r>"));
    const THtXMLNode* row1 = node.GetNode(1);
    const THtXMLNode* row2 = row1->GetNode(0);
    const THtXMLNode* row2b = node.GetNode(2);
    const THtXMLNode* row2c = row2b->GetNode(0);
    const THtXMLNode* row3 = node.GetNode(3);

    // Looks at direct children alone: row2 also has id 2 and comes earlier in the document, but it
    // is nested.
    EXPECT_EQ(node.NodebyAttr(u"ID", u"2"), row2b);
    EXPECT_EQ(node.NodebyAttr(u"id", u"4"), nullptr);
    EXPECT_EQ(node.NodebyAttr(u"k", u""), row1); // a missing attribute reads as empty, text never matches
    EXPECT_EQ(node.NodebyNameAttr(u"row", u"id", u"3"), row3);
    // Here the name is compared without case, so "ROW" finds the element written "Row".
    EXPECT_EQ(node.NodebyNameAttr(u"ROW", u"id", u"2"), row2b);

    // Depth first, each child before its subtree; names compared exactly.
    EXPECT_EQ(node.FindNodebyAttr(u"", u"id", u"2"), row2);
    EXPECT_EQ(node.FindNodebyAttr(u"row", u"id", u"2"), row2);
    // The order visited is row1, row2, row2b, row2c, row3. The first has id 1, and the next two
    // have id 2 but are spelled "row" and "Row", so row2c is the match.
    EXPECT_EQ(node.FindNodebyAttr(u"ROW", u"id", u"2"), row2c);
    EXPECT_EQ(node.FindNodebyAttr(u"Row", u"id", u"2"), row2b);
    EXPECT_EQ(node.FindNodebyAttr(u"row", u"id", u"1"), nullptr);
    EXPECT_EQ(node.FindNodebyAttr(u"", u"k", u""), row1);
}

} // namespace xml_node_test
