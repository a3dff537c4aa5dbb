#include "html/engine/support/text_test_util.h"

#include "platform/graphics/system_colors.h"

namespace {

class TextDraw : public TextFixture
{
protected:
    // Replays the box's flow as painting does and draws the run in the pass.
    void Paint(TTextElement& Run, int32_t ZIndex = 0)
    {
        // The flow is the one the last Layout left, so a test must lay out before it paints.
        TFlow& flow = *box->SelfFlow;
        flow.Reset(false);
        Run.Draw(&canvas, &flow, ZIndex);
        canvas.EndPaint();
    }

    // Pixels of the colour inside R.
    int32_t CountPixels(uint32_t Color, const TRect& R) const
    {
        int32_t n = 0;
        for (int32_t y = R.Top; y < R.Bottom; ++y)
            for (int32_t x = R.Left; x < R.Right; ++x)
                n += image.pixel(x, y) == Color ? 1 : 0;
        return n;
    }
    // Counts every shade but the given one, so the softened edges of glyphs count as ink too.
    int32_t CountOther(uint32_t Color, const TRect& R) const { return R.Width() * R.Height() - CountPixels(Color, R); }

    static constexpr uint32_t White = 0xFFFFFFFF;
};

TEST_F(TextDraw, PiecesAreDrawnOnTheirLinesAndPaintingChangesNoLayout)
{
    TTextElement* run = AddText(QStringLiteral("aaaa bbbb cccc dddd"));
    TFlow& flow = Layout(100);
    flow.Reset(false); // the replay drops the empty line after the last
    // These are copies; flow is a reference to the object that painting works on, and without them
    // the comparison below would hold the flow against itself.
    const std::vector<TRect> rects = run->SelfRects;
    const std::vector<TLineInfo> lines = flow.fLines;
    const int32_t height = flow.Height;
    Paint(*run);
    // At 100 px the text takes two lines, 0 to 22 and 22 to 44; everything below must stay blank.
    EXPECT_GT(CountOther(White, Rect(0, 0, 100, 22)), 0);
    EXPECT_GT(CountOther(White, Rect(0, 22, 100, 44)), 0);
    EXPECT_EQ(CountOther(White, Rect(0, 44, 400, 300)), 0);
    EXPECT_TRUE(run->Flags[efDrawed]);
    EXPECT_TRUE(run->Flags[efCompletelyDrawn]);
    EXPECT_EQ(run->SelfRects, rects);
    EXPECT_EQ(flow.Height, height);
    // Equal sizes are required first, since the loop indexes both vectors.
    ASSERT_EQ(flow.fLines.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(flow.fLines[i].Height, lines[i].Height);
}

TEST_F(TextDraw, ALongPieceLeavesTheFlowsHeight)
{
    Style().WhiteSpace = wsNowrap;
    // 1200 characters of 10 px make one piece of 12000 px, far wider than the box.
    TTextElement* run = AddText(QString(1200, u'x'));
    TFlow& flow = Layout(100);
    const int32_t height = flow.Height;
    Paint(*run);
    EXPECT_EQ(flow.Height, height);
}

TEST_F(TextDraw, OtherPassesOnlyMoveThePen)
{
    TTextElement* run = AddText(QStringLiteral("abcdef"));
    TFlow& flow = Layout(400);
    flow.Reset(false);
    run->Draw(&canvas, &flow, 1);
    canvas.EndPaint();
    // The run belongs to pass 0, so pass 1 leaves no ink, yet the pen moves past its 6 characters
    // of 10 px.
    EXPECT_EQ(flow.X, 60);
    EXPECT_EQ(CountOther(White, Rect(0, 0, 400, 300)), 0);
}

TEST_F(TextDraw, TheSelectionIsHighlighted)
{
    doc.EnableSelection = true;
    TTextElement* run = AddText(QStringLiteral("abcdef"));
    Layout(400);
    doc.Selection.StartElement = run;
    // Positions count from 1 and the end is exclusive: 2 and 5 select b, c and d.
    doc.Selection.StartPos = 2;
    doc.Selection.EndElement = run;
    doc.Selection.EndPos = 5;
    Paint(*run);
    EXPECT_TRUE(run->InSelection);
    // Characters 2 to 4 lie at 10 .. 40; the highlight fills the whole line there.
    const uint32_t highlight = ColorToARGB(clHighlight);
    // The samples lie 2 px inside either end of the highlight, one near the bottom of the line and
    // one near its top.
    EXPECT_EQ(image.pixel(12, 20), highlight);
    EXPECT_EQ(image.pixel(38, 1), highlight);
    EXPECT_NE(image.pixel(5, 20), highlight);
    EXPECT_NE(image.pixel(55, 20), highlight);
}

TEST_F(TextDraw, TheTextShadowIsDrawnAtItsOffset)
{
    TElementShadow& shadow = *Style().NeedTextShadow();
    shadow.HOffset.SetMeasureValue(40);
    shadow.VOffset.SetMeasureValue(30);
    shadow.Color = 0xFFFF0000;
    shadow.Opacity = 1;
    TTextElement* run = AddText(QStringLiteral("WW"));
    Layout(400);
    Paint(*run);
    // The two characters are 20 px wide, so their shadow starts at 40, 30, clear of the text
    // itself. Full opacity lets the exact red be found.
    EXPECT_GT(CountPixels(0xFFFF0000, Rect(40, 30, 100, 60)), 0);
    EXPECT_EQ(CountPixels(0xFFFF0000, Rect(0, 0, 40, 30)), 0);
}

} // namespace
