// Block layout read back from documents of fixed-size boxes laid out at a fixed width.
#include "html/engine/support/layout_test_util.h"

#include "html/engine/layout/overflow_data.h"

#include <gtest/gtest.h>

namespace {

// Builds the markup of one block with an id, its declarations and optional content; calls are
// nested to build a tree. The css must not contain a double quote, which would end the style
// attribute.
QString Block(const char* id, const QString& css, const QString& inner = QString())
{
    // The three values go in through a single arg call, so a percent sign inside the css or the
    // nested markup is not taken for another placeholder.
    return QStringLiteral("<div id=\"%1\" style=\"display:block;%2\">%3</div>").arg(QString::fromUtf8(id), css, inner);
}

struct TCollapseCase
{
    // Bottom margin of the first box in px; nextTop is the top margin of the box after it.
    int32_t previousBottom;
    int32_t nextTop;
    const char* between; // markup between the two boxes
    int32_t gap;         // between the two border boxes
};

// The top margin vanishes when the bottom margin before it is at least as large: 20 and 10 leave a
// gap of 20. Otherwise the two add up: 5 and 10 give 15.
TEST(BlockLayout, CollapsesATopMarginIntoALargerOrEqualBottomMarginOfThePreviousBox)
{
    const TCollapseCase cases[] = {
        {20, 10, "", 20},
        {10, 10, "", 10},
        {5, 10, "", 15},
        {0, 10, "", 10},
        // Text runs and inline boxes between do not stop the search for the previous box.
        {20, 10, " ", 20},
        {20, 10, "<span></span>", 20},
        {5, 10, "<span></span>", 15},
    };
    for (const TCollapseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previousBottom << "/" << c.nextTop << " '" << c.between << "'");
        TLaidOutDocument d(Block("a", QStringLiteral("height:50px;margin-bottom:%1px").arg(c.previousBottom)) +
                           QString::fromUtf8(c.between) +
                           Block("b", QStringLiteral("height:30px;margin-top:%1px").arg(c.nextTop)) +
                           Block("c", QStringLiteral("height:5px")));
        // The border boxes exclude the margins, so their distance is the gap that is really
        // visible. The height check after it makes sure that the collapse takes nothing from the
        // box itself.
        EXPECT_EQ(d["b"]->BorderRect.Top - d["a"]->BorderRect.Bottom, c.gap);
        EXPECT_EQ(d["b"]->BorderRect.Height(), 30);
        // The line the collapsed box takes is shortened too: the next box follows it.
        EXPECT_EQ(d["c"]->OuterRect.Top, d["b"]->OuterRect.Bottom);
    }
}

// When either of two adjoining margins is negative they are summed, and the following box moves up
// or down by the result.
TEST(BlockLayout, ANegativeMarginIsAddedToTheMarginBeforeIt)
{
    // Boxes a browser gives the same pages: a 50 px box a, a 30 px box b, a 5 px box c.
    struct
    {
        const char* a;
        const char* between;
        const char* b;
        // With 30px below a and -20px above b, the sum is 10: b starts at 50 + 10 = 60 and c at 60
        // + 30 = 90. With 10px and -20px the sum is -10, so b starts at 40, over the end of a. A
        // bottom margin of -5px on b pulls c up in turn: 30 + 30 - 5 = 55.
        int32_t bTop, cTop; // border boxes, in the document
    } cases[] = {
        {"", "", "margin-top:-20px", 30, 60},
        {"margin-bottom:30px", "", "margin-top:-20px", 60, 90},
        {"margin-bottom:10px", "", "margin-top:-20px", 40, 70},
        {"margin-bottom:-20px", "", "margin-top:30px", 60, 90},
        {"margin-bottom:-20px", "", "", 30, 60},
        {"", " <span></span> ", "margin-top:-20px", 30, 60},
        {"", "", "margin-top:-20px;margin-bottom:-5px", 30, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " | " << c.b);
        TLaidOutDocument d(Block("a", QStringLiteral("height:50px;") + QString::fromUtf8(c.a)) +
                           QString::fromUtf8(c.between) + Block("b", QStringLiteral("height:30px;") + QString::fromUtf8(c.b)) +
                           Block("c", QStringLiteral("height:5px")));
        // The blocks have no width of their own and fill the 500 px page, so a negative top margin
        // must leave the left edge and the width alone.
        EXPECT_EQ(d.DocRect("b"), Bounds(0, c.bTop, 500, 30));
        EXPECT_EQ(d.DocRect("c").Top, c.cTop);
    }
    // The first box of its container is pulled up over the container's padding.
    TLaidOutDocument first(Block("p", QStringLiteral("padding-top:10px"),
                                 Block("b", QStringLiteral("height:30px;margin-top:-20px")) +
                                     Block("c", QStringLiteral("height:5px"))));
    // The padding of 10 and the margin of -20 put b at -10, above the page's top edge. c follows
    // b's moved end: -10 + 30 = 20.
    EXPECT_EQ(first.DocRect("b"), Bounds(0, -10, 500, 30));
    EXPECT_EQ(first.DocRect("c").Top, 20);
    // A margin larger than the box: the border box keeps its height.
    TLaidOutDocument past(Block("a", QStringLiteral("height:50px")) +
                          Block("b", QStringLiteral("height:30px;margin-top:-40px")));
    // The box needs 30 px but its margin takes 40, which would leave a negative line height. b
    // still keeps its 30 px and lies entirely within a, from 10 to 40.
    EXPECT_EQ(past.DocRect("b"), Bounds(0, 10, 500, 30));
}

// A margin in percent refers to the container's width: -100% of 400 is -400. The padded box is 50
// + 2 * 5 + 2 * 2 = 64 wide at any margin. For the floats, main fills the 400 px, and the negative
// margin lets s fit on the same line: at 400 - 400 = 0 when floated left, at 400 - 100 = 300 when
// floated right.
TEST(BlockLayout, ANegativeMarginLargerThanTheBoxMovesItsBorderBoxWhole)
{
    // Border boxes a browser gives the same pages.
    ExpectBorderBoxes({
        {Block("w", "width:400px", Block("a", "width:230px;margin-left:-100%;height:10px")), "a", Bounds(-400, 0, 230, 10)},
        {Block("a", "width:230px;margin-left:-300px;height:10px"), "a", Bounds(-300, 0, 230, 10)},
        {Block("a", "width:100px;margin-right:-200px;height:10px"), "a", Bounds(0, 0, 100, 10)},
        {Block("a", "width:50px;margin-left:-80px;padding:0 5px;border:0 solid;border-width:0 2px;height:10px"), "a",
         Bounds(-80, 0, 64, 10)},
        // A side bar floated after a column as wide as the page comes back to the left
        // edge over it.
        {Block("w", "width:400px",
               Block("main", "float:left;width:100%;height:50px") + Block("s", "float:left;width:230px;margin-left:-100%;height:40px")),
         "s", Bounds(0, 0, 230, 40)},
        {Block("w", "width:400px",
               Block("main", "float:left;width:100%;height:50px") + Block("s", "float:right;width:100px;margin-left:-100px;height:40px")),
         "s", Bounds(300, 0, 100, 40)},
    });
    // What follows the box starts below it.
    TLaidOutDocument next(Block("a", "width:230px;margin-left:-300px;height:10px") + Block("b", "height:5px"));
    // A box that lies wholly left of the page still takes its 10 px of height, and its margin must
    // not shift or narrow the next block.
    EXPECT_EQ(next.DocRect("b"), Bounds(0, 10, 500, 5));
}

// Auto margins share the width the box leaves free, and count as zero when the box is wider than
// its container.
TEST(BlockLayout, AutoMarginsCentreOrRightAlignTheBoxButNeverPushItLeft)
{
    struct
    {
        const char* margins;
        int32_t width;
        int32_t left;
    } cases[] = {
        {"margin-left:auto;margin-right:auto", 100, 100}, // (301 - 100) / 2, halved toward zero
        {"margin-left:auto", 100, 201},
        {"margin-right:auto", 100, 0},
        {"margin-left:auto;margin-right:auto", 400, 0},
        {"margin-left:auto", 400, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margins);
        // The container has an odd width so that the rounding shows: 301 - 100 = 201 is given
        // whole to a single auto margin and halved to 100 for two. A 400 px box leaves -99, and
        // its left edge has to stay at 0.
        TLaidOutDocument d(Block("outer", QStringLiteral("width:301px"),
                                 Block("b", QStringLiteral("width:%1px;height:10px;%2").arg(c.width).arg(QString::fromUtf8(c.margins)))));
        // The space given to auto margins lies outside the outer rectangle, which is therefore as
        // wide as the box itself.
        EXPECT_EQ(d["b"]->OuterRect, Bounds(c.left, 0, c.width, 10));
    }
}

// Here text-align moves whole blocks and not just text. A block narrower than its line is placed
// by the alignment inherited from its ancestors, and justify places it like left.
TEST(BlockLayout, NestedBlocksAreAlignedByTheInheritedTextAlignOfTheirLine)
{
    struct
    {
        const char* align;
        int32_t left;
    } cases[] = {{"center", 150}, {"right", 300}, {"left", 0}, {"justify", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        // The middle block has no alignment of its own: it takes the outer one.
        TLaidOutDocument d(Block("outer", QStringLiteral("width:500px;text-align:") + QString::fromUtf8(c.align),
                                 Block("middle", QString(), Block("b", QStringLiteral("width:200px;height:10px")))));
        // The middle block fills the 500 px and has no room to move, so the offset appears one
        // level further in: (500 - 200) / 2 = 150 for center, 500 - 200 = 300 for right.
        EXPECT_EQ(d["middle"]->OuterRect, Bounds(0, 0, 500, 10));
        EXPECT_EQ(d["b"]->OuterRect, Bounds(c.left, 0, 200, 10));
    }
}

// The bounds apply whether or not the box states a size. Without a height, the first case would be
// as high as its 5 px child; min-height lifts it to 100 and max-height then cuts it to 50.
TEST(BlockLayout, MinAndMaxClampTheSizeAndTheContentTakesTheClampedWidth)
{
    struct
    {
        const char* css;
        int32_t width; // of the border box
        int32_t height;
        // The child has no width of its own, so it shows the width its parent handed down: 200 in
        // the padded case, although the parent's border box is 10 + 200 + 10 = 220.
        int32_t childWidth; // the content is laid out at the clamped width
    } cases[] = {
        {"width:100px;min-height:100px;max-height:50px", 100, 50, 100}, // max-height wins
        {"width:100px;height:80px;max-height:60px", 100, 60, 100},
        {"width:100px;height:20px;min-height:70px", 100, 70, 100},
        {"width:300px;height:10px;max-width:200px", 200, 10, 200},
        {"width:100px;height:10px;min-width:200px", 200, 10, 200},
        {"height:10px;max-width:200px", 200, 10, 200},
        // The bounds hold the content box; paddings come on top.
        {"height:10px;max-width:200px;padding:0 10px", 220, 10, 200},
        // A float shrinks to its content, then widens to its min-width with it.
        {"float:left;height:10px;min-width:200px", 200, 10, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.css);
        TLaidOutDocument d(Block("b", QString::fromUtf8(c.css), Block("k", QStringLiteral("height:5px"))));
        EXPECT_EQ(d["b"]->BorderRect, Bounds(0, 0, c.width, c.height));
        EXPECT_EQ(d["k"]->OuterRect.Width(), c.childWidth);
    }
}

TEST(BlockLayout, TextWrapsInsideABoxHeldByMaxWidth)
{
    // 16 px characters are 8 px wide: 25 to a line of 200 px.
    TLaidOutDocument d(Block("b", QStringLiteral("max-width:200px;font-family:Arial"),
                             QStringLiteral("a long sentence that runs well past the edge of its box")));
    const TElement* b = d["b"];
    EXPECT_EQ(b->BorderRect.Width(), 200);
    const TFlow& flow = *b->SelfFlow;
    // The text has 55 characters, 440 px, which would fit on one line of the 500 px page. Three
    // lines or more prove that it was wrapped at 200, and the assertion also keeps the loop below
    // from passing on an empty flow.
    ASSERT_GE(flow.Line, 3);
    for (int32_t i = 0; i < flow.Line; ++i)
        EXPECT_LE(flow.GetLine(i)->Width, 200) << "line " << i;
    // The block ends with its last line of text, without any extra height.
    EXPECT_EQ(b->BorderRect.Height(), flow.Height);
}

// A container must be measured with the child's clamped width. k asks for 300, more than the 250
// available, but is held to 200, so o has no reason to grow beyond 250.
TEST(BlockLayout, AWidthBeyondMaxWidthDoesNotWidenTheContainer)
{
    TLaidOutDocument d(Block("w", QStringLiteral("width:250px"),
                             Block("o", QString(), Block("k", QStringLiteral("width:300px;max-width:200px;height:10px")))));
    EXPECT_EQ(d["k"]->BorderRect.Width(), 200);
    EXPECT_EQ(d["o"]->BorderRect.Width(), 250);
}

TEST(BlockLayout, MaxWidthOnTheBodyHoldsThePage)
{
    // The root is the page's body: its rules and a nested body's attributes style it.
    const QString text = Block("a", QStringLiteral("font-family:Arial"),
                               QStringLiteral("a long sentence that runs well past the edge of its box"));
    struct
    {
        QString markup;
        int32_t width;        // of the page's border box
        int32_t contentWidth; // where the text wraps
    } cases[] = {
        {QStringLiteral("<style>body { max-width: 300px }</style>") + text, 300, 300},
        {QStringLiteral("<style>body { max-width: 50%; padding: 0 10px }</style>") + text, 270, 250},
        {QStringLiteral("<body style=\"max-width:300px\">") + text + QStringLiteral("</body>"), 300, 300},
        {text, 500, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup.toStdString());
        // The page is laid out at 500, the base for the percentage: 50% gives 250 for the content,
        // and two paddings of 10 make the border box 270.
        TLaidOutDocument d(c.markup, 500);
        EXPECT_EQ(d.Doc.BorderRect.Width(), c.width);
        EXPECT_EQ(d.Doc.InnerRect.Width(), c.contentWidth);
        const TElement* a = d["a"];
        // The block inside must follow the page's content width, not the 500 px of the view, or
        // its lines would run past the limit.
        EXPECT_EQ(a->BorderRect.Width(), c.contentWidth);
        for (int32_t i = 0; i < a->SelfFlow->Line; ++i)
            EXPECT_LE(a->SelfFlow->GetLine(i)->Width, c.contentWidth) << "line " << i;
    }
}

// The declared 200 px still counts in full for the border box, 200 + 2 * 5 = 210, but the content
// rectangle ends 10 px earlier, at 195 instead of 205.
TEST(BlockLayout, AListItemsContentBoxLeavesTenPixelsAtTheRight)
{
    TLaidOutDocument d(QStringLiteral("<div id=\"li\" style=\"display:list-item;width:200px;padding:5px\">") +
                       Block("k", QStringLiteral("height:10px")) + QStringLiteral("</div>"));
    const TElement* li = d["li"];
    EXPECT_EQ(li->BorderRect, Bounds(0, 0, 210, 20));
    EXPECT_EQ(li->InnerRect, Rect(5, 5, 195, 15));
    // A child's rectangle is measured from its parent's content box, so it starts at 0 despite the
    // padding. Its width is the reduced 200 - 10 = 190.
    EXPECT_EQ(d["k"]->OuterRect, Bounds(0, 0, 190, 10));
}

// A float without a width becomes as wide as its widest child: 120 from the inline-block in k
// against 80 from the fixed block. The heights add up to 10 + 5 = 15.
TEST(BlockLayout, AFloatShrinksToItsWidestBlock)
{
    TLaidOutDocument d(QStringLiteral("<div id=\"f\" style=\"float:left\">") +
                       Block("k", QString(), QStringLiteral("<span style=\"display:inline-block;width:120px;height:10px\"></span>")) +
                       Block("fixed", QStringLiteral("width:80px;height:5px")) + QStringLiteral("</div>"));
    EXPECT_EQ(d["f"]->OuterRect, Bounds(0, 0, 120, 15));
    // k has no width of its own and is stretched to the float's final 120, while the block with a
    // declared width keeps its 80.
    EXPECT_EQ(d["k"]->OuterRect.Width(), 120);
    EXPECT_EQ(d["fixed"]->OuterRect.Width(), 80);
}

TEST(BlockLayout, ABlockAddsNoTrailingLineButAnInlineBlockAddsOneOfTheLineHeight)
{
    const QString child = Block("k", QStringLiteral("height:30px"));
    TLaidOutDocument d(Block("b", QStringLiteral("line-height:20px"), child) +
                       QStringLiteral("<span id=\"ib\" style=\"display:inline-block;line-height:20px\">") + child +
                       QStringLiteral("</span>"));
    // Both boxes hold the same 30 px child and have a line height of 20. The block stays at 30,
    // the inline-block comes to 30 + 20 = 50.
    EXPECT_EQ(d["b"]->CalcHeight, 30);
    EXPECT_EQ(d["ib"]->CalcHeight, 50);
}

TEST(BlockLayout, NegativeSizesFromMarginsAndOffsetsComeOutAsZero)
{
    // b gives up its top margin of 30 to a's 40 and is held to 10 px: its line would be
    // -20 high and pull c up over it.
    TLaidOutDocument d(Block("a", QStringLiteral("height:50px;margin-bottom:40px")) +
                       Block("b", QStringLiteral("margin-top:30px;max-height:10px")) +
                       Block("c", QStringLiteral("height:5px")) +
                       Block("r", QStringLiteral("position:relative;left:300px;right:300px;height:10px;padding:0 20px")));
    // a ends at 50 and its bottom margin reaches to 90. b contributes nothing, so c starts exactly
    // there.
    EXPECT_EQ(d["c"]->OuterRect.Top, 90);
    EXPECT_EQ(d["b"]->BorderRect.Height(), 0);
    const TElement* r = d["r"];
    // The two offsets of 300 exceed the 500 px page even before the paddings are taken off, so the
    // calculated width stops at 0.
    EXPECT_EQ(r->CalcWidth, 0);
    EXPECT_GE(r->BorderRect.Width(), 0);
    EXPECT_GE(r->InnerRect.Width(), 0);
    // The inner width is also stored as a number of its own, and it has to agree with the
    // rectangle when sizes are held at zero.
    EXPECT_EQ(r->InnerWidth, r->InnerRect.Width());
}

TEST(BlockLayout, HiddenBoxesTakeNoSpaceAndKeepTheirChildrensLayout)
{
    TLaidOutDocument d(Block("a", QStringLiteral("height:20px"), Block("k", QStringLiteral("height:10px;width:50px"))) +
                       Block("b", QStringLiteral("height:5px")));
    // The style is changed directly after the first layout, so the sizes are stale until CalcSize
    // runs again.
    d["a"]->Style()->SetDisplay(dsNone);
    d.Doc.CalcSize(500);
    EXPECT_EQ(d["a"]->CalcWidth, 0);
    EXPECT_EQ(d["a"]->CalcHeight, 0);
    // The pass skips the children of a hidden box, and k keeps the rectangle it got while a was
    // still visible.
    EXPECT_EQ(d["k"]->OuterRect, Bounds(0, 0, 50, 10));
    // b started at 20, below a, and moves up to 0 once a takes no height.
    EXPECT_EQ(d["b"]->OuterRect.Top, 0);
}

// The box has no content besides its ::before and ::after, so the lines in its flow come from
// those two. A repeated layout must replace these lines and not append to them.
TEST(BlockLayout, PseudoElementsOfAnEmptyBoxAreLaidOutAfreshOnEveryPass)
{
    TLaidOutDocument d(QStringLiteral("<style>#e:before{content:\"ab\";padding:0 5px} #e:after{content:\"cd\"}</style>") +
                       Block("e", QStringLiteral("width:100px;height:20px")));
    TElement* e = d["e"];
    // Stops the test here if a pseudo-element or the flow is missing, since the lines below
    // dereference them.
    ASSERT_TRUE(e->Before() && e->After() && e->SelfFlow);
    // The document has been laid out once by now; these values are the reference for the three
    // passes that follow.
    const int32_t lines = e->SelfFlow->LineCount();
    const TRect before = e->Before()->Rects(0);
    for (int i = 0; i < 3; ++i)
        d.Doc.CalcSize(500);
    EXPECT_EQ(e->SelfFlow->LineCount(), lines);
    EXPECT_EQ(e->Before()->Rects(0), before);
}

// A bar's maximum is the full extent of the content and its page size is the visible part, here
// 300 and 100 for the vertical bar.
TEST(BlockLayout, ScrolledBoxesGetBarsRangedToTheirContent)
{
    TLaidOutDocument d(Block("v", QStringLiteral("width:200px;height:100px;overflow-y:scroll"),
                             Block("k", QStringLiteral("height:300px;width:400px"))) +
                       Block("both", QStringLiteral("width:200px;height:100px;overflow:scroll"),
                             Block("k2", QStringLiteral("height:300px;width:400px"))) +
                       Block("plain", QStringLiteral("height:10px")));
    const TOverflowData* v = d["v"]->Rare().OverflowData.get();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->VBar->Max(), 300);
    EXPECT_EQ(v->VBar->PageSize(), 100);
    EXPECT_EQ(v->VBar->LargeChange, 100);
    // A newly made scroll bar supplies the expected value: the horizontal bar must keep its
    // default range, although the content is 400 px wide in a box of 200.
    EXPECT_EQ(v->HBar->Max(), THtScrollBar(sbHorizontal).Max()); // overflow-x is visible
    const TOverflowData* both = d["both"]->Rare().OverflowData.get();
    ASSERT_TRUE(both);
    EXPECT_EQ(both->HBar->Max(), 400);
    // The page size is the box's full 200 px; nothing is taken off for the vertical bar at its
    // side.
    EXPECT_EQ(both->HBar->PageSize(), 200);
    // Boxes without scrolling carry no overflow data, so code that reads it has to test the
    // pointer first.
    EXPECT_FALSE(d["plain"]->Rare().OverflowData);
}

} // namespace
