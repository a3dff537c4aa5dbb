#include "Libs/services/xml/xml_node.h"

#include "platform/runtime/exception.h"
#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

#include <memory>

namespace xml_validate_test {

namespace {

// An order needs a status of two words, may be marked paid, holds one or two items, any
// number of notes and exactly one total (inside a group); each item needs its code.
const char* const kSchema =
    "<Schema>"
    "<ElementType name=\"order\">"
    "<AttributeType name=\"status\" required=\"yes\" dt:type=\"enumeration\" dt:values=\"opened closed\"/>"
    "<AttributeType name=\"paid\" dt:type=\"boolean\"/>"
    "<Attribute type=\"status\"/>"
    "<Attribute type=\"paid\"/>"
    "<element type=\"item\" minOccurs=\"1\" maxOccurs=\"2\"/>"
    "<element type=\"note\" minOccurs=\"0\" maxOccurs=\"*\"/>"
    "<group><element type=\"total\" minOccurs=\"1\" maxOccurs=\"1\"/></group>"
    "</ElementType>"
    "<ElementType name=\"item\">"
    "<AttributeType name=\"code\" required=\"yes\"/>"
    "<Attribute type=\"code\"/>"
    "</ElementType>"
    "</Schema>";

std::unique_ptr<TXMLNode> Doc(const char* code)
{
    return TXMLNode::CreateDoc(QString::fromUtf8(code));
}

QString ValidateText(const char* schema, const char* document)
{
    const auto s = Doc(schema);
    const auto d = Doc(document);
    return ErrorText([&] { d->Validate(*s); });
}

struct ValidateCase
{
    const char* document;
    const char* message;
};

} // namespace

TEST(XmlValidate, ValidDocumentsPass)
{
    const char* const documents[] = {
        "<order status=\"opened\"><item code=\"1\"/><total/></order>",
        // Any number of notes; the last word of the list; text and comments in between.
        "<order status=\"closed\" paid=\"1\">text<item code=\"1\"/><item code=\"2\"/>"
        "<note/><note/><note/><note/><!-- c --><total/></order>",
        // An element without a definition passes with everything below it.
        "<order status=\"opened\"><item code=\"1\"/><total/>"
        "<extra><item/><order/></extra></order>",
        "<unknown><order/></unknown>",
    };
    for (const char* document : documents)
        EXPECT_EQ(ValidateText(kSchema, document), "(no error)") << document;
}

TEST(XmlValidate, RaisesTheFirstViolation)
{
    const ValidateCase cases[] = {
        {"<order><item code=\"1\"/><total/></order>", "Required attribute status missed in element order"},
        // A prefix of an allowed word is no allowed value.
        {"<order status=\"open\"><item code=\"1\"/><total/></order>",
         "Wrong enumerated attribute status value: \"open\" in element order"},
        {"<order status=\"opened\" paid=\"true\"><item code=\"1\"/><total/></order>",
         "Wrong boolean attribute paid value: \"true\" in element order"},
        {"<order status=\"opened\"><total/></order>", "Invalid SubElement item count (0) in element order"},
        {"<order status=\"opened\"><item code=\"1\"/><item code=\"2\"/><item code=\"3\"/><total/></order>",
         "Invalid SubElement item count (3) in element order"},
        {"<order status=\"opened\"><item code=\"1\"/></order>", "Invalid SubElement total count (0) in element order"},
        {"<order status=\"opened\"><item code=\"1\"/><total/><total/></order>",
         "Invalid SubElement total count (2) in element order"},
        // The element itself first, then its children in order.
        {"<order status=\"opened\"><item/><item code=\"\"/></order>", "Invalid SubElement total count (0) in element order"},
        {"<order status=\"opened\"><item code=\"1\"/><item/><total/></order>",
         "Required attribute code missed in element item"},
        {"<box><order status=\"x\"/></box>", "(no error)"}, // below an element without definition
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidateText(kSchema, c.document), QString::fromUtf8(c.message)) << c.document;
}

TEST(XmlValidate, ReportsFaultsOfTheSchema)
{
    const ValidateCase cases[] = {
        {"<S><ElementType name=\"a\"><Attribute type=\"missing\"/></ElementType></S>",
         "Error in schema: unknown attribute type missing in element a"},
        // An entry naming no type names no attribute definition either.
        {"<S><ElementType name=\"a\"><Attribute/></ElementType></S>",
         "Error in schema: unknown attribute type  in element a"},
        // The upper bound is read only once the count reaches the lower one.
        {"<S><ElementType name=\"a\"><element type=\"b\" minOccurs=\"1\"/></ElementType></S>",
         "Invalid SubElement b count (0) in element a"},
        {"<S><ElementType name=\"a\"><element type=\"b\" minOccurs=\"0\"/></ElementType></S>",
         "'' is not a valid integer value"},
        {"<S><ElementType name=\"a\"><element type=\"b\" minOccurs=\"one\"/></ElementType></S>",
         "'one' is not a valid integer value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidateText(c.document, "<a/>"), QString::fromUtf8(c.message)) << c.document;

    const auto schema = Doc(cases[3].document);
    EXPECT_THROW(Doc("<a/>")->Validate(*schema), EConvertError);
}

} // namespace xml_validate_test
