// Clicks: :active between press and release, the click on a release inside the pressed
// element, the order of clicks through nested elements, labels.
#include "html/engine/support/mouse_test_util.h"
#include "html/engine/support/paint_test_util.h"

#include <gtest/gtest.h>

namespace {

// The box is 100 by 50 and turns from blue to lime while it is :active, so one pixel at its centre
// shows the state. The point 300,200 used below lies outside it.
const QString ButtonPage = QStringLiteral(
    "<style>#b{width:100px;height:50px;background:#0000ff} #b:active{background:#00ff00}</style>"
    "<div id=b></div>");

TEST(MouseClick, AReleaseInsideThePressedElementClicksIt)
{
    TMousePage page(ButtonPage);
    QStringList clicks;
    page.Doc.OnClick = Recorder(clicks);
    const TPoint c = page.Center("b");

    page.Move(c.X, c.Y);
    page.Press(c.X, c.Y);
    // The state is checked twice, as a flag on the element and as a painted pixel, so a press that
    // sets the flag without a repaint fails here.
    EXPECT_TRUE(page.Has("b", pcActive));
    EXPECT_EQ(page.Pixel(c.X, c.Y), Lime);
    EXPECT_TRUE(clicks.isEmpty());

    page.Release(c.X, c.Y);
    EXPECT_FALSE(page.Has("b", pcActive));
    EXPECT_EQ(page.Pixel(c.X, c.Y), Blue);
    // Only the entries of b are counted, so a click reported for another element, such as an
    // ancestor, does not matter.
    EXPECT_EQ(clicks.count(u"b"_qs), 1);
}

TEST(MouseClick, AReleaseOutsideThePressedElementClicksNothing)
{
    TMousePage page(ButtonPage);
    QStringList clicks;
    page.Doc.OnClick = Recorder(clicks);
    const TPoint c = page.Center("b");

    page.Move(c.X, c.Y);
    page.Press(c.X, c.Y);
    page.Move(300, 200);
    page.Release(300, 200);
    EXPECT_FALSE(clicks.contains(u"b"_qs));
    EXPECT_FALSE(page.Has("b", pcActive));
}

TEST(MouseClick, APressAndReleaseWithoutAMoveBeforeThemTakeThePointer)
{
    // A window shown under the pointer, or a touch, gets a press with no move before it:
    // the press hovers what lies under it, and a release elsewhere leaves it.
    TMousePage page(ButtonPage);
    QStringList clicks;
    page.Doc.OnClick = Recorder(clicks);
    const TPoint c = page.Center("b");

    page.Press(c.X, c.Y);
    EXPECT_TRUE(page.Has("b", pcActive));
    page.Release(c.X, c.Y);
    EXPECT_EQ(clicks.count(u"b"_qs), 1);

    // The second round starts after a complete click, so the count of 1 below is the one left from
    // the first round; a click by the outside release would make it 2.
    page.Press(c.X, c.Y);
    page.Release(300, 200);
    EXPECT_EQ(clicks.count(u"b"_qs), 1);
    EXPECT_FALSE(page.Has("b", pcActive));
}

TEST(MouseClick, NestedClicksRunFromTheInnerElementOutUnlessTheInnerOneIsLifted)
{
    // Each InnerCss is put into the inner element's style. With none, the inner box stays in the
    // normal flow of the outer one and both scripts run, inner first. A float or a positioned box
    // with a z-index gets the click alone, though it is still a child of the outer element.
    const struct
    {
        const char* InnerCss;
        QStringList Expected;
    } cases[] = {
        {"", {u"onclick:inner"_qs, u"onclick:outer"_qs}},
        {"float:left", {u"onclick:inner"_qs}},
        {"position:relative;z-index:5", {u"onclick:inner"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.InnerCss);
        TMousePage page(QStringLiteral("<div id=outer onclick=\"outer\" style=\"height:100px\">"
                                       "<div id=inner onclick=\"inner\" style=\"width:50px;height:30px;%1\"></div>"
                                       "</div>")
                            .arg(QLatin1String(c.InnerCss)));
        const TPoint p = page.Center("inner");
        page.Click(p.X, p.Y);
        // The whole list is compared, so the order counts as well as a script that is missing or
        // runs twice.
        EXPECT_EQ(page.Scripts, c.Expected);
    }
}

TEST(MouseClick, ARaisingClickHandlerReachesTheCaller)
{
    TMousePage page(ButtonPage);
    // Raises for b alone, so clicks sent for other elements pass quietly and the exception can
    // only come from the pressed box.
    page.Doc.OnClick = [](TElement* Sender) {
        if (Sender->Id() == u"b")
            throw Exception(u"click failed"_qs);
    };
    const TPoint c = page.Center("b");
    page.Move(c.X, c.Y);
    page.Press(c.X, c.Y);
    // Move and Press stand outside the check: an exception from either would fail the test, which
    // ties the raise to the release. Enter handlers are treated differently: their exceptions are
    // dropped.
    EXPECT_THROW(page.Release(c.X, c.Y), Exception);
}

TEST(MouseClick, ALabelClicksItsTargetAtTheTopLeftOfItsFirstLine)
{
    TMousePage page(QStringLiteral("<p><input id=box1> <label id=named for=box1>named</label></p>"
                                   "<p><label id=wrapping>wraps <input id=box2></label></p>"
                                   "<p><label id=lost for=nothing>lost</label></p>"));
    // Each pair is a label's id and the id of the input it should click. The first label names its
    // input with for, the second contains it.
    for (const char* pair : {"named:box1", "wrapping:box2"}) {
        SCOPED_TRACE(pair);
        const QStringList ids = QString::fromLatin1(pair).split(u':');
        TElement* target = page[ids[1].toLatin1().constData()];
        const TRect first = target->Rects(0);
        const TPoint c = page.Center(ids[0].toLatin1().constData());
        page.Click(c.X, c.Y);
        // The expected text starts with the left and top of the input's first rectangle in
        // document coordinates: with RealLeft 40 and a rectangle that starts at 2, the first
        // number is 42. The one-entry list also demands that the click arrives just once. The cast
        // is unchecked and relies on the test page creating TRecordingInput for input tags.
        EXPECT_EQ(static_cast<TRecordingInput*>(target)->Clicks,
                  QStringList{QStringLiteral("%1,%2,0").arg(target->RealLeft() + first.Left).arg(target->RealTop() + first.Top)});
    }
    // The for attribute names an id that no element on the page has, so there is no target to
    // click.
    const TPoint lost = page.Center("lost");
    EXPECT_NO_THROW(page.Click(lost.X, lost.Y));
}

} // namespace
