// Building the panel's document: the order of its steps and what each gives the page.
#include "html/controls/support/panel_test_util.h"

#include "html/engine/style/element_style.h"

#include <gtest/gtest.h>

TEST(PanelBuild, ThePageShowsInTheClientArea)
{
    TShownPanel t(hsbNone);
    t.Show(u"<div style=\"margin:0;height:50px;background:#0000ff\"></div>"_qs);
    ASSERT_NE(t.Panel.Doc(), nullptr);
    t.Grab().save("/tmp/panel_smoke.png");
    EXPECT_EQ(t.PixelAt(10, 10), 0x0000FFu);
}
