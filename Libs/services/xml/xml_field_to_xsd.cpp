// Field descriptions to XSD: the framework's simplified description of a field (its
// caption, type, list of values, pattern, nested fields) written as an XSD declaration.
#include "Libs/services/text/trim_text.h"
#include "Libs/services/xml/xml_node.h"

#include "platform/runtime/exception.h"

#include <vector>

namespace {

// Copied to the declaration in this order when not empty.
const char* const kCopiedAttributes[] = {
    "name",      "id",      "minOccurs", "maxOccurs",   "ref",   "master", "masterdisable",
    "highlight", "default", "semantic",  "multiselect", "upper", "customvalues"};

bool HasChildElements(const TXMLNode& node)
{
    for (const auto& child : node)
        if (child->NodeType == ntNode)
            return true;
    return false;
}

TXMLNode& AddElement(TXMLNode& parent, const QString& name)
{
    return *parent.Nodes().AddNode(name, QString());
}

// "xsd:simpleType/xsd:restriction" of strings, appended to Node.
TXMLNode& AddStringRestriction(TXMLNode& Node)
{
    TXMLNode& restriction = AddElement(AddElement(Node, QStringLiteral("xsd:simpleType")),
                                       QStringLiteral("xsd:restriction"));
    restriction.SetAttr(QStringLiteral("base"), QStringLiteral("xsd:string"));
    return restriction;
}

void AddFacet(TXMLNode& restriction, const QString& facet, const QString& value)
{
    AddElement(restriction, facet).SetAttr(QStringLiteral("value"), value);
}

// A field without nested fields: its list of values, or its pattern and length, as a
// restricted string type.
void AddSimpleType(const TXMLNode& field, TXMLNode& Node)
{
    const QString values = field.GetAttr(QStringLiteral("values"));
    if (!values.isEmpty()) {
        TXMLNode& restriction = AddStringRestriction(Node);
        for (QStringView entry : QStringView(values).split(u',')) {
            entry = framework::TrimText(entry);
            if (!entry.isEmpty())
                AddFacet(restriction, QStringLiteral("xsd:enumeration"), entry.toString());
        }
        return;
    }
    const QString pattern = field.GetAttr(QStringLiteral("template"));
    const QString maxLength = field.GetAttr(QStringLiteral("maxLength"));
    if (pattern.isEmpty() && maxLength.isEmpty())
        return;
    TXMLNode& restriction = AddStringRestriction(Node);
    if (!pattern.isEmpty())
        AddFacet(restriction, QStringLiteral("xsd:pattern"), pattern);
    if (!maxLength.isEmpty())
        AddFacet(restriction, QStringLiteral("xsd:maxLength"), maxLength);
}

// Everything of one field but its nested fields; answers the node that takes their
// declarations (null for a field without any).
TXMLNode* FillField(const TXMLNode& field, TXMLNode& Node)
{
    const QString caption = field.GetAttr(QStringLiteral("caption"));
    if (!caption.isEmpty())
        Node.SetNode(QStringLiteral("xsd:annotation/xsd:documentation"), caption);
    const QString type = field.GetAttr(QStringLiteral("type"));
    Node.SetAttr(QStringLiteral("type"), type);
    if (framework::TrimText(field.GetAttr(QStringLiteral("name"))).isEmpty() &&
        field.GetAttr(QStringLiteral("ref")).isEmpty())
        throw Exception(QStringLiteral("Имя раздела не может быть пустым"));
    for (const char* name : kCopiedAttributes) {
        const QString attrName = QLatin1StringView(name);
        if (const QString value = field.GetAttr(attrName); !value.isEmpty())
            Node.SetAttr(attrName, value);
    }
    if (field.GetAttr(QStringLiteral("required")) == QLatin1StringView("true"))
        Node.SetAttr(QStringLiteral("nillable"), QStringLiteral("false"));

    if (!HasChildElements(field)) {
        AddSimpleType(field, Node);
        return nullptr;
    }
    TXMLNode& complexType =
        Node.Name == QLatin1StringView("xsd:complexType") ? Node : AddElement(Node, QStringLiteral("xsd:complexType"));
    bool nestedFields = false;
    for (const auto& child : field)
        if (child->Name == QLatin1StringView("xsd:element") || child->Name == QLatin1StringView("xsd:attribute"))
            nestedFields = true;
    if (nestedFields)
        return &AddElement(complexType, QStringLiteral("xsd:sequence"));
    // Children that are no fields make a value of the field's type with more to it.
    TXMLNode& extension = AddElement(AddElement(complexType, QStringLiteral("xsd:simpleContent")),
                                     QStringLiteral("xsd:extension"));
    extension.SetAttr(QStringLiteral("base"), type);
    Node.SetAttr(QStringLiteral("type"), QString());
    return &extension;
}

struct TPendingField
{
    const TXMLNode* field;
    TXMLNode* container; // where the field's declaration is appended
};

void PushChildFields(const TXMLNode& field, TXMLNode* container, std::vector<TPendingField>& pending)
{
    if (!container)
        return;
    const TXMLNodeList* children = field.NodesIfAny();
    for (int i = children->Count() - 1; i >= 0; --i)
        if (children->Nodes(i)->NodeType == ntNode)
            pending.push_back({children->Nodes(i), container});
}

} // namespace

void TXMLNode::FieldToXSD(TXMLNode& Node) const
{
    // Each nested field is declared, with everything below it, before its next sibling,
    // as a recursive walk would; a stack of its own lets descriptions of any depth through.
    std::vector<TPendingField> pending;
    PushChildFields(*this, FillField(*this, Node), pending);
    while (!pending.empty()) {
        const TPendingField next = pending.back();
        pending.pop_back();
        TXMLNode& declaration = AddElement(*next.container, next.field->Name);
        PushChildFields(*next.field, FillField(*next.field, declaration), pending);
    }
}
