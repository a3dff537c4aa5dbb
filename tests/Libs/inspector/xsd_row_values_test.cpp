// The display value of schema rows: attributes, containers, dictionaries and selectors,
// and how long what they worked out is kept.
#include "Libs/inspector/xsd_schema_editor.h"

#include "support/qstring_print.h"
#include "support/row_fixtures.h"

#include <gtest/gtest.h>

using namespace framework;
using namespace inspector_test;

namespace {

// Just flag1 has documentation, so its caption is "Flag one", while flag2 falls back to its name.
// An id starting with @ names a dictionary and one starting with # names a selector.
const char* const kValuesSchema =
    "<P:element name='root'><P:complexType><P:sequence>"
    " <P:element name='opts'><P:complexType>"
    "  <P:attribute name='flag1' type='P:boolean'><P:annotation><P:documentation>Flag one</P:documentation>"
    "   </P:annotation></P:attribute>"
    "  <P:attribute name='flag2' type='P:boolean'/>"
    "  <P:attribute name='note' type='P:string'/>"
    " </P:complexType></P:element>"
    " <P:element name='text' type='P:string'/>"
    "</P:sequence>"
    " <P:attribute name='city' id='@cities'/>"
    " <P:attribute name='cities' id='@cities' multiselect='true'/>"
    " <P:attribute name='free' id='@cities' customvalues='true'/>"
    " <P:attribute name='person' id='#people'/>"
    "</P:complexType></P:element>";

class XSDRowValues : public testing::Test
{
protected:
    XSDRowValues()
    {
        // The fixture and the grid share this dictionary, which lets a test read its lookup count
        // after the rows have used it.
        grid.Dictionaries[QStringLiteral("cities")] = cities;
        grid.Current = data.get();
    }

    std::unique_ptr<TXSDSchemaEditor> Row(const char* name, TXMLNode* node, TXSDSchemaEditor* parent = nullptr)
    {
        return TXSDSchemaEditor::Create(node, parent, &grid, Decl(*schema, QLatin1String(name)));
    }

    std::unique_ptr<TXMLNode> schema = Schema(QStringLiteral("xsd:"), QString::fromUtf8(kValuesSchema));
    // The cities attribute holds two keys separated by a comma, which is how a multi-selection is
    // stored.
    std::unique_ptr<TXMLNode> data =
        Data(QStringLiteral("<root city='2' cities='1,2' free='Paris' person='7'>"
                            "<opts flag1='true' flag2='false' note='x'/><text>hello</text></root>"));
    std::shared_ptr<TFakeDictionary> cities = std::make_shared<TFakeDictionary>(
        std::initializer_list<std::pair<QString, QString>>{{QStringLiteral("1"), QStringLiteral("Moscow")},
                                                           {QStringLiteral("2"), QStringLiteral("Tver")}});
    TFakeGrid grid;
};

TEST_F(XSDRowValues, AttributeAndElementRowsShowTheirStoredValue)
{
    TXMLNode* opts = data->NodebyName(QStringLiteral("opts"), false, QString(), false);
    EXPECT_EQ(Row("note", opts)->GetValue(), QStringLiteral("x"));
    const auto text = Row("text", data->NodebyName(QStringLiteral("text"), false, QString(), false));
    EXPECT_EQ(text->GetValue(), QStringLiteral("hello"));
    EXPECT_EQ(text->GetRealValue(), QStringLiteral("hello"));
}

TEST_F(XSDRowValues, AContainerJoinsItsChildrenWithCaptionsForTrueValuesAndKeepsTheText)
{
    TXMLNode* opts = data->NodebyName(QStringLiteral("opts"), false, QString(), false);
    const auto container = Row("opts", opts);
    // flag1 is true and gives its caption, flag2 is false and gives an empty part that still keeps
    // its comma, and note gives its value x.
    EXPECT_EQ(container->GetValue(), QStringLiteral("(Flag one, , x)"));
    // The joined text exists for display alone; the container has no stored value of its own.
    EXPECT_EQ(container->GetRealValue(), QString());

    // Kept while the node changes behind the rows' back...
    opts->SetAttr(QStringLiteral("note"), QStringLiteral("y"));
    EXPECT_EQ(container->GetValue(), QStringLiteral("(Flag one, , x)"));
    // ...until a child row stores a value,
    const auto flag2 = Row("flag2", opts, container.get());
    flag2->SetValue(QStringLiteral("true"));
    EXPECT_EQ(container->GetValue(), QStringLiteral("(Flag one, flag2, y)"));
    // or the row is refreshed.
    opts->SetAttr(QStringLiteral("note"), QStringLiteral("z"));
    container->Refresh();
    EXPECT_EQ(container->GetValue(), QStringLiteral("(Flag one, flag2, z)"));
}

TEST_F(XSDRowValues, AContainerWithoutChildrenOrAttributesShowsNothing)
{
    // The declaration lists three attributes, yet a bare node gives an empty string and not a
    // bracketed list of empty parts.
    const std::unique_ptr<TXMLNode> empty = Data(QStringLiteral("<opts/>"));
    EXPECT_EQ(Row("opts", empty.get())->GetValue(), QString());
}

TEST_F(XSDRowValues, ATypeWhoseContentStandsForItsOwnNodeEnds)
{
    // A named complex type stands for the node it is found on, not for a child. Type A contains a
    // reference to A, so each level meets the same node again, and the data never runs out to stop
    // the descent.
    const std::unique_ptr<TXMLNode> loop = Schema(QStringLiteral("xsd:"), QStringLiteral(
        "<P:complexType name='A'><P:sequence><P:complexType name='x' ref='A'/></P:sequence>"
        "<P:attribute name='a' type='P:string'/></P:complexType>"));
    const std::unique_ptr<TXMLNode> node = Data(QStringLiteral("<n a='1'/>"));
    const auto row = TXSDSchemaEditor::Create(node.get(), nullptr, &grid, Decl(*loop, QStringLiteral("A")));
    // Each nested level opens one bracket. The test asks for at least four and leaves the depth at
    // which the descent stops open.
    EXPECT_TRUE(row->GetValue().startsWith(QStringLiteral("((((")));
}

TEST_F(XSDRowValues, ARowOutlivingItsParentStoresWithoutTouchingIt)
{
    TXMLNode* opts = data->NodebyName(QStringLiteral("opts"), false, QString(), false);
    auto container = Row("opts", opts);
    const auto note = Row("note", opts, container.get());
    // Destroying the parent has to clear the child's Parent pointer. Otherwise the SetValue below,
    // which also resets the parent's kept text, would follow a pointer to a destroyed row.
    container.reset();
    EXPECT_EQ(note->Parent, nullptr);
    note->SetValue(QStringLiteral("w"));
    EXPECT_EQ(opts->GetAttr(QStringLiteral("note")), QStringLiteral("w"));
}

TEST_F(XSDRowValues, DictionaryRowsTranslateKeysAndKeepTheSingleTranslation)
{
    const auto city = Row("city", data.get());
    EXPECT_EQ(city->GetValue(), QStringLiteral("Tver"));
    EXPECT_EQ(city->GetValue(), QStringLiteral("Tver"));
    // Two reads cost one lookup, because the second is answered from the translation the row kept.
    EXPECT_EQ(cities->Lookups, 1);
    EXPECT_EQ(city->GetRealValue(), QStringLiteral("2"));

    const auto many = Row("cities", data.get());
    EXPECT_EQ(many->GetValue(), QStringLiteral("Moscow, Tver"));
    EXPECT_EQ(many->GetValue(), QStringLiteral("Moscow, Tver"));
    // The count is the one lookup from city plus two keys in each of two reads: 1 + 2 * 2 = 5.
    EXPECT_EQ(cities->Lookups, 5); // a multi-selection is translated anew each time

    EXPECT_EQ(Row("free", data.get())->GetValue(), QStringLiteral("Paris"));
    data->SetAttr(QStringLiteral("city"), QString());
    // A new row is made here because city still keeps "Tver" from its earlier read.
    EXPECT_EQ(Row("city", data.get())->GetValue(), QString());
}

TEST_F(XSDRowValues, DictionaryRowsAskForNoDictionaryWithoutAHandler)
{
    grid.Handler = false;
    // Without a handler the row falls back to the stored key, and the grid is not even asked, as
    // the empty request list shows.
    EXPECT_EQ(Row("city", data.get())->GetValue(), QStringLiteral("2"));
    EXPECT_TRUE(grid.Requested.isEmpty());
}

TEST_F(XSDRowValues, SelectorRowsShowTheSelectorsTextOnceAndNothingSpecialWithoutAServer)
{
    EXPECT_EQ(Row("person", data.get())->GetValue(), QStringLiteral("7"));

    // The server is passed neither to the row nor to the grid; a row finds it once it exists. That
    // is why the read above, made before it, shows the plain key.
    TSelectorServer server;
    const auto selector = std::make_shared<TFakeSelector>();
    server.Selectors[QStringLiteral("people")] = selector;
    const auto person = Row("person", data.get());
    EXPECT_EQ(person->GetValue(), QStringLiteral("<7>"));
    EXPECT_EQ(person->GetValue(), QStringLiteral("<7>"));
    // The selector was asked once for two reads, so the row keeps its text. The stored key stays
    // available through GetRealValue.
    EXPECT_EQ(selector->Calls, 1);
    EXPECT_EQ(person->GetRealValue(), QStringLiteral("7"));
}

} // namespace
