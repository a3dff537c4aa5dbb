#pragma once

#include "Libs/inspector/prop_editor.h"

#include <memory>

class TXMLNode;

namespace framework {

class IRowControl;
class TXSDSchemaEditor;

// Emits the rows of Decl's content against the data node Node, in schema order: a row
// per attribute declaration (on Node itself), a row per occurrence of an element among
// Node's children from position Index on (at most maxOccurs, "unbounded" being 10,000),
// and a row for Node itself per named complexType. A required element that is missing at
// Index is made from its declaration (CreateXMLTemplate) and inserted in schema order
// first, unless Node's children have all been passed. With a filter in Control, element
// rows appear only for nodes whose path the filter holds. Declarations named "." tell the
// control it shows groups. Index advances over the children met, across the recursion.
// A type the schema lacks raises "Тип <type> не найден в схеме"; a missing ref target
// gives no rows; containers nested deeper than 32 levels (a schema whose container refers
// back to itself) give no rows either.
void WalkDeclaration(TXMLNode& Decl, TXMLNode& Node, int& Index, TXSDSchemaEditor* AParent, IRowControl& Control,
                     const TPropEnumProc& EnumProc, void* Data);

// The rows of a whole schema against the grid's node, handed to Control.InsertRow.
void WalkSchema(TXMLNode& SchemaRoot, TXMLNode& Node, IRowControl& Control, void* Data = nullptr);

// Puts NewNode among Node's children where Decl's content expects it: after the
// occurrences of the elements before it, while its own element has fewer than maxOccurs
// there (inside a choice only where it already occurs, or into an empty node). Answers
// the placed node, or null when no place was found (NewNode is then freed).
TXMLNode* InsertInSchemaOrder(TXMLNode& Decl, TXMLNode& Node, std::unique_ptr<TXMLNode> NewNode);

} // namespace framework
