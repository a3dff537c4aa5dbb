// Scrolling a 1000-px document in a 300 x 200 panel: the window bars' ranges, the
// wheel, page and line steps, thumb tracking, content moves against full repaints, and
// bringing elements into view.
#include "html/controls/support/panel_test_util.h"

#include "html/markup/graphics/surface.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct TScrolledPanel : TShownPanel
{
    TScrolledPanel(THtScrollbar Vertical = hsbAuto, THtScrollbar Horizontal = hsbNone)
        : TShownPanel(Vertical, Horizontal)
    {
        Show(u"<body style=\"margin:0\">"_qs + TallPage(1000, 250) + u"</body>"_qs);
    }
    QScrollBar& VBar() { return *Panel.VScrollBar(); }
    QScrollBar& HBar() { return *Panel.HScrollBar(); }
};

} // namespace

TEST(PanelScroll, TheVerticalBarCoversTheDocumentWithTheClientHeightAsPage)
{
    TScrolledPanel t;
    const TScrollInfo v = t.VInfo();
    EXPECT_EQ(v.nMin, 0);
    EXPECT_EQ(v.nMax, 1000);
    EXPECT_EQ(v.nPage, 200);
    EXPECT_EQ(v.nPos, 0);
    EXPECT_TRUE(t.VBar().isVisible());
    // The bar takes its width off the client area; the height stays.
    EXPECT_EQ(t.Panel.ClientHeight(), 200);
    EXPECT_EQ(t.Panel.ClientWidth(), 300 - t.VBar().width());
    EXPECT_EQ(t.Panel.HScrollBar(), nullptr) << "no horizontal bar style";
}

TEST(PanelScroll, TheWheelMovesFortyPixelsANotchAndOnlyWithTheBarStyle)
{
    TScrolledPanel t;
    t.Wheel(-120);
    EXPECT_EQ(t.Panel.OffsetY, 40);
    EXPECT_EQ(t.VInfo().nPos, 40);
    t.Wheel(-120);
    t.Wheel(120);
    EXPECT_EQ(t.Panel.OffsetY, 40);
    t.Wheel(-1); // 1 div 3 is 0
    EXPECT_EQ(t.Panel.OffsetY, 40);
    t.Wheel(1200); // far beyond the top
    EXPECT_EQ(t.Panel.OffsetY, 0);

    // The host's event sees the page point under the mouse, after the scroll.
    TPoint seen;
    t.Panel.OnMouseWheel = [&](THtPanel*, TShiftState, int32_t, TPoint MousePos, bool& Handled) {
        seen = MousePos;
        Handled = true;
    };
    t.Wheel(-120);
    EXPECT_EQ(seen, (TPoint{50, 50 + 40}));

    TScrolledPanel none(hsbNone);
    none.Wheel(-120);
    EXPECT_EQ(none.Panel.OffsetY, 0);
}

TEST(PanelScroll, PageDownStopsAtTheEndAndLeavesThePositionThereAlone)
{
    TScrolledPanel t;
    t.VBar().triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(t.Panel.OffsetY, 200);
    EXPECT_EQ(t.VInfo().nPos, 200);
    // Near the end: only what is left of maximum - page.
    t.Panel.ScrollY(450);
    ASSERT_EQ(t.Panel.OffsetY, 650);
    t.VBar().triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(t.Panel.OffsetY, 800);
    EXPECT_EQ(t.VInfo().nPos, 800);
    // At the end nothing is left: neither the offset nor the bar moves.
    t.VBar().triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(t.Panel.OffsetY, 800);
    EXPECT_EQ(t.VInfo().nPos, 800);
    t.VBar().triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(t.Panel.OffsetY, 600);
    EXPECT_EQ(t.VInfo().nPos, 600);
    t.VBar().triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(t.Panel.OffsetY, 595);
    EXPECT_EQ(t.VInfo().nPos, 595);
}

TEST(PanelScroll, ADeltaNeverTakesAnOffsetBelowZeroOrPastTheEnd)
{
    TScrolledPanel t;
    t.Panel.Scroll(0, -50);
    EXPECT_EQ(t.Panel.OffsetY, 0);
    t.Panel.Scroll(0, INT32_MAX);
    EXPECT_EQ(t.Panel.OffsetY, 800);
    t.Panel.Scroll(0, INT32_MIN);
    EXPECT_EQ(t.Panel.OffsetY, 0);
    t.Panel.Scroll(500, 0); // the page is narrower than the client area
    EXPECT_EQ(t.Panel.OffsetX, 0);
    // A panel grown past the page's height takes the page back to the top.
    t.Panel.ScrollY(300);
    t.Panel.resize(300, 1200);
    EXPECT_EQ(t.Panel.OffsetY, 0);
    t.Panel.resize(300, 0);
    t.Panel.resize(300, 200);
    EXPECT_EQ(t.Panel.OffsetY, 0);
}

TEST(PanelScroll, PageLeftGoesBackExactlyToZeroAndTheThumbTracksWidePages)
{
    TShownPanel t(hsbAuto, hsbAuto);
    t.Show(u"<body style=\"margin:0\">"_qs + TallPage(1000, 100000) + u"</body>"_qs);
    QScrollBar& bar = *t.Panel.HScrollBar();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_EQ(t.HInfo().nMax, 100000 - 1) << "the last position shows the page's last column";
    EXPECT_EQ(t.HInfo().nPage, t.Panel.ClientWidth());
    t.Panel.ScrollY(100);
    t.Panel.ScrollX(70);
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(t.Panel.OffsetX, 0);
    EXPECT_EQ(t.HInfo().nPos, 0);
    EXPECT_EQ(t.Panel.OffsetY, 100) << "the vertical offset stays";
    // A thumb dragged beyond 65535 scrolls to where it is.
    bar.setSliderDown(true);
    bar.setSliderPosition(70000);
    EXPECT_EQ(t.Panel.OffsetX, 70000);
    bar.setSliderDown(false);
    EXPECT_EQ(t.HInfo().nPos, 70000);
}

TEST(PanelScroll, ABarMovedByTheHostOrAnyOtherWayMovesTheViewAndBothAgree)
{
    TShownPanel t(hsbAuto, hsbAuto);
    t.Show(u"<body style=\"margin:0\"><div style=\"width:1000px;height:1000px;background:#00ff00\"></div>"
           "<div style=\"width:1000px;height:20px;background:#0000ff\"></div></body>"_qs);
    struct TBar
    {
        QScrollBar* Bar;
        int32_t& Offset;
        int32_t Last; // the view's last offset
    };
    const TBar bars[] = {
        {t.Panel.VScrollBar(), t.Panel.OffsetY, 1020 - t.Panel.ClientHeight()},
        {t.Panel.HScrollBar(), t.Panel.OffsetX, 1000 - t.Panel.ClientWidth()},
    };
    for (const TBar& b : bars) {
        ASSERT_TRUE(b.Bar->isVisible());
        const std::function<void()> moves[] = {
            [&] { b.Bar->setValue(b.Bar->maximum()); },
            [&] { b.Bar->setValue(300); },
            [&] { b.Bar->triggerAction(QAbstractSlider::SliderToMaximum); },
            [&] { b.Bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
            [&] { b.Bar->setValue(0); },
            [&] { b.Bar->triggerAction(QAbstractSlider::SliderPageStepAdd); },
        };
        for (size_t i = 0; i < std::size(moves); ++i) {
            const int32_t wanted = i == 1 ? 300 : i == 4 ? 0 : -1;
            moves[i]();
            EXPECT_EQ(b.Offset, b.Bar->value()) << b.Bar->orientation() << " move " << i;
            if (wanted >= 0) {
                EXPECT_EQ(b.Offset, wanted) << b.Bar->orientation() << " move " << i;
            } else if (i != 5) {
                EXPECT_EQ(b.Offset, b.Last) << b.Bar->orientation() << " move " << i << ": at the end";
            }
        }
    }
    // The view shows what the bar says: the host's bar at the bottom shows the page's end.
    t.Panel.VScrollBar()->setValue(t.Panel.VScrollBar()->maximum());
    EXPECT_EQ(t.PixelAt(5, t.Panel.ClientHeight() - 5), 0x0000FFu);
}

TEST(PanelScroll, AShortMoveShiftsTheContentAndOtherMovesRepaintEverything)
{
    TScrolledPanel t;
    // A child widget on the client area moves with the content, never on a repaint.
    QWidget child(t.Panel.Viewport());
    child.setGeometry(10, 150, 20, 20);
    child.show();
    t.Panel.ScrollY(30);
    EXPECT_EQ(child.y(), 120) << "a move shorter than the client height shifts the content";
    EXPECT_EQ(t.VBar().y(), 0) << "the window bars never move";

    t.Panel.ScrollY(200); // a whole client height
    EXPECT_EQ(child.y(), 120);
    EXPECT_EQ(t.Panel.OffsetY, 230);

    t.Panel.Doc()->HasFixedAttachment = true; // NeedFullRepaint
    t.Panel.ScrollY(10);
    EXPECT_EQ(child.y(), 120);
    EXPECT_EQ(t.Panel.OffsetY, 240);
    t.Panel.Doc()->HasFixedAttachment = false;

    t.Panel.Doc()->Surface->SetScaleFactor(1.5f);
    t.Grab();
    t.Panel.ScrollY(10);
    EXPECT_EQ(child.y(), 120) << "a scale other than 1 repaints everything";
    EXPECT_EQ(t.Panel.OffsetY, 250);
}

TEST(PanelScroll, ScrolledContentPaintsAtItsOffset)
{
    TScrolledPanel t;
    t.Panel.HTML().SetText(u"<body style=\"margin:0\"><div style=\"height:300px;background:#0000ff\"></div>"_qs +
                           TallPage(700) + u"</body>"_qs);
    t.Grab();
    EXPECT_EQ(t.PixelAt(5, 190), 0x0000FFu);
    t.Panel.ScrollY(150);
    EXPECT_EQ(t.PixelAt(5, 140), 0x0000FFu);
    EXPECT_EQ(t.PixelAt(5, 160), 0x00FF00u);
}

TEST(PanelScroll, ShrinkingContentGoesBackToTheTopAndHidesTheBar)
{
    TScrolledPanel t;
    t.Panel.ScrollY(500);
    t.Panel.Doc()->GetElementbyId(u"tall"_qs)->AddCSS(u"height:100px"_qs);
    t.Panel.Doc()->RecalcStyles();
    t.Panel.AdjustSize();
    EXPECT_EQ(t.Panel.OffsetY, 0);
    EXPECT_FALSE(t.VBar().isVisible());
    EXPECT_EQ(t.Panel.ClientWidth(), 300);
}

TEST(PanelScroll, ABarAppearingNarrowsTheClientAreaAndSettles)
{
    // Text that fits at the full width but wraps into more lines at the narrower one.
    TShownPanel t;
    t.Show(u"<body style=\"margin:0\">short</body>"_qs);
    EXPECT_FALSE(t.Panel.VScrollBar()->isVisible());
    QString words;
    for (int i = 0; i < 120; ++i)
        words += u"word "_qs;
    t.Show(u"<body style=\"margin:0\">"_qs + words + u"</body>"_qs);
    QScrollBar& bar = *t.Panel.VScrollBar();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(t.Panel.ClientWidth(), 300 - bar.width());
    // The document was laid out again at the narrower width.
    EXPECT_LE(t.Panel.Doc()->CalcWidth, t.Panel.ClientWidth());
    EXPECT_EQ(t.VInfo().nMax, t.Panel.Doc()->CalcHeight);
}

TEST(PanelScroll, ABarAppearingWhileThePageIsPaintedLaysItOutAgainAtTheNewWidth)
{
    TShownPanel t;
    t.Show(u"<body style=\"margin:0\"><div id=d style=\"height:50px\"></div></body>"_qs);
    ASSERT_FALSE(t.Panel.VScrollBar()->isVisible());
    // The page grows in the next paint's layout (as when an image arrives).
    t.Panel.Doc()->GetElementbyId(u"d"_qs)->AddCSS(u"height:1000px"_qs);
    t.Panel.Doc()->RecalcStyles();
    t.Panel.Doc()->NeedRecalc = true;
    t.Grab();
    ASSERT_TRUE(t.Panel.VScrollBar()->isVisible());
    t.Grab();
    EXPECT_EQ(t.Panel.Doc()->GetElementbyId(u"d"_qs)->OuterRect.Width(), t.Panel.ClientWidth());
}

TEST(PanelScroll, ElementsComeIntoViewOrToTheTop)
{
    TShownPanel t;
    t.Show(u"<body style=\"margin:0\"><div style=\"height:600px\"></div>"
           "<p id=p style=\"margin:0;height:40px\">x</p><div style=\"height:600px\"></div></body>"_qs);
    TElement* p = t.Panel.Doc()->GetElementbyId(u"p"_qs);
    t.Panel.ScrollIntoView(p);
    EXPECT_EQ(t.Panel.OffsetY, 640 - 200) << "its bottom at the client area's bottom";
    t.Grab();
    t.Panel.ScrollIntoView(p); // in view already
    EXPECT_EQ(t.Panel.OffsetY, 440);
    t.Panel.ScrollIntoTop(p);
    t.Grab();
    EXPECT_EQ(t.Panel.OffsetY, 590) << "its top 10 px below the client area's top";
    t.Panel.ScrollY(400);
    t.Grab();
    t.Panel.ScrollIntoView(p);
    EXPECT_EQ(t.Panel.OffsetY, 600) << "above the view its top comes to the top";
}
