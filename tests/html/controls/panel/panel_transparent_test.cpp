// A transparent panel over a parent panel paints that panel's document beneath its own,
// in place of its root background; under any other parent it keeps its own background.
#include "html/controls/support/panel_test_util.h"

#include "html/markup/graphics/color_helpers.h"

#include <gtest/gtest.h>

namespace {

const QString RedPage = u"<body style=\"margin:0\"><div style=\"height:400px;background:#ff0000\"></div></body>"_qs;
const QString BluePart =
    u"<body style=\"margin:0\"><div style=\"height:20px;width:50px;background:#0000ff\"></div></body>"_qs;

} // namespace

TEST(PanelTransparent, ItShowsItsParentPanelsDocumentAndLetsAGoneOneGo)
{
    TShownPanel parent(hsbNone);
    parent.Show(RedPage);
    THtPanel child(nullptr, parent.Panel.Viewport());
    child.setGeometry(10, 10, 100, 80);
    child.SetTransparent(true);
    child.show();
    child.HTML().SetText(BluePart);
    const QImage image = child.Viewport()->grab().toImage();
    EXPECT_EQ(child.Doc()->ParentDocument, parent.Panel.Doc());
    EXPECT_EQ(image.pixel(60, 50) & 0xFFFFFF, 0xFF0000u) << "the parent's page beneath the child's";
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0x0000FFu) << "the child's own content over it";

    // A rebuilt parent: the next paint takes the new document, never the freed one.
    parent.Show(RedPage);
    child.Viewport()->grab();
    EXPECT_EQ(child.Doc()->ParentDocument, parent.Panel.Doc());
    // Opaque again, the child draws its own document alone.
    child.SetTransparent(false);
    const QImage opaque = child.Viewport()->grab().toImage();
    EXPECT_EQ(child.Doc()->ParentDocument, nullptr);
    EXPECT_EQ(opaque.pixel(60, 50) & 0xFFFFFF, ThemedColorToARGB(&child, child.Color()) & 0xFFFFFF)
        << "its own colour again";
}

TEST(PanelTransparent, UnderAnotherParentItKeepsItsOwnBackground)
{
    QWidget window;
    window.resize(200, 200);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::red);
    window.setPalette(palette);
    THtPanel panel(nullptr, &window);
    panel.setGeometry(0, 0, 100, 80);
    panel.SetTransparent(true);
    window.show();
    panel.HTML().SetText(BluePart);
    const QImage image = window.grab().toImage();
    EXPECT_EQ(panel.Doc()->ParentDocument, nullptr);
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(60, 50) & 0xFFFFFF, ThemedColorToARGB(&panel, panel.Color()) & 0xFFFFFF);
}
