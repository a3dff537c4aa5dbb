/*
 * Checks that CreateXMLTemplate turns an element declaration of an XML schema into a sample
 * document. Each schema is a string parsed into a node tree; the first child of the root is the
 * declaration expanded, and named types and referenced elements are looked up among the root's
 * children. The result is compared as written code, measured by nesting depth where a schema
 * refers to itself, or caught as an error text. Two flags steer the output: one adds optional
 * parts, the other fills in default texts and attributes.
 */
#include "Libs/services/xml/xml_template.h"

#include "platform/system/clock.h"
#include "platform/runtime/date_time.h"
#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

#include <memory>

namespace xml_template_test {

using framework::CreateXMLTemplate;

namespace {

// An order: a number, an optional comment, a customer of a named type, a referenced
// address, a choice of payment, an amount with simple content, an optional sequence and
// attributes with and without defaults.
const char* const kOrderSchema =
    "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
    "<xsd:element name=\"order\">"
    " <xsd:annotation><xsd:documentation>An order</xsd:documentation></xsd:annotation>"
    " <xsd:complexType>"
    "  <xsd:sequence>"
    "   <xsd:element name=\"number\" type=\"xsd:string\" default=\"N-1\"/>"
    "   <xsd:element name=\"comment\" type=\"xsd:string\" minOccurs=\"0\" default=\"none\"/>"
    "   <xsd:element name=\"customer\" type=\"TCustomer\" default=\"ignored\"/>"
    "   <xsd:element ref=\"address\"/>"
    "   <xsd:choice>"
    "    <xsd:element name=\"cash\" type=\"xsd:string\"/>"
    "    <xsd:element name=\"card\" type=\"xsd:string\"/>"
    "   </xsd:choice>"
    "   <xsd:element name=\"amount\" default=\"0\">"
    "    <xsd:complexType><xsd:simpleContent><xsd:extension base=\"xsd:decimal\">"
    "     <xsd:attribute name=\"currency\" type=\"xsd:string\" default=\"RUB\"/>"
    "    </xsd:extension></xsd:simpleContent></xsd:complexType>"
    "   </xsd:element>"
    "   <xsd:sequence minOccurs=\"0\"><xsd:element name=\"extra\" type=\"xsd:string\"/></xsd:sequence>"
    "  </xsd:sequence>"
    "  <xsd:attribute name=\"created\" type=\"xsd:string\" default=\"date()\"/>"
    "  <xsd:attribute name=\"state\" type=\"xsd:string\" default=\"new\"/>"
    "  <xsd:attribute name=\"kind\" type=\"xsd:string\"/>"
    " </xsd:complexType>"
    "</xsd:element>"
    "<xsd:complexType name=\"TCustomer\">"
    " <xsd:sequence><xsd:element name=\"name\" type=\"xsd:string\" default=\"anon\"/></xsd:sequence>"
    " <xsd:attribute name=\"vip\" type=\"xsd:string\" default=\"0\"/>"
    "</xsd:complexType>"
    "<xsd:element name=\"address\">"
    " <xsd:complexType><xsd:attribute name=\"city\" type=\"xsd:string\" default=\"Moscow\"/></xsd:complexType>"
    "</xsd:element>"
    "</xsd:schema>";

// The caller owns the parsed tree, and nodes reached through GetNodebyIndex belong to it, so the
// result must be kept while they are used.
std::unique_ptr<TXMLNode> Doc(const char* code)
{
    return TXMLNode::CreateDoc(QString::fromUtf8(code));
}

// The template of the root's first child, written.
QString TemplateCode(const char* schema, bool Optional, bool Defaults)
{
    // Held in a local so that the declaration passed below stays alive through the call. The
    // template itself is a temporary that lasts until Code() has returned its string.
    const auto doc = Doc(schema);
    return CreateXMLTemplate(*doc->GetNodebyIndex(0), Optional, Defaults)->Code();
}

QString TemplateError(const char* schema)
{
    // Both flags are on so that attribute faults show up too: without Defaults no attribute is
    // written, and a bad attribute name would go unnoticed.
    return ErrorText([&] { TemplateCode(schema, true, true); });
}

// How many elements named name nest one inside the other below node.
int NestedCount(const TXMLNode& node, const QString& name)
{
    // Follows first children only and does not count node itself: a tree holding a node that holds
    // a node gives 2.
    int levels = 0;
    const TXMLNode* current = &node;
    // Count() is asked first, as the innermost element may have no child 0 to look at.
    while (current->Count() > 0 && current->GetNodebyIndex(0)->Name == name) {
        current = current->GetNodebyIndex(0);
        ++levels;
    }
    return levels;
}

} // namespace

// One schema under all four pairs of flags. Optional decides on comment and on the sequence with
// extra, both of minOccurs 0; Defaults decides on texts and attributes. In each row cash stands
// for the choice, kind is missing because it has no default, and the customer's default "ignored"
// is dropped, since that element holds a child.
TEST(XmlTemplate, OptionalAndDefaultsChooseWhatIsWritten)
{
    // The default date() of the attribute created gives the current day, so the clock is pinned
    // for the whole loop: 7 March 2026 is written as 07.03.2026, without the time.
    const ScopedNowDateTime today(EncodeDateTime(2026, 3, 7, 15, 30, 0, 0));
    struct
    {
        bool Optional, Defaults;
        const char* code;
    } const cases[] = {
        {false, false, "<order><number/><customer><name/></customer><address/><cash/><amount/></order>"},
        {false, true,
         "<order created=\"07.03.2026\" state=\"new\"><number>N-1</number>"
         "<customer vip=\"0\"><name>anon</name></customer><address city=\"Moscow\"/><cash/>"
         "<amount currency=\"RUB\">0</amount></order>"},
        {true, false, "<order><number/><comment/><customer><name/></customer><address/><cash/><amount/><extra/></order>"},
        {true, true,
         "<order created=\"07.03.2026\" state=\"new\"><number>N-1</number><comment>none</comment>"
         "<customer vip=\"0\"><name>anon</name></customer><address city=\"Moscow\"/><cash/>"
         "<amount currency=\"RUB\">0</amount><extra/></order>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemplateCode(kOrderSchema, c.Optional, c.Defaults), QString::fromUtf8(c.code))
            << c.Optional << c.Defaults;
}

TEST(XmlTemplate, ResolvesTypesAndChoices)
{
    struct
    {
        const char* schema;
        const char* code;
    } const cases[] = {
        // A named type may be a global element declaration as well as a complex type.
        {"<xs:schema><xs:element name=\"doc\" type=\"TDoc\"/>"
         "<xs:element name=\"TDoc\"><xs:complexType><xs:sequence><xs:element name=\"a\" type=\"xs:int\"/>"
         "</xs:sequence></xs:complexType></xs:element></xs:schema>",
         "<doc><a/></doc>"},
        {"<xs:schema><xs:element name=\"doc\" type=\"TDoc\"/>"
         "<xs:complexType name=\"TDoc\"><xs:sequence><xs:element name=\"b\" type=\"xs:int\"/>"
         "</xs:sequence></xs:complexType></xs:schema>",
         "<doc><b/></doc>"},
        // A type or reference found nowhere among the root's children leaves the element empty.
        {"<xs:schema><xs:element name=\"doc\"><xs:complexType><xs:sequence>"
         "<xs:element name=\"a\" type=\"TNone\"/><xs:element ref=\"nothing\"/>"
         "</xs:sequence></xs:complexType></xs:element></xs:schema>",
         "<doc><a/><nothing/></doc>"},
        // A choice gives its first alternative, even when that is a sequence ...
        {"<xs:schema><xs:element name=\"doc\"><xs:complexType><xs:choice>"
         "<xs:sequence><xs:element name=\"a\" type=\"xs:int\"/><xs:element name=\"b\" type=\"xs:int\"/></xs:sequence>"
         "<xs:element name=\"c\" type=\"xs:int\"/>"
         "</xs:choice></xs:complexType></xs:element></xs:schema>",
         "<doc><a/><b/></doc>"},
        // ... and nothing when that is an optional element left out.
        {"<xs:schema><xs:element name=\"doc\"><xs:complexType><xs:choice>"
         "<xs:element name=\"a\" type=\"xs:int\" minOccurs=\"0\"/><xs:element name=\"b\" type=\"xs:int\"/>"
         "</xs:choice></xs:complexType></xs:element></xs:schema>",
         "<doc/>"},
    };
    // Optional is false for the sake of the last case: it drops a, and the choice then stays empty
    // rather than moving on to b.
    for (const auto& c : cases)
        EXPECT_EQ(TemplateCode(c.schema, false, true), QString::fromUtf8(c.code)) << c.schema;
}

// A type or element that contains itself would expand without end, so the walk is cut off at a
// depth limit, and no error is raised.
TEST(XmlTemplate, SelfReferencesStopAtTheDepthLimit)
{
    // Each level of a named type costs two levels of the walk (type, sequence) ...
    const auto typed = Doc("<xsd:schema><xsd:element name=\"tree\" type=\"TNode\"/>"
                           "<xsd:complexType name=\"TNode\"><xsd:sequence>"
                           "<xsd:element name=\"node\" type=\"TNode\"/>"
                           "</xsd:sequence></xsd:complexType></xsd:schema>");
    // Seven levels at two steps each make 14 steps; the outer tree element is not counted.
    EXPECT_EQ(NestedCount(*CreateXMLTemplate(*typed->GetNodebyIndex(0), false, false), "node"), 7);

    // ... and each level of a reference three (element, complex type, sequence).
    const auto referenced = Doc("<xsd:schema><xsd:element name=\"tree\"><xsd:complexType><xsd:sequence>"
                                "<xsd:element ref=\"tree\"/>"
                                "</xsd:sequence></xsd:complexType></xsd:element></xsd:schema>");
    // Five levels at three steps each make 15, so both walks end at nearly the same depth. With
    // the outer tree, which is not counted, six elements of that name are nested.
    EXPECT_EQ(NestedCount(*CreateXMLTemplate(*referenced->GetNodebyIndex(0), false, false), "tree"), 5);
}

TEST(XmlTemplate, RaisesOnMissingTypesAndBadNames)
{
    // TDoc is declared, but inside a group and not as a child of the root. The message says in
    // Russian that type TDoc was not found in the schema. TNone in the test above, declared
    // nowhere, raises nothing.
    EXPECT_EQ(TemplateError("<xsd:schema><xsd:element name=\"doc\" type=\"TDoc\"/>"
                            "<xsd:group><xsd:complexType name=\"TDoc\"/></xsd:group></xsd:schema>"),
              QString::fromUtf8("Тип TDoc не найден в схеме"));
    EXPECT_TRUE(TemplateError("<xsd:schema><xsd:element/></xsd:schema>").startsWith("Tag name expected: "));
    // Names the parser would read only in part, or not at all.
    EXPECT_EQ(TemplateError("<xsd:schema><xsd:element name=\"a>\"/></xsd:schema>"),
              "2 :Illegal symbol in XML:a>/>");
    // The text quoted in the message is the name followed by the end of an empty tag: b/> and then
    // />.
    EXPECT_EQ(TemplateError("<xsd:schema><xsd:element name=\"doc\"><xsd:complexType><xsd:sequence>"
                            "<xsd:element name=\"b/>\" type=\"xsd:int\"/>"
                            "</xsd:sequence></xsd:complexType></xsd:element></xsd:schema>"),
              "2 :Illegal symbol in XML:b/>/>");
    // The default is needed to provoke the error: an attribute without one is left out, like kind
    // in the order schema.
    EXPECT_EQ(TemplateError("<xsd:schema><xsd:element name=\"doc\"><xsd:complexType>"
                            "<xsd:attribute name=\"a b\" default=\"1\"/>"
                            "</xsd:complexType></xsd:element></xsd:schema>"),
              "1 :Illegal symbol in XML:a b");
    EXPECT_EQ(TemplateError("<xsd:schema><xsd:element name=\"doc\"><xsd:complexType>"
                            "<xsd:attribute default=\"1\"/>"
                            "</xsd:complexType></xsd:element></xsd:schema>"),
              "Attribute/Node name cannot be empty");
}

} // namespace xml_template_test
