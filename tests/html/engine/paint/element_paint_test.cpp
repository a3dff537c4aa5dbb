/*
 * Builds small trees of boxes at fixed rectangles, paints them through a bench and checks single
 * pixels, filled areas and colour counts in the picture. Right and bottom edges are exclusive, and
 * a child's rectangle is counted from its parent's content corner, inside border and padding.
 * Styles, z values, flags and hand-made flow lines have to be in place before the paint call,
 * since the picture shows the state at that moment. Several tests then look at the elements or the
 * surface again, to see that what painting shifted or borrowed was given back. The last test calls
 * accessors without painting.
 */
#include "html/engine/support/paint_test_util.h"

#include "html/engine/layout/flow.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/rounding.h"

namespace element_paint_test {

namespace {

// --- Passes ---

TEST(ElementPaint, LaterPassesPaintOverEarlierOnesWhateverTheTreeOrder)
{
    TPaintBench bench;
    TElement* top = bench.Box(Rect(10, 10, 50, 50), u"background-color: red");
    TElement* middle = bench.Box(Rect(30, 30, 70, 70), u"background-color: lime");
    bench.Box(Rect(50, 50, 90, 90), u"background-color: blue");
    // Tree order alone would leave lime at (40, 40) and blue at (60, 60); the z values turn both
    // overlaps round.
    bench.Z(top, 5);
    bench.Z(middle, 1);
    const QImage image = bench.Paint();
    EXPECT_EQ(image.pixel(40, 40), Red);  // z 5 over z 1
    EXPECT_EQ(image.pixel(60, 60), Lime); // z 1 over z 0
    EXPECT_EQ(image.pixel(80, 80), Blue);
}

// The child's pass, 1, comes before its parent's, 2, and the parent's pass does not make up for
// it, so the child is lost altogether.
TEST(ElementPaint, AChildBelowItsParentsZIndexIsNeverPainted)
{
    TPaintBench bench;
    TElement* parent = bench.Box(Rect(10, 10, 90, 90), u"border: 1px solid blue");
    TElement* child = bench.Box(*parent, Rect(0, 0, 20, 20), u"background-color: red");
    bench.Z(parent, 2);
    bench.Z(child, 1);
    const QImage image = bench.Paint();
    EXPECT_EQ(CountColor(image, Red), 0);
    // A point on the parent's left border: it proves the parent was painted, so the missing red is
    // not just an empty picture.
    EXPECT_EQ(image.pixel(10, 50), Blue);
}

TEST(ElementPaint, ContentOfHigherPassesIsPaintedInTheirPass)
{
    // A box at z 3 inside a box at z 0: the outer box's own pass paints its background,
    // the inner box's pass paints the inner one over a later sibling at z 1.
    TPaintBench bench;
    TElement* outer = bench.Box(Rect(0, 0, 50, 50), u"background-color: blue");
    TElement* inner = bench.Box(*outer, Rect(10, 10, 40, 40), u"background-color: red");
    TElement* sibling = bench.Box(Rect(20, 20, 80, 80), u"background-color: lime");
    bench.Z(inner, 3);
    bench.Z(sibling, 1);
    const QImage image = bench.Paint();
    EXPECT_EQ(image.pixel(5, 5), Blue);
    EXPECT_EQ(image.pixel(30, 30), Red);
    // (45, 45) is inside outer and sibling but outside inner: outer's background stays at z 0,
    // under the sibling, although its child is painted above both.
    EXPECT_EQ(image.pixel(45, 45), Lime);
}

// --- Overflow ---

TEST(ElementPaint, OverflowHiddenClipsTheContentToTheBorderBox)
{
    struct Case
    {
        const char16_t* css;
        TRect box;
        int32_t red; // red pixels of the 40 x 40 child at (20, 20)
    };
    // Clipped to the box, which ends at (40, 40), the child from (20, 20) to (60, 60) keeps 20 x
    // 20 pixels; unclipped it keeps all 40 x 40. A box from y 10 to 10 leaves nothing when it
    // clips, yet the whole child when it does not.
    for (const Case& c : {Case{u"overflow: hidden", Rect(10, 10, 40, 40), 20 * 20},
                          Case{u"overflow-y: scroll", Rect(10, 10, 40, 40), 20 * 20},
                          Case{u"overflow-x: hidden", Rect(10, 10, 40, 40), 40 * 40}, // x alone does not clip
                          Case{u"overflow: visible", Rect(10, 10, 40, 40), 40 * 40},
                          Case{u"overflow: hidden", Rect(10, 10, 40, 10), 0},        // no height: no content
                          Case{u"overflow: visible", Rect(10, 10, 40, 10), 40 * 40}}) {
        TPaintBench bench;
        TElement* box = bench.Box(c.box, QStringLiteral("border-top: 2px solid blue; ") + QString::fromUtf16(c.css));
        // The child starts below the 2 px border: 10 + 2 + 8 gives its top at 20, and 10 + 10 its
        // left, as there is no border at the side.
        bench.Box(*box, Rect(10, 8, 50, 48), u"background-color: red");
        const QImage image = bench.Paint();
        const std::string name = QString::fromUtf16(c.css).toStdString();
        // The height is part of the message because the same css runs with two different heights.
        EXPECT_EQ(CountColor(image, Red), c.red) << name << " height " << c.box.Height();
        if (c.box.Height() > 0) {
            EXPECT_EQ(image.pixel(15, 10), Blue) << name; // the box's own border is always there
        }
    }
}

// --- Transforms ---

TEST(ElementPaint, TranslatedBoxesMoveAndTakeTheirSamePassChildrenAlong)
{
    TPaintBench bench;
    // Moved by (20, 5), the box covers (30, 15) to (50, 35); the areas expected below follow from
    // that corner.
    TElement* box = bench.Box(Rect(10, 10, 30, 30), u"background-color: blue; transform: translate(20px, 5px)");
    TElement* unmoved = bench.Box(*box, Rect(0, 0, 10, 10), u"background-color: red");
    // A rotation by nothing in between must not take the parent's translation away.
    bench.Box(*box, Rect(0, 15, 5, 20), u"transform: rotate(0deg)");
    // It follows the rotated box in the tree, so it would show up at (20, 20) instead of (40, 25)
    // if the translation had been dropped on the way.
    bench.Box(*box, Rect(10, 10, 20, 20), u"background-color: lime");
    TElement* later = bench.Box(*box, Rect(0, 10, 5, 15), u"background-color: yellow");
    bench.Z(later, 4);
    const QImage image = bench.Paint();
    EXPECT_TRUE(AllColor(image, Red, Rect(30, 15, 40, 25)));
    EXPECT_TRUE(AllColor(image, Lime, Rect(40, 25, 50, 35)));
    // Just the red and lime squares cover blue: the rotated child has no background, and the
    // yellow box lies left of the moved one. That leaves 400 - 200 = 200 pixels.
    EXPECT_EQ(CountColor(image, Blue), 20 * 20 - 2 * 10 * 10);
    EXPECT_TRUE(AllColor(image, Yellow, Rect(10, 20, 15, 25))); // its own later pass is not moved
    // The child is painted moved, but the parent's transform is not written into its own style.
    EXPECT_EQ(unmoved->Style()->Transform(), nullptr);
}

TEST(ElementPaint, RotatedBoxesTurnAboutTheirCentre)
{
    TPaintBench bench;
    // The centre is (50, 50) and half the diagonal 20 x 1.414, about 28.3, so the diamond's tips
    // lie near 21.7 and 78.3 on both axes. (31, 31) is 19 + 19 = 38 away along the axes, beyond
    // 28.3, and therefore white.
    TElement* box = bench.Box(Rect(30, 30, 70, 70), u"background-color: red; transform: rotate(45deg)");
    bench.Box(*box, Rect(0, 0, 4, 4), u"background-color: blue");   // turns with it
    TElement* later = bench.Box(*box, Rect(36, 0, 40, 4), u"background-color: lime");
    bench.Z(later, 2);
    const QImage image = bench.Paint();
    EXPECT_EQ(image.pixel(50, 50), Red);
    EXPECT_EQ(image.pixel(31, 31), White); // the corners turn away
    EXPECT_EQ(image.pixel(68, 68), White);
    EXPECT_EQ(image.pixel(50, 29), Red);   // the diamond reaches beyond the box's edges
    EXPECT_EQ(image.pixel(75, 50), Red);
    EXPECT_EQ(CountColor(image, Blue, Rect(30, 30, 34, 34)), 0);
    // The 4 x 4 square now stands on its tip, and pixels cut by its slanted edges may be blends,
    // so the test asks for more than 4 pure blue ones and not for 16.
    EXPECT_GT(CountColor(image, Blue, Rect(44, 20, 56, 30)), 4); // the top-left corner went up
    EXPECT_TRUE(AllColor(image, Lime, Rect(66, 30, 70, 34)));   // a later pass is not rotated
    // An offset left over from the rotated painting would displace whatever is drawn on this
    // surface next.
    EXPECT_EQ(bench.doc.Surface->OffsetX, 0);
    EXPECT_EQ(bench.doc.Surface->OffsetY, 0);
}

// --- Inline boxes, list items, cells ---

TEST(ElementPaint, InlineBoxesPaintEachOfTheirLines)
{
    TPaintBench bench;
    TElement* block = bench.Box(Rect(10, 10, 90, 60));
    TFlow* flow = block->EnsureSelfFlow();
    flow->R = block->InnerRect;
    flow->fLines = {Line(0, 20, 0, thLeftJustify, 60), Line(20, 20, 0, thLeftJustify, 30)};
    TElement* span = AddTagged(*block, "span");
    Apply(*span->Style(), u"background-color: red; vertical-align: top");
    span->StartLine = 0;
    span->EndLine = 1;
    // One rectangle for each line from StartLine to EndLine, both included, with y counted from
    // the top of its line. The second line starts at 20, so its rectangle is painted from row 10 +
    // 20 + 0 = 30.
    span->SelfRects = {Rect(20, 0, 60, 16), Rect(0, 0, 30, 16)};
    const QImage image = bench.Paint();
    EXPECT_TRUE(AllColor(image, Red, Rect(30, 10, 70, 26)));
    EXPECT_TRUE(AllColor(image, Red, Rect(10, 30, 40, 46)));
    // The total rules out red between the lines: each box fills 16 of its line's 20 rows.
    EXPECT_EQ(CountColor(image, Red), 40 * 16 + 30 * 16);
}

TEST(ElementPaint, ListItemsShowOneDiscForEveryMarkerStyle)
{
    for (const char16_t* type : {u"disk", u"circle", u"square"}) {
        TPaintBench bench;
        TElement* item = bench.Box(Rect(10, 10, 90, 50), QStringLiteral("color: blue; padding-left: 4px; list-style-type: ")
                                                            + QString::fromUtf16(type));
        item->Style()->SetDisplay(dsListItem);
        item->CalcRects();
        TFlow* flow = item->EnsureSelfFlow();
        flow->fLines = {Line(0, 20)};
        bench.Box(*item, Rect(0, 0, 20, 10), u"background-color: red");
        const QImage image = bench.Paint();
        const std::string name = QString::fromUtf16(type).toStdString();
        // The disc: 5 x 5 at the content's left, e = 10 below its top less 3.
        EXPECT_EQ(image.pixel(16, 19), Blue) << name;
        // The disc's corner pixels may be blends of blue and white, so it is enough that none of
        // the 25 stays pure white.
        EXPECT_EQ(CountColor(image, White, Rect(14, 17, 19, 22)), 0) << name;
        EXPECT_EQ(image.pixel(14, 10), White) << name;
        // The content leaves 10 pixels for it.
        EXPECT_TRUE(AllColor(image, Red, Rect(24, 10, 44, 20))) << name;
        EXPECT_EQ(CountColor(image, Red), 200) << name;
        // The 10 pixels are added for the painting alone: the left edge is 10 + 4 of padding
        // again. If it kept them, another paint would push the content further right.
        EXPECT_EQ(item->InnerRect.Left, 14) << name; // given back
    }
    // Without a marker there is no gap either: the content starts at the box's own left edge, 10.
    TPaintBench bench;
    TElement* item = bench.Box(Rect(10, 10, 90, 50), u"color: blue; list-style-type: none");
    item->Style()->SetDisplay(dsListItem);
    item->CalcRects();
    bench.Box(*item, Rect(0, 0, 20, 10), u"background-color: red");
    const QImage image = bench.Paint();
    EXPECT_EQ(CountColor(image, Blue), 0);
    EXPECT_TRUE(AllColor(image, Red, Rect(10, 10, 30, 20)));
}

TEST(ElementPaint, CellsPlaceTheirContentByVerticalAlignment)
{
    struct Case
    {
        const char16_t* align;
        int32_t shift;
    };
    // The cell is 60 high and its content 20, which leaves 40 to share out: half of it above the
    // content for middle, all of it for bottom, none for top. Baseline gives the same place as
    // middle.
    for (const Case& c : {Case{u"middle", 20}, Case{u"baseline", 20}, Case{u"bottom", 40}, Case{u"top", 0}}) {
        TPaintBench bench;
        TElement* cell = bench.Box(Rect(10, 10, 60, 70), QStringLiteral("vertical-align: ") + QString::fromUtf16(c.align));
        cell->Style()->SetDisplay(dsTableCell);
        TFlow* flow = cell->EnsureSelfFlow();
        flow->fLines = {Line(0, 20)};
        flow->Height = 20;
        bench.Box(*cell, Rect(0, 0, 10, 20), u"background-color: red");
        const QImage image = bench.Paint();
        const std::string name = QString::fromUtf16(c.align).toStdString();
        EXPECT_TRUE(AllColor(image, Red, Rect(10, 10 + c.shift, 20, 30 + c.shift))) << name;
        EXPECT_EQ(CountColor(image, Red), 200) << name;
        // Unlike the list item's marker gap, the shift stays on the cell after painting.
        EXPECT_EQ(cell->VDelta, c.shift) << name;
    }
}

TEST(ElementPaint, CellsShowTheirRowsBackgroundWithoutTakingItOver)
{
    TPaintBench bench;
    // Without a table model of its own, the table is painted as a block.
    TElement* table = bench.Box(Rect(0, 0, 100, 60), u"border: 2px solid yellow");
    table->Style()->SetDisplay(dsTable);
    TElement* row = bench.Box(*table, Rect(0, 8, 96, 38), u"background-color: red");
    row->Style()->SetDisplay(dsTableRow);
    TElement* plain = bench.Box(*row, Rect(10, 0, 40, 30));
    TElement* own = bench.Box(*row, Rect(50, 0, 80, 30), u"background-color: blue");
    plain->Style()->SetDisplay(dsTableCell);
    own->Style()->SetDisplay(dsTableCell);
    const QImage image = bench.Paint();
    EXPECT_TRUE(AllColor(image, Red, Rect(12, 10, 42, 40)));
    EXPECT_TRUE(AllColor(image, Blue, Rect(52, 10, 82, 40)));
    // The row reaches from x 2 to 98, but red appears just inside the cell without a background,
    // 30 x 30; the space between the two cells stays free of it.
    EXPECT_EQ(CountColor(image, Red), 30 * 30); // the row's own box is not painted
    // The row's background is lent to the cell for painting; kept in the cell's style, it would
    // outlast a later change of the row.
    EXPECT_EQ(plain->Style()->fBackground, nullptr);
    EXPECT_EQ(image.pixel(0, 30), Yellow);
}

// --- Outlines and reflection ---

TEST(ElementPaint, DesignerOutlinesMarkTheBox)
{
    TPaintBench bench;
    TElement* selected = bench.Box(Rect(10, 10, 50, 50));
    selected->SetFlag(efDesignerSelected, true);
    TElement* cell = bench.Box(Rect(60, 10, 90, 50));
    cell->Style()->SetDisplay(dsTableCell);
    bench.doc.DesignerGrid = true;
    // A copy, not a pointer: compared through a pointer, a pen changed by painting would equal
    // itself. The last check asks for the same colour again and expects the pen as it was before.
    const TGPPen before = *bench.doc.Surface->GetPen(0xAA80EE80);
    const QImage image = bench.Paint();
    EXPECT_GT(GreenOf(image.pixel(30, 30)), RedOf(image.pixel(30, 30))); // the green wash
    EXPECT_NE(image.pixel(30, 30), White);
    EXPECT_LT(RedOf(image.pixel(10, 30)), RedOf(image.pixel(30, 30))); // the stronger frame
    EXPECT_NE(image.pixel(60, 30), White);                              // the grid line
    EXPECT_EQ(image.pixel(75, 30), White);
    EXPECT_EQ(*bench.doc.Surface->GetPen(0xAA80EE80), before);
}

TEST(ElementPaint, ReflectionsMirrorTheBoxBelowIt)
{
    TPaintBench bench;
    // The box is 30 high and the gap 4, so row y reappears at row 83 - y: row 10 at 73, row 39 at
    // 44, and the blue rows 10 to 14 at 73 to 69.
    TElement* box = bench.Box(Rect(10, 10, 50, 40), u"background-color: red; box-reflect: below 4px");
    bench.Box(*box, Rect(0, 0, 40, 5), u"background-color: blue");
    const QImage image = bench.Paint();
    // The box spans rows 10 to 39; its mirror image rows 44 to 73, the blue top at the bottom.
    EXPECT_TRUE(AllColor(image, Red, Rect(10, 44, 50, 69)));
    EXPECT_TRUE(AllColor(image, Blue, Rect(10, 69, 50, 74)));
    EXPECT_TRUE(AllColor(image, White, Rect(10, 40, 50, 44)));
    EXPECT_TRUE(AllColor(image, White, Rect(10, 74, 50, 100)));
    EXPECT_TRUE(bench.doc.HasBoxReflect);
}

// --- Surface coordinates ---

// The smallest rectangle holding every pixel of the colour.
TRect Extent(const QImage& image, uint32_t color)
{
    // Starts inside out, so the first match sets all four edges. With no match it stays that way
    // and its width is negative, which fails the size checks of the caller.
    TRect R{image.width(), image.height(), 0, 0};
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                R = Rect(std::min(R.Left, x), std::min(R.Top, y), std::max(R.Right, x + 1), std::max(R.Bottom, y + 1));
    return R;
}

TEST(ElementPaint, DecorationsFollowTheHostOffsetAndTheScale)
{
    for (float scale : {1.0f, 2.0f, 1.5f}) {
        TPaintBench bench(70, 60);
        bench.doc.Surface->SetScaleFactor(scale);
        bench.Box(Rect(5, 5, 25, 25), u"background-color: red; box-shadow: 4px 4px 0 black");
        TElement* blurred = bench.Box(Rect(40, 5, 60, 25), u"background: blur(2)");
        bench.Box(*blurred, Rect(0, 0, 10, 20), u"background-color: blue");
        QImage image = WhiteImage(200, 200);
        // The host offset is tried at scale 1 alone; the other scales draw at the canvas origin.
        const TPoint host = scale == 1 ? TPoint{20, 10} : TPoint{0, 0};
        DrawOn(bench.doc, image, Bounds(host.X, host.Y, 120, 120));
        // The box where drawing put it, the shadow's bitmap right beside it.
        const TRect box = Extent(image, Red);
        // Both products are whole at all three scales: sides of 20, 40 and 30, offsets of 4, 8 and
        // 6.
        const int32_t side = int32_t(RoundHalfAway(20 * scale));
        const int32_t offset = int32_t(RoundHalfAway(4 * scale));
        EXPECT_EQ(box.Width(), side) << scale;
        EXPECT_EQ(box.Height(), side) << scale;
        // At scale 1.5 the edge falls on 7.5 and may land on either neighbour, hence the
        // tolerance. The shadow is then measured from the box as found, so that it has to join
        // without a gap.
        EXPECT_NEAR(box.Left, host.X + 5 * scale, 1) << scale;
        EXPECT_NEAR(box.Top, host.Y + 5 * scale, 1) << scale;
        EXPECT_TRUE(AllColor(image, Black, Rect(box.Right, box.Top + offset, box.Right + offset, box.Bottom + offset)))
            << scale;
        EXPECT_TRUE(AllColor(image, Black, Rect(box.Left + offset, box.Bottom, box.Right + offset, box.Bottom + offset)))
            << scale;
        // What shows is the shadow's square less its overlap with the box: at scale 1.5, 30 x 30 -
        // 24 x 24 = 324 pixels.
        EXPECT_EQ(CountColor(image, Black), side * side - (side - offset) * (side - offset)) << scale;
        // The blurred edge between blue and white lies where the box is.
        const int32_t edgeX = host.X + int32_t(50 * scale), middleY = host.Y + int32_t(15 * scale);
        // Blue fills the left half of the blurred box, from 40 to 50. Samples at 45 and 58 are far
        // enough from the edge to stay pure, while the pixel at 50 has to be a mixture of both.
        EXPECT_EQ(image.pixel(host.X + int32_t(45 * scale), middleY), Blue) << scale;
        EXPECT_EQ(image.pixel(host.X + int32_t(58 * scale), middleY), White) << scale;
        EXPECT_NE(image.pixel(edgeX, middleY), Blue) << scale;
        EXPECT_NE(image.pixel(edgeX, middleY), White) << scale;
    }
}

TEST(ElementPaint, SmallAccessors)
{
    TPaintBench bench;
    TElement* a = bench.Box(Rect(0, 0, 10, 10));
    TElement* b = bench.Box(Rect(0, 10, 10, 20));
    EXPECT_EQ(bench.doc.ChildAt(0), a);
    EXPECT_EQ(bench.doc.ChildAt(1), b);
    // An index past the end or below zero gives null, so callers can probe without asking for the
    // count first.
    EXPECT_EQ(bench.doc.ChildAt(2), nullptr);
    EXPECT_EQ(bench.doc.ChildAt(-1), nullptr);
    EXPECT_FALSE(a->GetChecked());
    a->SetChecked(true);
    EXPECT_TRUE(a->GetChecked());
    bench.doc.DocOffsetX = 7;
    bench.doc.DocOffsetY = 3;
    // With these offsets every edge falls on a half, where the rounding rule shows: always
    // rounding halves up would give 14, 11, 26, 35.
    bench.doc.Surface->SetScaleFactor(1.5f);
    // (offset + coordinate) x 1.5, halves to even: 13.5, 10.5, 25.5, 34.5.
    EXPECT_EQ(a->DocRectToCanvas(2, 4, 10, 20), Rect(14, 10, 26, 34));
}

} // namespace

} // namespace element_paint_test
