#pragma once

#include "Libs/services/xml/xml_node.h"
#include "html/markup/xml/object_to_xml.h"

#include <QString>
#include <memory>

// Writing an object as one element of the framework's XML model: the writer behind the
// AsXML(Tag) of the framework's classes. A class declares its public fields in the same
// property table as for the light XML writer (html/markup/xml/object_to_xml.h).
namespace framework {

namespace xml_object_writer_detail {

// Integers and enumerations in decimal; floating point, date-times included (as their
// day number), by the platform's FloatToStr; text as it is.
QString FieldText(const THtPropertyValue& value);
QString UpperName(const QString& name); // ASCII letters only
// The element parsed from "<Tag/>": a Tag that is no element name raises the parser's error.
std::unique_ptr<TXMLNode> NewElement(const QString& Tag);

} // namespace xml_object_writer_detail

// A new element named Tag with one attribute per public field declared by T itself, in
// declaration order, named by the field's upper-cased name. Inherited fields and
// properties are not written; each value goes through SetAttr, so an empty text writes no
// attribute. The caller owns the element.
template <class T>
std::unique_ptr<TXMLNode> ObjectToXML(const T& Obj, const QString& Tag)
{
    std::unique_ptr<TXMLNode> node = xml_object_writer_detail::NewElement(Tag);
    for (const THtPropertyInfo<T>& entry : T::PropertyTable().Entries())
        if (entry.Member == mkField && !entry.Inherited)
            node->SetAttr(xml_object_writer_detail::UpperName(entry.Name),
                          xml_object_writer_detail::FieldText(entry.Getter(Obj)));
    return node;
}

} // namespace framework
