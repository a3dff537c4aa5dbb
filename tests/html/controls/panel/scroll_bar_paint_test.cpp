// The panel's vertical window bar, painted through the style with the host's drawing on
// top.
#include "html/controls/panel/scrolling_style_hook.h"
#include "html/controls/support/panel_test_util.h"

#include "platform/graphics/canvas.h"

#include <QPainter>
#include <gtest/gtest.h>

// Grabs the bar with a paint handler installed, then checks what the handler received and which
// pixels it left. The handler fills a 4 x 4 corner in magenta: pixel 1, 1 must carry it, while the
// middle of the bar must not.
TEST(PanelScrollBarPaint, TheHostDrawsOverThePaintedBar)
{
    TShownPanel t;
    t.Show(TallPage(1000));
    QScrollBar& bar = *t.Panel.VScrollBar();
    ASSERT_TRUE(bar.isVisible());
    QRect slider;
    int calls = 0;
    t.Panel.OnVScrollBarPaint = [&](THtScrollingStyleHook* Sender, TCanvas* DC) {
        ++calls;
        slider = Sender->VertSliderRect();
        EXPECT_EQ(DC->Width(), bar.width());
        DC->Painter()->fillRect(QRect(0, 0, 4, 4), Qt::magenta);
    };
    // The handler runs during this grab, so the call count and slider rectangle are checked only
    // afterwards.
    const QImage image = bar.grab().toImage();
    EXPECT_GE(calls, 1);
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_NE(image.pixel(bar.width() / 2, bar.height() / 2) & 0xFFFFFF, 0xFF00FFu) << "the bar itself beside it";
    EXPECT_FALSE(slider.isEmpty());
    EXPECT_TRUE(bar.rect().contains(slider));
}
