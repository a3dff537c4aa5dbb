/*
 * Answers questions about a schema node by following its "type" or "ref" to a global declaration
 * and reading the children found there. Nothing is stored or changed, and the nodes returned
 * belong to the schema tree. IsUserType sorts a type name into built-in or the schema's own before
 * GlobalDeclaration looks it up, so a name can pass the first step and still find nothing.
 * ResolveRef raises for a missing target, while ResolveType returns null and leaves the message to
 * its caller.
 */
#include "Libs/inspector/xsd_types.h"

#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"

namespace framework {

namespace {

const QString kName = QStringLiteral("name");

} // namespace

TXMLNode* XSDChild(const TXMLNode& Node, const QString& Name)
{
    const TXMLNodeList* children = Node.NodesIfAny();
    if (!children)
        return nullptr;
    for (const auto& child : *children)
        if (child->NodeType == ntNode && child->Name == Name)
            return child.get();
    return nullptr;
}

TXMLNode* GlobalDeclaration(const TXMLNode& Node, const QString& Name)
{
    if (Name.isEmpty())
        return nullptr;
    return Node.Root()->NodebyAttr(kName, Name);
}

bool IsUserType(const TXMLNode& Node, const QString& Type, const QString& ns)
{
    if (Type.isEmpty())
        return false;
    // With the prefix "xsd:", "xsd:string" is built-in and "TCode" is the schema's own even if no
    // declaration bears that name, so callers must cope with a failed lookup.
    return ns.isEmpty() ? GlobalDeclaration(Node, Type) != nullptr : !Type.startsWith(ns);
}

TXMLNode& ResolveRef(TXMLNode& Decl, const QString&)
{
    const QString ref = Decl.GetAttr(QStringLiteral("ref"));
    if (ref.isEmpty())
        return Decl;
    if (TXMLNode* target = GlobalDeclaration(Decl, ref))
        return *target;
    throw Exception(QStringLiteral("Error in XSD Schema: referenced type %1 not found").arg(ref));
}

TXMLNode* ResolveType(TXMLNode& Decl, const QString& ns, QString* TypeText)
{
    const QString type = Decl.GetAttr(QStringLiteral("type"));
    // A user type wins over a "ref". A built-in type without a "ref" falls through to Decl itself,
    // and TypeText then keeps whatever the caller had in it.
    if (IsUserType(Decl, type, ns)) {
        if (TypeText)
            *TypeText = type;
        return GlobalDeclaration(Decl, type);
    }
    const QString ref = Decl.GetAttr(QStringLiteral("ref"));
    if (!ref.isEmpty()) {
        if (TypeText)
            TypeText->clear();
        return GlobalDeclaration(Decl, ref);
    }
    return &Decl;
}

QString TypeNotFoundMessage(const QString& Type)
{
    return QStringLiteral("Тип ") + Type + QStringLiteral(" не найден в схеме");
}

// With neither child present Base stays as it was, so GetBaseType can call this on nodes that
// derive from nothing. An extension hides a restriction beside it.
void ReadDerivation(const TXMLNode& Node, const QString& ns, TXSDBaseType& Base)
{
    if (const TXMLNode* extension = XSDChild(Node, ns + QStringLiteral("extension"))) {
        Base.BaseType = extension->GetAttr(QStringLiteral("base")).left(50);
        Base.Extension = true;
    } else if (const TXMLNode* restriction = XSDChild(Node, ns + QStringLiteral("restriction"))) {
        Base.BaseType = restriction->GetAttr(QStringLiteral("base")).left(50);
        Base.Restriction = true;
    }
}

TXSDBaseType GetBaseType(TXMLNode& Decl, const QString& ns)
{
    TXMLNode& decl = ResolveRef(Decl, ns);
    TXSDBaseType result;
    result.BaseType = decl.GetAttr(QStringLiteral("type")).left(50);
    const QString simpleType = ns + QStringLiteral("simpleType");
    const QString complexType = ns + QStringLiteral("complexType");
    const QString simpleContent = ns + QStringLiteral("simpleContent");
    if (result.BaseType.isEmpty()) {
        if (decl.Name == simpleType) {
            ReadDerivation(decl, ns, result);
        } else if (const TXMLNodeList* children = decl.NodesIfAny()) {
            for (const auto& child : *children) {
                if (child->NodeType != ntNode)
                    continue;
                if (child->Name == simpleType) {
                    ReadDerivation(*child, ns, result);
                    break;
                }
                if (child->Name == complexType) {
                    if (const TXMLNode* content = XSDChild(*child, simpleContent))
                        ReadDerivation(*content, ns, result);
                    // Overwrites the base just read: an inline complex type reports itself, for
                    // example as "xsd:complexType", while the flag from its simple content is
                    // kept.
                    result.BaseType = child->Name;
                    break;
                }
                if (child->Name == simpleContent)
                    ReadDerivation(*child, ns, result);
            }
        }
    }
    if (IsUserType(decl, result.BaseType, ns)) {
        // One level down to the base the named type derives from; the flags stay unset.
        if (const TXMLNode* global = GlobalDeclaration(decl, result.BaseType)) {
            // The name may belong to a global element, whose derivation sits inside its inline
            // complexType.
            if (global->Name == ns + QStringLiteral("element"))
                if (const TXMLNode* type = XSDChild(*global, complexType))
                    global = type;
            if (const TXMLNode* content = XSDChild(*global, simpleContent))
                global = content;
            TXSDBaseType derived;
            ReadDerivation(*global, ns, derived);
            // A "type" of "TCode" whose simpleType restricts "xsd:string" becomes "xsd:string". A
            // named type without a derivation, such as a plain sequence, keeps its own name.
            if (derived.Extension || derived.Restriction)
                result.BaseType = derived.BaseType;
        }
    }
    return result;
}

TXMLNode* FindEnumeration(TXMLNode& TypeNode, const QString& ns)
{
    // From the first missing level on, holder is null and the remaining steps fall through to a
    // null result.
    const TXMLNode* holder = &TypeNode;
    if (TypeNode.Name != ns + QStringLiteral("simpleType"))
        holder = XSDChild(TypeNode, ns + QStringLiteral("simpleType"));
    if (holder)
        holder = XSDChild(*holder, ns + QStringLiteral("restriction"));
    return holder ? XSDChild(*holder, ns + QStringLiteral("enumeration")) : nullptr;
}

} // namespace framework
