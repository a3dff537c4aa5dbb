/*
 * Helpers that turn property values and names into text and build empty elements.
 */
#include "Libs/services/xml/xml_object_writer.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/text_compare.h"

namespace framework::xml_object_writer_detail {

QString FieldText(const THtPropertyValue& value)
{
    if (const QString* text = std::get_if<QString>(&value))
        return *text;
    if (const int64_t* number = std::get_if<int64_t>(&value))
        return IntToStr(*number);
    // Only double may remain here; std::get throws std::bad_variant_access for another
    // alternative.
    return FloatToStr(std::get<double>(value));
}

QString UpperName(const QString& name)
{
    QString upper = name;
    for (QChar& c : upper)
        c = QChar(AsciiUpper(c.unicode()));
    return upper;
}

std::unique_ptr<TXMLNode> NewElement(const QString& Tag)
{
    // Tag is parsed as markup, unescaped, so it must be a well-formed element name.
    return TXMLNode::CreateDoc(u'<' + Tag + QStringLiteral("/>"));
}

} // namespace framework::xml_object_writer_detail
