/*
 * Checks how a field description, itself an XML element, is turned into an XSD declaration.
 * Declaration parses the description, lets FieldToXSD fill an empty element of the wanted name and
 * returns the written text. Expectations compare that whole text, so the order of attributes and
 * children matters as much as their presence. The cases go from plain restrictions to nested
 * fields and end with the error for a missing name.
 */
#include "Libs/services/xml/xml_node.h"

#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

#include <memory>

namespace xml_field_to_xsd_test {

namespace {

std::unique_ptr<TXMLNode> Doc(const char* code)
{
    return TXMLNode::CreateDoc(QString::fromUtf8(code));
}

// The declaration that FieldToXSD writes for the field into a new element of that name.
QString Declaration(const char* field, const char* element = "xsd:element")
{
    const auto description = Doc(field);
    // The joined bytes are a temporary that lives until the end of this statement, long enough for
    // Doc to copy them into a QString.
    const auto node = Doc((QByteArray("<") + element + "/>").constData());
    description->FieldToXSD(*node);
    return node->Code();
}

} // namespace

TEST(XmlFieldToXsd, ValuesBecomeEnumerations)
{
    // The list is split at commas, pieces are trimmed and empty ones dropped: the five pieces "
    // red ", " green", "", " blue " and "" leave three enumerations.
    EXPECT_EQ(Declaration("<f name=\"color\" caption=\"Colour\" type=\"xsd:string\" values=\" red , green,, blue ,\"/>"),
              "<xsd:element type=\"xsd:string\" name=\"color\">"
              "<xsd:annotation><xsd:documentation>Colour</xsd:documentation></xsd:annotation>"
              "<xsd:simpleType><xsd:restriction base=\"xsd:string\">"
              "<xsd:enumeration value=\"red\"/><xsd:enumeration value=\"green\"/><xsd:enumeration value=\"blue\"/>"
              "</xsd:restriction></xsd:simpleType></xsd:element>");
}

// The description lists its attributes in another order than the expected text, so copying them as
// they come would fail. "other" is not carried over, the empty caption gives no annotation, and
// template and maxLength turn into facets of a restriction, based on xsd:string as the field has
// no type.
TEST(XmlFieldToXsd, CopiesAttributesInOrderAndRestrictsByPatternAndLength)
{
    // Attributes in the declaration's order whatever the description's; empty ones left out.
    EXPECT_EQ(Declaration("<f customvalues=\"1\" upper=\"1\" semantic=\"s\" multiselect=\"0\" default=\"d\""
                          " highlight=\"h\" masterdisable=\"m\" master=\"M\" maxOccurs=\"2\" minOccurs=\"0\""
                          " id=\"i\" name=\"code\" required=\"true\" template=\"[0-9]+\" maxLength=\"10\""
                          " caption=\"\" other=\"x\"/>"),
              "<xsd:element name=\"code\" id=\"i\" minOccurs=\"0\" maxOccurs=\"2\" master=\"M\""
              " masterdisable=\"m\" highlight=\"h\" default=\"d\" semantic=\"s\" multiselect=\"0\" upper=\"1\""
              " customvalues=\"1\" nillable=\"false\">"
              "<xsd:simpleType><xsd:restriction base=\"xsd:string\">"
              "<xsd:pattern value=\"[0-9]+\"/><xsd:maxLength value=\"10\"/>"
              "</xsd:restriction></xsd:simpleType></xsd:element>");
    // required="yes" writes no nillable, while "true" above gives nillable="false".
    EXPECT_EQ(Declaration("<f name=\"n\" maxLength=\"5\" required=\"yes\"/>"),
              "<xsd:element name=\"n\"><xsd:simpleType><xsd:restriction base=\"xsd:string\">"
              "<xsd:maxLength value=\"5\"/></xsd:restriction></xsd:simpleType></xsd:element>");
    // A reference needs no name; a type already on the element goes when the field has none.
    const auto field = Doc("<f ref=\"address\"/>");
    // Built by hand because Declaration starts from an element without attributes, and here one
    // must be there beforehand.
    const auto node = Doc("<xsd:element type=\"old\"/>");
    field->FieldToXSD(*node);
    EXPECT_EQ(node->Code(), "<xsd:element ref=\"address\"/>");
}

TEST(XmlFieldToXsd, NestedFieldsGiveASequence)
{
    // Each child takes a different path: a required element, an attribute, an element with values,
    // and one with a field of its own. The comment inside "kind" does not count as a nested field,
    // so that element still gets a simple type.
    const char* const person = "<f name=\"person\" type=\"TPerson\" caption=\"Person\">"
                               "<xsd:element name=\"first\" required=\"true\"/>"
                               "<xsd:attribute name=\"age\" type=\"xsd:int\"/>"
                               "<xsd:element name=\"kind\" values=\"a,b\"><!-- a note --></xsd:element>"
                               "<xsd:element name=\"phones\"><xsd:element name=\"phone\"/></xsd:element>"
                               "</f>";
    // Shared by both expectations below, which differ only in what surrounds the sequence.
    // "phones" shows the same steps applied one level down: its own child gives it a complex type
    // with a sequence.
    const char* const sequence = "<xsd:sequence>"
                                 "<xsd:element name=\"first\" nillable=\"false\"/>"
                                 "<xsd:attribute type=\"xsd:int\" name=\"age\"/>"
                                 "<xsd:element name=\"kind\"><xsd:simpleType><xsd:restriction base=\"xsd:string\">"
                                 "<xsd:enumeration value=\"a\"/><xsd:enumeration value=\"b\"/>"
                                 "</xsd:restriction></xsd:simpleType></xsd:element>"
                                 "<xsd:element name=\"phones\"><xsd:complexType><xsd:sequence>"
                                 "<xsd:element name=\"phone\"/>"
                                 "</xsd:sequence></xsd:complexType></xsd:element>"
                                 "</xsd:sequence>";
    // An xsd:element cannot hold a sequence directly, so a complexType is put between them, after
    // the annotation.
    EXPECT_EQ(Declaration(person),
              QString::fromUtf8("<xsd:element type=\"TPerson\" name=\"person\">"
                                "<xsd:annotation><xsd:documentation>Person</xsd:documentation></xsd:annotation>"
                                "<xsd:complexType>") +
                  sequence + "</xsd:complexType></xsd:element>");
    // A complex type is filled itself.
    EXPECT_EQ(Declaration(person, "xsd:complexType"),
              QString::fromUtf8("<xsd:complexType type=\"TPerson\" name=\"person\">"
                                "<xsd:annotation><xsd:documentation>Person</xsd:documentation></xsd:annotation>") +
                  sequence + "</xsd:complexType>");
}

TEST(XmlFieldToXsd, OtherChildrenGiveASimpleContentExtension)
{
    // The child is not an xsd: declaration, so the field is described as a value with additions.
    // Its type moves from the element to the base of the extension, and the child keeps its own
    // name inside it, with type written before name.
    EXPECT_EQ(Declaration("<f name=\"sum\" type=\"xsd:decimal\"><currency name=\"cur\" type=\"xsd:string\"/></f>"),
              "<xsd:element name=\"sum\"><xsd:complexType><xsd:simpleContent>"
              "<xsd:extension base=\"xsd:decimal\"><currency type=\"xsd:string\" name=\"cur\"/></xsd:extension>"
              "</xsd:simpleContent></xsd:complexType></xsd:element>");
}

TEST(XmlFieldToXsd, AFieldWithoutNameRaises)
{
    const QString message = QString::fromUtf8("Имя раздела не может быть пустым");
    // A name of one blank counts as empty.
    EXPECT_EQ(ErrorText([] { Declaration("<f name=\" \" caption=\"c\"/>"); }), message);
    // The outer field has a name, but the nested one has neither name nor ref, so the same error
    // comes up from the level below.
    EXPECT_EQ(ErrorText([] { Declaration("<f name=\"a\"><xsd:element type=\"xsd:int\"/></f>"); }), message);
}

} // namespace xml_field_to_xsd_test
