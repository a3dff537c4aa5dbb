// Absolute, fixed and relative boxes and hit testing, read back from documents of
// fixed-size boxes laid out at a fixed width.
#include "html/engine/support/document_test_util.h"
#include "html/engine/support/layout_test_util.h"

#include <gtest/gtest.h>

namespace position_layout_test {

namespace {

// Wraps inner in a div and puts it in as raw markup, so calls nest to build a tree and css must
// hold no double quote. The three values go through one arg call, which substitutes them in a
// single pass: a percent sign followed by a digit inside css or inner is left as it stands.
QString Box(const char* id, const char* css, const QString& inner = QString())
{
    return QStringLiteral("<div id=\"%1\" style=\"%2\">%3</div>").arg(QString::fromUtf8(id), QString::fromUtf8(css), inner);
}

TEST(PositionLayout, AbsoluteBoxesArePlacedInThePositionedAncestorsContentBox)
{
    TLaidOutDocument d(
        Box("above", "display:block;height:40px") +
        Box("p", "display:block;position:relative;margin-left:50px;width:300px;height:200px;padding:5px",
            Box("inner", "display:block;height:10px",
                Box("a", "position:absolute;left:10px;top:20px;width:50px;height:30px")) +
                Box("b", "position:absolute;right:10px;bottom:20px;width:50px;height:30px") +
                Box("c", "position:absolute;left:10px;right:30px;top:0;height:10px")));
    // p's content box starts at (55, 45) in the document.
    EXPECT_EQ(d.DocRect("a"), Bounds(65, 65, 50, 30)); // found past the static "inner"
    // right and bottom count from p's padding edges (360 and 250 in the document).
    EXPECT_EQ(d.DocRect("b"), Bounds(360 - 10 - 50, 250 - 20 - 30, 50, 30));
    // Both horizontal offsets: as wide as p's outer width less both.
    EXPECT_EQ(d["c"]->CalcWidth, 360 - 30 - 10);
    // The left offset alone places the box even though right is set too: 55 + 10 = 65.
    EXPECT_EQ(d.DocRect("c").Left, 65);
    // OuterRect takes in the margin: it starts at 0, not 50, and is 50 + 5 + 300 + 5 = 360 wide.
    // Its top is the 40 px of the box above, its height 5 + 200 + 5 = 210.
    EXPECT_EQ(d["p"]->OuterRect, Bounds(0, 40, 360, 210));
}

TEST(PositionLayout, RightAndBottomCountFromThePositionedAncestorsPaddingEdges)
{
    struct
    {
        const char* css;
        // Margin, border and padding on the near side push the edge out, as does the padding on
        // the far side; the far border and margin do not. In the fourth case X is 4 + 7 + 8 + 300
        // + 4 = 323 and Y is 4 + 1 + 2 + 200 + 6 = 213.
        TPoint edge; // right and bottom of p's padding box in the document
    } cases[] = {
        {"", {300, 200}},
        {"padding:5px", {310, 210}},
        {"padding:5px;border:3px solid black", {313, 213}},
        {"padding:2px 4px 6px 8px;border-style:solid;border-width:1px 3px 5px 7px;margin:4px", {323, 213}},
        {"display:list-item;padding:5px", {310, 210}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.css);
        // The case's css comes after the common declarations, so its display:list-item overrides
        // display:block.
        TLaidOutDocument d(Box("p", (QByteArray("display:block;position:relative;width:300px;height:200px;") + c.css).constData(),
                               Box("b", "position:absolute;right:10px;bottom:20px;width:50px;height:30px")));
        // Rect takes four edges where Bounds takes an origin and a size, so b's 50 x 30 shows here
        // as the differences between the edges.
        EXPECT_EQ(d.DocRect("b"), Rect(c.edge.X - 10 - 50, c.edge.Y - 20 - 30, c.edge.X - 10, c.edge.Y - 20));
    }
}

TEST(PositionLayout, ABoxBetweenTwoOffsetsIsHeldByMaxWidthLikeItsContent)
{
    // The offsets alone would make b 400 - 10 - 10 = 380 wide. The limit must apply before the
    // content is laid out; otherwise k would still come out 380 wide inside a 200 px box.
    TLaidOutDocument d(Box("p", "display:block;position:relative;width:400px;height:100px",
                           Box("b", "position:absolute;left:10px;right:10px;top:0;max-width:200px",
                               Box("k", "display:block;height:10px"))));
    // No height is given, so b takes the 10 px of k.
    EXPECT_EQ(d.DocRect("b"), Bounds(10, 0, 200, 10));
    EXPECT_EQ(d["k"]->OuterRect.Width(), 200);
}

TEST(PositionLayout, AnAbsoluteSpanHoldsAndPaintsItsOwnText)
{
    // 16 px characters are 8 px wide.
    TLaidOutDocument d(Box("p", "display:block;position:relative;width:400px;height:100px;font-family:Arial",
                           QStringLiteral("Some text <span id=\"s\" style=\"position:absolute;left:20px;top:40px\">"
                                          "badge text</span> after")));
    const TElement* s = d["s"];
    // An assertion that ends the test, because Element(0) is read next.
    ASSERT_EQ(s->Count(), 1);
    const TElement* text = s->Element(0);
    // The run belongs to the span's own flow, not to that of p, although the span is an inline
    // element in the markup.
    EXPECT_EQ(text->Container, s);
    // The span shrinks to its text.
    const TRect box = d.DocRect("s");
    EXPECT_EQ(box.Left, 20);
    EXPECT_EQ(box.Top, 40);
    EXPECT_EQ(box.Width(), 10 * 8);
    const TRect line = text->Rects(0); // a text run answers in document coordinates
    EXPECT_EQ(line.Left, box.Left);
    EXPECT_EQ(line.Top, box.Top);
    EXPECT_EQ(line.Right, box.Right);
    // Top, left and right must match exactly, but the bottom may fall short: the span's box can be
    // taller than the run's rectangle.
    EXPECT_LE(line.Bottom, box.Bottom);
    // The text after the span follows the text before it on the first line.
    EXPECT_EQ(d["p"]->SelfFlow->GetLine(0)->Width, 15 * 8);

    QImage image = WhiteImage(500, 120);
    DrawOn(d.Doc, image, Rect(0, 0, 500, 120));
    int32_t inside = 0;
    // Counts dark pixels within the span's box on a white image. The text of p stands on its first
    // line, above y = 40, so the dark pixels show that the span's run was painted, and at its
    // laid-out place.
    for (int32_t y = box.Top; y < box.Bottom; ++y)
        for (int32_t x = box.Left; x < box.Right; ++x)
            inside += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(inside, 30);
}

TEST(PositionLayout, FixedBoxesAreHeldByTheViewAndMarkTheDocument)
{
    TLaidOutDocument d(Box("f", "position:fixed;right:10px;bottom:20px;width:50px;height:30px") +
                           Box("g", "position:fixed;left:5px;top:6px;width:50px;height:30px"),
                       500, 400);
    // Counted back from the 500 x 400 view: 500 - 10 - 50 = 440 and 400 - 20 - 30 = 350.
    EXPECT_EQ(d.DocRect("f"), Bounds(440, 350, 50, 30));
    EXPECT_EQ(d.DocRect("g"), Bounds(5, 6, 50, 30));
    EXPECT_TRUE(d.Doc.HasFixedAttachment);
    // Fixed boxes do not make the document larger; absolute ones do.
    EXPECT_EQ(d.Doc.CalcHeight, 0);
    TLaidOutDocument far(Box("a", "position:absolute;left:700px;top:1000px;width:10px;height:10px"));
    // The far edges of the box set the size: 1000 + 10 high and 700 + 10 wide, which goes beyond
    // the layout width.
    EXPECT_EQ(far.Doc.CalcHeight, 1010);
    EXPECT_EQ(far.Doc.CalcWidth, 710);
    EXPECT_FALSE(far.Doc.HasFixedAttachment);
}

TEST(PositionLayout, RelativeBoxesAreShiftedWithoutMovingTheFlow)
{
    TLaidOutDocument d(Box("r", "display:block;position:relative;left:7px;top:9px;width:100px;height:20px") +
                       Box("next", "display:block;height:5px"));
    EXPECT_EQ(d["r"]->OuterRect, Bounds(7, 9, 100, 20));
    // The next box starts at 20, where r would have ended unshifted, not at 29.
    EXPECT_EQ(d["next"]->OuterRect.Top, 20);
}

TEST(PositionLayout, RightAndBottomShiftARelativeBoxWhereLeftAndTopAreAuto)
{
    // Border boxes a browser gives the same pages, below a 30 px box.
    struct
    {
        QString box;
        // In document coordinates. A right or bottom offset moves the box the opposite way: 0 - 20
        // = -20 across and 30 - 10 = 20 down.
        TRect rect;
    } cases[] = {
        {Box("r", "position:relative;right:20px;bottom:10px;width:100px;height:20px"), Bounds(-20, 20, 100, 20)},
        // Left and top win over right and bottom.
        {Box("r", "position:relative;left:5px;right:20px;top:3px;bottom:10px;width:100px;height:20px"),
         Bounds(5, 33, 100, 20)},
        {QStringLiteral("<span id=\"r\" style=\"display:inline-block;position:relative;right:20px;bottom:10px;"
                        "width:100px;height:20px\"></span>"),
         Bounds(-20, 20, 100, 20)},
        // An auto width stays the container's: the box is moved, not narrowed.
        {Box("r", "position:relative;right:20px;height:20px"), Bounds(-20, 30, 500, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        TLaidOutDocument d(Box("above", "height:30px") + c.box + Box("next", "height:5px"));
        const TElement* r = d["r"];
        // An inline-block has its border box in the line rectangle, a block in BorderRect. Both
        // are relative to the element's origin, so the same offset below turns either into
        // document coordinates.
        TRect R = r->Style()->Display() == dsInlineBlock ? r->Rects(0) : r->BorderRect;
        R.Offset(r->RealLeft(), r->RealTop());
        EXPECT_EQ(R, c.rect);
        // 30 px above plus the 20 px that r occupies unshifted.
        EXPECT_EQ(d.DocRect("next").Top, 50); // the flow is not moved
    }
}

TEST(PositionLayout, AbsoluteBoxesWithAutoOffsetsStandWhereTheFlowWouldHavePutThem)
{
    // Border boxes a browser gives the same pages.
    struct
    {
        const char* name;
        QString html;
        const char* id;
        // An auto offset is resolved from the flow position, with the margins and paddings on the
        // way added: in the positioned box, 20 + 10 = 30 across and 7 + 10 + 30 = 47 down. Each
        // axis is resolved by itself, so a set top of 5 goes with an auto left of 25.
        TRect rect;
    } cases[] = {
        {"below a block", Box("h", "height:30px") + Box("a", "position:absolute;width:50px;height:10px"), "a",
         Bounds(0, 30, 50, 10)},
        {"in a positioned box",
         Box("p", "position:relative;padding:10px;margin-left:20px;margin-top:7px",
             Box("h", "height:30px") + Box("a", "position:absolute;width:50px;height:10px")),
         "a", Bounds(30, 47, 50, 10)},
        {"in a box inside the positioned one",
         Box("p", "position:relative;margin-left:20px;width:300px;height:100px",
             Box("q", "margin-left:30px;padding-top:12px",
                 Box("h", "height:30px") + Box("a", "position:absolute;width:50px;height:10px"))),
         "a", Bounds(50, 42, 50, 10)},
        {"left set, top auto",
         Box("h", "height:30px") + Box("a", "position:absolute;left:40px;width:50px;height:10px"), "a",
         Bounds(40, 30, 50, 10)},
        {"top set, left auto",
         Box("h", "height:30px") + Box("q", "margin-left:25px", Box("a", "position:absolute;top:5px;width:50px;height:10px")),
         "a", Bounds(25, 5, 50, 10)},
        {"right set, top auto",
         Box("p", "position:relative;width:300px;height:100px",
             Box("h", "height:30px") + Box("a", "position:absolute;right:10px;width:50px;height:10px")),
         "a", Bounds(240, 30, 50, 10)},
        // A block after text on a line starts below that line.
        {"block after text",
         Box("p", "line-height:20px;font-size:16px",
             QStringLiteral("<span id=\"t\">ab</span>") + Box("a", "position:absolute;width:10px;height:10px")),
         "a", Bounds(0, 20, 10, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLaidOutDocument d(c.html);
        EXPECT_EQ(d.DocRect(c.id), c.rect);
    }
    // An inline box after text stands at the pen, on the text's line.
    TLaidOutDocument d(Box("p", "line-height:20px;font-size:16px;padding-left:5px",
                           QStringLiteral("<span id=\"t\">ab</span><span id=\"a\" style=\"position:absolute;"
                                          "width:10px;height:10px\"></span>cd<span id=\"b\" style=\"position:"
                                          "absolute;top:50px;width:10px;height:10px\"></span>")));
    const TElement* t = d["t"];
    // The expected pen position is one pixel less than the right edge Rects reports for the span.
    const int32_t textRight = t->RealLeft() + t->Rects(0).Right - 1;
    EXPECT_EQ(d.DocRect("a"), Bounds(textRight, 0, 10, 10));
    EXPECT_EQ(d.DocRect("b").Top, 50);
    // The text "cd" lies between the two spans, so b's auto left is further along the line, while
    // its set top takes it off that line.
    EXPECT_GT(d.DocRect("b").Left, textRight);
}

TEST(HitTest, ChildrenOutsideABoxAreHitUnlessItClipsBothAxes)
{
    struct
    {
        const char* overflow;
        // Expected answer at (160, 10), which is outside the 100 x 100 box but inside the kid,
        // shifted to x 150 to 200 and y 0 to 50.
        bool outsideHit;
    } cases[] = {{"", true}, {"overflow-x:hidden", true}, {"overflow:hidden", false}, {"overflow:scroll", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overflow);
        const QString css = QStringLiteral("display:block;width:100px;height:100px;") + QString::fromUtf8(c.overflow);
        TLaidOutDocument d(Box("box", css.toUtf8().constData(),
                               Box("kid", "display:block;position:relative;left:150px;width:50px;height:50px")));
        TElement* box = d["box"];
        EXPECT_TRUE(box->HitTest(50, 50, false));
        EXPECT_EQ(box->HitTest(160, 10, false), c.outsideHit);
        // With true as the last argument the box answers for itself and leaves its children out,
        // so the point misses whatever the overflow.
        EXPECT_FALSE(box->HitTest(160, 10, true));
        // Asked directly, the kid is hit even where its parent clips it.
        EXPECT_TRUE(d["kid"]->HitTest(160, 10, true));
        // Children extend the hit area by their own boxes, not by a rectangle around box and kid
        // together.
        EXPECT_FALSE(box->HitTest(160, 60, false)); // below the kid
    }
}

TEST(HitTest, InlineElementsAreHitOnTheirLinesAndResizedOnesEverywhere)
{
    // The two inline-blocks need 250 + 100 = 350 px and c has 300, so the second one wraps and the
    // span covers two lines of different length.
    TLaidOutDocument d(Box("c", "display:block;width:300px",
                           QStringLiteral("<span id=\"s\"><span style=\"display:inline-block;width:250px;height:20px\"></span>"
                                          "<span style=\"display:inline-block;width:100px;height:20px\"></span></span>")) +
                       Box("gone", "display:none;width:10px;height:10px"));
    TElement* s = d["s"];
    EXPECT_TRUE(s->HitTest(10, 10, true));
    EXPECT_TRUE(s->HitTest(50, 30, true));  // second line
    // The second line ends at 100. The first reaches 250, so testing against one rectangle around
    // both lines would not tell them apart at x = 50.
    EXPECT_FALSE(s->HitTest(280, 30, true)); // past the end of the second line
    EXPECT_FALSE(d["gone"]->HitTest(0, 0, false));
    // While this flag is set the element answers true even for a point far outside its lines.
    s->SetFlag(efHSizeTracking, true);
    EXPECT_TRUE(s->HitTest(1000, 1000, true));
}

TEST(HitTest, CollapsedBordersLeaveTheRightAndBottomBorderToTheNeighbour)
{
    TLaidOutDocument d(Box("t", "display:block;width:100px;height:50px;border:4px solid black;border-collapse:collapse"));
    TElement* t = d["t"];
    // The border adds 4 px on each side: 4 + 100 + 4 = 108 and 4 + 50 + 4 = 58. The points below
    // are worked out from this, so a mismatch ends the test here.
    ASSERT_EQ(t->BorderRect, Bounds(0, 0, 108, 58));
    // The last pixel that still hits: the area stops before 108 - 4 = 104 across and 58 - 4 = 54
    // down. The next two points each step over one of these limits and stay well within the other.
    EXPECT_TRUE(t->HitTest(103, 53, true));
    EXPECT_FALSE(t->HitTest(104, 10, true));
    EXPECT_FALSE(t->HitTest(10, 54, true));
}

} // namespace

} // namespace position_layout_test
