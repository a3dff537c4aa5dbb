#pragma once

#include "Libs/services/xml/xml_node.h"

#include <memory>

namespace framework {

// A skeleton instance of an XSD element declaration: Schema is the declaration of the
// document's root, a child of the schema's root, whose name carries the prefix ("xsd:")
// that every XSD name of the walk takes. Named types and referenced elements are looked
// up among the schema root's children only; a named type that is not there raises
// "Тип <type> не найден в схеме". Elements and sequences with minOccurs "0" are left out
// unless Optional; defaults (attribute values, "date()" as today's date, and element
// text) are written only with Defaults; a choice gives at most one alternative; the walk
// goes no deeper than 15 levels, so types that refer to themselves end. Names that are
// no element or attribute names raise the parser's error. The caller owns the result.
std::unique_ptr<TXMLNode> CreateXMLTemplate(const TXMLNode& Schema, bool Optional, bool Defaults);

} // namespace framework
