// The tile panel's page: its sheet, properties and markup, and link clicks.
#include "html/controls/tiles/tile_panel_fixture.h"

#include <gtest/gtest.h>

namespace {

// The start of every page expected below, up to where the close button or the title follows.
const QString Page = u"<body width=\"100%\" height=\"100%\"><div class=\"main\">"_qs;

} // namespace

TEST(TilePanel, StartsWithTheBuiltInSheetAndItsDefaults)
{
    // A bare panel and not the fixture, which has already set a caption, added items and rendered.
    THtMetroPanel panel;
    EXPECT_EQ(panel.Styles().Count(), 1);
    EXPECT_EQ(panel.Styles().Lines().value(0), THtMetroPanel::DefaultStyles);
    EXPECT_TRUE(THtMetroPanel::DefaultStyles.startsWith(u" body {background-color: #333; font-family: Segoe UI Light; }"_qs));
    // The double spaces pin the sheet's spacing without repeating its whole text. Overlapping
    // matches count too, so a run of three spaces would give 2.
    EXPECT_EQ(THtMetroPanel::DefaultStyles.count(u"  "_qs), 3);
    EXPECT_TRUE(THtMetroPanel::DefaultStyles.endsWith(u"font-weight: bold; margin-right: 5}"_qs));
    EXPECT_EQ(panel.ItemHeight(), 120);
    EXPECT_EQ(panel.ItemWidth(), 180);
    EXPECT_EQ(panel.CloseButtonIndex(), -1);
    // The handler is there from the start: it is the panel's own, which passes clicks on to the
    // item and close events.
    EXPECT_TRUE(panel.OnUrlClick);
    EXPECT_EQ(panel.ClassName(), u"THtMetroPanel"_qs);
    // Nothing is rendered before Render.
    EXPECT_TRUE(panel.HTML().Text().isEmpty());
}

TEST(TilePanel, RenderWritesTheTitleTheCloseButtonAndTheTilesInOrder)
{
    THtMetroPanel panel;
    panel.SetCaption(u"<i>Start</i>"_qs);
    panel.Render();
    // The caption goes into the page as markup, unescaped. The text is trimmed so that a line
    // break at its end does not matter.
    EXPECT_EQ(panel.HTML().Text().trimmed(), Page + u"<div class=\"title\"><i>Start</i></div></div></body>"_qs);

    THtMetroItem* a = panel.Items().AddItem(std::make_unique<THtMetroItem>(u"a"_qs, u"A"_qs, u""_qs, u""_qs, 1, 0));
    THtMetroItem* b = panel.Items().AddItem(std::make_unique<THtMetroItem>(u"b"_qs, u"B"_qs, u""_qs, u""_qs, 2, 0));
    panel.SetCloseButtonIndex(0);
    EXPECT_FALSE(panel.HTML().Text().contains(u"id=\"a\""_qs)); // shown by the next Render only
    panel.Render();
    // The button comes before the title and the tiles after it. The tiles' part is built with
    // AsHTML, so this checks their order and size and leaves their markup to the item tests.
    EXPECT_EQ(panel.HTML().Text().trimmed(),
              Page + u"<div style=\"float:right; width: 70px\"><a id=\"close\"><img src=\"0\"/></a></div>"
                     "<div class=\"title\"><i>Start</i></div>"_qs +
                  a->AsHTML(180, 120) + b->AsHTML(180, 120) + u"</div></body>"_qs);

    // A new size renders at once, set directly or by name as a form sets it.
    panel.SetItemWidth(200);
    EXPECT_TRUE(panel.HTML().Text().contains(a->AsHTML(200, 120)));
    ASSERT_TRUE(panel.SetPropertyText(u"ItemHeight"_qs, u"90"_qs));
    // The tile has both new sizes, 200 and 90, with no call to Render since either was set.
    EXPECT_TRUE(panel.HTML().Text().contains(b->AsHTML(200, 90)));
}

TEST(TilePanel, AnIdWithQuotesAndMarkupComesBackFromTheDocumentAsItself)
{
    TTilePanel t;
    // Unescaped, the first quote would end the id and turn onclick into an attribute of its own,
    // and the literal "&amp;" would come back as a single "&".
    const QString id = u"x\" onclick=\"y&amp;<b>"_qs;
    THtMetroItem* odd = t.Panel.Items().AddItem(
        std::make_unique<THtMetroItem>(id, u"Odd"_qs, QString(), QString(), 0, 0));
    // The fixture rendered in its constructor, before this item was added.
    t.Render();
    TElement* main = t.Tile("A")->Parent();
    int links = 0;
    TElement* last = nullptr;
    for (int32_t i = 0; i < main->Count(); ++i)
        if (main->Element(i)->Tag() == u"a") {
            ++links;
            last = main->Element(i);
        }
    // The three tiles of the fixture and the odd one; no close button is set.
    EXPECT_EQ(links, 4);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Id(), id);
    EXPECT_TRUE(last->GetAttr(u"onclick").isEmpty());
    // FindItem compares ids exactly, so the item is found only if the id came through the page
    // unchanged.
    EXPECT_EQ(t.Panel.Items().FindItem(last->Id()), odd);

    QStringList clicked;
    t.Panel.OnItemClick = [&](THtMetroItem* Item) { clicked << Item->Id; };
    t.Click(t.Centre(last));
    EXPECT_EQ(clicked, QStringList{id});
}

TEST(TilePanel, TheItemsGoWithThePanel)
{
    int data = 7;
    auto panel = std::make_unique<THtMetroPanel>();
    // The list owns the item and hands back a plain pointer to it. Data is only borrowed: it
    // points to a local variable, which must not be freed with the item.
    panel->Items().AddItem(std::make_unique<THtMetroItem>(u"a"_qs, u"A"_qs, QString(), QString(), 0, 0))->Data = &data;
    panel->Render();
    panel.reset(); // frees the item (checked under AddressSanitizer), not its data
    EXPECT_EQ(data, 7);
}

TEST(TilePanel, AClickOnTheCloseButtonCallsOnCloseClickOnly)
{
    TTilePanel t;
    t.Panel.SetCloseButtonIndex(0);
    t.Render();
    TElement* close = t.Panel.Doc()->GetElementbyId(u"close"_qs);
    ASSERT_NE(close, nullptr);
    int closes = 0;
    int items = 0;
    t.Panel.OnCloseClick = [&](THtPanel* Sender) {
        EXPECT_EQ(Sender, &t.Panel);
        ++closes;
    };
    t.Panel.OnItemClick = [&](THtMetroItem*) { ++items; };
    // The close button's image is item 0 of the image list.
    const QPoint p = t.At(close, 12, 12);
    // The fixture's only image is solid red, so a red pixel shows that the point really lies on
    // the button before it is clicked.
    EXPECT_EQ(t.Grab().pixel(p) & 0xFFFFFF, 0xFF0000u);
    t.Click(p);
    EXPECT_EQ(closes, 1);
    // Again: the first click leaves nothing in the way of the next.
    t.Grab();
    // One pixel further on, because Qt drops a move to the place where the cursor already is.
    t.Click(p + QPoint(1, 1));
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(items, 0);
}

TEST(TilePanel, AnApplicationsOwnUrlClickReplacesTheTileDispatch)
{
    TTilePanel t;
    int items = 0;
    QStringList urls;
    t.Panel.OnItemClick = [&](THtMetroItem*) { ++items; };
    // Assigning replaces the panel's own handler and does not add to it, so item clicks stop
    // unless the new handler sends them on itself.
    t.Panel.OnUrlClick = [&](TElement* E) { urls << E->Id(); };
    t.Click(t.Centre(t.Tile("B")));
    // The tile's centre may lie on content inside the link, but the handler gets the link with the
    // tile's id, and gets it once.
    EXPECT_EQ(urls, QStringList{u"B"_qs});
    EXPECT_EQ(items, 0);
}
