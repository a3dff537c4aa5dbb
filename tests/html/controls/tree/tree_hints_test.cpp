// The HTML hint window: its size from the hint's HTML, its paint on white, the fade and
// slide steps, and a tool-tip event over a cell.
#include "html/controls/support/tree_test_util.h"

#include "html/controls/tree/ht_virtual_tree_hint.h"
#include "platform/system/clock.h"
#include "platform/runtime/rounding.h"

#include <QApplication>
#include <QHelpEvent>
#include <gtest/gtest.h>

namespace {

// A hint window of the tree, shown over a rectangle of the given size.
struct THintFixture : TShownTree
{
    THtVirtualTreeHintWindow& Show(const QString& Text, int W = 60, int H = 30)
    {
        Window.HintData = TVTHintData{&Tree, nullptr, NoColumn, Text};
        Window.ActivateHint(Bounds(10, 10, W, H), Text);
        return Window;
    }
    THtVirtualTreeHintWindow Window;
};

} // namespace

TEST(TreeHints, AnEmptyHintGetsAnEmptyRectangleAndShowsNothing)
{
    THintFixture t;
    TVTHintData data{&t.Tree, nullptr, NoColumn, QString()};
    EXPECT_EQ(t.Window.CalcHintRect(1000, QString(), &data), TRect());
    t.Window.ActivateHint(TRect(), QString());
    EXPECT_FALSE(t.Window.isVisible());
}

TEST(TreeHints, SizedFromTheHtmlLaidOutAtAThousandPixelsPlusTwo)
{
    THintFixture t;
    // The hint class's 5 pixels of padding around a block of 120 x 40.
    const QString text = QStringLiteral("<div style=\"width:120px;height:40px\"></div>");
    TVTHintData data{&t.Tree, nullptr, NoColumn, text};
    const TRect R = t.Window.CalcHintRect(1000, text, &data);
    EXPECT_EQ(R.Left, 0);
    EXPECT_EQ(R.Top, 0);
    EXPECT_EQ(R.Height(), 40 + 10 + 2);
    EXPECT_EQ(R.Width(), 120 + 10 + 2);
    // Without a tree in the hint data there are neither its styles nor the 2 more.
    data.Tree = nullptr;
    EXPECT_EQ(t.Window.CalcHintRect(1000, text, &data).Width(), 120);
}

TEST(TreeHints, PaintedOnWhiteAtRest)
{
    THintFixture t;
    THtVirtualTreeHintWindow& w = t.Show(QStringLiteral("<span style=\"background:#ff0000\">XX</span>"), 80, 40);
    ASSERT_TRUE(w.isVisible());
    w.Paint();
    ASSERT_EQ(w.FTarget.size(), QSize(80, 40));
    EXPECT_EQ(w.FTarget.pixel(70, 35) & 0xFFFFFF, 0xFFFFFFu) << "the page's white";
    EXPECT_GE(InkColumns(w.FTarget, Rect(0, 0, 80, 40), 0xFF0000).first, 0) << "the hint's HTML";
}

TEST(TreeHints, FadeStepsBlendTheHintInAndTheLastIsOpaque)
{
    THintFixture t;
    t.Tree.HintAnimation = hatFade;
    THtVirtualTreeHintWindow& w = t.Show(QStringLiteral("<b>x</b>"));
    ASSERT_TRUE(w.Animating());
    // Over a transparent screen the hint's alpha shows alone.
    w.FBackground.fill(Qt::transparent);
    for (const int step : {0, 64, 128, 254, 255}) {
        ASSERT_TRUE(w.AnimationCallback(step, 1));
        const int expected = std::min(255, MulDiv(step, 256, 255));
        EXPECT_NEAR(qAlpha(w.FTarget.pixel(50, 20)), expected, 1) << "step " << step;
    }
}

TEST(TreeHints, FadeFollowsTheClockOver255StepsInTwiceTheDuration)
{
    ScopedSteadyClock clock(5000);
    THintFixture t;
    t.Tree.HintAnimation = hatFade;
    t.Tree.AnimationDuration = 200;
    THtVirtualTreeHintWindow& w = t.Show(QStringLiteral("<b>x</b>"));
    ASSERT_TRUE(w.Animating());
    w.FBackground.fill(Qt::transparent);
    // A tick before any time has passed shows nothing new.
    EXPECT_TRUE(w.AnimationStep());
    EXPECT_EQ(w.CurrentStep(), 0);
    // A quarter of the 400 ms.
    clock.Advance(100);
    EXPECT_TRUE(w.AnimationStep());
    EXPECT_EQ(w.CurrentStep(), 255 * 100 / 400);
    EXPECT_NEAR(qAlpha(w.FTarget.pixel(50, 20)), MulDiv(63, 256, 255), 1);
    // A late tick catches up with the clock rather than taking one more step.
    clock.Advance(200);
    EXPECT_TRUE(w.AnimationStep());
    EXPECT_EQ(w.CurrentStep(), 255 * 300 / 400);
    // The end is opaque, and the timer stops there.
    clock.Advance(150);
    EXPECT_FALSE(w.AnimationStep());
    EXPECT_FALSE(w.Animating());
    EXPECT_EQ(w.CurrentStep(), 255);
    EXPECT_EQ(qAlpha(w.FTarget.pixel(50, 20)), 255);
    EXPECT_EQ(w.FTarget.pixel(50, 20) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(TreeHints, SlideStepsShowTheBuffersBottomRowsAtTheTop)
{
    THintFixture t;
    t.Tree.HintAnimation = hatSlide;
    // Red above green: the green half comes in first.
    THtVirtualTreeHintWindow& w = t.Show(QStringLiteral("<div style=\"height:15px;background:#ff0000\"></div>"
                                                        "<div style=\"height:15px;background:#00ff00\"></div>"),
                                         60, 40);
    w.FBackground.fill(Qt::transparent);
    ASSERT_TRUE(w.AnimationCallback(0, 1));
    const QImage buffer = w.FDrawBuffer;
    ASSERT_TRUE(w.AnimationCallback(12, 1));
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(w.FTarget.pixel(30, y), buffer.pixel(30, 40 - 12 + y)) << "row " << y;
    EXPECT_EQ(qAlpha(w.FTarget.pixel(30, 12)), 0) << "the screen below";
    ASSERT_TRUE(w.AnimationCallback(40, 1));
    EXPECT_EQ(w.FTarget, buffer);
    // A cancelled animation stops at its next step.
    t.Tree.CancelHintAnimation();
    EXPECT_FALSE(w.AnimationCallback(20, 1));
}

TEST(TreeHints, AToolTipOverACellShowsTheHintWithoutTakingFocus)
{
    TShownTree t;
    t.AddColumn(200);
    TVirtualNode* withHint = t.AddNode({QStringLiteral("a")});
    TVirtualNode* without = t.AddNode({QStringLiteral("b")});
    t.Tree.OnGetHint = [&](TVirtualStringTree*, TVirtualNode* Node, int32_t Column) {
        EXPECT_EQ(Column, 0);
        return Node == withHint ? QStringLiteral("<b>hint</b>") : QString();
    };
    t.Tree.activateWindow();
    t.Tree.setFocus();
    t.Grab();
    QWidget* focused = QApplication::focusWidget();

    auto toolTipAt = [&](TVirtualNode* Node) {
        const TRect R = t.Tree.GetDisplayRect(Node, 0);
        const QPoint local(R.Left + 5, R.Top + 5);
        QHelpEvent event(QEvent::ToolTip, local, t.Tree.viewport()->mapToGlobal(local));
        QApplication::sendEvent(t.Tree.viewport(), &event);
    };
    toolTipAt(withHint);
    TVirtualTreeHintWindow* hint = t.Tree.HintWindow();
    ASSERT_NE(dynamic_cast<THtVirtualTreeHintWindow*>(hint), nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->HintData.Node, withHint);
    EXPECT_TRUE(hint->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(hint->windowFlags() & Qt::ToolTip);
    EXPECT_FALSE(hint->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_FALSE(hint->geometry().isEmpty());

    toolTipAt(without);
    EXPECT_FALSE(hint->isVisible());
}
