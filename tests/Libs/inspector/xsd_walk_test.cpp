// The walk that turns a declaration and a data node into rows, and the placing of a new
// element where the schema expects it.
#include "Libs/inspector/xsd_walk.h"

#include "Libs/inspector/xsd_schema_editor.h"
#include "support/qstring_print.h"
#include "support/error_text.h"
#include "support/row_fixtures.h"

#include <gtest/gtest.h>

using namespace framework;
using namespace inspector_test;

namespace {

// Element b sits in a nested sequence but takes its place between a and c. In doc only c is
// optional and repeatable; a, b and d fall under the default of exactly one. The attribute named
// "." yields a heading row. TNone and nowhere are declared nowhere, which the error cases rely on.
const char* const kWalkSchema =
    "<P:element name='doc'><P:complexType>"
    " <P:sequence>"
    "  <P:element name='a' type='P:string'/>"
    "  <P:sequence><P:element name='b' type='P:string'/></P:sequence>"
    "  <P:element name='c' type='P:string' minOccurs='0' maxOccurs='unbounded'/>"
    "  <P:element name='d' type='P:string'/>"
    " </P:sequence>"
    " <P:attribute name='.'><P:annotation><P:documentation>Group</P:documentation></P:annotation></P:attribute>"
    " <P:attribute name='x' type='P:string'/>"
    "</P:complexType></P:element>"
    "<P:element name='customer' type='TCustomer'/>"
    "<P:element name='lost' type='TNone'/>"
    "<P:element name='ghost'><P:complexType><P:sequence><P:element ref='nowhere'/></P:sequence>"
    "</P:complexType></P:element>"
    "<P:element name='refs'><P:complexType><P:sequence><P:element ref='nothing'/></P:sequence>"
    "</P:complexType></P:element>"
    "<P:complexType name='TCustomer'><P:sequence><P:element name='name' type='P:string'/></P:sequence>"
    "</P:complexType>";

class SchemaWalk : public testing::Test
{
protected:
    // The captions of the rows the declaration Name gives on Code, and Code afterwards.
    QString Walk(const char* name, const QString& code, QString* after = nullptr)
    {
        data = Data(code);
        const auto row = TXSDSchemaEditor::Create(data.get(), nullptr, &grid, Decl(*schema, QLatin1String(name)));
        QStringList captions;
        // The callback receives ownership of each row, and the row is destroyed when the callback
        // returns. Its caption and value are therefore turned into text right there.
        row->GetProperties(
            [&](std::unique_ptr<TXMLPropEditor> Prop, void* Data) {
                // The last argument of GetProperties has to come back unchanged with every row.
                EXPECT_EQ(Data, &grid);
                auto* child = dynamic_cast<TXSDSchemaEditor*>(Prop.get());
                EXPECT_NE(child, nullptr);
                EXPECT_EQ(child->Parent, row.get());
                captions << Prop->GetName() + QLatin1Char('=') + Prop->GetValue();
            },
            &grid);
        // Read after the walk, because walking can insert missing elements into the data node.
        if (after)
            *after = data->Code();
        return captions.join(QLatin1Char(' '));
    }

    std::unique_ptr<TXMLNode> schema = Schema(QStringLiteral("xsd:"), QString::fromUtf8(kWalkSchema));
    std::unique_ptr<TXMLNode> data;
    TFakeGrid grid;
};

TEST_F(SchemaWalk, RowsFollowTheSchemaAndMissingRequiredElementsAreInsertedBeforeTheirNextSibling)
{
    QString after;
    // After a, the walk expects b but finds c, so an empty b goes in front of c and gets a row.
    // Attribute rows follow the element rows, and the heading row has no value.
    EXPECT_EQ(Walk("doc", QStringLiteral("<doc x='1'><a>1</a><c>2</c><c>3</c><d>4</d></doc>"), &after),
              QStringLiteral("a=1 b= c=2 c=3 d=4 Group= x=1"));
    EXPECT_EQ(after, QStringLiteral("<doc x=\"1\"><a>1</a><b/><c>2</c><c>3</c><d>4</d></doc>"));
    EXPECT_TRUE(grid.HasGroup);
}

TEST_F(SchemaWalk, AnElementOutOfPlaceCountsAsMissing)
{
    QString after;
    // The first child is b where a is expected, so a new a goes before it, and b then matches. The
    // optional c is passed over, and d is inserted before the old a. That old a stays at the end
    // of the node without a row.
    EXPECT_EQ(Walk("doc", QStringLiteral("<doc><b>2</b><a>1</a></doc>"), &after), QStringLiteral("a= b=2 d= Group= x="));
    EXPECT_EQ(after, QStringLiteral("<doc><a/><b>2</b><d/><a>1</a></doc>"));
}

TEST_F(SchemaWalk, NothingIsAddedAfterTheLastChildButAnEmptyNodeGetsItsFirstElement)
{
    QString after;
    // Once a is matched no child is left to insert before, so the required b and d are not added.
    EXPECT_EQ(Walk("doc", QStringLiteral("<doc><a>1</a></doc>"), &after), QStringLiteral("a=1 Group= x="));
    EXPECT_EQ(after, QStringLiteral("<doc><a>1</a></doc>"));
    // An empty node is the exception and receives a. The position is then past the last child, so
    // b and d stay out as before.
    EXPECT_EQ(Walk("doc", QStringLiteral("<doc/>"), &after), QStringLiteral("a= Group= x="));
    EXPECT_EQ(after, QStringLiteral("<doc><a/></doc>"));
}

TEST_F(SchemaWalk, MaxOccursLimitsTheRowsOfAnElement)
{
    // One c more than the 10000 rows expected below shows that "unbounded" still has a ceiling.
    QString code = QStringLiteral("<doc><a/><b/>");
    for (int i = 0; i < 10001; ++i)
        code += QStringLiteral("<c/>");
    code += QStringLiteral("</doc>");
    EXPECT_EQ(Walk("doc", code).count(QStringLiteral("c=")), 10000);
    // d has no maxOccurs and so may occur once; the second d remains in the data but gets no row.
    EXPECT_EQ(Walk("doc", QStringLiteral("<doc><a/><b/><d>1</d><d>2</d></doc>")), QStringLiteral("a= b= d=1 Group= x="));
}

TEST_F(SchemaWalk, TheFilterHidesElementRowsButNeverAttributeRows)
{
    // b and d are missing from the filter and lose their rows. The attribute x is missing from it
    // as well, yet its row stays.
    const std::unique_ptr<TXMLNode> filter = Data(QStringLiteral("<f><a/><c/></f>"));
    grid.FilterNode = filter.get();
    EXPECT_EQ(Walk("doc", QStringLiteral("<doc x='1'><a/><b/><c>1</c><c>2</c><d/></doc>")),
              QStringLiteral("a= c=1 c=2 Group= x=1"));
}

TEST_F(SchemaWalk, NamedTypesAreWalkedAndMissingOnesReported)
{
    EXPECT_EQ(Walk("customer", QStringLiteral("<customer><name>Ann</name></customer>")), QStringLiteral("name=Ann"));
    EXPECT_EQ(ErrorText([&] { Walk("lost", QStringLiteral("<lost/>")); }),
              QStringLiteral("Тип TNone не найден в схеме"));
    EXPECT_EQ(ErrorText([&] { Walk("ghost", QStringLiteral("<ghost/>")); }),
              QStringLiteral("Error in XSD Schema: referenced type nowhere not found"));
    // A declaration that refers to nothing has no rows.
    data = Data(QStringLiteral("<nothing/>"));
    int index = 0;
    int rows = 0;
    // The declaration is walked directly here, found by its ref. An unresolved ref inside a
    // container raised an error for ghost, but as the starting declaration it ends quietly without
    // rows.
    WalkDeclaration(*TXMLNode::FindNodebyAttr(schema.get(), QStringLiteral("ref"), QStringLiteral("nothing")), *data,
                    index, nullptr, grid, [&rows](std::unique_ptr<TXMLPropEditor>, void*) { ++rows; }, nullptr);
    EXPECT_EQ(rows, 0);
}

TEST_F(SchemaWalk, AContainerReferringBackToItsOwnDeclarationEnds)
{
    // The sequence refers back to loop and stands on the same data node, so each round yields x=1
    // again with no child to use up. The test requires two rounds and that the walk returns.
    schema = Schema(QStringLiteral("xsd:"), QStringLiteral(
        "<P:element name='loop'><P:complexType><P:attribute name='x'/><P:sequence ref='loop'/></P:complexType>"
        "</P:element>"));
    const QString rows = Walk("loop", QStringLiteral("<loop x='1'/>"));
    EXPECT_TRUE(rows.startsWith(QStringLiteral("x=1 x=1"))) << rows.toStdString();
}

TEST_F(SchemaWalk, TheSchemaRootGivesTheGridItsRowsWithANamedComplexTypeStandingForTheNode)
{
    // This schema has the prefix xs: where the others have xsd:, so the walk cannot depend on one
    // spelling.
    const std::unique_ptr<TXMLNode> root = Schema(QStringLiteral("xs:"), QStringLiteral(
        "<P:element name='a' type='P:string'/><P:complexType name='TAll'/><P:attribute name='x'/>"));
    data = Data(QStringLiteral("<top x='7'><a>1</a></top>"));
    WalkSchema(*root, *data, grid);
    QStringList captions;
    for (const auto& row : grid.Rows)
        captions << row->GetName() + QLatin1Char('=') + row->GetValue();
    // TAll stands for the top node itself and declares no content, which leaves a pair of empty
    // brackets. The attribute x is read from that same node.
    EXPECT_EQ(captions.join(QLatin1Char(' ')), QStringLiteral("a=1 TAll=() x=7"));
}

// InsertInSchemaOrder

class InsertInOrder : public testing::Test
{
protected:
    QString Insert(const char* declName, const QString& code, const char* newName, bool* placed = nullptr)
    {
        const std::unique_ptr<TXMLNode> node = Data(code);
        TXMLNode* decl = Decl(*schema, QLatin1String(declName));
        auto made = std::make_unique<TXMLNode>();
        made->Name = QLatin1String(newName);
        // Ownership of the new element passes to the call. The result points to it inside the
        // tree, or is null when the schema has no place for it.
        TXMLNode* result = InsertInSchemaOrder(*decl, *node, std::move(made));
        if (placed)
            *placed = result != nullptr;
        if (result) {
            EXPECT_EQ(result->Parent, node.get());
        }
        return node->Code();
    }

    // In seq the name b belongs to an element and to an attribute; the insertion has to take its
    // place and its limit of two from the element.
    std::unique_ptr<TXMLNode> schema = Schema(QStringLiteral("xsd:"), QStringLiteral(
        "<P:element name='seq'><P:complexType><P:sequence>"
        " <P:element name='a'/><P:element name='b' maxOccurs='2'/><P:element name='c'/>"
        "</P:sequence><P:attribute name='b'/></P:complexType></P:element>"
        "<P:element name='ch'><P:complexType><P:choice>"
        " <P:element name='x'/><P:element name='y' maxOccurs='3'/>"
        "</P:choice></P:complexType></P:element>"
        "<P:element name='typed' type='TSeq'/>"
        "<P:element name='builtin' type='P:string'/>"
        "<P:complexType name='TSeq'><P:sequence><P:element name='p'/><P:element name='q'/></P:sequence>"
        "</P:complexType>"
        "<P:element name='self'><P:complexType name='TSelf'/></P:element>"));
};

TEST_F(InsertInOrder, InASequenceANewElementGoesAfterThoseBeforeItWhileItHasRoom)
{
    bool placed = false;
    // b is declared after a and before c, so it lands between them.
    EXPECT_EQ(Insert("seq", QStringLiteral("<n><a/><c/></n>"), "b", &placed), QStringLiteral("<n><a/><b/><c/></n>"));
    EXPECT_TRUE(placed);
    EXPECT_EQ(Insert("seq", QStringLiteral("<n><a/><b/><c/></n>"), "b"), QStringLiteral("<n><a/><b/><b/><c/></n>"));
    // Two b elements use up maxOccurs='2', so the third is refused and the node keeps its code.
    EXPECT_EQ(Insert("seq", QStringLiteral("<n><a/><b/><b/><c/></n>"), "b", &placed),
              QStringLiteral("<n><a/><b/><b/><c/></n>"));
    EXPECT_FALSE(placed);
    // z is not declared in the sequence, so there is no position to give it.
    EXPECT_EQ(Insert("seq", QStringLiteral("<n><a/></n>"), "z", &placed), QStringLiteral("<n><a/></n>"));
    EXPECT_FALSE(placed);
    // The sequence is reached through the type name TSeq. Nothing declared before p is present, so
    // p goes to the front.
    EXPECT_EQ(Insert("typed", QStringLiteral("<n><q/></n>"), "p"), QStringLiteral("<n><p/><q/></n>"));
    EXPECT_EQ(Insert("builtin", QStringLiteral("<n/>"), "p", &placed), QStringLiteral("<n/>"));
    EXPECT_FALSE(placed);
}

TEST_F(InsertInOrder, InAChoiceOnlyTheAlternativeAlreadyChosenOrAnEmptyNodeTakesIt)
{
    bool placed = false;
    // y is the alternative already chosen and may occur three times, so a second one fits. x would
    // mix two alternatives and is refused, though an empty node accepts it.
    EXPECT_EQ(Insert("ch", QStringLiteral("<n><y/></n>"), "y"), QStringLiteral("<n><y/><y/></n>"));
    EXPECT_EQ(Insert("ch", QStringLiteral("<n><y/></n>"), "x", &placed), QStringLiteral("<n><y/></n>"));
    EXPECT_FALSE(placed);
    EXPECT_EQ(Insert("ch", QStringLiteral("<n/>"), "x"), QStringLiteral("<n><x/></n>"));
}

TEST_F(InsertInOrder, ANamedComplexTypeTakesTheNodeAtOnce)
{
    // TSelf declares no content and k appears nowhere in the schema, yet k is placed, and in front
    // of the existing a. A named complex type therefore accepts the element without looking for
    // its name.
    EXPECT_EQ(Insert("self", QStringLiteral("<n><a/></n>"), "k"), QStringLiteral("<n><k/><a/></n>"));
}

} // namespace
