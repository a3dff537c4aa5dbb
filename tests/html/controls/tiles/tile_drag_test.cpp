// Dragging tiles with real mouse events: drops beside another tile, what counts as a
// click, the glide to the new places, and hover.
#include "html/controls/tiles/tile_panel_fixture.h"

#include <gtest/gtest.h>

namespace {

// A panel that logs its tile events.
struct TLoggedTiles : TTilePanel
{
    TLoggedTiles(int Width = 900, int Height = 400, THtScrollbar Vertical = hsbNone)
        : TTilePanel(Width, Height, Vertical)
    {
        Panel.OnItemClick = [this](THtMetroItem* Item) { Log << u"click "_qs + Item->Id; };
        Panel.OnItemMoved = [this](THtMetroPanel* Sender, THtMetroItem* Item, int32_t OldIndex, int32_t NewIndex) {
            EXPECT_EQ(Sender, &Panel);
            Log << QStringLiteral("moved %1 %2 %3").arg(Item->Id).arg(OldIndex).arg(NewIndex);
        };
    }
    QStringList Log;
};

} // namespace

TEST(TileDrag, AClickWithoutMovingIsAnItemClickAndMovesNothing)
{
    TLoggedTiles t;
    t.Click(t.Centre(t.Tile("A")));
    EXPECT_EQ(t.Log, QStringList{u"click A"_qs});
    EXPECT_EQ(t.PageOrder(), u"ABC"_qs);
    EXPECT_EQ(t.ItemOrder(), u"ABC"_qs);
    EXPECT_EQ(t.Panel.Doc()->DragElement, nullptr);
    // A small shake below the threshold is still a click.
    t.Log.clear();
    const QPoint p = t.Centre(t.Tile("B"));
    QTest::mouseMove(t.View(), p);
    QTest::mousePress(t.View(), Qt::LeftButton, {}, p);
    QTest::mouseMove(t.View(), p + QPoint(6, 6));
    QTest::mouseRelease(t.View(), Qt::LeftButton, {}, p + QPoint(6, 6));
    EXPECT_EQ(t.Log, QStringList{u"click B"_qs});
}

TEST(TileDrag, ATileDroppedBesideAnotherTakesItsPlaceByTheCentres)
{
    // The offsets are 10 px from the target's centre, so that the two centres must be
    // compared in one frame.
    struct Case { const char* dragged; const char* target; int dx; const char* order; const char* moved; };
    const Case cases[] = {
        {"A", "C", 10, "BCA", "moved A 0 2"},
        {"A", "C", -10, "BAC", "moved A 0 1"},
        {"C", "A", -10, "CAB", "moved C 2 0"},
        {"C", "A", 10, "ACB", "moved C 2 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2 %3").arg(c.dragged, c.target).arg(c.dx).toStdString());
        TLoggedTiles t;
        t.DropBeside(c.dragged, c.target, c.dx);
        EXPECT_EQ(t.PageOrder(), QString::fromLatin1(c.order));
        EXPECT_EQ(t.ItemOrder(), QString::fromLatin1(c.order));
        // A drop is no click.
        EXPECT_EQ(t.Log, QStringList{QString::fromLatin1(c.moved)});
        // The release reached the document: nothing stays active or dragged.
        TElement* dropped = t.Tile(c.dragged);
        EXPECT_FALSE(dropped->Style()->CurrentPC[pcActive]);
        EXPECT_FALSE(dropped->Flags[efDrag] || dropped->Flags[efDragMoved]);
        EXPECT_EQ(t.Panel.Doc()->DragX, 0);
        // The next Render shows the same order.
        t.Render();
        EXPECT_EQ(t.PageOrder(), QString::fromLatin1(c.order));
    }
}

TEST(TileDrag, ADropNearestTheTitleLineLandsOnTheFirstLineOfTiles)
{
    TLoggedTiles t;
    t.DropBeside("A", "C", 10, -60);
    EXPECT_EQ(t.PageOrder(), u"BCA"_qs);
    EXPECT_EQ(t.Log, QStringList{u"moved A 0 2"_qs});
}

TEST(TileDrag, ADropOnItselfMovesNothingAndGlidesBack)
{
    TLoggedTiles t;
    TElement* a = t.Tile("A");
    const TPoint home = t.DocPos(a);
    t.DropBeside("A", "A", 40, 30);
    EXPECT_EQ(t.PageOrder(), u"ABC"_qs);
    EXPECT_TRUE(t.Log.isEmpty());
    t.Glide(0);
    EXPECT_EQ(t.DocPos(a), (TPoint{home.X + 40, home.Y + 30}));
    t.Glide(800);
    EXPECT_EQ(t.DocPos(a), home);
    // A click after the drop is a click again.
    t.Click(t.Centre(a));
    EXPECT_EQ(t.Log, QStringList{u"click A"_qs});
}

TEST(TileDrag, EveryTileGlidesFromWhereItWasToItsNewPlace)
{
    TLoggedTiles t;
    TElement* a = t.Tile("A");
    TElement* b = t.Tile("B");
    TElement* c = t.Tile("C");
    const TPoint slotA = t.DocPos(a), slotB = t.DocPos(b), slotC = t.DocPos(c);
    const QPoint from = t.Centre(a);
    const QPoint to = t.Centre(c) + QPoint(10, 7);
    t.Drag(from, to);
    ASSERT_EQ(t.PageOrder(), u"BCA"_qs);

    t.Glide(0);
    EXPECT_EQ(t.DocPos(b), slotB);
    EXPECT_EQ(t.DocPos(c), slotC);
    // The dropped tile stands where it was let go.
    EXPECT_EQ(t.DocPos(a), (TPoint{slotA.X + to.x() - from.x(), slotA.Y + to.y() - from.y()}));

    t.Glide(400);
    EXPECT_GT(t.DocPos(b).X, slotA.X);
    EXPECT_LT(t.DocPos(b).X, slotB.X);

    t.Glide(400);
    EXPECT_EQ(t.DocPos(b), slotA);
    EXPECT_EQ(t.DocPos(c), slotB);
    EXPECT_EQ(t.DocPos(a), slotC);
    for (TElement* e : {a, b, c}) {
        EXPECT_EQ(e->Style()->Base()->Left().MeasureToPixels(), 0);
        EXPECT_EQ(e->Style()->Base()->Top().MeasureToPixels(), 0);
    }
    // Painted there too: C's colour in the middle of B's old slot.
    const QRgb colour = t.Grab().pixel(t.At(b, -slotA.X + slotB.X + 20, 100)) & 0xFFFFFF;
    EXPECT_EQ(colour, t.Grab().pixel(t.At(c, 20, 100)) & 0xFFFFFF);
}

TEST(TileDrag, ADragInAScrolledPanelStartsUnderThePointer)
{
    // The page runs 30 px past the client area (the main box is 100% high, with margins).
    TLoggedTiles t(900, 150, hsbAuto);
    t.Panel.ScrollY(30);
    ASSERT_EQ(t.Panel.OffsetY, 30);
    t.Grab();
    TElement* a = t.Tile("A");
    const TPoint slotA = t.DocPos(a);
    const TPoint slotC = t.DocPos(t.Tile("C"));
    const QPoint from = t.Centre(a);
    const QPoint to = t.Centre(t.Tile("C")) + QPoint(10, 0);
    t.Drag(from, to);
    EXPECT_EQ(t.PageOrder(), u"BCA"_qs);
    EXPECT_EQ(t.Log, QStringList{u"moved A 0 2"_qs});
    t.Glide(0);
    EXPECT_EQ(t.DocPos(a), (TPoint{slotA.X + to.x() - from.x(), slotA.Y}));
    t.Glide(800);
    EXPECT_EQ(t.DocPos(a), slotC);
}

TEST(TileDrag, ADraggedCloseButtonIsNoCloseClick)
{
    TLoggedTiles t;
    t.Panel.SetCloseButtonIndex(0);
    t.Render();
    int closes = 0;
    t.Panel.OnCloseClick = [&](THtPanel*) { ++closes; };
    TElement* close = t.Panel.Doc()->GetElementbyId(u"close"_qs);
    const QPoint p = t.At(close, 12, 12);
    t.Drag(p, p + QPoint(-40, 30));
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(t.PageOrder(), u"ABC"_qs);
    t.Click(t.At(close, 12, 12));
    EXPECT_EQ(closes, 1);
}

TEST(TileDrag, AReleaseWithoutADragIsNotPassedOn)
{
    TLoggedTiles t;
    QStringList elements;
    t.Panel.OnElementClick = [&](TElement* E) { elements << E->Tag(); };
    t.Click(QPoint(850, 350)); // the background
    EXPECT_TRUE(elements.isEmpty());
    EXPECT_TRUE(t.Log.isEmpty());
}

TEST(TileDrag, HoverTurnsTheBorderWhiteAndTheTileBrighter)
{
    TLoggedTiles t;
    TElement* a = t.Tile("A");
    // The border's left edge and a spot of plain background inside.
    const QPoint border = t.At(a, a->BorderRect.Left - a->OuterRect.Left, 60);
    const QPoint inside = t.At(a, 20, a->OuterRect.Height() - 15);
    const QImage before = t.Grab();
    QTest::mouseMove(t.View(), t.Centre(a));
    t.Glide(300);
    t.Panel.Repaint();
    const QImage after = t.Grab();
    EXPECT_LT(qRed(before.pixel(border)), 100);
    for (int channel : {qRed(after.pixel(border)), qGreen(after.pixel(border)), qBlue(after.pixel(border))})
        EXPECT_GE(channel, 240);
    // More opaque: further from the page's grey towards the tile's colour (0xA4A400).
    EXPECT_GT(qRed(after.pixel(inside)), qRed(before.pixel(inside)) + 15);
    EXPECT_LT(qBlue(after.pixel(inside)), qBlue(before.pixel(inside)));
}

TEST(TileDrag, HandlersMayRenderAgainWhileTheReleaseIsUnderWay)
{
    TLoggedTiles t;
    t.Panel.OnItemMoved = [&](THtMetroPanel*, THtMetroItem*, int32_t, int32_t) { t.Panel.Render(); };
    t.DropBeside("A", "C", 10);
    EXPECT_EQ(t.PageOrder(), u"BCA"_qs);
    t.Panel.OnItemClick = [&](THtMetroItem*) { t.Panel.Render(); };
    t.Click(t.Centre(t.Tile("B")));
    EXPECT_EQ(t.PageOrder(), u"BCA"_qs);
    EXPECT_EQ(t.Panel.Doc()->DragElement, nullptr);
}
