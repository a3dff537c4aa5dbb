/*
 * Checks that SetLinks stores in the Data of each matching node a pointer to the node of another
 * tree whose code equals the link's attribute. The second call, without a target tree, shows that
 * old links do not survive.
 */
#include "Libs/services/xml/xml_node.h"

#include <gtest/gtest.h>

#include <memory>

namespace xml_links_test {

namespace {

std::unique_ptr<TXMLNode> Doc(const char* code)
{
    return TXMLNode::CreateDoc(QString::fromUtf8(code));
}

} // namespace

TEST(XmlLinks, PointsEachLinkAtItsTarget)
{
    const auto targets = Doc("<t><item code=\"a\"/><item code=\"b\"/></t>");
    const auto doc = Doc("<r>"
                         "<ref to=\"b\"/>"
                         "<ref to=\"\"/>"           // no link: Data stays
                         "<ref to=\"zz\"/>"         // no target: null
                         "<other to=\"a\"/>"        // another name: not linked
                         "<group><inner><ref to=\"a\"/></inner></group>"
                         "</r>");
    // Its address is neither null nor a node, so an untouched Data can be told from a cleared one.
    int marker = 0;
    for (const auto& child : *doc)
        child->Data = &marker;
    // The loop above reaches direct children only, so the deeper link is marked separately.
    TXMLNode* nested = doc->NodebyName("group/inner/ref", false, QString(), false);
    nested->Data = &marker;

    doc->SetLinks("ref", "to", targets.get(), "code");

    EXPECT_EQ(doc->GetNodebyIndex(0)->Data, targets->GetNodebyIndex(1));
    EXPECT_EQ(doc->GetNodebyIndex(1)->Data, &marker);
    EXPECT_EQ(doc->GetNodebyIndex(2)->Data, nullptr);
    EXPECT_EQ(doc->GetNodebyIndex(3)->Data, &marker);
    EXPECT_EQ(nested->Data, targets->GetNodebyIndex(0));

    // Without a tree to link to, every link is cleared.
    doc->SetLinks("ref", "to", nullptr, "code");
    EXPECT_EQ(doc->GetNodebyIndex(0)->Data, nullptr);
    EXPECT_EQ(nested->Data, nullptr);
}

} // namespace xml_links_test
