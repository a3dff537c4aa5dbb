// Building the panel's document: the order of its steps and what each gives the page.
#include "html/controls/support/panel_test_util.h"

#include "html/engine/style/element_style.h"

#include <QScrollBar>
#include <gtest/gtest.h>

// Each case builds a document in a shown panel and reads back pixels, root style values, scroll
// positions or child widgets. Settings reach a document in two ways: some are read when a page is
// built, others are pushed by a setter into the document already there. The order of setters and
// Show calls therefore decides which of the two a check covers. Each test makes its own panel, so
// no state passes between them.
TEST(PanelBuild, ThePanelStylesComeBeforeThePageAndTheRootTakesThePanelColour)
{
    TShownPanel t(hsbNone);
    t.Panel.SetColor(0x0000FF); // red in the platform's order
    t.Panel.Styles().SetText(u"div {height:40px; background:#00ff00} p {margin:0; height:40px; background:#ff00ff}"_qs);
    t.Show(u"<body style=\"margin:0\"><style>p {background:#0000ff}</style><div></div><p></p></body>"_qs);
    EXPECT_EQ(t.PixelAt(10, 10), 0x00FF00u) << "the panel's rule";
    // The div fills y 0 to 40 and the paragraph 40 to 80, so y 50 falls in the paragraph and y 150
    // below both.
    EXPECT_EQ(t.PixelAt(10, 50), 0x0000FFu) << "the page's own rule, read later, wins";
    EXPECT_EQ(t.PixelAt(10, 150), 0xFF0000u) << "the panel's colour behind the page";
    EXPECT_EQ(t.Panel.Doc()->Style()->fTextColor, 0xFF000000u);
}

// Building skips a font name it can't use but still applies the size, while SetFont on an existing
// document applies both unchecked.
TEST(PanelBuild, TheRootTakesTheFontSizeAndOnlyAScalableFontName)
{
    TShownPanel t(hsbNone);
    t.Panel.SetFont(u"No Such Family"_qs, 20);
    t.Show(u"<p>x</p>"_qs);
    EXPECT_EQ(t.Panel.Doc()->Style()->FontName, u"Times"_qs) << "the document's own default";
    EXPECT_EQ(t.Panel.Doc()->Style()->FontSize.MeasureToPixels(), 20);
    // A change of font on a built panel takes the name as it is.
    t.Panel.SetFont(u"No Such Family"_qs, 24);
    EXPECT_EQ(t.Panel.Doc()->Style()->FontName, u"No Such Family"_qs);
    EXPECT_EQ(t.Panel.Doc()->Style()->FontSize.MeasureToPixels(), 24);

    // The setter alone would already put this name on the root, so the Show that follows is needed
    // to test the choice made while building.
    t.Panel.SetFont(u"liberation sans"_qs, 20);
    t.Show(u"<p>x</p>"_qs);
    EXPECT_EQ(t.Panel.Doc()->Style()->FontName, u"liberation sans"_qs);
}

TEST(PanelBuild, ANewDocumentStartsAtTheTopWithTheTransparencyAndSwitchesOfThePanel)
{
    TShownPanel t;
    t.Show(TallPage(1000));
    // A nonzero offset first, or the zero expected after the next Show would prove nothing.
    t.Panel.ScrollY(300);
    t.Panel.SetTransparent(true);
    EXPECT_FLOAT_EQ(t.Panel.Doc()->Opacity, 0.5f);
    t.Panel.LazyImageLoading = true;
    t.Show(TallPage(900));
    EXPECT_EQ(t.Panel.OffsetY, 0);
    EXPECT_EQ(t.VInfo().nPos, 0);
    EXPECT_FLOAT_EQ(t.Panel.Doc()->Opacity, 0.5f);
    EXPECT_TRUE(t.Panel.Doc()->LazyImageLoading);
    EXPECT_EQ(t.Panel.Doc()->Control, &t.Panel);
    EXPECT_FALSE(t.Panel.Doc()->EnablePrintedTextMap);
    // Set after the build, this switch is seen in the document only after another Show, unlike
    // SetTransparent, which changes the opacity at once.
    t.Panel.PrintedTextMap = true;
    t.Show(TallPage(900));
    EXPECT_TRUE(t.Panel.Doc()->EnablePrintedTextMap);
    t.Panel.SetTransparent(false);
    EXPECT_FLOAT_EQ(t.Panel.Doc()->Opacity, 1.0f);
}

TEST(PanelBuild, AutoHeightSizesThePanelToTheDocument)
{
    TShownPanel t(hsbNone);
    t.Show(u"<body style=\"margin:0\">"_qs + TallPage(120) + u"</body>"_qs);
    // No Show follows, so turning the switch on must itself resize the panel; the second page then
    // checks the resize made by a build.
    t.Panel.SetAutoHeight(true);
    EXPECT_EQ(t.Panel.height(), 120);
    t.Show(u"<body style=\"margin:0\">"_qs + TallPage(260) + u"</body>"_qs);
    EXPECT_EQ(t.Panel.height(), 260);
}

TEST(PanelBuild, ScrollBarsOfElementsShowAsWidgetsOnTheClientArea)
{
    TShownPanel t(hsbNone);
    t.Show(u"<body style=\"margin:0\"><div style=\"overflow:scroll;width:150px;height:100px\">"
           "<div style=\"height:400px\"></div></div></body>"_qs);
    QScrollBar* vertical = nullptr;
    // Only a visible vertical bar counts, as overflow:scroll may also create a horizontal one.
    for (QScrollBar* bar : t.Panel.Viewport()->findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Vertical && bar->isVisible())
            vertical = bar;
    ASSERT_NE(vertical, nullptr);
    EXPECT_GT(vertical->maximum(), 0);
    // The box ends at y 100 and QRect::bottom() is top + height - 1, so a bar filling it gives 99.
    EXPECT_LE(vertical->geometry().bottom(), 100);
    // A new document takes its bars with it.
    t.Show(u"<p>x</p>"_qs);
    EXPECT_TRUE(t.Panel.Viewport()->findChildren<QScrollBar*>().isEmpty());
}

TEST(PanelBuild, TheAnimationThreadsRequestRestylesAndRepaints)
{
    TShownPanel t(hsbNone);
    t.Panel.Styles().SetText(u".on {background:#ff0000}"_qs);
    t.Show(u"<body style=\"margin:0\"><div id=d style=\"height:40px\"></div></body>"_qs);
    t.Panel.Doc()->GetElementbyId(u"d"_qs)->AddClass(u"on"_qs);
    ASSERT_TRUE(t.Panel.Doc()->Changed());
    // Called directly, so the restyle is finished when the next line reads Changed().
    t.Panel.WMDocChanged();
    EXPECT_FALSE(t.Panel.Doc()->Changed());
    EXPECT_EQ(t.PixelAt(10, 10), 0xFF0000u);
}

TEST(PanelBuild, TheDocumentKnowsWhetherThePanelShowsIt)
{
    TShownPanel t(hsbNone);
    t.Show(u"<p>x</p>"_qs);
    EXPECT_TRUE(t.Panel.Doc()->DocumentVisible);
    t.Panel.hide();
    EXPECT_FALSE(t.Panel.Doc()->DocumentVisible);
    t.Panel.show();
    EXPECT_TRUE(t.Panel.Doc()->DocumentVisible);
}

TEST(PanelBuild, PublishedPropertiesAreSetByNameFromText)
{
    TShownPanel t(hsbNone);
    EXPECT_TRUE(t.Panel.SetPropertyText(u"verticalscrollbar"_qs, u"hsbAuto"_qs));
    EXPECT_EQ(t.Panel.VerticalScrollBar(), hsbAuto);
    // The 1000px height is what makes the hsbAuto bar appear once the page below is laid out.
    EXPECT_TRUE(t.Panel.SetPropertyText(u"Styles"_qs, u"div {height:1000px}"_qs));
    EXPECT_TRUE(t.Panel.SetPropertyText(u"HTML"_qs, u"<div>x</div>"_qs));
    EXPECT_EQ(t.Panel.Doc()->GetInnerHTML().count(u"<div>"_qs), 1);
    t.Grab();
    EXPECT_TRUE(t.Panel.VScrollBar()->isVisible());
    EXPECT_TRUE(t.Panel.SetPropertyText(u"TouchScroll"_qs, u"False"_qs));
    EXPECT_FALSE(t.Panel.TouchScroll);
    // An unknown value name is refused with false and the earlier hsbAuto stays.
    EXPECT_FALSE(t.Panel.SetPropertyText(u"VerticalScrollBar"_qs, u"hsbSometimes"_qs));
    EXPECT_EQ(t.Panel.VerticalScrollBar(), hsbAuto);
}
