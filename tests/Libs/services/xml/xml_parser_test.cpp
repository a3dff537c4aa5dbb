/*
 * Feeds short XML texts to the parser behind TXMLNode and checks the tree, the text written back
 * by Code() or the message of the exception. The first tests pin the error messages and the
 * decoding of entities, later ones cover blanks, prolog items, open elements, HTML mode and the
 * depth limit. The tokenizer is also called on its own, where a position passed by reference
 * carries the state from one call to the next. A derived node class at the end shows that the
 * parser builds its nodes through NewNode.
 */
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_parser.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

// The message of the exception that parsing `code` as a document raises.
QString ParseError(const QString& code, bool htmlMode = false)
{
    // The parsed tree is dropped at once, since only the exception matters. An exception that is
    // not an Exception passes through and fails the test.
    try {
        if (htmlMode)
            TXMLNode::CreateHTML(code);
        else
            TXMLNode::CreateDoc(code);
    } catch (const Exception& e) {
        return e.Message();
    }
    // A text that no parser message equals, so an input that parses by mistake shows up as a
    // mismatch.
    return QStringLiteral("(no error)");
}

} // namespace

TEST(XmlParser, ErrorTextsCarryTheirSlices)
{
    // The lengths are what remains of a filler inside the slice. For x48 the "/" stands at index
    // 89, the slice starts at 89 - 51 = 38 and the filler ends at index 85, which leaves 48
    // characters. A longer filler gives the same result, a filler shorter than the remainder does
    // not.
    const QString x16(16, u'x'), x19(19, u'x'), x48(48, u'x'), x101(101, u'x');
    struct Case { QString code, message; };
    const Case cases[] = {
        // Single quotes and a blank after "=" are illegal symbols; the slice starts one
        // character before the offending one and is 20 characters long.
        {"<element attribute='value' other=\"x\" more=\"y\"/>", "19 :Illegal symbol in XML:='value' other=\"x\" m"},
        {"<a x= \"1\"/>", "5 :Illegal symbol in XML:= \"1\"/>"},
        {"<a\tx=\"1\"/>", "2 :Illegal symbol in XML:a\tx=\"1\"/>"},
        {u"<ы/>"_qs, u"1 :Illegal symbol in XML:<ы/>"_qs},
        // 50 characters from 21 before the position behind the bare value.
        {"<a b=\"" + QString(40, u'x') + "\" c=d e=\"f\"/>", "Attribute value expected: " + x16 + "\" c=d e=\"f\"/>"},
        // 100 characters from 51 before the character that is not "=".
        {"<a b=\"" + QString(80, u'x') + "\" c/>", "= expected:" + x48 + "\" c/>"},
        // 200 characters from 21 before the position behind the token.
        {"<a>" + QString(30, u'x') + "<>", "Tag name expected: " + x19 + "<>"},
        {"</a>", "Tag name expected: </a>"},
        // 200 characters from 101 before "</".
        {"<a><b>" + QString(150, u'x') + "</a></b>", "Tag order error. Tag: \"b\" code: " + x101 + "</a></b>"},
        {"<ab><a></ab>", "Tag order error. Tag: \"a\" code: <ab><a></ab>"},
        {"<a></A>", "Tag order error. Tag: \"a\" code: <a></A>"},
        {"<a x=\"1/>", "Unterminated attribute"},
        {"<a x=\"1\"", "> expected"},
        {"<a ", "> expected"},
        {"<a></a x>", "> expected"},
        {"<!-- open", "Unclosed Comment in XML"},
        {"<?xml version=\"1.0\"<a/>", "Unclosed XML header"},
        {"<?xml version =\"1.0\"?><a/>", "= expected"},
        {" <a/>", "< expected"},
        {u"\uFEFF<a/>"_qs, "< expected"},
        {"text<a/>", "< expected"},
        {"<?xml version=\"1.0\"?>", "< expected"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.code), c.message) << c.code.toStdString();
}

TEST(XmlParser, ReadsElementsAttributesAndIgnoresTrailingText)
{
    auto doc = TXMLNode::CreateDoc(QStringLiteral("<a x=\"1\"/>"));
    EXPECT_EQ(doc->Name, "a");
    EXPECT_EQ(doc->NodeType, ntNode);
    ASSERT_EQ(doc->Attributes().Count(), 1);
    EXPECT_EQ(doc->Attributes()[0]->NodeType, ntAttr);
    // An attribute points back to its element, although it is not counted among the children.
    EXPECT_EQ(doc->Attributes()[0]->Parent, doc.get());
    EXPECT_EQ(doc->GetAttr("x"), "1");
    EXPECT_EQ(doc->Count(), 0);

    // A blank before "=" is accepted; duplicates stay and lookups find the first.
    doc = TXMLNode::CreateDoc(QStringLiteral("<a x =\"1\" x=\"2\"\r\n/>"));
    EXPECT_EQ(doc->Attributes().Count(), 2);
    EXPECT_EQ(doc->GetAttr("x"), "1");

    TXMLNode node;
    const QString code = QStringLiteral("<a><b/></a> trailing <c>");
    int pos = 0;
    node.ParseXML(code, pos);
    // The position ends right behind the root: 3 characters for <a>, 4 for <b/> and 4 for </a>.
    // The rest is not looked at, so the open <c> raises nothing.
    EXPECT_EQ(pos, 11);
    EXPECT_EQ(node.Count(), 1);
}

TEST(XmlParser, DecodesEntitiesAndReferencesInTextAndAttributesAlike)
{
    struct Case
    {
        const char* Written;
        QString Read;
    };
    // References may be decimal or hexadecimal, with "x" or "X": 65 is A, hex 42 is B, hex 43 is
    // C. U+1F600 does not fit into one QChar and must arrive as a surrogate pair, which fromUcs4
    // builds for the expected text.
    const Case cases[] = {
        {"&lt;&gt;&amp;&quot;&apos;", QStringLiteral("<>&\"'")},
        {"&#65;&#x42;&#X43;&#1103;&#x1F600;", QStringLiteral("ABCя") + QString::fromUcs4(U"\U0001F600")},
        {"&amp;lt; &amp;#65;", QStringLiteral("&lt; &#65;")}, // one pass: no double decoding
        // Unknown entities and references to no character stay as written.
        {"&nbsp; &#0; &#xD800; &#x110000; &#; &#x; &#12a; & ; a&b", QStringLiteral("&nbsp; &#0; &#xD800; &#x110000; &#; &#x; &#12a; & ; a&b")},
        {"&&gt;&lt", QStringLiteral("&>&lt")},
        // The longest reference there is, and a ";" too far away to end an entity.
        {"&#x00000041; &amp &&&&&&&&&&&&;", QStringLiteral("A &amp &&&&&&&&&&&&;")},
    };
    for (const Case& c : cases) {
        // The same text goes between the quotes and between the tags, so both paths must decode
        // alike. A new case may not hold a bare quote or "<", which would end the attribute or
        // open a tag.
        const QString written = QString::fromUtf8(c.Written);
        auto doc = TXMLNode::CreateDoc(QStringLiteral("<a v=\"") + written + QStringLiteral("\">") + written +
                                       QStringLiteral("</a>"));
        EXPECT_EQ(doc->GetAttr("v"), c.Read) << c.Written;
        EXPECT_EQ(doc->Value(), c.Read) << c.Written;
    }
}

TEST(XmlParser, BlankTextIsAValueOnlyWhereItIsTheWholeContent)
{
    auto doc = TXMLNode::CreateDoc(
        QStringLiteral("<a>\r\n  <b> </b>\r\n\t <c> x &amp; y </c><d>\r\n\t</d><e/><f>  <!-- c -->  </f><g>  <h/>  </g>  "
                       "<i>   "));
    ASSERT_EQ(doc->Count(), 7); // blank text between the tags makes no node
    // Indexes 0 to 6 are b, c, d, e, f, g and i; h does not count, as it is a child of g.
    const auto value = [&](int i) { return doc->GetNodebyIndex(i)->Value(); };
    EXPECT_EQ(value(0), " ");
    EXPECT_EQ(value(1), " x & y "); // untrimmed
    EXPECT_EQ(value(2), "\r\n\t");
    EXPECT_EQ(doc->GetNodebyIndex(3)->Count(), 0);
    EXPECT_EQ(doc->GetNodebyIndex(4)->Count(), 1); // beside a comment blanks stay layout
    EXPECT_EQ(doc->GetNodebyIndex(5)->Count(), 1);
    EXPECT_EQ(value(6), "   "); // an element the text leaves open keeps its blanks too
}

TEST(XmlParser, CDataCommentsAndProcessingInstructionsInContent)
{
    auto doc = TXMLNode::CreateDoc(
        QStringLiteral("<a><!-- note --><![CDATA[<x>&amp;]]><?pi k=\"v\"?><b/></a>"));
    // The comment, the CDATA section and b are the three children; the processing instruction gets
    // no index of its own.
    ASSERT_EQ(doc->Count(), 3);
    EXPECT_EQ(doc->GetNodebyIndex(0)->NodeType, ntComment);
    EXPECT_EQ(doc->GetNodebyIndex(0)->Value(), " note ");
    EXPECT_EQ(doc->GetNodebyIndex(1)->NodeType, ntCData);
    EXPECT_EQ(doc->GetNodebyIndex(1)->Name, "#cdata-section");
    // The comment's text is not part of the value, and "&amp;" inside CDATA stays undecoded.
    EXPECT_EQ(doc->Value(), "<x>&amp;");
    // The processing instruction belongs to the element that follows it.
    const TXMLNode* b = doc->GetNodebyIndex(2);
    EXPECT_EQ(b->Name, "b");
    ASSERT_TRUE(b->Headers);
    EXPECT_EQ(b->Headers->Nodes(0)->GetAttr("k"), "v");
    // Code() puts a blank before "?>", so the output differs there from the input.
    EXPECT_EQ(doc->Code(), "<a><!-- note --><![CDATA[<x>&amp;]]><?pi k=\"v\" ?><b/></a>");
}

TEST(XmlParser, PrologItemsBecomeHeaders)
{
    auto doc = TXMLNode::CreateDoc(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<!-- made by hand -->\r\n<root a=\"1\"/>"));
    EXPECT_EQ(doc->Name, "root");
    ASSERT_TRUE(doc->Headers);
    // The declaration and the comment are the two headers; the line breaks between them leave no
    // node and are gone from Code().
    ASSERT_EQ(doc->Headers->Count(), 2);
    const TXMLNode* decl = doc->Headers->Nodes(0);
    EXPECT_EQ(decl->NodeType, ntNode);
    EXPECT_EQ(decl->Name, "xml");
    // The encoding is kept as a plain attribute. The text is already a QString here, so nothing is
    // converted by it.
    EXPECT_EQ(decl->GetAttr("encoding"), "windows-1251");
    EXPECT_EQ(doc->Headers->Nodes(1)->NodeType, ntComment);
    EXPECT_EQ(doc->Headers->Nodes(1)->Value(), " made by hand ");
    EXPECT_EQ(doc->Code(),
              "<?xml version=\"1.0\" encoding=\"windows-1251\" ?><!-- made by hand --><root a=\"1\"/>");
}

TEST(XmlParser, DocumentTypeDeclarationIsSkipped)
{
    // The ">" inside the quoted "a>b" and the one that ends the ENTITY lie within the brackets and
    // must not end the declaration. Only the ">" after "]" does.
    auto doc = TXMLNode::CreateDoc(
        QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE r [ <!ENTITY e \"a>b\"> ]>\n<r x=\"1\"><c/></r>"));
    EXPECT_EQ(doc->Name, "r");
    EXPECT_EQ(doc->GetAttr("x"), "1");
    EXPECT_EQ(doc->Count(), 1);
    EXPECT_EQ(ParseError("<!DOCTYPE r [ "), "> expected");
}

TEST(XmlParser, ClosingTagsNeedTheWholeName)
{
    EXPECT_EQ(ParseError("<a><b></a>"), "Tag order error. Tag: \"b\" code: <a><b></a>");
    // Blanks may follow the name of a closing tag.
    auto doc = TXMLNode::CreateDoc(QStringLiteral("<ab><a></a \r\n></ab>"));
    // The name "a" is also the start of "ab", so a comparison by prefix would mix up the two
    // closing tags. An element without content is written in the short form.
    EXPECT_EQ(doc->Code(), "<ab><a/></ab>");
}

TEST(XmlParser, ElementsLeftOpenAtTheEndAreComplete)
{
    auto doc = TXMLNode::CreateDoc(QStringLiteral("<a><b>text"));
    ASSERT_EQ(doc->Count(), 1);
    EXPECT_EQ(doc->GetNodebyIndex(0)->Value(), "text");
    EXPECT_EQ(doc->Code(), "<a><b>text</b></a>");

    // A whole-document parse tells a root that ended in the text from one the text left open.
    struct Case
    {
        const char* Code;
        bool Closed;
    };
    // "<a></a" stops before its ">" and counts as left open, while "</a x>" raises an error. In
    // the last case the open CDATA section swallows the end tag, so the root never closes.
    const Case cases[] = {
        {"<a/>", true},
        {"<?xml version=\"1.0\"?><!-- c --><a x=\"1\"><b/>t</a \r\n>", true},
        {"<a></a><!-- after the root -->", true},
        {"<a><a></a>", false}, // the inner element's end tag is not the root's
        {"<a><b>text", false},
        {"<a><b/>", false},
        {"<a></a", false},
        {"<a><![CDATA[</a>", false},
    };
    for (const Case& c : cases) {
        TXMLNode root;
        EXPECT_EQ(ParseXMLDocument(root, QString::fromLatin1(c.Code)), c.Closed) << c.Code;
        // False is no failure: the root has been filled in either way, and the caller decides
        // whether an open root is acceptable.
        EXPECT_EQ(root.Name, QStringLiteral("a")) << c.Code;
    }
}

TEST(XmlParser, UnquotedValuesOnlyInHtmlMode)
{
    EXPECT_EQ(ParseError("<a x=1 y=\"2\"/>"), "Attribute value expected: <a x=1 y=\"2\"/>");
    auto doc = TXMLNode::CreateHTML(QStringLiteral("<a x=1 y=\"2\"><b c=d/></a>"));
    EXPECT_EQ(doc->GetAttr("x"), "1");
    // The mode passes from the root to its children; without it c=d would raise the error checked
    // above. The bare value ends before "/", so it reads "d".
    EXPECT_TRUE(doc->GetNodebyIndex(0)->HTMLMode);
    EXPECT_EQ(doc->GetNodebyIndex(0)->GetAttr("c"), "d");
}

TEST(XmlParser, NestingIsLimited)
{
    // Only start tags are written, which works because elements left open at the end of the text
    // are complete.
    auto nested = [](int levels) {
        QString code;
        for (int i = 0; i < levels; ++i)
            code += QStringLiteral("<n>");
        return code;
    };
    auto doc = TXMLNode::CreateDoc(nested(MaxXMLDepth));
    // The root is level 1, so the count starts there and grows by one for each first child.
    int depth = 1;
    for (const TXMLNode* n = doc.get(); n->Count() > 0; n = n->GetNodebyIndex(0))
        ++depth;
    EXPECT_EQ(depth, MaxXMLDepth);
    EXPECT_EQ(ParseError(nested(MaxXMLDepth + 1)), "XML nesting is deeper than 1000 levels");
    // Far beyond the limit the outcome is the same message, so the depth of the input does not
    // decide how deep the parser goes.
    EXPECT_EQ(ParseError(nested(200000)), "XML nesting is deeper than 1000 levels");
}

TEST(XmlParser, TokenizerKinds)
{
    const QString code = QStringLiteral(">/!?\"a&lt;&quot;&amp;lt;\"name-1.x:y z");
    // Never reset between the calls: each one starts where the last one stopped, so the order of
    // the checks follows the text.
    int pos = 0;
    QString value = QStringLiteral("untouched");
    const TXMLTokenKind expected[] = {xtClose, xtSlash, xtBang, xtQuestion};
    for (TXMLTokenKind kind : expected)
        EXPECT_EQ(ReadXMLToken(code, pos, value), kind);
    // Tokens of a single sign leave the value alone, so callers may not take it as cleared.
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(ReadXMLToken(code, pos, value), xtValue);
    EXPECT_EQ(value, "a<\"&lt;");
    EXPECT_EQ(ReadXMLToken(code, pos, value), xtName);
    EXPECT_EQ(value, "name-1.x:y");
    pos = static_cast<int>(code.size());
    // The kind alone does not prove that a name was read. The value still holds the previous name,
    // so a caller has to look at the position to notice the end.
    EXPECT_EQ(ReadXMLToken(code, pos, value), xtName); // at the end: nothing read
    EXPECT_EQ(value, "name-1.x:y");
    EXPECT_EQ(pos, code.size());
    for (QChar c : u"$%*-.0:@AZ_az\u00C0\u00FF"_qs)
        EXPECT_TRUE(IsXMLNameChar(c)) << int(c.unicode());
    // Many of these are direct neighbours of accepted characters: ";" follows ":", "[" follows
    // "Z", "{" follows "z", and U+00BF and U+0100 enclose the range from U+00C0 to U+00FF. A limit
    // shifted by one fails here. U+044B is the letter rejected in the error cases.
    for (QChar c : u"#&'(+,;=[^`{~\u00BF\u0100\u044B"_qs)
        EXPECT_FALSE(IsXMLNameChar(c)) << int(c.unicode());
}

namespace {

class TTaggedNode : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // The parser asks the node at hand for each new node, so this override must return the derived
    // type again; otherwise the chain would break at the first level.
    std::unique_ptr<TXMLNode> NewNode(TXMLNode* AParent) const override
    {
        return std::make_unique<TTaggedNode>(QString(), AParent, false);
    }
};

} // namespace

TEST(XmlParser, DerivedClassesCreateTheirOwnChildren)
{
    TTaggedNode doc;
    int pos = 0;
    doc.ParseXML(u"<a x=\"1\"><b>t</b></a>", pos);
    const TXMLNode* b = doc.GetNodebyIndex(0);
    // An element, a text node below it and an attribute are checked in turn, as all three have to
    // come from NewNode.
    EXPECT_NE(dynamic_cast<const TTaggedNode*>(b), nullptr);
    EXPECT_NE(dynamic_cast<const TTaggedNode*>(b->GetNodebyIndex(0)), nullptr);
    EXPECT_NE(dynamic_cast<const TTaggedNode*>(doc.Attributes()[0]), nullptr);
}
