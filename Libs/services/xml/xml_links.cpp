// Links between two trees: a node's Data points at its counterpart in another tree.
#include "Libs/services/xml/xml_node.h"

#include <vector>

void TXMLNode::SetLinks(const QString& LinkNode, const QString& LinkAttr, const TXMLNode* Linked,
                        const QString& LinkedAttr)
{
    // Iterative, so that a tree of any depth is linked without deep recursion.
    std::vector<const TXMLNode*> pending{this};
    while (!pending.empty()) {
        const TXMLNode* node = pending.back();
        pending.pop_back();
        for (const auto& child : *node) {
            // Children with children of their own are linked too, whatever their name.
            if (child->Count() > 0)
                pending.push_back(child.get());
            if (child->Name != LinkNode)
                continue;
            const QString value = child->GetAttr(LinkAttr);
            if (!value.isEmpty())
                child->Data = Linked ? Linked->NodebyAttr(LinkedAttr, value) : nullptr;
        }
    }
}
