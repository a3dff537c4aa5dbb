#include "Libs/services/xml/xml_node.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A node class larger than TXMLNode: it must not be placed in a node-sized slot.
class TWideNode : public TXMLNode
{
public:
    TWideNode() { std::memset(Extra, 0x5A, sizeof Extra); }
    char Extra[512];
};

} // namespace

// Enough nodes to fill several slabs; every other one is freed and made again, so freed
// slots are reused and full slabs take slots again. No two live nodes may share memory,
// and every live node keeps what was written into it.
TEST(XmlNodePool, ManyNodesFreedAndMadeAgainKeepTheirOwnMemory)
{
    const int count = 40000;
    std::vector<std::unique_ptr<TXMLNode>> nodes;
    for (int i = 0; i < count; ++i) {
        nodes.push_back(i % 1000 == 1 ? std::make_unique<TWideNode>() : std::make_unique<TXMLNode>());
        nodes.back()->Name = QString::number(i);
    }
    for (int i = 0; i < count; i += 2)
        nodes[size_t(i)].reset();
    for (int i = 0; i < count; i += 2) {
        nodes[size_t(i)] = std::make_unique<TXMLNode>();
        nodes[size_t(i)]->Name = QStringLiteral("again %1").arg(i);
    }
    std::unordered_set<const TXMLNode*> seen;
    for (int i = 0; i < count; ++i) {
        const TXMLNode* node = nodes[size_t(i)].get();
        ASSERT_TRUE(seen.insert(node).second) << i;
        ASSERT_EQ(node->Name, i % 2 ? QString::number(i) : QStringLiteral("again %1").arg(i));
        if (auto* wide = dynamic_cast<const TWideNode*>(node)) {
            EXPECT_EQ(wide->Extra[0], 0x5A);
            EXPECT_EQ(wide->Extra[sizeof wide->Extra - 1], 0x5A);
        }
    }
    // Once every slab has emptied, nodes are still made and freed.
    nodes.clear();
    auto node = std::make_unique<TXMLNode>();
    node->SetAttr(u"a"_s, u"1"_s);
    EXPECT_EQ(node->GetAttr(u"a"_s), u"1"_s);
}
