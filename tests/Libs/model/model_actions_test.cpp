/*
 * Tests how an action is filled from an XML row and what it answers afterwards. Load turns the
 * row's attributes into the action and its Operation, and child rows into sub-actions of the same
 * class ID; a row with a bad number must throw and leave the earlier state whole. The schema text
 * is parsed only when SchemaNode is called, and ActionBySchema compares the element name in each
 * sub-action's schema with a row's TYPE to choose between them. The last test fixes which fields
 * are written back as XML.
 */
#include "Libs/model/model_actions.h"
#include "support/qstring_print.h"
#include "Libs/services/xml/xml_node.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// The parsed document is a temporary that ends with the Load statement, so the tests see only what
// the action took over from the row, never the row itself.
std::unique_ptr<TXAction> LoadedAction(const QString& Row, int32_t ClassID = 3)
{
    auto action = std::make_unique<TXAction>();
    action->Load(*TXMLNode::CreateDoc(Row), ClassID);
    return action;
}

TEST(XActionTest, LoadReadsEveryAttribute)
{
    // The script values contain a parenthesis followed by a quote, which would end a plain raw
    // string; the x delimiter prevents that. The schema is escaped once for the attribute and
    // comes out as markup again in Schema.
    auto action = LoadedAction(QStringLiteral(
        R"x(<R ID="10" OPERATION_ID="100" NAME="VIEW" CAPTION="Open" HINT="Open the card" IMAGEINDEX="3" )x"
        R"x(GROUP_INDEX="2" USE_OBJECT="1" ACCESS="2" SCRIPT="s()" GUI_SCRIPT="g()" WEB_SCRIPT="w()" )x"
        R"(SCHEMA="&lt;xsd:element name=&quot;card&quot;/>" SUBMENU="More"/>)"));
    EXPECT_EQ(action->ID, 10);
    EXPECT_EQ(action->ClassID, 3);
    const TXOperation& operation = *action->Operation;
    EXPECT_EQ(operation.ID, 100);
    EXPECT_EQ(operation.Name, QStringLiteral("VIEW"));
    EXPECT_EQ(operation.Caption, QStringLiteral("Open"));
    EXPECT_EQ(operation.Hint, QStringLiteral("Open the card"));
    EXPECT_EQ(operation.ImageIndex, 3);
    EXPECT_EQ(operation.GroupIndex, 2);
    EXPECT_TRUE(operation.UseObject);
    EXPECT_EQ(operation.Access, acEdit);
    EXPECT_EQ(action->Script, QStringLiteral("s()"));
    EXPECT_EQ(action->GUIScript, QStringLiteral("g()"));
    EXPECT_EQ(action->WebScript, QStringLiteral("w()"));
    EXPECT_EQ(action->Schema, QStringLiteral("<xsd:element name=\"card\"/>"));
    EXPECT_EQ(action->Submenu, QStringLiteral("More"));
    EXPECT_TRUE(action->SubActions.empty());
    EXPECT_EQ(action->Editor, nullptr);

    // Without IMAGEINDEX and ACCESS the row still loads: the image index becomes 0 and the right
    // acView. ID, OPERATION_ID and GROUP_INDEX have no such default, as the next test shows.
    auto plain = LoadedAction(QStringLiteral(R"(<R ID="1" OPERATION_ID="2" GROUP_INDEX="0" USE_OBJECT="true"/>)"));
    EXPECT_EQ(plain->Operation->ImageIndex, 0);
    EXPECT_EQ(plain->Operation->Access, acView);
    EXPECT_FALSE(plain->Operation->UseObject); // only "1" is true
}

TEST(XActionTest, RowsThatAreNoNumbersRaiseAndChangeNothing)
{
    const QString good = QStringLiteral(R"(<R ID="1" OPERATION_ID="2" GROUP_INDEX="0" NAME="OLD"/>)");
    // The rows in turn: ID missing, ID not numeric, OPERATION_ID missing, GROUP_INDEX missing,
    // then two optional attributes that are present but not numeric. In the last row the parent is
    // valid and only its child lacks GROUP_INDEX, so an error in a sub-action must also leave the
    // parent untouched.
    for (const char* row : {R"(<R OPERATION_ID="2" GROUP_INDEX="0"/>)", R"(<R ID="x" OPERATION_ID="2" GROUP_INDEX="0"/>)",
                            R"(<R ID="1" GROUP_INDEX="0"/>)", R"(<R ID="1" OPERATION_ID="2"/>)",
                            R"(<R ID="1" OPERATION_ID="2" GROUP_INDEX="0" IMAGEINDEX="big"/>)",
                            R"(<R ID="1" OPERATION_ID="2" GROUP_INDEX="0" ACCESS="view"/>)",
                            R"(<R ID="1" OPERATION_ID="2" GROUP_INDEX="0"><S ID="9" OPERATION_ID="2"/></R>)"}) {
        auto action = LoadedAction(good);
        // The address is kept as well as the name, to show that a failed Load does not even
        // replace the Operation object. The failing call passes class ID 4, so a ClassID still at
        // 3 proves that it was not assigned early.
        const TXOperation* operation = action->Operation.get();
        EXPECT_THROW(action->Load(*TXMLNode::CreateDoc(QString::fromUtf8(row)), 4), EConvertError) << row;
        EXPECT_EQ(action->Operation.get(), operation) << row;
        EXPECT_EQ(action->Operation->Name, QStringLiteral("OLD")) << row;
        EXPECT_EQ(action->ClassID, 3) << row;
        EXPECT_TRUE(action->SubActions.empty()) << row;
    }
}

// A host's action class with a field of its own.
class THostAction : public TXAction
{
public:
    // The base class reads the row first, so if it throws, Shortcut keeps its old value too.
    // Sub-actions must be loaded through this override as well, otherwise F10 would be lost from
    // the first child row.
    void Load(const TXMLNode& A, int32_t AClass) override
    {
        TXAction::Load(A, AClass);
        Shortcut = A.GetAttr(QStringLiteral("SHORTCUT"));
    }
    QString Shortcut;
};

TEST(XActionTest, ChildRowsBecomeSubActionsOfTheSameClass)
{
    const auto row = TXMLNode::CreateDoc(QStringLiteral(
        R"(<R ID="14" OPERATION_ID="104" NAME="PRINT" GROUP_INDEX="2" SHORTCUT="F9">)"
        R"(<R ID="15" OPERATION_ID="105" NAME="INVOICE" GROUP_INDEX="2" SHORTCUT="F10"/>)"
        R"(<R ID="16" OPERATION_ID="106" NAME="ACT" GROUP_INDEX="2"/></R>)"));
    // The action is made through its class reference, and each sub-action must carry the same
    // reference and be of the same C++ type. Creating plain TXAction children would lose the
    // host's own fields.
    std::unique_ptr<TXAction> action = CXAction::Of<THostAction>().New();
    action->Load(*row, 7);
    ASSERT_EQ(action->SubActions.size(), 2u);
    EXPECT_EQ(static_cast<THostAction&>(*action).Shortcut, QStringLiteral("F9"));
    for (size_t i = 0; i < 2; ++i) {
        const TXAction& sub = *action->SubActions[i];
        ASSERT_NE(dynamic_cast<const THostAction*>(&sub), nullptr);
        EXPECT_EQ(sub.ClassID, 7);
        EXPECT_EQ(sub.ID, int32_t(15 + i));
        EXPECT_TRUE(sub.ClassType() == CXAction::Of<THostAction>());
    }
    EXPECT_EQ(static_cast<THostAction&>(*action->SubActions[0]).Shortcut, QStringLiteral("F10"));
    EXPECT_EQ(action->SubActions[1]->Operation->Name, QStringLiteral("ACT"));
}

TEST(XActionTest, SchemaNodeIsParsedOnceAndNullWhenEmpty)
{
    TXAction action;
    EXPECT_EQ(action.SchemaNode(), nullptr);
    action.Schema = QStringLiteral(R"(<xsd:element name="card"><xsd:complexType/></xsd:element>)");
    TXMLNode* schema = action.SchemaNode();
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->GetAttr(QStringLiteral("name")), QStringLiteral("card"));
    // A new Schema text after a successful parse has no effect on the node: the same pointer comes
    // back, still describing the card element.
    action.Schema = QStringLiteral("<other/>");
    EXPECT_EQ(action.SchemaNode(), schema);
}

TEST(XActionTest, SchemaThatIsNoXMLRaisesAndLeavesTheActionUsable)
{
    auto action = LoadedAction(QStringLiteral(R"(<R ID="1" OPERATION_ID="2" GROUP_INDEX="0" SCHEMA="&lt;card/x>"/>)"));
    EXPECT_EQ(ErrorText([&] { action->SchemaNode(); }), QStringLiteral("= expected:<card/x>"));
    // A failed parse stores nothing, so the action can still be used, and once Schema holds valid
    // text the next SchemaNode call parses it.
    EXPECT_EQ(action->fSchemaNode, nullptr);
    EXPECT_EQ(action->ActionBySchema(nullptr), action.get());
    action->Schema = QStringLiteral("<a b=\"c\"/>");
    ASSERT_NE(action->SchemaNode(), nullptr);
    EXPECT_EQ(action->SchemaNode()->GetAttr(QStringLiteral("b")), QStringLiteral("c"));
}

TEST(XActionTest, ActionBySchemaPicksTheSubActionNamedByTheRowsType)
{
    // Sub-action 15 has no schema and must be passed over without an error. 17 and 18 both
    // describe act, and the first in row order wins. The comparison is case-sensitive: INVOICE
    // does not match invoice, so the result is the parent action, 14, as it is for an unknown or
    // missing TYPE.
    auto action = LoadedAction(QStringLiteral(
        R"(<R ID="14" OPERATION_ID="104" GROUP_INDEX="2">)"
        R"(<R ID="15" OPERATION_ID="105" GROUP_INDEX="2"/>)"
        R"(<R ID="16" OPERATION_ID="106" GROUP_INDEX="2" SCHEMA="&lt;xsd:element name=&quot;invoice&quot;/>"/>)"
        R"(<R ID="17" OPERATION_ID="107" GROUP_INDEX="2" SCHEMA="&lt;xsd:element name=&quot;act&quot;/>"/>)"
        R"(<R ID="18" OPERATION_ID="108" GROUP_INDEX="2" SCHEMA="&lt;xsd:element name=&quot;act&quot;/>"/></R>)"));
    const struct
    {
        const char* Row;
        int32_t Expected;
    } cases[] = {
        {R"(<row TYPE="act"/>)", 17},     {R"(<row TYPE="invoice"/>)", 16}, {R"(<row TYPE="INVOICE"/>)", 14},
        {R"(<row TYPE="letter"/>)", 14}, {R"(<row/>)", 14},
    };
    for (const auto& c : cases)
        EXPECT_EQ(action->ActionBySchema(TXMLNode::CreateDoc(QString::fromUtf8(c.Row)).get())->ID, c.Expected) << c.Row;
    EXPECT_EQ(action->ActionBySchema(nullptr), action.get());

    // An action without sub-actions returns itself.
    auto single = LoadedAction(QStringLiteral(
        R"(<R ID="1" OPERATION_ID="2" GROUP_INDEX="0" SCHEMA="&lt;xsd:element name=&quot;act&quot;/>"/>)"));
    EXPECT_EQ(single->ActionBySchema(TXMLNode::CreateDoc(QStringLiteral(R"(<row TYPE="act"/>)")).get()), single.get());
}

TEST(XActionTest, AsXMLWritesTheDeclaredFields)
{
    auto action = LoadedAction(QStringLiteral(
        R"x(<R ID="10" OPERATION_ID="100" NAME="VIEW" GROUP_INDEX="2" USE_OBJECT="1" ACCESS="4" GUI_SCRIPT="g()"/>)x"));
    // Empty strings such as Script are left out, and the operation is not nested inside the
    // action. Numbers are written even when they are 0, as IMAGEINDEX below shows.
    EXPECT_EQ(action->AsXML(QStringLiteral("action"))->Code(),
              QStringLiteral(R"x(<action ID="10" CLASSID="3" GUISCRIPT="g()"/>)x"));
    EXPECT_EQ(action->Operation->AsXML(QStringLiteral("operation"))->Code(),
              QStringLiteral(R"(<operation ID="100" NAME="VIEW" IMAGEINDEX="0" GROUPINDEX="2" USEOBJECT="1" ACCESS="4"/>)"));
}

} // namespace
