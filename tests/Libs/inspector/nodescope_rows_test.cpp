// The inspector's rows: building them from a schema and a node, keeping the current row
// across nodes, expanding, read-only fields, the schema text and ownership.
#include "Libs/inspector/nodescope.h"

#include "Libs/services/server/app_server.h"
#include "support/nodescope_fixture.h"

#include <gtest/gtest.h>

namespace nodescope_rows_test {

using namespace framework;
using namespace inspector_test;

namespace {

const QString kDoc = QStringLiteral("<doc title='T' count='5'><person first='Ann' age='30'/></doc>");

TEST_F(NodescopeTest, StartsWithItsDefaults)
{
    EXPECT_EQ(scope.width(), 200);
    EXPECT_EQ(scope.height(), 200);
    EXPECT_EQ(scope.PropColor(), 0x800000);
    EXPECT_EQ(scope.SelectionColor(), clHighlight);
    EXPECT_EQ(scope.Color(), clBtnFace);
    EXPECT_EQ(scope.Middle(), 85);
    EXPECT_TRUE(scope.CheckPattern());
    EXPECT_TRUE(scope.NewButtons());
    EXPECT_FALSE(scope.IntegralHeight());
    EXPECT_FALSE(scope.ReadOnly());
    EXPECT_EQ(scope.BorderStyle(), bsSingle);
    EXPECT_EQ(scope.ScrollBarStyle(), ssRegular);
    EXPECT_EQ(scope.Current(), -1);
    EXPECT_EQ(scope.TrueText(), u"true");
    scope.SetBooleanMode(bmInteger);
    EXPECT_EQ(scope.TrueText() + scope.FalseText(), u"10");
    // No application server at creation: no dictionary lookup is installed.
    EXPECT_FALSE(scope.HasDictionaryHandler());
}

TEST_F(NodescopeTest, RowsFollowTheSchemaWithGroupCaptionsAndLevels)
{
    Show(kDoc);
    EXPECT_EQ(Captions().join(u' '), QStringLiteral("Person title Group count flag day a b"));
    EXPECT_TRUE(scope.ShowsGroups());
    EXPECT_TRUE(scope.IsGroup(IndexOf(QStringLiteral("Group"))));
    EXPECT_FALSE(scope.IsGroup(0));
    EXPECT_TRUE(scope.Row(0)->peNode);
    EXPECT_FALSE(scope.Row(1)->peNode);
    EXPECT_EQ(scope.Current(), -1);
    EXPECT_TRUE(Line()->isHidden());

    scope.MoveCurrent(0);
    scope.NodeClicked();
    EXPECT_EQ(Captions().join(u' '), QStringLiteral("Person first age title Group count flag day a b"));
    EXPECT_EQ(scope.Row(1)->peIdent, 1);
    EXPECT_TRUE(scope.Row(0)->peExpanded);
    EXPECT_EQ(scope.RowPath(2), QStringLiteral("Person\\age"));
    scope.NodeClicked();
    EXPECT_EQ(scope.PropCount(), 8);
}

TEST_F(NodescopeTest, WithoutSchemaTheRebuildFailsNamingTheControl)
{
    data = Data(kDoc);
    try {
        scope.SetCurNode(data.get());
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No XSD schema assigned for Scope"));
    }
}

TEST_F(NodescopeTest, AnotherNodeOfTheSchemaKeepsTheCurrentRowExpandingItsAncestors)
{
    Show(kDoc);
    scope.MoveCurrent(0);
    scope.NodeClicked();
    ASSERT_TRUE(scope.MoveCurrent(IndexOf(QStringLiteral("age"))));
    EXPECT_EQ(Line()->text(), QStringLiteral("30"));

    std::unique_ptr<TXMLNode> other = Data(QStringLiteral("<doc><person first='Bob' age='41'/></doc>"));
    TXMLNode* oldNode = nullptr;
    TXMLNode* newNode = nullptr;
    scope.OnNewNode = [&](QObject*, TXMLNode* Old, TXMLNode* New) {
        oldNode = Old;
        newNode = New;
    };
    scope.SetCurNode(other.get());
    EXPECT_EQ(oldNode, data.get());
    EXPECT_EQ(newNode, other.get());
    EXPECT_EQ(CurrentCaption(), QStringLiteral("age"));
    EXPECT_TRUE(scope.Row(0)->peExpanded);
    EXPECT_EQ(Line()->text(), QStringLiteral("41"));

    // A node whose rows lack the path leaves no row current.
    scope.SetCurNode(nullptr);
    EXPECT_EQ(scope.PropCount(), 0);
    scope.SetCurNode(data.get());
    EXPECT_EQ(scope.Current(), -1);
}

// The node's owner may free it while it is shown (a grid's row, on a reload): the
// inspector lets go of it, with a row current and text typed, and paints.
TEST_F(NodescopeTest, ANodeFreedWhileShownLeavesTheInspector)
{
    Show(kDoc);
    scope.MoveCurrent(0);
    scope.NodeClicked();
    ASSERT_TRUE(scope.MoveCurrent(IndexOf(QStringLiteral("age"))));
    Type(QStringLiteral("31"));

    data.reset();
    EXPECT_EQ(scope.CurNode(), nullptr);
    EXPECT_EQ(scope.PropCount(), 0);
    EXPECT_EQ(scope.Current(), -1);
    EXPECT_FALSE(scope.grab().isNull());
    // The next node is shown as ever.
    data = Data(kDoc);
    scope.SetCurNode(data.get());
    EXPECT_EQ(Caption(0), QStringLiteral("Person"));
}

// Elements below the node shown may leave it while it is shown (a script clears or
// assigns it): the rows are made again from what is left, the current row kept by its
// path, and what was typed for a row that went reaches nothing.
TEST_F(NodescopeTest, ElementsThatLeaveTheNodeShownAreShownAgainFromWhatIsLeft)
{
    for (const bool assign : {false, true}) {
        Show(kDoc);
        scope.MoveCurrent(0);
        scope.NodeClicked();
        ASSERT_TRUE(scope.MoveCurrent(IndexOf(QStringLiteral("age"))));
        Type(QStringLiteral("31"));
        if (assign)
            data->Assign(*Data(QStringLiteral("<doc title='U'/>")));
        else
            data->Nodes().ClearNodes();
        EXPECT_EQ(scope.CurNode(), data.get()) << assign;
        EXPECT_EQ(CurrentCaption(), QStringLiteral("age")) << assign;
        EXPECT_FALSE(scope.grab().isNull());
        scope.Post();
        // The person the schema requires is made again, empty.
        ASSERT_EQ(data->Count(), 1) << assign;
        EXPECT_EQ(data->GetNodebyIndex(0)->GetAttr(QStringLiteral("age")), QString()) << assign;
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    }
}

TEST_F(NodescopeTest, InitCurrentFollowsAPathOfCaptions)
{
    Show(kDoc);
    scope.InitCurrent(QStringLiteral("Person\\age"));
    EXPECT_EQ(CurrentCaption(), QStringLiteral("age"));
    EXPECT_TRUE(scope.Row(0)->peExpanded);
    EXPECT_EQ(scope.PropCount(), 10);
    // A caption found first, then nothing: the last row found.
    scope.InitCurrent(QStringLiteral("title\\missing"));
    EXPECT_EQ(CurrentCaption(), QStringLiteral("title"));
    scope.InitCurrent(QStringLiteral("Group"));
    EXPECT_EQ(scope.Current(), -1);
    scope.InitCurrent(QString());
    EXPECT_EQ(scope.Current(), -1);
}

TEST_F(NodescopeTest, WithoutRowsNoRowBecomesCurrent)
{
    Show(QStringLiteral("<doc/>"), "<P:element name='doc'><P:complexType/></P:element>");
    EXPECT_EQ(scope.PropCount(), 0);
    EXPECT_FALSE(scope.MoveCurrent(0));
    EXPECT_EQ(scope.Current(), -1);
    EXPECT_TRUE(Line()->isHidden());
    EXPECT_EQ(scope.Editor(), nullptr);
}

TEST_F(NodescopeTest, ReadOnlyFieldsStayReadOnlyAfterARebuild)
{
    Show(kDoc);
    EXPECT_FALSE(scope.FieldDisabled(QStringLiteral("count")));
    scope.SetPropsReadonly(QStringLiteral(" COUNT , title"), true);
    EXPECT_TRUE(scope.FieldDisabled(QStringLiteral("count")));
    EXPECT_TRUE(scope.FieldDisabled(QStringLiteral("Title")));
    EXPECT_FALSE(scope.FieldDisabled(QStringLiteral("flag")));
    EXPECT_FALSE(scope.FieldDisabled(QStringLiteral("missing")));

    std::unique_ptr<TXMLNode> other = Data(QStringLiteral("<doc/>"));
    scope.SetCurNode(other.get());
    EXPECT_TRUE(scope.FieldDisabled(QStringLiteral("count")));

    scope.SetPropsReadonly(QStringLiteral("*"), false);
    EXPECT_FALSE(scope.FieldDisabled(QStringLiteral("count")));
    // Making rows writable again forgets nothing: the list comes back at the next rebuild.
    scope.SetCurNode(data.get());
    EXPECT_TRUE(scope.FieldDisabled(QStringLiteral("count")));
}

TEST_F(NodescopeTest, FieldDisabledReadsTheLastRowOfThatName)
{
    Show(QStringLiteral("<doc><i>1</i><i>2</i></doc>"),
         "<P:element name='doc'><P:complexType><P:sequence>"
         "<P:element name='i' type='P:string' maxOccurs='unbounded'/></P:sequence></P:complexType></P:element>");
    ASSERT_EQ(scope.PropCount(), 2);
    scope.Row(0)->peEditor->ReadOnly = true;
    EXPECT_FALSE(scope.FieldDisabled(QStringLiteral("i")));
    scope.Row(1)->peEditor->ReadOnly = true;
    EXPECT_TRUE(scope.FieldDisabled(QStringLiteral("i")));
}

TEST_F(NodescopeTest, SchemaTextShowsATemplateInstanceTheControlOwns)
{
    TXMLNode* shown = nullptr;
    scope.OnNewNode = [&](QObject*, TXMLNode*, TXMLNode* New) { shown = New; };
    QString text = QString::fromUtf8(kDocSchema);
    text.replace(QStringLiteral("P:"), QStringLiteral("xsd:")).replace(u'\'', u'"');
    scope.SchemaText().SetText(text);
    ASSERT_NE(scope.CurNode(), nullptr);
    EXPECT_EQ(shown, scope.CurNode());
    EXPECT_EQ(scope.CurNode()->Name, QStringLiteral("doc"));
    ASSERT_NE(scope.Schema(), nullptr);
    EXPECT_EQ(Captions().join(u' '), QStringLiteral("Person title Group count flag day a b"));

    // New text replaces the node; the first instance lives on with the control.
    TXMLNode* first = scope.CurNode();
    first->SetAttr(QStringLiteral("title"), QStringLiteral("kept"));
    scope.SchemaText().SetText(text);
    EXPECT_NE(scope.CurNode(), first);
    EXPECT_EQ(first->GetAttr(QStringLiteral("title")), QStringLiteral("kept"));

    // A schema that makes no instance leaves no node; a schema set from outside is not
    // the control's to free.
    scope.SchemaText().SetText(QStringLiteral("<xsd:element/>"));
    EXPECT_EQ(scope.CurNode(), nullptr);
    schema = Declaration(kDocSchema);
    scope.SetSchema(schema.get());
    EXPECT_EQ(scope.Schema(), schema.get());
}

TEST_F(NodescopeTest, ASelfReferencingSchemaExpandsOnlyOnDemand)
{
    // Every node requires a node inside it: each expansion makes one level more.
    Show(QStringLiteral("<doc><node/></doc>"),
         "<P:element name='doc'><P:complexType><P:sequence><P:element name='node' type='TNode'/></P:sequence>"
         "</P:complexType><P:complexType name='TNode'><P:sequence><P:element name='node' type='TNode'/>"
         "</P:sequence><P:attribute name='v' type='P:string'/></P:complexType></P:element>");
    const QString before = data->Code();
    for (int level = 0; level < 5; ++level) {
        int32_t last = -1;
        for (int32_t i = 0; i < scope.PropCount(); ++i)
            if (Caption(i) == u"node" && !scope.Row(i)->peExpanded)
                last = i;
        ASSERT_GE(last, 0);
        scope.MoveCurrent(last);
        scope.NodeClicked();
    }
    EXPECT_EQ(before, QStringLiteral("<doc><node/></doc>"));
    // Each level comes from an expansion or from a row's value that lists its children.
    const qsizetype levels = data->Code().count(QStringLiteral("<node"));
    EXPECT_GE(levels, 6);
    EXPECT_LE(levels, 12);
}

// The default dictionary lookup asks the application server of the control's creation.
TEST(NodescopeDictionary, TheApplicationServerLookupIsInstalledWhenAServerExists)
{
    // The schema and the node outlive the inspector that shows them.
    std::unique_ptr<TXMLNode> schema = Declaration(
        "<P:element name='doc'><P:complexType><P:attribute name='c' id='@cities'/></P:complexType></P:element>");
    std::unique_ptr<TXMLNode> data = Data(QStringLiteral("<doc c='1'/>"));
    auto server = std::make_unique<TSelectorServer>();
    TNodescope scope;
    EXPECT_TRUE(scope.HasDictionaryHandler());
    // A freed server leaves the lookup with nobody to ask.
    server.reset();
    scope.SetSchema(schema.get());
    scope.SetCurNode(data.get());
    auto* row = dynamic_cast<TXSDSchemaEditor*>(scope.Row(0)->peEditor.get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(scope.RequestDictionary(*row, QStringLiteral("cities")), nullptr);
}

} // namespace

namespace {

TEST_F(NodescopeTest, PublishedPropertiesAreSetFromText)
{
    EXPECT_TRUE(scope.SetPropertyText(QStringLiteral("SelectionColor"), QStringLiteral("clRed")));
    EXPECT_EQ(scope.SelectionColor(), TColor(0x0000FF));
    EXPECT_TRUE(scope.SetPropertyText(QStringLiteral("propcolor"), QStringLiteral("$00FF00")));
    EXPECT_EQ(scope.PropColor(), TColor(0x00FF00));
    EXPECT_TRUE(scope.SetPropertyText(QStringLiteral("BorderStyle"), QStringLiteral("bsNone")));
    EXPECT_EQ(scope.BorderStyle(), bsNone);
    EXPECT_TRUE(scope.SetPropertyText(QStringLiteral("ScrollBarStyle"), QStringLiteral("ssHotTrack")));
    EXPECT_EQ(scope.ScrollBarStyle(), ssHotTrack);
    EXPECT_TRUE(scope.SetPropertyText(QStringLiteral("Middle"), QStringLiteral("12")));
    EXPECT_EQ(scope.Middle(), 32);
    EXPECT_TRUE(scope.SetPropertyText(QStringLiteral("CheckPattern"), QStringLiteral("False")));
    EXPECT_FALSE(scope.CheckPattern());
    EXPECT_TRUE(scope.SetPropertyText(QStringLiteral("Color"), QStringLiteral("clWhite")));
    EXPECT_EQ(scope.Color(), TColor(0xFFFFFF));
    EXPECT_FALSE(scope.SetPropertyText(QStringLiteral("NoSuchThing"), QStringLiteral("1")));
}

} // namespace

} // namespace nodescope_rows_test
