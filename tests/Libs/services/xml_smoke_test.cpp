/*
 * Parses an attribute, a child and text, then writes them unchanged.
 */
#include "Libs/services/xml_node.h"
#include <gtest/gtest.h>
TEST(XmlSmoke, Parses) { auto d = TXMLNode::CreateDoc("<a x=\"1\"><b/>t</a>"); EXPECT_EQ(d->Code(), "<a x=\"1\"><b/>t</a>"); }
