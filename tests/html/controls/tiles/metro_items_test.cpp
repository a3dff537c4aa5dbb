// Tile items: the palette, the tile's markup and the list.
#include "html/controls/tiles/metro_item.h"

#include "support/error_text.h"

#include <gtest/gtest.h>

namespace {

// The default Color of 0 asks for a palette colour, so a test that wants the item's own colour has
// to pass another value.
std::unique_ptr<THtMetroItem> Item(const QString& Id, int32_t ImageIndex = 0, uint32_t Color = 0)
{
    return std::make_unique<THtMetroItem>(Id, QStringLiteral("Cap"), QStringLiteral("Desc"), QStringLiteral("i"),
                                          ImageIndex, Color);
}

} // namespace

TEST(MetroItems, ColourZeroTakesThePaletteColourOfTheImageIndex)
{
    const uint32_t palette[] = {0xA4A400, 0x779510, 0x1BA1E2, 0xE51400, 0xAA00FF, 0x00ABA9,
                                0x76608A, 0x7FC800, 0x008A00, 0x647687, 0xB81B6C};
    THtMetroList list;
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(list.AddItem(Item(QString::number(i), i))->Color, palette[i]) << i;
    // Past the table it starts again; below 0 it counts back from the end.
    const std::pair<int32_t, uint32_t> wrapped[] = {{13, 0x1BA1E2}, {-1, 0xB81B6C}, {-11, 0xA4A400}, {-13, 0x647687}};
    // With 11 colours, 13 gives entry 2. In C++ the remainder of a negative number is negative, so
    // it needs 11 added: -1 becomes 10, and -13 becomes -2 and then 9, while -11 is exactly 0.
    for (const auto& [index, colour] : wrapped)
        EXPECT_EQ(list.AddItem(Item(u"w"_qs, index))->Color, colour) << index;
    // A colour other than 0 is kept whatever the image index. Since 0 means "from the palette",
    // plain black cannot be asked for this way.
    EXPECT_EQ(list.AddItem(Item(u"own"_qs, 3, 0x010203))->Color, 0x010203u);
    // 11 + 4 + 1: the four items that share the id "w" are all kept, so the list does not refuse
    // duplicate ids.
    EXPECT_EQ(list.Count(), 16);
}

TEST(MetroItems, TheTileMarkupCarriesItsValuesInOrder)
{
    THtMetroList list;
    THtMetroItem* item = list.AddItem(std::make_unique<THtMetroItem>(
        u"t1"_qs, u"<b>Mail</b>"_qs, u"3 new"_qs, u"12"_qs, 13, 0));
    EXPECT_EQ(item->Tag, 0);
    EXPECT_EQ(item->Data, nullptr);
    // Index 13 wraps only for the colour, which is entry 2 of the palette; the image source keeps
    // the 13 itself.
    EXPECT_EQ(item->AsHTML(180, 120),
              u"<a id=\"t1\" class=\"panel\" style=\"background-color: #e01BA1E2; width: 180px; height: 120px;\">"
              "<div class=\"info\">12</div><table style=\"width: 100%\"><tr><td style=\"vertical-align: top\">"
              "<img src=\"13\"/></td><td><div class=\"paneltitle\"><b>Mail</b></div><div class=\"desc\">3 new</div>"
              "</td></tr></table></a>"_qs);
    // Fewer than six digits are padded.
    item->Color = 0xFF;
    // Without the zeros, 0xFF would follow the e0 as "#e0FF", which is too short to be read as the
    // same colour.
    EXPECT_TRUE(item->AsHTML(180, 120).contains(u"#e00000FF;"_qs));
}

TEST(MetroItems, ALongCaptionOrDescriptionDoublesTheWidth)
{
    // Lengths count UTF-16 units: the musical G clef takes two.
    const QString clef = QString::fromUtf16(u"\U0001D11E");
    struct Case { QString caption, description; bool wide; };
    // The limits of 20 and 50 still count as short, and passing either one is enough. The clef's
    // two units make 19 + 2 = 21, which is too long, and 48 + 2 = 50, which just fits.
    const Case cases[] = {
        {QString(20, u'c'), QString(50, u'd'), false},
        {QString(21, u'c'), QString(), true},
        {QString(), QString(51, u'd'), true},
        {QString(19, u'c') + clef, QString(), true},
        {QString(), QString(48, u'd') + clef, false},
    };
    for (const Case& c : cases) {
        // The item is in no list here: the markup needs only the item's own fields and the size
        // passed in.
        const THtMetroItem item(u"x"_qs, c.caption, c.description, QString(), 0, 1);
        const QString html = item.AsHTML(150, 90);
        // Only the width doubles, from 150 to 300; the height stays as given.
        EXPECT_TRUE(html.contains(c.wide ? u"width: 300px; height: 90px;"_qs : u"width: 150px; height: 90px;"_qs))
            << c.caption.size() << " " << c.description.size();
    }
}

TEST(MetroItems, TheIdIsEscapedInItsAttributeButTheHtmlFieldsAreNot)
{
    // A bare quote in the id would end the attribute early. Caption, description and info are
    // taken as HTML, so a caller with plain text has to escape it before making the item.
    const THtMetroItem item(u"a\"b&c<d"_qs, u"<i>c</i>"_qs, u"<u>d</u>"_qs, u"<s>i</s>"_qs, 0, 1);
    const QString html = item.AsHTML(10, 10);
    EXPECT_TRUE(html.startsWith(u"<a id=\"a&quot;b&amp;c&lt;d\" class=\"panel\""_qs)) << html.toStdString();
    for (const char16_t* kept : {u"<i>c</i>", u"<u>d</u>", u"<s>i</s>"})
        EXPECT_TRUE(html.contains(QString::fromUtf16(kept)));
}

TEST(MetroItems, FindMatchesCaseGetChecksTheIndexMoveReorders)
{
    THtMetroList list;
    THtMetroItem* a = list.AddItem(Item(u"Mail"_qs));
    THtMetroItem* b = list.AddItem(Item(u"mail"_qs));
    THtMetroItem* c = list.AddItem(Item(u"News"_qs));
    EXPECT_EQ(list.FindItem(u"Mail"_qs), a);
    EXPECT_EQ(list.FindItem(u"mail"_qs), b);
    EXPECT_EQ(list.FindItem(u"MAIL"_qs), nullptr);
    EXPECT_EQ(list.GetItem(2), c);
    // With three items, 3 is the first index out of range; the message names the index that was
    // asked for.
    EXPECT_EQ(ErrorText([&] { list.GetItem(3); }), u"List index out of bounds (3)"_qs);
    EXPECT_EQ(ErrorText([&] { list.GetItem(-1); }), u"List index out of bounds (-1)"_qs);
    // Move takes the item out and puts it in at the new index, so the others close up: Mail, mail,
    // News becomes mail, News, Mail. A swap would have left mail in the middle.
    list.Move(0, 2);
    EXPECT_EQ(list[0], b);
    EXPECT_EQ(list[1], c);
    EXPECT_EQ(list[2], a);
    list.Move(2, 0);
    // Moving back restores the first order, and the pointers from AddItem still name the same
    // items.
    EXPECT_EQ(list.IndexOf(a), 0);
    EXPECT_EQ(list.IndexOf(c), 2);
}
