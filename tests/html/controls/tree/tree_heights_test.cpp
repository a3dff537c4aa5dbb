// Node heights: measured when first shown and kept until texts or widths change; with
// HTML and HTMLMultiline the tallest column's HTML decides, never below the default or
// the measure event's answer.
#include "html/controls/support/tree_test_util.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace tree_heights_test {

namespace {

// An empty block of fixed height makes the measured result independent of fonts and line breaks.
QString Block(int Height)
{
    return QStringLiteral("<div style=\"height:%1px\"></div>").arg(Height);
}

} // namespace

// The tallest cell sits in the first column for one node and in the second for the other, so
// neither column can be favoured. Heights are compared by their difference, which cancels whatever
// is added around the HTML: 80 - 50 = 30.
TEST(TreeHeights, TheTallestColumnPlusItsMarginDecides)
{
    TShownTree t;
    t.Tree.SetHTMLMultiline(true);
    t.Tree.SetDefaultNodeHeight(10);
    t.AddColumn(150);
    TVirtualTreeColumn* second = t.AddColumn(150);
    TVirtualNode* a = t.AddNode({Block(50), Block(20)});
    TVirtualNode* b = t.AddNode({Block(20), Block(80)});
    TVirtualNode* plain = t.AddNode({QString(), QString()});
    const int32_t ha = t.Tree.NodeHeight(a);
    EXPECT_GT(ha, 50 + 4);
    EXPECT_EQ(t.Tree.NodeHeight(b) - ha, 30);
    EXPECT_EQ(t.Tree.NodeHeight(plain), 10) << "empty cells measure nothing";
    // The margin of the column that decides is added.
    second->SetMargin(10);
    // The second column decides for b, so its margin going from the default 4 to 10 adds 6 to the
    // earlier 30. The value in ha was read before the change and stays the fixed point, and the
    // new margin has to drop the kept height without being told to.
    EXPECT_EQ(t.Tree.NodeHeight(b) - ha, 36);
    // The view's rows take these heights.
    t.Grab();
    EXPECT_EQ(t.Tree.GetDisplayRect(b, 1).Height(), t.Tree.NodeHeight(b));
}

// The block of 10 loses to the default of 100, and the event's 120 then wins over both.
TEST(TreeHeights, NeverBelowTheDefaultOrTheMeasureEvent)
{
    TShownTree t;
    t.Tree.SetHTMLMultiline(true);
    t.AddColumn(200);
    t.Tree.SetDefaultNodeHeight(100);
    TVirtualNode* node = t.AddNode({Block(10)});
    EXPECT_EQ(t.Tree.NodeHeight(node), 100);
    t.Tree.OnMeasureItem = [](TVirtualStringTree*, TCanvas* Canvas, TVirtualNode*, int32_t& Height) {
        EXPECT_NE(Canvas, nullptr);
        Height = 120;
    };
    // The height of 100 from the check above is kept, so it has to be dropped before the new
    // handler is asked at all.
    t.Tree.InvalidateNodeHeights();
    EXPECT_EQ(t.Tree.NodeHeight(node), 120);
}

// The block of 90 would easily beat the default of 22 if it were measured, so an unchanged 22
// shows that HTML counts only through columns.
TEST(TreeHeights, ATreeWithoutColumnsMeasuresNoHtml)
{
    TShownTree t;
    t.Tree.SetHTMLMultiline(true);
    t.Tree.SetDefaultNodeHeight(22);
    TVirtualNode* node = t.AddNode({Block(90)});
    EXPECT_EQ(t.Tree.NodeHeight(node), 22);
}

// The pass without multiline has to come first, because it stores the one-line height that the
// second pass compares against.
TEST(TreeHeights, WithoutMultilineHeightsAreThePlatformsAndCellsStayOnOneLine)
{
    const QString longText = QStringLiteral("<b>") + QStringLiteral("word ").repeated(30) + QStringLiteral("</b>");
    int32_t oneLine = 0;
    for (const bool multiline : {false, true}) {
        TShownTree t;
        t.Tree.SetHTMLMultiline(multiline);
        t.Tree.SetDefaultNodeHeight(24);
        t.AddColumn(150);
        // Adding to the value instead of replacing it shows that the handler is given the height
        // reached so far: 24 becomes 25.
        t.Tree.OnMeasureItem = [](TVirtualStringTree*, TCanvas*, TVirtualNode*, int32_t& Height) { Height += 1; };
        TVirtualNode* node = t.AddNode({longText});
        const int32_t height = t.Tree.NodeHeight(node);
        t.Grab();
        ASSERT_NE(t.Tree.Doc(), nullptr);
        if (!multiline) {
            EXPECT_EQ(height, 25) << "the default and the event";
            oneLine = t.Tree.Doc()->CalcHeight;
            EXPECT_LT(oneLine, 30) << "one line of 20 pixels and the root's margins";
        } else {
            // About 150 characters of 8 pixels make 1200 pixels, which need at least eight lines
            // in a column of 150, or 160 pixels at 20 a line.
            EXPECT_GT(height, 100) << "the wrapped lines";
            EXPECT_GT(t.Tree.Doc()->CalcHeight, 4 * oneLine);
        }
    }
}

// The counter rises once for each node measured, so the differences between grabs show how much
// work a change causes. With 5000 nodes, a change that measured all of them would far exceed the
// limits of 100.
TEST(TreeHeights, KeptUntilTextsOrWidthsChangeAndMeasuredOnlyWhenShown)
{
    TShownTree t;
    t.Tree.SetHTMLMultiline(true);
    TVirtualTreeColumn* column = t.AddColumn(200);
    int measured = 0;
    // The handler leaves the height as it is, so counting does not disturb the layout.
    t.Tree.OnMeasureItem = [&](TVirtualStringTree*, TCanvas*, TVirtualNode*, int32_t&) { ++measured; };
    t.Tree.BeginUpdate();
    std::vector<TVirtualNode*> nodes;
    for (int i = 0; i < 5000; ++i)
        nodes.push_back(t.AddNode({QStringLiteral("<b>%1</b>").arg(i)}));
    t.Tree.EndUpdate();
    t.Grab();
    const int shown = measured;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 100) << "only the rows in view and the last page";

    t.Grab();
    t.Tree.verticalScrollBar()->setValue(t.Tree.verticalScrollBar()->value());
    t.Grab();
    EXPECT_EQ(measured, shown) << "a repaint measures nothing again";

    t.Tree.SetText(nodes[0], 0, Block(60));
    t.Grab();
    EXPECT_EQ(measured, shown + 1) << "a new text measures its node";
    EXPECT_GT(t.Tree.GetDisplayRect(nodes[0], 0).Height(), 60);

    // Every height depends on how the HTML wraps, so a new width makes them all out of date, but
    // only the rows being shown may be measured again at once.
    const int before = measured;
    column->SetWidth(120);
    t.Grab();
    EXPECT_GT(measured, before) << "a new width measures the rows in view again";
    EXPECT_LT(measured - before, 100);

    // Scrolling a page down measures the rows it brings in, not the rows between.
    const int beforeScroll = measured;
    t.Tree.verticalScrollBar()->setValue(2500);
    t.Grab();
    EXPECT_LT(measured - beforeScroll, 100);
}

} // namespace tree_heights_test
