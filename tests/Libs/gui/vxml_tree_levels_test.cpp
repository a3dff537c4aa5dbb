// Tree mode: rows carrying TREELEVEL placed below the previous row, beside it, or up
// towards the root; rows without a level left out; levels that climb past the top or are
// no number stay below Root; loads below a node keep Rows.
#include "Libs/gui/support/grid_test_util.h"

#include <gtest/gtest.h>

namespace {

// The tree as text: each node's ID attribute, children in parentheses.
QString Shape(framework::TVXMLTree& Grid, const TVirtualNode* Parent)
{
    QString text;
    for (const auto& child : Parent->Children) {
        if (!text.isEmpty())
            text += u' ';
        text += Grid.XML(child.get())->GetAttr(QStringLiteral("ID"));
        if (!child->Children.empty())
            text += u'(' + Shape(Grid, child.get()) + u')';
    }
    return text;
}

std::unique_ptr<TXMLNode> LevelRows(const std::vector<const char*>& Levels)
{
    QString rows;
    int id = 0;
    for (const char* level : Levels) {
        ++id;
        rows += level ? QStringLiteral("<R ID=\"%1\" TREELEVEL=\"%2\"/>").arg(id).arg(QLatin1String(level))
                      : QStringLiteral("<R ID=\"%1\"/>").arg(id);
    }
    return Packet(QStringLiteral("<FIELD name=\"ID\"/>"), rows);
}

struct TLevelCase
{
    std::vector<const char*> Levels;
    const char* Shape;
};

} // namespace

TEST(VXMLTreeLevels, LevelsPlaceRowsBelowBesideAndAbove)
{
    const TLevelCase cases[] = {
        {{"0", "1", "1", "0"}, "1(2 3) 4"},
        {{"0", "1", "2", "0"}, "1(2(3)) 4"},
        {{"0", "1", "2", "1", "0", "0"}, "1(2(3) 4) 5 6"},
        // A level more than one deeper is still one deeper.
        {{"0", "3", "3", "0"}, "1(2 3) 4"},
        // Rows without a level are left out.
        {{"0", nullptr, "1", nullptr, "0"}, "1(3) 5"},
        // Climbing past the top stays below Root.
        {{"2", "0", "1"}, "1 2(3)"},
        {{"0", "1", "-5", "0"}, "1(2) 3 4"},
        // No number: directly below Root.
        {{"0", "1", "x", "1"}, "1(2) 3(4)"},
    };
    for (const TLevelCase& c : cases) {
        TShownGrid t;
        const auto packet = LevelRows(c.Levels);
        t.Grid.AssignDatapacket(packet.get());
        EXPECT_EQ(Shape(t.Grid, t.Grid.RootNode()), QLatin1String(c.Shape)) << c.Shape;
    }
}

TEST(VXMLTreeLevels, TheFirstRowDecidesTheMode)
{
    TShownGrid t;
    // The first row has no level: a flat list, levels and all.
    const auto flat = LevelRows({nullptr, "0", "1"});
    t.Grid.AssignDatapacket(flat.get());
    EXPECT_EQ(Shape(t.Grid, t.Grid.RootNode()), u"1 2 3");
}

TEST(VXMLTreeLevels, LevelsBelowANodeStartBelowIt)
{
    TShownGrid t;
    const auto packet = LevelRows({"0", "0"});
    t.Grid.AssignDatapacket(packet.get());
    TXMLNode* rows = t.Grid.Rows;
    const auto children = TXMLNode::CreateDoc(QStringLiteral(
        "<ROWDATA><R ID=\"a\" TREELEVEL=\"0\"/><R ID=\"b\" TREELEVEL=\"1\"/><R ID=\"c\" TREELEVEL=\"-3\"/>"
        "<R ID=\"d\" TREELEVEL=\"none\"/></ROWDATA>"));
    t.Grid.LoadfromXML(children.get(), t.Top(1));
    EXPECT_EQ(Shape(t.Grid, t.Grid.RootNode()), u"1 2(a(b) c d)");
    // Rows stays; LoadData is the last load.
    EXPECT_EQ(t.Grid.Rows, rows);
    EXPECT_EQ(t.Grid.LoadData, children.get());
}

TEST(VXMLTreeLevels, FlatRowsBelowANodeAndTheFilterInTreeMode)
{
    TShownGrid t;
    const auto packet = Packet(QStringLiteral("<FIELD name=\"ID\"/>"), QStringLiteral("<R ID=\"1\"/>"));
    t.Grid.AssignDatapacket(packet.get());
    const auto children = TXMLNode::CreateDoc(QStringLiteral("<ROWDATA><R ID=\"x\"/><R ID=\"y\"/></ROWDATA>"));
    t.Grid.LoadfromXML(children.get(), t.Top(0));
    EXPECT_EQ(Shape(t.Grid, t.Grid.RootNode()), u"1(x y)");

    // The filter leaves rows out in tree mode too.
    const auto levels = TXMLNode::CreateDoc(QStringLiteral(
        "<DATAPACKET><ROWDATA><R ID=\"keep\" TREELEVEL=\"0\"/><R ID=\"drop\" TREELEVEL=\"0\"/>"
        "<R ID=\"keep too\" TREELEVEL=\"1\"/></ROWDATA></DATAPACKET>"));
    t.Grid.Filter = QStringLiteral("KEEP");
    t.Grid.LoadfromXML(levels->Nodes().NodebyName(QStringLiteral("ROWDATA")), nullptr);
    EXPECT_EQ(Shape(t.Grid, t.Grid.RootNode()), u"keep(keep too)");
}
