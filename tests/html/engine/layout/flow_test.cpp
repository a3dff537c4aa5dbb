#include "html/engine/support/element_test_util.h"

#include "html/engine/layout/flow.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

namespace {

// A block container, 200 wide, with an 18 px line height and its own flow.
struct FlowFixture : testing::Test
{
    FlowFixture()
    {
        c = AddTagged(doc, "div");
        c->Style()->SetDisplay(dsBlock);
        c->Style()->LineHeight.SetMeasurePixels(18);
        c->InnerWidth = 200;
        flow = c->EnsureSelfFlow();
        flow->R = {0, 0, 200, 500};
    }

    // A left float 0..50 wide and 0..15 high before any content.
    TElement* AddLeftFloat()
    {
        TElement* f = AddTagged(*c, "img");
        f->Style()->Float = fLeft;
        f->OuterRect = {0, 0, 50, 15};
        c->SetFlag(efHasFloatElements, true);
        return f;
    }

    // Paged output with a current page 100 px high.
    void StartPaging()
    {
        doc.Surface->StartPaging(100, 100);
        doc.Surface->Pages->PageHeight = 100;
        doc.Surface->Pages->CurrentPage->Height = 100;
    }

    THtDocument doc;
    TElement* c;
    TFlow* flow;
};

TEST_F(FlowFixture, LayoutResetStartsFromOneLineWithFloatsAndLineHeight)
{
    AddLeftFloat();
    flow->fLines = {Line(0, 5), Line(5, 5)};
    flow->X = 7;
    flow->Y = 9;
    flow->Line = 1;
    flow->Reset(true);
    ASSERT_EQ(flow->LineCount(), 1);
    EXPECT_EQ(flow->GetLine(0)->Height, 18);
    EXPECT_EQ(flow->GetLine(0)->LeftOffset, 50);
    EXPECT_EQ(flow->Line, 0);
    EXPECT_EQ(flow->X, 0);
    EXPECT_EQ(flow->Y, 0);
    EXPECT_EQ(flow->Height, 0);
}

TEST_F(FlowFixture, NextLineClosesTheLineAndOpensOneLineHeightBelow)
{
    AddLeftFloat();
    flow->Reset(true);
    flow->GetLine(0)->Align = thCenter;
    flow->X = -120; // right-to-left content
    flow->NextLine(true, true, nullptr);
    const TLineInfo* first = flow->GetLine(0);
    EXPECT_EQ(first->Width, 120);
    EXPECT_EQ(first->LeftOffset, 50); // the float beside the closed line
    EXPECT_EQ(flow->ContentWidth, 120);
    EXPECT_EQ(flow->Height, 18);
    ASSERT_EQ(flow->LineCount(), 2);
    EXPECT_EQ(flow->Line, 1);
    EXPECT_EQ(flow->X, 0);
    EXPECT_EQ(flow->Y, 18);
    const TLineInfo* second = flow->GetLine(1);
    EXPECT_EQ(second->Y, 18);
    EXPECT_EQ(second->Height, 18);
    EXPECT_EQ(second->Align, thCenter);

    flow->X = 300;
    flow->GetLine(1)->Height = 25; // a box made the line higher
    flow->NextLine(true, false, nullptr);
    EXPECT_EQ(flow->GetLine(1)->Width, 300);
    EXPECT_EQ(flow->GetLine(1)->LeftOffset, 0); // below the float
    EXPECT_EQ(flow->ContentWidth, 120);          // not counted without SetWidth
    EXPECT_EQ(flow->Y, 43);
    EXPECT_EQ(flow->Height, 43);
}

TEST_F(FlowFixture, AnEmptyLineIsNeverClosed)
{
    c->Style()->LineHeight.SetMeasurePixels(0);
    flow->Reset(true);
    flow->NextLine(true, true, nullptr);
    EXPECT_EQ(flow->LineCount(), 1);
    EXPECT_EQ(flow->Line, 0);
    EXPECT_EQ(flow->Y, 0);
}

TEST_F(FlowFixture, DrawingResetDropsTrailingLinesWithoutHeight)
{
    flow->fLines = {Line(0, 20), Line(20, 0), Line(20, 15), Line(35, 0), Line(35, 0)};
    flow->Line = 4;
    flow->Reset(false);
    EXPECT_EQ(flow->LineCount(), 3);
    EXPECT_EQ(flow->Line, 0);
    flow->fLines = {Line(0, 0)};
    flow->Reset(false);
    EXPECT_EQ(flow->LineCount(), 1);
}

TEST_F(FlowFixture, LineIndexesOutsideTheFlow)
{
    flow->fLines = {Line(0, 20), Line(20, 20)};
    for (int32_t index : {-1, 2}) {
        try {
            flow->GetLine(index);
            ADD_FAILURE() << index;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), u"flow line index out of range");
        }
        EXPECT_EQ(flow->LineOffset(index), 0);
        EXPECT_EQ(flow->AlignOffset(index), 0);
        EXPECT_EQ(flow->FindLine(index), nullptr);
    }

    TFlow orphan(nullptr);
    try {
        orphan.NextLine(true, true, nullptr);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"No container assigned to flow");
    }
}

struct AlignCase
{
    THAlign align;
    int32_t width; // of the line's content, in a 100 px box with 10 px of float at the left
    int32_t offset;
};

class AlignOffsets : public testing::TestWithParam<AlignCase>
{
};

TEST_P(AlignOffsets, ShareOutTheFreeSpace)
{
    TFlow flow(nullptr);
    flow.R = {0, 0, 100, 100};
    TLineInfo& L = flow.fLines[0];
    L.Align = GetParam().align;
    L.Width = GetParam().width;
    L.LeftOffset = 10;
    L.RightOffset = 3;
    EXPECT_EQ(flow.AlignOffset(0), GetParam().offset);
    EXPECT_EQ(flow.LineOffset(0), 10 + GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Flow, AlignOffsets,
                         testing::Values(AlignCase{thCenter, 80, 3},    // free 7
                                         AlignCase{thCenter, 94, -3},   // free -7, halved towards zero
                                         AlignCase{thCenter, 81, 3},    // free 6
                                         AlignCase{thRightJustify, 80, 7},
                                         AlignCase{thRightJustify, 94, -7},
                                         AlignCase{thJustify, 80, 0},
                                         AlignCase{thLeftJustify, 80, 0},
                                         AlignCase{thInherit, 80, 0}));

TEST_F(FlowFixture, SpaceLeftSubtractsFloatsAndThePen)
{
    AddLeftFloat();
    flow->Reset(true);
    flow->X = 20;
    EXPECT_EQ(flow->SpaceLeft(10, nullptr), 200 - 50 - 20);
    flow->Y = 40; // below the float
    EXPECT_EQ(flow->SpaceLeft(10, nullptr), 200 - 20);
}

TEST_F(FlowFixture, GotoLineStepsThroughTheStoredLines)
{
    flow->fLines = {Line(0, 20), Line(20, 30), Line(50, 10)};
    flow->Reset(false);
    EXPECT_TRUE(flow->GotoLine(0, nullptr));
    EXPECT_TRUE(flow->GotoLine(2, nullptr));
    EXPECT_EQ(flow->Line, 2);
    EXPECT_EQ(flow->Y, 50);
    EXPECT_TRUE(flow->GotoLine(1, nullptr)); // backwards: does not move
    EXPECT_EQ(flow->Line, 2);
    EXPECT_EQ(flow->FirstLinetoPrint, 0); // not paged
}

// Lines of 30 px from the top of a 100 px page, then a 5 px one.
TEST_F(FlowFixture, PagedGotoLineStopsAtThePageBottom)
{
    StartPaging();
    flow->fLines = {Line(0, 30), Line(30, 30), Line(60, 30), Line(90, 30), Line(120, 5)};
    flow->Reset(false);
    EXPECT_FALSE(flow->GotoLine(9, nullptr)); // past the last line
    EXPECT_EQ(flow->Line, 0);

    // Line 3 (90..120) would end below the page and is less than a third of it high.
    EXPECT_FALSE(flow->GotoLine(4, nullptr));
    EXPECT_EQ(flow->Line, 2);
    EXPECT_EQ(flow->FirstLinetoPrint, 2);

    // From a line whose top is below the page bottom nothing is reached.
    flow->Line = 4;
    flow->Y = 120;
    EXPECT_FALSE(flow->GotoLine(4, nullptr));
}

TEST_F(FlowFixture, PagedNextLineKeepsALineThatDoesNotFit)
{
    StartPaging();
    flow->fLines = {Line(0, 95), Line(95, 8), Line(103, 40)};
    flow->Reset(false);
    // The next line is short (below a tenth of the page) and would not fit: stay.
    flow->NextLine(false, true, nullptr);
    EXPECT_EQ(flow->Line, 0);

    flow->fLines[1].Height = 4; // now it fits
    flow->NextLine(false, true, nullptr);
    EXPECT_EQ(flow->Line, 1);
    EXPECT_EQ(flow->FirstLinetoPrint, 1);
    EXPECT_EQ(flow->Y, 95);
    flow->NextLine(false, true, nullptr);
    EXPECT_EQ(flow->Line, 2);
    flow->NextLine(false, true, nullptr); // 103..143 is below the page
    EXPECT_EQ(flow->Line, 2);
}

// A float's lines break at the page end as the flow's do: line 3 (90..120) would be cut
// by the page, so the float stops before it.
TEST_F(FlowFixture, PagedGotoLineOfAFloatStopsBeforeALineThePageWouldCut)
{
    StartPaging();
    c->Style()->Float = fLeft;
    flow->fLines = {Line(0, 30), Line(30, 30), Line(60, 30), Line(90, 30), Line(120, 30)};
    flow->Reset(false);
    EXPECT_FALSE(flow->GotoLine(4, nullptr));
    EXPECT_EQ(flow->Line, 2);
    EXPECT_EQ(flow->FirstLinetoPrint, 2);
}

TEST_F(FlowFixture, GetLineElementFindsTheNearestChildOnTheLine)
{
    flow->fLines = {Line(0, 20)};
    auto inlineChild = [this](int32_t left, int32_t right) {
        TElement* e = AddTagged(*c, "span");
        e->SelfRects = {{left, 0, right, 10}};
        return e;
    };
    TElement* a = inlineChild(10, 30);
    TElement* b = inlineChild(50, 70);
    TElement* hidden = inlineChild(30, 50);
    hidden->Style()->SetDisplay(dsNone);
    TElement* floating = inlineChild(30, 50);
    floating->Style()->Float = fLeft;

    EXPECT_EQ(flow->GetLineElement(0, 20), a);    // inside
    EXPECT_EQ(flow->GetLineElement(0, 40), a);    // 10 from both: the first wins
    EXPECT_EQ(flow->GetLineElement(0, 45), b);
    EXPECT_EQ(flow->GetLineElement(0, 10069), b); // 9999 away
    EXPECT_EQ(flow->GetLineElement(0, 10070), nullptr);
    EXPECT_EQ(flow->GetLineElement(1, 20), nullptr); // nobody spans line 1
    EXPECT_EQ(TFlow(nullptr).GetLineElement(0, 0), nullptr);
}

} // namespace
