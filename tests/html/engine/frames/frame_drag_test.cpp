// Edges between frames dragged with the mouse, through the test host and QTest's events.
#include "html/engine/frames/frame_set_element.h"
#include "html/engine/support/mouse_test_util.h"
#include "support/document_host.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

using TSizes = std::vector<int32_t>;

// A 400 x 600 host, shown, with a frame set "s" with three frames f0 (blue), f1 (green)
// and f2.
class TFramesOnHost
{
public:
    explicit TFramesOnHost(const char* Attribute, const char* List)
    {
        Doc.Parse(QStringLiteral("<style>#f0{background:#0000ff}#f1{background:#00ff00}</style>"
                                 "<frameset id=s %1=\"%2\"><frame id=f0><frame id=f1><frame id=f2></frameset>")
                      .arg(QLatin1String(Attribute), QLatin1String(List)));
        Host.resize(400, 600);
        // A move without a button reaches a widget through the cursor, which finds only
        // windows that are shown.
        Host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Host));
        Host.grab(); // the first paint lays the page out
    }

    TFrameSetElement& Set() { return *dynamic_cast<TFrameSetElement*>(Doc.GetElementbyId(u"s"_qs)); }
    TElement* Frame(const char* Id) { return Doc.GetElementbyId(QString::fromUtf8(Id)); }
    // The frame's border box in document (here also client) coordinates.
    TRect Box(const char* Id)
    {
        const TElement* e = Frame(Id);
        TRect R = e->BorderRect;
        R.Offset(e->RealLeft(), e->RealTop());
        return R;
    }
    void Drag(QPoint From, QPoint To)
    {
        QTest::mouseMove(&Host, From);
        QTest::mousePress(&Host, Qt::LeftButton, {}, From);
        QTest::mouseMove(&Host, To);
        QTest::mouseRelease(&Host, Qt::LeftButton, {}, To);
        Doc.Recalc();
    }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    THtDocument Doc;
    TDocumentHost Host{Doc};
};

TEST(FrameDrag, AnEdgeDraggedMovesSpaceBetweenTwoNeighbours)
{
    const struct
    {
        const char* Attribute;
        const char* List;
        TSizes Before, After;
    } cases[] = {
        {"rows", "100,200,300", {100, 200, 300}, {120, 180, 300}},
        {"cols", "25%,25%,50%", {100, 100, 200}, {120, 80, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Attribute);
        TFramesOnHost page(c.Attribute, c.List);
        const bool rows = c.Attribute == std::string("rows");
        ASSERT_EQ(page.Set().Sizes, c.Before);

        // From the first frame's bottom (right) edge 20 px down (right).
        const TRect first = page.Box("f0");
        const QPoint edge = rows ? QPoint(200, first.Bottom) : QPoint(first.Right, 300);
        page.Drag(edge, edge + (rows ? QPoint(0, 20) : QPoint(20, 0)));

        EXPECT_TRUE(page.Host.LastError.isEmpty()) << page.Host.LastError.toStdString();
        EXPECT_EQ(page.Set().Sizes, c.After);
        // The frames follow at the next layout and are painted there: the second starts
        // where the first ends.
        const QImage shown = page.Host.grab().toImage();
        EXPECT_EQ(shown.pixel(rows ? QPoint(200, 115) : QPoint(115, 300)), 0xFF0000FFu);
        EXPECT_EQ(shown.pixel(rows ? QPoint(200, 125) : QPoint(125, 300)), 0xFF00FF00u);
        const TRect second = page.Box("f1");
        if (rows) {
            EXPECT_EQ(page.Box("f0"), Rect(0, 0, 400, 120));
            EXPECT_EQ(second, Rect(0, 120, 400, 300));
            EXPECT_EQ(page.Box("f2"), Rect(0, 300, 400, 600));
        } else {
            EXPECT_EQ(page.Box("f0"), Rect(0, 0, 120, 600));
            EXPECT_EQ(second, Rect(120, 0, 200, 600));
            EXPECT_EQ(page.Box("f2"), Rect(200, 0, 400, 600));
        }
    }
}

TEST(FrameDrag, TheSplitCursorShowsOverTheGrip)
{
    const struct
    {
        const char* Attribute;
        QPoint Grip, Inside;
        TCursor Cursor;
    } cases[] = {
        {"rows", QPoint(200, 98), QPoint(200, 50), crVSplit},
        {"cols", QPoint(98, 300), QPoint(50, 300), crHSplit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Attribute);
        TFramesOnHost page(c.Attribute, "100,200,*");
        QTest::mouseMove(&page.Host, c.Inside);
        EXPECT_EQ(page.Doc.Cursor, crDefault);
        QTest::mouseMove(&page.Host, c.Grip);
        EXPECT_EQ(page.Doc.Cursor, c.Cursor);
    }
}

TEST(FrameDrag, TheLastEdgeStaysAndNoEdgePassesTheNextFrame)
{
    // The list has an entry more than there are frames.
    TFramesOnHost page("rows", "100,200,200,100");
    ASSERT_EQ(page.Set().Sizes, (TSizes{100, 200, 200, 100}));
    // The last frame has no neighbour to take the space from.
    page.Drag(QPoint(200, 498), QPoint(200, 530));
    EXPECT_EQ(page.Set().Sizes, (TSizes{100, 200, 200, 100}));
    EXPECT_EQ(page.Box("f2"), Rect(0, 300, 400, 500));

    // Dragged past the second frame's bottom, the first edge stops there.
    page.Drag(QPoint(200, 100), QPoint(200, 450));
    EXPECT_EQ(page.Set().Sizes, (TSizes{300, 0, 200, 100}));
    EXPECT_EQ(page.Box("f0"), Rect(0, 0, 400, 300));
    EXPECT_EQ(page.Box("f1").Height(), 0);
    EXPECT_EQ(page.Box("f2"), Rect(0, 300, 400, 500));
}

} // namespace
