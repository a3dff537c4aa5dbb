// Hover: :hover on and off, the enter and exit events, event scripts and the cursor.
#include "html/engine/support/mouse_test_util.h"
#include "html/engine/support/paint_test_util.h"

#include <gtest/gtest.h>

namespace {

const QString HoverPage = QStringLiteral(
    "<style>#b{width:100px;height:50px;background:#0000ff} #b:hover{background:#ff0000}</style>"
    "<div id=b onmouseover=\"over(1)\" onmousemove=\"moved\" onmouseout=\"out(2)\"></div>");

TEST(MouseHover, HoverIsPaintedAfterTheMoveInAndGoesWhenThePointerLeaves)
{
    TMousePage page(HoverPage);
    QStringList entered, exited;
    page.Doc.OnElementEnter = Recorder(entered);
    page.Doc.OnElementExit = Recorder(exited);
    const TPoint c = page.Center("b");
    // Blue before any move, so the red found later can only come from :hover.
    ASSERT_EQ(page.Pixel(c.X, c.Y), Blue);

    page.Move(c.X, c.Y);
    // A second move inside the box: it must run onmousemove again, but neither onmouseover nor the
    // enter event. That is why the script list below has two moves between one over and one out.
    page.Move(c.X + 5, c.Y);
    EXPECT_TRUE(page.Has("b", pcHover));
    EXPECT_EQ(page.Pixel(c.X, c.Y), Red); // the repaint after the move

    page.Leave();
    EXPECT_FALSE(page.Has("b", pcHover));
    EXPECT_EQ(page.Pixel(c.X, c.Y), Blue);
    EXPECT_EQ(entered.count(u"b"_qs), 1);
    EXPECT_EQ(exited.count(u"b"_qs), 1);
    EXPECT_EQ(page.Scripts, QStringList({u"onmouseover:over(1)"_qs, u"onmousemove:moved"_qs,
                                         u"onmousemove:moved"_qs, u"onmouseout:out(2)"_qs}));
}

TEST(MouseHover, ALinkFiresItsURLEventsAndShowsTheHand)
{
    TMousePage page(QStringLiteral("<p><a id=l href=\"x.html\">a link</a> and text</p>"));
    QStringList urlEnter, urlExit;
    page.Doc.OnURLEnter = Recorder(urlEnter);
    page.Doc.OnURLExit = Recorder(urlExit);
    const TPoint c = page.Center("l");

    page.Move(c.X, c.Y);
    EXPECT_EQ(urlEnter, QStringList{u"l"_qs});
    EXPECT_EQ(page.Doc.Cursor, crHandPoint);
    EXPECT_EQ(Screen().Cursor(), crHandPoint);

    const TRect link = page.Box("l");
    // Still inside the paragraph, 20 pixels past the link's right edge, so the link must be left
    // although the pointer stays on the page.
    page.Move(link.Right + 20, c.Y); // on the text after the link
    EXPECT_EQ(urlExit, QStringList{u"l"_qs});
    EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST(MouseHover, TheCursorFollowsTheElementsCSSCursor)
{
    // Both pointer and text replace the default cursor, while default and auto both end as
    // crDefault.
    const struct
    {
        const char* Css;
        TCursor Expected;
    } cases[] = {
        {"cursor:crosshair", crCross}, {"cursor:pointer", crHandPoint}, {"cursor:text", crIBeam},
        {"cursor:default", crDefault}, {"cursor:auto", crDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Css);
        TMousePage page(QStringLiteral("<div id=b style=\"height:40px;%1\"></div>").arg(QLatin1String(c.Css)));
        // A block fills the width of the page, so x 20 is on it; only y has to be taken from the
        // layout.
        page.Move(20, page.Center("b").Y);
        EXPECT_EQ(page.Doc.Cursor, c.Expected);
        EXPECT_EQ(Screen().Cursor(), c.Expected);
    }
}

TEST(MouseHover, AnElementUnderABoxOfAHigherLayerIsNotHovered)
{
    // The positioned box covers the top left 300 by 80 pixels and so lies over the paragraph's
    // centre. The paragraph has no z-index and is in a lower layer.
    TMousePage page(QStringLiteral(
        "<p id=p>words under the box</p>"
        "<div id=top style=\"position:absolute;left:0;top:0;width:300px;height:80px\"></div>"));
    const TPoint c = page.Center("p");
    page.Move(c.X, c.Y);
    EXPECT_TRUE(page.Has("top", pcHover));
    EXPECT_FALSE(page.Has("p", pcHover));
}

TEST(MouseHover, MovesBeforeTheFirstPaintChangeNothing)
{
    // Built by hand instead of with TMousePage, so that the document is laid out but never
    // painted. The point 20,20 is then on the laid-out box b, and the missing paint is the only
    // reason for the move to do nothing.
    TScopedTextMeasurer measurer(std::make_shared<TFixedTextMeasurer>());
    THtDocument doc;
    doc.Parse(HoverPage);
    doc.DrawRect = Rect(0, 0, 400, 300);
    doc.Recalc();
    QStringList entered;
    doc.OnElementEnter = Recorder(entered);
    doc.OnMouseMove(20, 20, {});
    EXPECT_TRUE(entered.isEmpty());
    EXPECT_FALSE(doc.GetElementbyId(u"b"_qs)->Style()->CurrentPC[pcHover]);
    // Had the move been taken, the event would hold 20 here.
    EXPECT_EQ(doc.Event->ClientX(), 0);
}

TEST(MouseHover, ARaisingEnterHandlerIsDroppedAndRoutingGoesOn)
{
    TMousePage page(HoverPage);
    QStringList exited;
    // The exception must not reach the caller of Move, unlike one from a click handler.
    page.Doc.OnElementEnter = [](TElement*) { throw Exception(u"enter failed"_qs); };
    page.Doc.OnElementExit = Recorder(exited);
    const TPoint c = page.Center("b");

    EXPECT_NO_THROW(page.Move(c.X, c.Y));
    page.Leave();
    // The exit event shows that b was recorded as hovered even though its enter handler raised.
    EXPECT_EQ(exited.count(u"b"_qs), 1);
    page.Doc.OnElementEnter = nullptr;
    // A second entry with no handler set: hovering and its repaint still work after the exception.
    page.Move(c.X, c.Y);
    EXPECT_EQ(page.Pixel(c.X, c.Y), Red);
}

} // namespace
