#pragma once

#include <QString>

class TXMLNode;

namespace framework {

// A dictionary name with its parameters filled in: "NAME(p1, p2)" becomes NAME followed
// by the parameters' values joined with "," in parentheses, or NAME alone when there are
// no parameters or every value is empty (leading empty values are dropped). A parameter
// in quotes ('x') is the literal between them; one starting with "../" is the value at
// the rest of the path from the parent of RowNode (empty without a parent); any other is
// the value at that path from CurNode (empty without one).
QString ExpandDictionaryName(const QString& Name, const TXMLNode& RowNode, const TXMLNode* CurNode);

} // namespace framework
