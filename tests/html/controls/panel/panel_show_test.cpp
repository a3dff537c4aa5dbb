// A panel laid out at the size it has when it shows: on a tab page that is not shown
// yet, after the window is resized, and a document whose styles were changed by hand.
#include "html/controls/support/panel_test_util.h"
#include "html/engine/dom/element.h"

#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Measures real layouts through boxes and pixels, once for a width that arrives late and once for
// a class added after layout. The tab test sets its text before the window shows, then switches
// tabs and resizes. After each step it processes events first and grabs the viewport next, so the
// checks read the layout of the current size.
TEST(PanelShow, APanelOnASecondTabIsLaidOutAtTheTabsWidth)
{
    // Declared before the tabs, so it is destroyed after the panel they own.
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    QTabWidget tabs;
    tabs.addTab(new QWidget, u"first"_qs);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new THtPanel(nullptr, page);
    layout->addWidget(panel);
    tabs.addTab(page, u"second"_qs);
    panel->HTML().SetText(u"<body style=\"margin:0\"><div id=bar style=\"height:20px;background:#ff0000\"></div>"_qs);
    tabs.resize(500, 300);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));

    // Looks the bar up afresh on each call; a missing one gives -1, which fails the width checks.
    const auto barWidth = [&] {
        const TElement* bar = panel->Doc()->GetElementbyId(u"bar"_qs);
        return bar ? bar->BorderRect.Width() : -1;
    };
    tabs.setCurrentIndex(1);
    QApplication::processEvents();
    panel->Viewport()->grab();
    EXPECT_NEAR(barWidth(), panel->Viewport()->width(), 1);
    // The near check alone would also pass if panel and bar had both stayed small.
    EXPECT_GT(panel->Viewport()->width(), 400);

    tabs.resize(700, 300);
    QApplication::processEvents();
    panel->Viewport()->grab();
    EXPECT_NEAR(barWidth(), panel->Viewport()->width(), 1);
    EXPECT_GT(panel->Viewport()->width(), 600);
    const QImage shown = panel->Viewport()->grab().toImage();
    EXPECT_EQ(shown.pixel(shown.width() - 3, 10) & 0xFFFFFF, 0xFF0000u) << "the bar reaches the right edge";
}

TEST(PanelShow, ADocumentMarkedChangedIsRestyledAndLaidOutBeforeItPaints)
{
    TShownPanel t;
    t.Panel.Styles().SetText(u"body {margin:0} div {height:20px;width:50px;background:#0000ff} "
                             ".wide {width:250px}"_qs);
    t.Show(u"<div id=d></div>"_qs);
    // x 200 lies beyond the 50 px box; at 250 px the box covers columns 0 to 249 and takes the
    // pixel in.
    EXPECT_EQ(t.PixelAt(200, 10), 0xEFEFEFu);
    TElement* d = t.Panel.Doc()->GetElementbyId(u"d"_qs);
    ASSERT_NE(d, nullptr);
    d->AddClass(u"wide"_qs);
    t.Panel.Doc()->SetChanged(true);
    // The mark alone requests no layout here, so the wider box must come from the repaint handling
    // the changed state.
    EXPECT_FALSE(t.Panel.Doc()->NeedRecalc);
    t.Panel.Repaint();
    EXPECT_EQ(t.PixelAt(200, 10), 0x0000FFu);
    EXPECT_EQ(d->BorderRect.Width(), 250);
}
