/*
 * Checks how a node tree is written by Code(), FormattedCode() and FastCode(), and that it parses
 * back to the same values. Code() writes the headers but leaves out empty attributes of elements.
 * The other two keep empty attributes and skip the headers, and FormattedCode() adds line breaks
 * and indentation. The last test holds all three to one rule: a value survives writing and
 * parsing.
 */
#include "Libs/services/xml/xml_node.h"
#include "html/markup/strings/fast_string.h"

#include "support/qstring_print.h"
#include "Libs/services/support/xml_values.h"

#include <gtest/gtest.h>

TEST(XmlWriter, EscapesTextAndAttributes)
{
    TXMLNode node;
    node.Name = "e";
    node.SetAttr("v", "a&b\"c<d>e");
    node.SetValue("x&y<z>\"");
    // In an attribute the quote is escaped and > is not; in text it is the other way round.
    EXPECT_EQ(node.Code(), "<e v=\"a&amp;b&quot;c&lt;d>e\">x&amp;y&lt;z>\"</e>");
    // What the writer escapes the parser reads back.
    auto again = TXMLNode::CreateDoc(node.Code());
    EXPECT_EQ(again->GetAttr("v"), "a&b\"c<d>e");
    EXPECT_EQ(again->Value(), "x&y<z>\"");
}

TEST(XmlWriter, EmptyAttributesOnlyInFastAndFormattedCode)
{
    auto doc = TXMLNode::CreateDoc(QStringLiteral("<a x=\"\"/>"));
    ASSERT_EQ(doc->Attributes().Count(), 1);
    EXPECT_EQ(doc->Code(), "<a/>");
    EXPECT_EQ(doc->FormattedCode(" "), "<a x=\"\"/>\r\n");
    TFastString fs(64);
    doc->FastCode(fs);
    EXPECT_EQ(fs.AsString(), "<a x=\"\"/>");
}

TEST(XmlWriter, FormattedCodeIndentsOneBlankPerLevel)
{
    auto doc = TXMLNode::CreateDoc(QStringLiteral("<r k=\"1\"><a><b/></a><c>t<d/></c><!--n--></r>"));
    // An element whose content starts with text gets no line break after its opening tag: t is
    // followed directly by the two blanks that indent d. The comment node gets neither indent nor
    // break.
    EXPECT_EQ(doc->FormattedCode(" "),
              "<r k=\"1\">\r\n"
              " <a>\r\n"
              "  <b/>\r\n"
              " </a>\r\n"
              " <c>t  <d/>\r\n"
              " </c>\r\n"
              "<!--n--></r>\r\n");
}

TEST(XmlWriter, HeadersAreWrittenOnlyByCode)
{
    auto doc = TXMLNode::CreateDoc(QStringLiteral("<?xml version=\"1.0\" x=\"\"?><!--c--><r/>"));
    // Unlike an element in Code(), a header keeps its empty attribute.
    EXPECT_EQ(doc->Headers->Nodes(0)->HeaderCode(), "<?xml version=\"1.0\" x=\"\" ?>");
    EXPECT_EQ(doc->Code(), "<?xml version=\"1.0\" x=\"\" ?><!--c--><r/>");
    EXPECT_EQ(doc->FormattedCode(" "), "<r/>\r\n");
}

TEST(XmlWriter, FastCodeWritesEveryAttributeAndNoHeaders)
{
    auto doc = TXMLNode::CreateDoc(
        QStringLiteral("<?xml version=\"1.0\"?><r a=\"\" b=\"&quot;\"><c d=\"\">x &amp; y</c><![CDATA[z]]></r>"));
    TFastString fs(16);
    fs.Add(QStringLiteral("before:"));
    doc->FastCode(fs);
    // FastCode appends, so the text already in the buffer stays in front.
    EXPECT_EQ(fs.AsString(), "before:<r a=\"\" b=\"&quot;\"><c d=\"\">x &amp; y</c><![CDATA[z]]></r>");
}

TEST(XmlWriter, EveryValueComesBackFromEveryWriter)
{
    for (const QString& value : RoundTripValues()) {
        TXMLNode row;
        row.Name = "R";
        row.SetAttr("v", value);
        TXMLNode* field = row.Nodes().AddSetValue("F", value);
        field->SetAttr("k", "1");
        row.Nodes().AddSetValue("G", QString()); // an empty neighbour
        TFastString fast(64);
        row.FastCode(fast);
        for (const QString& written : {row.Code(), fast.AsString(), row.FormattedCode(" ")}) {
            auto again = TXMLNode::CreateDoc(written);
            EXPECT_EQ(again->GetAttr("v"), value) << written.toStdString();
            // FormattedCode puts line breaks between elements; a count of 2 shows that they do not
            // come back as nodes of their own.
            ASSERT_EQ(again->Count(), 2) << written.toStdString();
            EXPECT_EQ(again->GetNodebyIndex(0)->Value(), value) << written.toStdString();
            // The value returns as a single child, not split into several.
            EXPECT_EQ(again->GetNodebyIndex(0)->Count(), 1) << written.toStdString();
            EXPECT_EQ(again->GetNodebyIndex(1)->Count(), 0) << written.toStdString();
            EXPECT_EQ(again->Code(), row.Code());
        }
    }
}
