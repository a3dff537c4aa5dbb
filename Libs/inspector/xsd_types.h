#pragma once

#include <QString>

class TXMLNode;

// Reading the subset of XSD the row editors understand. Every XSD name is compared as the
// schema's prefix ("xsd:", "xs:" or empty, see TXMLNode::NameSpace) followed by the local
// name, case-sensitively. Named types and referenced declarations are looked up among the
// children of the schema's root only (global declarations).
namespace framework {

// The base type of a declaration, filled by GetBaseType.
struct TXSDBaseType
{
    QString BaseType;         // a prefixed type name, at most 50 characters
    bool Extension = false;   // the base was read from an extension
    bool Restriction = false; // the base was read from a restriction
};

// The direct child of Node named Name; null when there is none.
TXMLNode* XSDChild(const TXMLNode& Node, const QString& Name);
// The child of Node's root whose "name" is Name; null for an empty Name or none.
TXMLNode* GlobalDeclaration(const TXMLNode& Node, const QString& Name);
// Whether Type names a type of the schema rather than a built-in one: a non-empty name
// that does not start with the prefix. Without a prefix every name would start with it,
// so there a name is the schema's own when a global declaration of that name exists.
bool IsUserType(const TXMLNode& Node, const QString& Type, const QString& ns);

// The global declaration Decl's "ref" names, else Decl itself. A missing target raises
// "Error in XSD Schema: referenced type <ref> not found".
TXMLNode& ResolveRef(TXMLNode& Decl, const QString& ns);
// The node that describes Decl's type: the global type a user "type" names, else the
// global declaration "ref" names, else Decl. Null when the named target is missing;
// TypeText then receives the type that was asked for (empty for a missing ref target).
TXMLNode* ResolveType(TXMLNode& Decl, const QString& ns, QString* TypeText = nullptr);
// The message for a type that is not in the schema.
QString TypeNotFoundMessage(const QString& Type);

// The base of an extension child of Node, else of its restriction child, with the flag
// that says which it was.
void ReadDerivation(const TXMLNode& Node, const QString& ns, TXSDBaseType& Base);
// The base type of a declaration: its own "type", else what its simple type, complex type
// or simple content derive from; a user type is followed one level to its own base.
// Raises ResolveRef's error for a missing ref target.
TXSDBaseType GetBaseType(TXMLNode& Decl, const QString& ns);

// The first enumeration under TypeNode's restriction (under its simpleType unless TypeNode
// is one); null when there is none.
TXMLNode* FindEnumeration(TXMLNode& TypeNode, const QString& ns);

} // namespace framework
