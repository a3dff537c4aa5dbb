#pragma once

#include "Libs/services/xml/xml_node.h"

#include <QString>
#include <vector>

namespace framework {

// Reading the elements of a pipeline configuration: text and comments between them do
// not count, and names compare exactly.

// The first child element of Node named Name; null when there is none (or no Node).
inline TXMLNode* ChildElement(const TXMLNode* Node, const QString& Name)
{
    if (!Node || !Node->NodesIfAny())
        return nullptr;
    for (const auto& child : *Node->NodesIfAny())
        if (child->NodeType == ntNode && child->Name == Name)
            return child.get();
    return nullptr;
}

// The child elements of Node, in order; none for no Node.
inline std::vector<TXMLNode*> ChildElements(const TXMLNode* Node)
{
    std::vector<TXMLNode*> elements;
    if (Node && Node->NodesIfAny())
        for (const auto& child : *Node->NodesIfAny())
            if (child->NodeType == ntNode)
                elements.push_back(child.get());
    return elements;
}

} // namespace framework
