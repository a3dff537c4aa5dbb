// Scrolling a 1000-px document in a 300 x 200 panel: the window bars' ranges, the
// wheel, page and line steps, thumb tracking, content moves against full repaints, and
// bringing elements into view.
#include "html/controls/support/panel_test_util.h"

#include "html/markup/graphics/surface.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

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
    EXPECT_EQ(v.nMax, 1000 - 1) << "the last position shows the page's last row";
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
        const int32_t page = b.Bar->pageStep();
        constexpr int32_t End = -1; // the view's last offset, where the bar is at its maximum
        const std::pair<std::function<void()>, int32_t> moves[] = {
            {[&] { b.Bar->setValue(b.Bar->maximum()); }, End},
            {[&] { b.Bar->setValue(300); }, 300},
            {[&] { b.Bar->triggerAction(QAbstractSlider::SliderToMaximum); }, End},
            {[&] { b.Bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, End},
            {[&] { b.Bar->setValue(0); }, 0},
            {[&] { b.Bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }, page},
            {[&] {
                 for (int k = 0; k < 10; ++k)
                     b.Bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
             },
             End},
        };
        for (size_t i = 0; i < std::size(moves); ++i) {
            moves[i].first();
            const int32_t wanted = moves[i].second == End ? b.Last : moves[i].second;
            EXPECT_EQ(b.Offset, wanted) << b.Bar->orientation() << " move " << i;
            EXPECT_EQ(b.Offset, b.Bar->value()) << b.Bar->orientation() << " move " << i;
            if (moves[i].second == End) {
                EXPECT_EQ(b.Bar->value(), b.Bar->maximum()) << b.Bar->orientation() << " move " << i;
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
    EXPECT_EQ(t.VInfo().nMax, t.Panel.Doc()->CalcHeight - 1);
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

// Positions, hit tests and scrolling to an element in the same handler as a scroll or
// resize answer for the view as it stands, before any paint.
TEST(PanelScroll, PositionsHitTestsAndScrollingToElementsFollowTheViewBeforeItIsPainted)
{
    TShownPanel t;
    QString page = u"<body style=\"margin:0\">"_qs;
    for (int i = 1; i <= 100; ++i)
        page += QStringLiteral("<p id=p%1 style=\"margin:0;height:30px\">%1</p>").arg(i);
    t.Show(page + u"</body>"_qs);
    THtDocument& doc = *t.Panel.Doc();
    TElement* last = doc.GetElementbyId(u"p100"_qs);
    int paints = 0;
    t.Panel.AfterPaint = [&paints](THtPanel*) { ++paints; };
    const std::function<void()> moves[] = {
        [&] { t.Panel.Scroll(0, -2500); },
        [&] { t.Panel.VScrollBar()->setValue(2000); },
        [&] { t.Panel.ScrollIntoTop(doc.GetElementbyId(u"p40"_qs)); },
        [&] { t.Panel.VScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); },
    };
    for (size_t i = 0; i < std::size(moves); ++i) {
        t.Panel.Scroll(0, 2500);
        t.Grab();
        paints = 0;
        moves[i]();
        ASSERT_EQ(paints, 0) << "move " << i;
        const int32_t y = t.Panel.OffsetY;
        ASSERT_NE(y, 2500) << "move " << i;
        EXPECT_EQ(last->AbsolutePosition().Y, 2970 - y) << "move " << i;
        EXPECT_EQ(doc.GetElementAt(20, 10), doc.GetElementbyId(QStringLiteral("p%1").arg((y + 10) / 30 + 1)))
            << "move " << i;
        t.Panel.ScrollIntoView(last);
        EXPECT_EQ(t.Panel.OffsetY, 3000 - t.Panel.ClientHeight()) << "move " << i;
        EXPECT_EQ(last->AbsolutePosition().Y + 30, t.Panel.ClientHeight()) << "move " << i;
        t.Panel.ScrollIntoTop(doc.GetElementbyId(u"p50"_qs));
        EXPECT_EQ(t.Panel.OffsetY, 49 * 30 - 10) << "move " << i;
        EXPECT_EQ(paints, 0) << "move " << i;
    }
    // At another scale the view's pixels are the document's times the scale.
    doc.Surface->SetScaleFactor(1.5f);
    t.Panel.UpdateScrollBars();
    t.Panel.ScrollIntoView(last);
    EXPECT_EQ(t.Panel.OffsetY, 4500 - t.Panel.ClientHeight());
    TElement* middle = doc.GetElementbyId(u"p50"_qs);
    t.Panel.ScrollIntoTop(middle);
    EXPECT_NEAR(middle->AbsolutePosition().Y, 10, 1);
    // The hit test takes the point as the mouse does: 10 view pixels below the element's
    // top, and one paragraph (45 view pixels) further.
    EXPECT_EQ(doc.GetElementAt(20, middle->AbsolutePosition().Y + 10), middle);
    EXPECT_EQ(doc.GetElementAt(20, middle->AbsolutePosition().Y + 55), doc.GetElementbyId(u"p51"_qs));
    EXPECT_EQ(paints, 0);
}

// A paint of part of the view (an area Qt exposes, a strip a short scroll uncovers)
// draws there exactly what a paint of the whole view draws, at any offset and scale, and
// leaves no trace in positions and hit tests. Areas, offsets and scales are drawn at
// random from a fixed seed.
TEST(PanelScroll, APartialRepaintDrawsWhatTheWholeViewShowsThere)
{
    TShownPanel t(hsbAuto, hsbAuto);
    QString words;
    for (int i = 0; i < 60; ++i)
        words += u"word "_qs;
    t.Show(u"<body style=\"margin:0;width:520px\">"
           "<div id=fixed style=\"position:fixed;left:40px;top:30px;width:60px;height:40px;background:#c00;"
           "border:2px solid #00c\">fixed</div>"
           "<div style=\"float:right;width:90px;height:130px;background:#0a0;margin:10px\">float</div>"
           "<p>"_qs +
           words +
           u"</p>"
           "<div style=\"position:absolute;left:150px;top:260px;width:90px;height:70px;background:#00f;"
           "border-radius:8px;opacity:0.6\">absolute</div>"
           "<div style=\"transform:translate(13px,7px);width:100px;height:50px;background:#880\">moved</div>"
           "<div style=\"transform:rotate(20deg);width:100px;height:50px;background:#088;margin:40px\">turned</div>"
           "<div style=\"box-shadow:4px 4px 6px #444;width:120px;height:40px;margin:20px;border:3px dashed #a0a\">"
           "shadow</div>"
           "<input type=checkbox checked> <table border=1 style=\"border-collapse:collapse\"><tr><td>a<td>b</table>"
           "<div style=\"height:400px;background:linear-gradient(#fff,#f80)\">"_qs +
           words + u"</div></body>"_qs);
    THtDocument& doc = *t.Panel.Doc();
    TElement* fixed = doc.GetElementbyId(u"fixed"_qs);
    QWidget& view = *t.Panel.Viewport();
    int fixedHits = 0; // the hits on the fixed box (elsewhere a box beneath it in the view)
    std::mt19937 random(125);
    const auto between = [&random](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(random); };
    for (const float scale : {1.0f, 1.5f}) {
        doc.Surface->SetScaleFactor(scale);
        t.Panel.UpdateScrollBars();
        for (int round = 0; round < 60; ++round) {
            const QScrollBar& v = *t.Panel.VScrollBar();
            const QScrollBar& h = *t.Panel.HScrollBar();
            t.Panel.ScrollY(between(0, v.maximum()) - t.Panel.OffsetY);
            t.Panel.ScrollX(between(0, h.isVisible() ? h.maximum() : 0) - t.Panel.OffsetX);
            const QSize size = view.size();
            const QRect area(between(0, size.width() - 1), between(0, size.height() - 1), between(1, 120),
                             between(1, 120));
            const QRect R = area & view.rect();
            const QString at = QStringLiteral("scale %1, offset %2, %3, area %4, %5 %6 x %7")
                                   .arg(scale)
                                   .arg(t.Panel.OffsetX)
                                   .arg(t.Panel.OffsetY)
                                   .arg(R.x())
                                   .arg(R.y())
                                   .arg(R.width())
                                   .arg(R.height());
            SCOPED_TRACE(at.toStdString());

            QImage whole(size, QImage::Format_ARGB32_Premultiplied);
            whole.fill(0xFFFF00FF);
            view.render(&whole);
            const TPoint place = fixed->AbsolutePosition();
            const TElement* hit = doc.GetElementAt(50, 40);
            fixedHits += hit == fixed;
            // A paint elsewhere, then the area alone, on a picture of another colour.
            QImage other(size, QImage::Format_ARGB32_Premultiplied);
            view.render(&other, QPoint(size.width() - 50, size.height() - 40),
                        QRegion(size.width() - 50, size.height() - 40, 50, 40));
            QImage part(size, QImage::Format_ARGB32_Premultiplied);
            part.fill(0xFF00FFFF);
            view.render(&part, R.topLeft(), QRegion(R));
            int differing = 0;
            QPoint first;
            for (int y = R.top(); y <= R.bottom(); ++y)
                for (int x = R.left(); x <= R.right(); ++x)
                    if (part.pixel(x, y) != whole.pixel(x, y) && differing++ == 0)
                        first = QPoint(x, y);
            EXPECT_EQ(differing, 0) << "first at " << first.x() << ", " << first.y() << std::hex << ": "
                                    << part.pixel(first) << " where the whole view has " << whole.pixel(first);

            // Positions and hit tests hold whatever was painted last.
            EXPECT_EQ(fixed->AbsolutePosition(), place);
            const double s = scale;
            EXPECT_EQ(place, (TPoint{int32_t(std::lround(40 * s)), int32_t(std::lround(30 * s))}));
            EXPECT_EQ(doc.GetElementAt(50, 40), hit);
        }
    }
    EXPECT_GT(fixedHits, 20);
}
