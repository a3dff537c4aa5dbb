#include "html/markup/xml/object_to_xml.h"

#include "platform/runtime/conversions.h"

namespace object_to_xml_detail {

// The value's own type decides between number and text; the kind tells a date-time
// from other floating point values.
QString TextOf(THtTypeKind kind, const THtPropertyValue& value)
{
    if (const QString* text = std::get_if<QString>(&value))
        return *text;
    if (const int64_t* number = std::get_if<int64_t>(&value); number && kind != tkDateTime)
        return IntToStr(*number);
    const double number = std::holds_alternative<double>(value) ? std::get<double>(value)
                                                                 : static_cast<double>(std::get<int64_t>(value));
    if (kind == tkDateTime)
        return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), number);
    return FloatToStr(number);
}

std::unique_ptr<THtXMLNode> NewElement(const QString& Tag)
{
    auto node = std::make_unique<THtXMLNode>();
    node->Name = Tag;
    node->TagType = htIdent;
    return node;
}

} // namespace object_to_xml_detail
