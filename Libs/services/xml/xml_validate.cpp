// The structure check of a document against a compact element-type schema.
//
// The schema's children define element types, each found by its "name". Inside a
// definition, "Attribute" entries point by "type" at an attribute definition of the same
// element type ("name", "required" "yes", "dt:type" "enumeration" with blank-separated
// "dt:values", or "boolean"); "element" entries count the children named by "type"
// between "minOccurs" and "maxOccurs" ("*": no upper bound); "group" entries hold more
// "element" entries. Names compare exactly.
#include "Libs/services/xml/xml_node.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"

#include <vector>

namespace {

// The first child of parent whose "name" is name. An empty name finds nothing, so that
// nodes without a name (text) and entries without a "type" never meet a definition
// that merely lacks the attribute.
const TXMLNode* DefinitionNamed(const TXMLNode& parent, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    for (const auto& child : parent)
        if (child->NodeType == ntNode && child->GetAttr(QStringLiteral("name")) == name)
            return child.get();
    return nullptr;
}

void CheckAttribute(const TXMLNode& element, const TXMLNode& definition, const TXMLNode& entry)
{
    const QString type = entry.GetAttr(QStringLiteral("type"));
    const TXMLNode* attrDef = DefinitionNamed(definition, type);
    if (!attrDef)
        throw Exception(QStringLiteral("Error in schema: unknown attribute type %1 in element %2")
                            .arg(type, element.Name));
    const QString attrName = attrDef->GetAttr(QStringLiteral("name"));
    const QString value = element.GetAttr(attrName);
    if (value.isEmpty()) {
        if (attrDef->GetAttr(QStringLiteral("required")) == QLatin1StringView("yes"))
            throw Exception(QStringLiteral("Required attribute %1 missed in element %2").arg(attrName, element.Name));
        return;
    }
    const QString valueType = attrDef->GetAttr(QStringLiteral("dt:type"));
    if (valueType == QLatin1StringView("enumeration")) {
        // A whole word of the list: the value and the list, each between two blanks.
        const QString words = u' ' + attrDef->GetAttr(QStringLiteral("dt:values")) + u' ';
        if (!words.contains(u' ' + value + u' '))
            throw Exception(QStringLiteral("Wrong enumerated attribute %1 value: \"%2\" in element %3")
                                .arg(attrName, value, element.Name));
    } else if (valueType == QLatin1StringView("boolean")) {
        if (value != QLatin1StringView("0") && value != QLatin1StringView("1"))
            throw Exception(QStringLiteral("Wrong boolean attribute %1 value: \"%2\" in element %3")
                                .arg(attrName, value, element.Name));
    }
}

void CheckCount(const TXMLNode& element, const TXMLNode& entry)
{
    const QString type = entry.GetAttr(QStringLiteral("type"));
    int n = 0;
    for (const auto& child : element)
        if (child->NodeType == ntNode && child->Name == type)
            ++n;
    // The upper bound is read only once the lower one is met; either may raise
    // EConvertError when it is no number.
    bool ok = n >= StrToInt(entry.GetAttr(QStringLiteral("minOccurs")));
    if (ok) {
        const QString maxOccurs = entry.GetAttr(QStringLiteral("maxOccurs"));
        ok = maxOccurs == QLatin1StringView("*") || n <= StrToInt(maxOccurs);
    }
    if (!ok)
        throw Exception(QStringLiteral("Invalid SubElement %1 count (%2) in element %3")
                            .arg(type, QString::number(n), element.Name));
}

void CheckElement(const TXMLNode& element, const TXMLNode& definition)
{
    for (const auto& entry : definition) {
        if (entry->Name == QLatin1StringView("Attribute")) {
            CheckAttribute(element, definition, *entry);
        } else if (entry->Name == QLatin1StringView("element")) {
            CheckCount(element, *entry);
        } else if (entry->Name == QLatin1StringView("group")) {
            for (const auto& member : *entry)
                if (member->Name == QLatin1StringView("element"))
                    CheckCount(element, *member);
        }
    }
}

} // namespace

void TXMLNode::Validate(const TXMLNode& Schema) const
{
    // Pre-order with a stack of its own, so that the first violation in document order is
    // the one raised and a tree of any depth is checked without deep recursion. The
    // children of an element without a definition are not visited.
    std::vector<const TXMLNode*> pending{this};
    while (!pending.empty()) {
        const TXMLNode* element = pending.back();
        pending.pop_back();
        const TXMLNode* definition = DefinitionNamed(Schema, element->Name);
        if (!definition)
            continue;
        CheckElement(*element, *definition);
        const TXMLNodeList* children = element->NodesIfAny();
        if (!children)
            continue;
        for (int i = children->Count() - 1; i >= 0; --i)
            if (children->Nodes(i)->NodeType == ntNode)
                pending.push_back(children->Nodes(i));
    }
}
