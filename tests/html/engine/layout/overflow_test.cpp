#include "html/engine/support/element_test_util.h"

#include "html/engine/layout/overflow_data.h"
#include "html/engine/layout/scroll_bar.h"
#include "html/markup/graphics/surface.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(ScrollBar, PositionStaysWithinTheRangeLessThePage)
{
    THtScrollBar bar(sbVertical);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Width, THtScrollBar::DefaultThickness);
    EXPECT_FALSE(bar.Visible);
    int changes = 0;
    bar.OnChange = [&changes](THtScrollBar*) { ++changes; };

    bar.SetRange(0, 100, 20);
    EXPECT_EQ(bar.MaxPosition(), 81); // the page is part of Max
    bar.SetPosition(500);
    EXPECT_EQ(bar.Position(), 81);
    bar.SetPosition(81);
    EXPECT_EQ(changes, 1);
    bar.SetPosition(-4);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(changes, 2);

    bar.SetPosition(60);
    bar.SetRange(0, 50, 10); // a smaller range moves the position, and says so
    EXPECT_EQ(bar.Position(), 41);
    EXPECT_EQ(changes, 4);

    bar.SetRange(10, 5, 100); // nonsense is brought into shape
    EXPECT_EQ(bar.Max(), 10);
    EXPECT_EQ(bar.PageSize(), 1);
    EXPECT_EQ(bar.Position(), 10);
}

// A host that records what the document asks of it.
struct FakeControl : THtDocumentControl
{
    void ScrollBarCreated(THtScrollBar* Bar) override { bars.push_back(Bar); }
    void ScrollBarDestroyed(THtScrollBar* Bar) override { std::erase(bars, Bar); }
    void ScrollArea(int32_t dx, int32_t dy, const TRect& Area) override
    {
        scrolls.push_back({dx, dy});
        area = Area;
    }

    std::vector<THtScrollBar*> bars;
    std::vector<TPoint> scrolls;
    TRect area;
};

// A block 100 x 50 at (5, 5) in the document, with content at (2, 3) of 90 x 40.
struct ScrollFixture : testing::Test
{
    ScrollFixture()
    {
        doc.Control = &control;
        doc.InnerRect = {5, 5, 500, 500};
        e = AddTagged(doc, "div");
        e->Style()->SetDisplay(dsBlock);
        e->OuterRect = {0, 0, 100, 50};
        e->InnerRect = {2, 3, 92, 43};
        e->CalcWidth = 100;
        e->CalcHeight = 50;
        e->NeedRare().OverflowData = std::make_unique<TOverflowData>(e);
        data = e->Rare().OverflowData.get();
        data->HBar->SetRange(0, 300, 90);
        data->VBar->SetRange(0, 200, 40);
    }

    FakeControl control;
    THtDocument doc;
    TElement* e;
    TOverflowData* data;
};

TEST_F(ScrollFixture, BarsLiveOnTheHostControl)
{
    EXPECT_EQ(control.bars, (std::vector<THtScrollBar*>{data->HBar.get(), data->VBar.get()}));
    e->NeedRare().OverflowData.reset();
    EXPECT_TRUE(control.bars.empty());
}

TEST_F(ScrollFixture, OffsetsAreClampedAndScrollTheContentArea)
{
    data->SetHOffset(-5);
    EXPECT_EQ(data->HOffset(), 0);
    EXPECT_TRUE(control.scrolls.empty()); // unchanged: nothing scrolls

    data->SetHOffset(1000);
    EXPECT_EQ(data->HOffset(), 210); // Max - PageSize
    EXPECT_EQ(data->HBar->Position(), 210);
    ASSERT_EQ(control.scrolls.size(), 1u);
    EXPECT_EQ(control.scrolls[0], (TPoint{-210, 0}));
    // The content box, placed as the element is in the document.
    EXPECT_EQ(control.area, (TRect{5 + 2, 5 + 3, 5 + 2 + 90, 5 + 3 + 40}));
    EXPECT_FALSE(doc.NeedRepaint); // moving the bar from here raises no change event

    data->SetVOffset(15);
    EXPECT_EQ(control.scrolls.back(), (TPoint{0, -15}));

    // A page larger than the range leaves nothing to scroll: the offset is 0, never negative.
    data->HBar->SetRange(0, 10, 11);
    data->SetHOffset(5);
    EXPECT_EQ(data->HOffset(), 0);
}

TEST_F(ScrollFixture, MovingABarScrollsAndAsksForARepaint)
{
    data->VBar->SetPosition(30);
    EXPECT_EQ(data->VOffset(), 30);
    EXPECT_TRUE(doc.NeedRepaint);
}

TEST_F(ScrollFixture, UpdateposPlacesTheBarsAlongTheScaledBox)
{
    e->Style()->OverflowX = eoScroll;
    e->Style()->OverflowY = eoScroll;
    doc.DocOffsetX = 10;
    doc.DocOffsetY = 20;
    doc.Surface->SetScaleFactor(2);
    data->Updatepos();
    // The box's origin (5, 5) is (20, 30) on the host.
    EXPECT_TRUE(data->HBar->Visible);
    EXPECT_EQ(data->HBar->Left, 20);
    EXPECT_EQ(data->HBar->Width, 200 - 17);
    EXPECT_EQ(data->HBar->Top, 30 + 100 - 17);
    EXPECT_TRUE(data->VBar->Visible);
    EXPECT_EQ(data->VBar->Left, 20 + 200 + 1 - 17);
    EXPECT_EQ(data->VBar->Top, 30);
    EXPECT_EQ(data->VBar->Height, 100);

    e->Style()->OverflowX = eoAuto;
    data->Updatepos();
    EXPECT_FALSE(data->HBar->Visible);
    EXPECT_TRUE(data->VBar->Visible);

    e->Style()->SetDisplay(dsNone);
    data->Updatepos();
    EXPECT_FALSE(data->VBar->Visible);
}

} // namespace
