// The document's side of mouse input: client and page points, the element under a
// point, the wheel, and the canvas a press hands to the surface.
#include "html/engine/support/mouse_test_util.h"

#include <gtest/gtest.h>

namespace {

TEST(MouseDocument, ClientPointsBecomePagePointsByScaleAndDrawingOffset)
{
    TMousePage page(QStringLiteral("<div id=b style=\"margin-left:51px;width:20px;height:20px\"></div>"));
    page.Doc.Surface->SetScaleFactor(2);
    page.Draw(Rect(30, 20, 400, 300));
    const THtMouseEvent& event = *page.Doc.Event;

    page.Move(101, 61); // 50.5 and 30.5 round away from zero
    EXPECT_EQ(event.ClientX(), 101);
    EXPECT_EQ(event.ClientY(), 61);
    EXPECT_EQ(event.PageX(), 51 - 30);
    EXPECT_EQ(event.PageY(), 31 - 20);
    page.Press(131, 81);
    EXPECT_EQ(event.PageX(), 66 - 30);
    EXPECT_EQ(event.PageY(), 41 - 20);
    EXPECT_EQ(event.ClientX(), 131); // the pointer moved there first
    EXPECT_EQ(event.ClientY(), 81);
    EXPECT_EQ(event.Button(), 0);
    EXPECT_EQ(event.Target(), nullptr);

    // The element under a point takes the point as the mouse does, the offset off after
    // the scale: 159 / 2 = 79.5 rounds away to 80, page x 50, left of the box; 162 gives
    // page x 51, on it, as a press there finds.
    EXPECT_NE(page.Doc.GetElementAt(159, 60), page["b"]);
    EXPECT_EQ(page.Doc.GetElementAt(162, 60), page["b"]);
    page.Press(162, 60);
    EXPECT_EQ(event.PageX(), 51);
    EXPECT_EQ(event.PageY(), 10);
}

TEST(MouseDocument, TheElementAtAPointIsTheLastOfTheHighestLayerWithTagAndClass)
{
    TMousePage page(QStringLiteral(
        "<table><tr><td id=cell style=\"width:80px;height:40px\">"
        "<div id=inner class=x style=\"width:40px;height:20px\"></div></td></tr></table>"
        "<div id=high style=\"position:absolute;left:0;top:100px;width:50px;height:50px;z-index:5\"></div>"
        "<div id=low class=x style=\"position:absolute;left:0;top:100px;width:50px;height:50px;z-index:4\"></div>"
        "<div id=later style=\"position:absolute;left:0;top:100px;width:20px;height:20px;z-index:5\"></div>"));
    const TPoint in = page.Center("inner");
    const struct
    {
        TPoint At;
        const char* Tag;
        const char* Class;
        const char* Expected;
    } cases[] = {
        {in, "", "", "inner"},
        {in, "td", "", "cell"},
        {in, "", "x", "inner"},
        {in, "span", "", nullptr},
        {{10, 110}, "", "", "later"}, // the later of two at z-index 5
        {{30, 130}, "", "", "high"},  // above the later box of z-index 4
        {{30, 130}, "", "x", "low"},
        {{300, 250}, "div", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.At.X << "," << c.At.Y << " " << c.Tag << " " << c.Class);
        TElement* found = page.Doc.GetElementAt(c.At.X, c.At.Y, QLatin1String(c.Tag), QLatin1String(c.Class));
        EXPECT_EQ(found, c.Expected ? page[c.Expected] : nullptr);
    }
}

TEST(MouseDocument, TheWheelTakesThePagePointFromMousePos)
{
    TMousePage page(QStringLiteral("<div style=\"height:100px\"></div>"));
    page.Doc.OnMouseWheel({}, -120, TPoint{33, 77});
    EXPECT_EQ(page.Doc.Event->PageX(), 33);
    EXPECT_EQ(page.Doc.Event->PageY(), 77);
}

TEST(MouseDocument, APressNeverHandsTheSurfaceACanvasThatIsGone)
{
    TMousePage page(QStringLiteral("<style>#b:active{background:#ff0000}</style>"
                                   "<div id=b style=\"height:50px\"></div>"));
    QImage picture = WhiteImage(400, 300);
    auto temporary = std::make_unique<TCanvas>(&picture);
    page.Doc.Draw(temporary.get(), Rect(0, 0, 400, 300));
    temporary.reset();

    EXPECT_EQ(page.Doc.DestCanvas.get(), nullptr);
    page.Click(20, 20); // :active on and off: restyles and repaints
    EXPECT_EQ(page.Doc.Surface->Canvas(), nullptr);

    // Nor does it leave the surface on a live canvas that its owner may free later.
    page.Draw(Rect(0, 0, 400, 300));
    page.Press(20, 20);
    EXPECT_EQ(page.Doc.Surface->Canvas(), nullptr);
}

TEST(MouseDocument, TheMouseEventIsPublishedUnderItsScriptNames)
{
    TMousePage page(QStringLiteral("<div style=\"height:100px\"></div>"));
    page.Move(12, 34);
    QStringList published;
    for (const auto& entry : THtMouseEvent::PropertyTable().Entries())
        published << entry.Name + u'=' + QString::number(std::get<int64_t>(entry.Getter(*page.Doc.Event)));
    EXPECT_EQ(published, QStringList({u"Button=0"_qs, u"PageX=12"_qs, u"ClientX=12"_qs, u"PageY=34"_qs,
                                      u"ClientY=34"_qs}));
}

} // namespace
