#include "html/engine/support/document_test_util.h"
#include "html/engine/support/element_test_util.h"

#include "html/engine/layout/flow.h"
#include "html/engine/layout/overflow_data.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/text_measurer.h"

#include <gtest/gtest.h>

namespace {

// A block container whose flow has two lines: 0 (y 0, 20 high) and 1 (y 20, 40 high,
// centred: its content starts at 5 + (100 - 5 - 50) / 2 = 27).
struct LineFixture : testing::Test
{
    LineFixture()
    {
        box = AddTagged(doc, "div");
        box->Style()->SetDisplay(dsBlock);
        TFlow* flow = box->EnsureSelfFlow();
        flow->R = {0, 0, 100, 100};
        flow->fLines = {Line(0, 20), Line(20, 40, 5, thCenter, 50)};
        e = AddTagged(*box, "span");
        EXPECT_EQ(e->Container, box);
    }

    THtDocument doc;
    TElement* box;
    TElement* e;
};

struct VAlignCase
{
    TVAlign align;
    int32_t height;
    int32_t top; // within line 1, which starts at y 20 and is 40 high
};

class InlineRects : public LineFixture, public testing::WithParamInterface<VAlignCase>
{
};

TEST_P(InlineRects, AlignVerticallyWithinTheirLine)
{
    e->Style()->VAlign = GetParam().align;
    e->StartLine = 1;
    e->SelfRects = {{10, 0, 30, GetParam().height}};
    const TRect R = e->Rects(0);
    EXPECT_EQ(R.Left, 37);
    EXPECT_EQ(R.Right, 57);
    EXPECT_EQ(R.Top, 20 + GetParam().top);
    EXPECT_EQ(R.Height(), GetParam().height);
}

// base = 40 - 40 / 4 = 30.
INSTANTIATE_TEST_SUITE_P(Element, InlineRects,
                         testing::Values(VAlignCase{vaBaseLine, 16, 18},  // 30 - 12
                                         VAlignCase{vaBaseLine, 10, 23},  // 30 - 7.5, halves away from zero
                                         VAlignCase{vaSub, 16, 21},       // 18 + 3.2
                                         VAlignCase{vaSuper, 16, 15},     // 18 - 3.2
                                         VAlignCase{vaMiddle, 16, 12},    // (40 - 16) / 2
                                         VAlignCase{vaMiddle, 15, 13},    // 12.5
                                         VAlignCase{vaBottom, 16, 24},
                                         VAlignCase{vaTop, 16, 0},
                                         VAlignCase{vaTextTop, 16, 0}));

TEST_F(LineFixture, InlineBlocksSitInTheirLineWithTheirMargins)
{
    e->Style()->SetDisplay(dsInlineBlock);
    e->Style()->NeedBox().Margin[0].SetMeasurePixels(2);
    e->Style()->NeedBox().Margin[2].SetMeasurePixels(3);
    e->BorderRect = {0, 0, 50, 30};
    e->fLeftOffset = 4;
    e->StartLine = 1;
    // x: the line's offset 27 + 4; y: 20 + 2, then the baseline: 30 - 0.75 * 35 = 3.75.
    EXPECT_EQ(e->Rects(0), (TRect{31, 26, 81, 56}));
}

TEST_F(LineFixture, StaleLineIndexesGiveRectanglesWithoutThrowing)
{
    e->StartLine = 5;
    e->SelfRects = {{10, 0, 30, 16}};
    EXPECT_EQ(e->Rects(0), TRect());
    EXPECT_EQ(e->Rects(-1), TRect());
    e->StartLine = 0;
    EXPECT_EQ(e->Rects(3), TRect()); // no such line rectangle
    QStringList L;
    EXPECT_NO_THROW(doc.Print(QString(), L));

    e->Style()->SetDisplay(dsInlineBlock);
    e->BorderRect = {1, 2, 3, 4};
    e->StartLine = 7;
    EXPECT_EQ(e->Rects(0), (TRect{1, 2, 3, 4}));
    box->SelfFlow.reset();
    EXPECT_EQ(e->Rects(0), (TRect{1, 2, 3, 4}));
    EXPECT_EQ(box->Rects(0), box->BorderRect);
}

// doc (content at 8, 8) > outer (relative, content at 10, 20) > mid (content at 3, 4) > e.
struct PositionFixture : testing::Test
{
    PositionFixture()
    {
        doc.InnerRect = {8, 8, 500, 500};
        outer = AddTagged(doc, "div");
        outer->Style()->SetDisplay(dsBlock);
        outer->Style()->SetPosition(epRelative);
        outer->InnerRect = {10, 20, 400, 400};
        mid = AddTagged(*outer, "div");
        mid->Style()->SetDisplay(dsBlock);
        mid->InnerRect = {3, 4, 300, 300};
        mid->VDelta = 1;
        e = AddTagged(*mid, "div");
    }

    THtDocument doc;
    TElement *outer, *mid, *e;
};

TEST_F(PositionFixture, RealPositionsFollowTheContainerChain)
{
    EXPECT_EQ(outer->RealLeft(), 8);
    EXPECT_EQ(mid->RealLeft(), 18);
    EXPECT_EQ(e->RealLeft(), 21);
    EXPECT_EQ(e->RealTop(), 8 + 20 + 4 + 1); // with the container's VDelta

    // A scrolled container shifts its children.
    mid->NeedRare().OverflowData = std::make_unique<TOverflowData>(mid);
    mid->Rare().OverflowData->HBar->SetRange(0, 100, 10);
    mid->Rare().OverflowData->VBar->SetRange(0, 100, 10);
    mid->Rare().OverflowData->SetHOffset(5);
    mid->Rare().OverflowData->SetVOffset(7);
    EXPECT_EQ(e->RealLeft(), 16);
    EXPECT_EQ(e->RealTop(), 26);
}

TEST_F(PositionFixture, AbsoluteAndFixedBoxesAreAnchoredToThePositionedAncestor)
{
    e->Style()->SetPosition(epAbsolute);
    EXPECT_EQ(e->PositionedAncestor(), outer);
    EXPECT_EQ(e->RealLeft(), 21); // left and right auto: where the flow put it
    e->Style()->NeedLengths().Left.SetMeasurePixels(0);
    e->Style()->NeedLengths().Top.SetMeasurePixels(0);
    EXPECT_EQ(e->RealLeft(), 18);
    EXPECT_EQ(e->RealTop(), 28);

    doc.DocOffsetX = 7;
    doc.Surface->OffsetX = 2;
    e->Style()->SetPosition(epFixed);
    // Fixed in the view: the document's offset comes off its place; the surface offset
    // of a paint into part of the view comes off its surface position only, as it does
    // for every other box.
    EXPECT_EQ(e->RealLeft(), 18 - 7);
    EXPECT_TRUE(e->InFixedBox());
    EXPECT_EQ(e->SurfaceLeft(), 18 - 7 + 7 - 2);

    e->Style()->SetPosition(epRelative);
    e->SetFlag(efDrag, true);
    e->SetFlag(efDragMoved, true);
    doc.DragX = 30;
    EXPECT_EQ(e->RealLeft(), 21 + 30);
}

TEST_F(PositionFixture, ARootPositionedAgainstItselfKeepsItsOrigin)
{
    doc.Style()->SetPosition(epAbsolute);
    doc.Style()->NeedLengths().Left.SetMeasurePixels(5);
    EXPECT_EQ(doc.RealLeft(), 0);
    doc.Style()->SetPosition(epFixed);
    EXPECT_EQ(doc.RealLeft(), 0);
    EXPECT_EQ(doc.RealTop(), 0);
    EXPECT_EQ(outer->RealLeft(), 8);
}

TEST_F(PositionFixture, RunningElementsSitAtTheTopOrBottomOfThePage)
{
    doc.Surface->StartPaging(100, 100);
    doc.Surface->Pages->CurrentPage->Height = 900;
    e->Style()->SetPosition(epRunning);
    e->CalcHeight = 50;
    EXPECT_EQ(e->RealLeft(), 0);
    EXPECT_EQ(e->SurfaceTop(), 850);
    e->Style()->SetRunningBlock(QStringLiteral("heading"));
    EXPECT_EQ(e->SurfaceTop(), 0);
}

TEST_F(PositionFixture, SurfaceCoordinatesApplyOffsetsAndScale)
{
    doc.DocOffsetX = 10;
    doc.DocOffsetY = 20;
    doc.Surface->OffsetX = 4;
    doc.Surface->OffsetY = 6;
    doc.Surface->SetScaleFactor(2);
    // The offsets are document pixels: they are scaled with the coordinate.
    EXPECT_EQ(e->SurfaceX(5), (10 - 4 + 5) * 2);
    EXPECT_EQ(e->SurfaceY(5), (20 - 6 + 5) * 2);
    EXPECT_EQ(e->SurfaceTop(), 33 + 20 - 6);
    EXPECT_EQ(e->ClientToDestCanvas({1, 2}), (TPoint{1 + 21 + 10, 2 + 33 + 20}));
}

// A block container 300 wide with a left float (0..100 x 0..50) and a right float
// (250..300 x 0..60), then a block child n (top 40, content 10..290).
struct FloatFixture : testing::Test
{
    FloatFixture()
    {
        c = AddTagged(doc, "div");
        c->Style()->SetDisplay(dsBlock);
        c->InnerWidth = 300;
        c->SetFlag(efHasFloatElements, true);
        left = AddTagged(*c, "img");
        left->Style()->Float = fLeft;
        left->OuterRect = {0, 0, 100, 50};
        right = AddTagged(*c, "img");
        right->Style()->Float = fRight;
        right->OuterRect = {250, 0, 300, 60};
        n = AddTagged(*c, "p");
        n->Style()->SetDisplay(dsBlock);
        n->OuterRect = {0, 40, 300, 100};
        n->InnerRect = {10, 0, 290, 60};
    }

    THtDocument doc;
    TElement *c, *left, *right, *n;
};

TEST_F(FloatFixture, FloatsIntrudeOverTheBandsTheyCover)
{
    EXPECT_EQ(c->GetLeft(10, 20, nullptr), 100);
    EXPECT_EQ(c->GetRight(10, 20, nullptr), 50);
    EXPECT_EQ(c->GetLeft(49, 60, nullptr), 100); // a band starting on the float's last row
    EXPECT_EQ(c->GetLeft(50, 60, nullptr), 0);   // one starting at its bottom edge is below it
    EXPECT_EQ(c->GetLeft(-10, 1, nullptr), 100); // the float's top inside the band
    EXPECT_EQ(c->GetLeft(-10, 0, nullptr), 0);   // one ending at its top edge is above it
    EXPECT_EQ(c->GetLeft(10, 20, left), 0);      // only floats before the given child count
    EXPECT_EQ(c->GetRight(10, 20, right), 0);
    EXPECT_EQ(c->LeftFloatsBottom(n), 50);
    EXPECT_EQ(c->RightFloatsBottom(n), 60);
    EXPECT_EQ(c->LeftFloatsBottom(left), 0);

    left->Style()->SetDisplay(dsNone);
    EXPECT_EQ(c->GetLeft(10, 20, nullptr), 0);
    c->SetFlag(efHasFloatElements, false);
    EXPECT_EQ(c->GetRight(10, 20, nullptr), 0);
    EXPECT_EQ(c->RightFloatsBottom(n), 0);
}

TEST_F(FloatFixture, InnerBoxesSeeTheFloatsOfTheirContainers)
{
    // The band 0..5 of n is 40..45 of c: the left float reaches 100, less n's content inset.
    EXPECT_EQ(n->GetLeft(0, 5, nullptr), 90);
    // The right float reaches 50 from c's right; n's content ends 10 short of it.
    EXPECT_EQ(n->GetRight(0, 5, nullptr), 40);
    EXPECT_EQ(n->GetLeft(30, 40, nullptr), 0);

    n->Style()->SetPosition(epAbsolute);
    EXPECT_EQ(n->GetLeft(0, 5, nullptr), 0);
}

TEST(ElementGeometry, DeltasAndDeclaredWidth)
{
    THtDocument doc;
    TElement* c = AddTagged(doc, "div");
    TElement* e = AddTagged(*c, "div");
    TElementStyle* s = e->Style();
    s->NeedBox().Margin[1].SetMeasurePixels(1);
    s->NeedBox().Margin[3].SetMeasurePixels(2);
    s->NeedBox().Padding[1].SetMeasurePixels(4);
    s->NeedBox().Padding[3].SetMeasurePixels(8);
    s->NeedBox().Padding[0].SetMeasurePixels(16);
    s->SetSolidBorder(32, 0xFF000000);
    EXPECT_EQ(e->InnerDeltaX(), 12);
    EXPECT_EQ(e->InnerDeltaY(), 16);
    EXPECT_EQ(e->OuterDeltaX(), 67);
    EXPECT_EQ(e->OuterDeltaY(), 64);
    EXPECT_EQ(e->LeftDelta(), 42);
    EXPECT_EQ(e->RightDelta(), 37);

    EXPECT_EQ(doc.DeclaredWidth(), 100000);
    EXPECT_EQ(e->DeclaredWidth(), 100000 - 67); // the container (the document) less its own deltas
    c->Style()->Width.SetMeasurePixels(500);
    EXPECT_EQ(e->DeclaredWidth(), 100000 - 67); // c is inline: not e's container
    c->Style()->SetDisplay(dsBlock);
    e->Container = c;
    EXPECT_EQ(e->DeclaredWidth(), 500 - 67);
    e->SetUserWidth(200);
    EXPECT_EQ(e->DeclaredWidth(), 200 + 12 + 67);

    int32_t x = 10;
    e->AdvanceX(x, 5);
    EXPECT_EQ(x, 15);
    s->Direction = cdRTL;
    e->AdvanceX(x, 5);
    EXPECT_EQ(x, 10);
}

TEST(ElementGeometry, InViewCountsTheReachOfTheBoxShadow)
{
    THtDocument doc;
    doc.Surface->SetClipRect(0, 0, 100, 100);
    TElement* e = AddTagged(doc, "div");
    e->Style()->SetDisplay(dsBlock);
    e->BorderRect = {150, 10, 200, 50};
    EXPECT_FALSE(e->InView());
    TElementShadow* shadow = e->Style()->NeedBoxShadow();
    shadow->HOffset.SetMeasurePixels(-30);
    shadow->VOffset.SetMeasurePixels(5);
    shadow->Blur.SetMeasurePixels(25);
    shadow->Color = 0xFF000000;
    shadow->Opacity = 1;
    EXPECT_TRUE(e->InView()); // 30 + 25 reaches from 150 back to 95

    // Inline content is tested line by line; without line rectangles it is not in view.
    e->Style()->SetDisplay(dsInline);
    EXPECT_FALSE(e->InView());
}

// A view 400 x 300 scrolled down by Scroll, painted whole or in part (Area, in view
// pixels) as a host control paints it.
void PaintViewArea(THtDocument& Doc, int32_t Scroll, const TRect& Area)
{
    QImage image = WhiteImage(400, 300);
    Doc.Surface->SetClipRect(float(Area.Left), float(Area.Top), float(Area.Right), float(Area.Bottom));
    DrawOn(Doc, image, Rect(0, -Scroll, 400, 300));
}

TEST(ElementGeometry, AbsolutePositionIsThePlaceInTheViewWhateverWasPaintedLast)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    THtDocument doc;
    doc.Parse(QStringLiteral("<div style='height:200px'></div>"
                             "<p style='margin:0 0 0 20px'>ab <input id=c type=checkbox> <a id=a href=x>link</a></p>"
                             "<div style='height:900px'></div>"
                             "<div id=f style='position:fixed; left:30px; top:40px; width:10px; height:10px'></div>"));
    PaintViewArea(doc, 0, Rect(0, 0, 400, 300));
    for (const char* id : {"c", "a"}) {
        const TElement* e = doc.GetElementbyId(QString::fromUtf8(id));
        ASSERT_NE(e, nullptr);
        ASSERT_GT(e->RealTop() + e->Rects(0).Top, 200) << id;
    }
    const auto placesAt = [&doc](int32_t Scroll) {
        std::vector<TPoint> places;
        for (const char* id : {"c", "a"}) {
            const TElement* e = doc.GetElementbyId(QString::fromUtf8(id));
            places.push_back({e->RealLeft() + e->Rects(0).Left, e->RealTop() + e->Rects(0).Top - Scroll});
        }
        places.push_back({30, 40});
        return places;
    };
    const auto positions = [&doc] {
        std::vector<TPoint> places;
        for (const char* id : {"c", "a", "f"})
            places.push_back(doc.GetElementbyId(QString::fromUtf8(id))->AbsolutePosition());
        return places;
    };
    for (const int32_t scroll : {0, 120}) {
        const std::vector<TPoint> expected = placesAt(scroll);
        for (const TRect& area : {Rect(0, 0, 400, 300), Rect(200, 150, 300, 250), Rect(0, 250, 50, 300),
                                  Rect(350, 0, 400, 30)}) {
            PaintViewArea(doc, scroll, area);
            EXPECT_EQ(positions(), expected) << "scrolled " << scroll << ", painted from " << area.Left << ", "
                                             << area.Top;
            EXPECT_EQ(doc.GetElementAt(35, 45), doc.GetElementbyId(QStringLiteral("f")))
                << "scrolled " << scroll << ", painted from " << area.Left << ", " << area.Top;
        }
    }
}

} // namespace
