// The HTML tab set: a document per tab text, the tab widths it measures, where it draws
// them, and the mouse entering and leaving tabs.
#include "html/controls/tabs/ht_tab_set.h"

#include "html/engine/events/mouse_event.h"
#include "html/engine/style/element_style.h"
#include "html/controls/tabs/strip_test_util.h"

#include <gtest/gtest.h>

namespace {

struct TShownTabSet : TStripFixture
{
    // Each line of the joined string becomes one tab, so a text must not contain a line break
    // itself.
    explicit TShownTabSet(const QStringList& Texts, const QString& Styles = {})
    {
        Tabs.Styles().SetText(Styles);
        Tabs.SetFont(QStringLiteral("Liberation Sans"), 16);
        Tabs.resize(400, 40);
        Tabs.Tabs().SetText(Texts.join(u'\n'));
        Tabs.show();
        Tabs.grab(); // documents take the mouse once they were drawn
    }
    // The index is a position in the document store, which can be longer than the list of tabs.
    // Fetch the pointer again after a text change, since the tab may then have another document.
    THtDocument* Doc(int32_t Index) { return Tabs.Docs().at(size_t(Index)).get(); }
    TElement* ById(int32_t Tab, const char* Id) { return Doc(Tab)->GetElementbyId(QString::fromUtf8(Id)); }
    QPoint Centre(int32_t Tab)
    {
        const TRect R = Tabs.ItemRect(Tab);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }

    THtTabSet Tabs;
};

} // namespace

TEST(HtTabSet, EachTabIsItsDocumentsWidthAtAThousandPixelsPlusTen)
{
    TShownTabSet t({u"<b>one</b>"_qs, u"two <span class=count>3</span>"_qs});
    ASSERT_EQ(t.Tabs.Docs().size(), 2u);
    // Only the visible text is measured, not the markup: "one" is 3 * 8 = 24 and "two 3" is 5 * 8
    // = 40, which makes the tabs 34 and 50 wide.
    EXPECT_EQ(t.Doc(0)->CalcWidth, 24);
    EXPECT_EQ(t.Doc(1)->CalcWidth, 40);
    EXPECT_EQ(t.Doc(1)->Content(), u"two <span class=count>3</span>"_qs);
    for (int32_t i : {0, 1})
        EXPECT_EQ(t.Tabs.ItemRect(i).Width(), t.Doc(i)->CalcWidth + 10) << i;
    EXPECT_EQ(t.Tabs.ItemRect(1).Left, t.Tabs.ItemRect(0).Right);

    // A new count is a new text: a new document, and the tab's width follows it.
    THtDocument* before = t.Doc(1);
    t.Tabs.Tabs().SetText(u"<b>one</b>\ntwo <span class=count>12345</span>"_qs);
    // The old pointer is only compared, never followed, as its document may be gone.
    EXPECT_NE(t.Doc(1), before);
    // "two 12345" has nine characters: 9 * 8 = 72, and 82 with the 10 added.
    EXPECT_EQ(t.Doc(1)->CalcWidth, 72);
    EXPECT_EQ(t.Tabs.ItemRect(1).Width(), 82);

    // Removed tabs keep their documents; a position that is no tab has none.
    t.Tabs.Tabs().SetText(u"<b>one</b>"_qs);
    // The size of the store is therefore no count of the tabs. GetTabDoc goes by the tabs and
    // gives null for position 1 although a document is still kept there.
    EXPECT_EQ(t.Tabs.Docs().size(), 2u);
    EXPECT_EQ(t.Tabs.GetTabDoc(1), nullptr);
    EXPECT_EQ(t.Tabs.GetTabDoc(-1), nullptr);
}

TEST(HtTabSet, DrawsTheDocumentFiveInFromTheTabsSidesAndCentred)
{
    TShownTabSet t({u"first"_qs, u"<span style=\"background:#00ff00\">ab</span>"_qs});
    const TRect R = t.Tabs.ItemRect(1);
    THtDocument* doc = t.Doc(1);
    // Half of the height left over, rounded down: a 20 pixel document in a 25 pixel tab would
    // start 2 down. Only the top moves; the rectangle's bottom stays at the tab's.
    const int32_t a = (R.Height() - doc->CalcHeight) / 2;
    EXPECT_EQ(doc->DrawRect, Rect(R.Left + 5, R.Top + a, R.Right - 5, R.Bottom));
    EXPECT_EQ(t.Tabs.LeftDelta, 0);

    const TRect green = BoundsOf(t.Tabs.grab().toImage(), [](QColor C) { return IsColor(C, 0x00FF00); });
    // "ab" is 16 pixels wide in a tab of 26, so the background fills exactly what the two margins
    // of 5 leave.
    EXPECT_EQ(green.Left, R.Left + 5);
    EXPECT_EQ(green.Right, R.Right - 5);
    EXPECT_EQ(green.Top, R.Top + a);
}

TEST(HtTabSet, OnlyEnteringOrLeavingATabReachesItsDocument)
{
    TShownTabSet t({u"<span id=s>aaa</span>"_qs, u"<span id=s>bbb</span>"_qs}, u"span:hover {color:#ff0000}"_qs);
    // Both documents use the id s, which is no clash because each is searched separately. The
    // colour is read from the style, so no paint is needed, and the mask drops the top byte.
    auto hovered = [&](int32_t Tab) { return (t.ById(Tab, "s")->Style()->TextColor() & 0xFFFFFF) == 0xFF0000; };

    const QPoint first = t.Centre(0);
    MoveMouse(t.Tabs, first);
    EXPECT_EQ(t.Tabs.LastMouseTab, 0);
    EXPECT_EQ(t.Doc(0)->Event->ClientX(), first.x()) << "the client point as it is";
    EXPECT_TRUE(hovered(0));
    MoveMouse(t.Tabs, first + QPoint(2, 0));
    // Two pixels from the centre is still inside the 34 pixel tab, so the document keeps the point
    // at which it was entered.
    EXPECT_EQ(t.Doc(0)->Event->ClientX(), first.x()) << "no move within the tab";

    // The second tab lies away from the left edge and is hovered under the pointer.
    MoveMouse(t.Tabs, t.Centre(1));
    // The document that is left gets a point at x = -100, outside everything it drew, and that
    // ends its hover.
    EXPECT_EQ(t.Doc(0)->Event->ClientX(), -100);
    EXPECT_FALSE(hovered(0));
    EXPECT_TRUE(hovered(1));
    EXPECT_EQ(t.Tabs.LastMouseTab, 1);

    // The hover's new picture is the tab set's next paint.
    TPaintCounter paints(t.Tabs);
    paints.Pending();
    LeaveWidget(t.Tabs);
    EXPECT_FALSE(hovered(1));
    EXPECT_EQ(t.Tabs.LastMouseTab, -1);
    EXPECT_GT(paints.Pending(), 0);
    // Here the document's request leads to a paint by itself, with no mouse event needed to pass
    // it on.
    t.Doc(0)->Repaint();
    EXPECT_GT(paints.Pending(), 0);
}

TEST(HtTabSet, ATitleShowsBelowTheTabInTheUpperHalfOfTheScreenAndAboveItInTheLower)
{
    TShownTabSet t({u"plain"_qs, u"<span title=\"Tip <b>here</b>\">tip</span>"_qs}, u"b {color:#0000ff}"_qs);
    THtBalloonHint& hint = t.Tabs.BHint();
    const TRect R = t.Tabs.ItemRect(1);

    MoveMouse(t.Tabs, t.Centre(0));
    EXPECT_FALSE(hint.ShowingHint()) << "no title";
    // The fixture's screen is 600 high, so a tab set at 0 is in the upper half and one at 400 in
    // the lower.
    for (const int y : {0, 400}) {
        t.Tabs.move(0, y);
        // Only entering a tab reaches its document. In the second round the pointer is still on
        // tab 1 from the first, so it must visit tab 0 before tab 1 can be entered again.
        MoveMouse(t.Tabs, t.Centre(0));
        MoveMouse(t.Tabs, t.Centre(1));
        ASSERT_TRUE(hint.ShowingHint()) << y;
        EXPECT_EQ(hint.Description(), u"Tip <b>here</b>"_qs);
        // The hint carries the tab set's sheet, so markup in a title, like the b here, can be
        // styled by the same rules.
        EXPECT_EQ(hint.Styles().Lines(), t.Tabs.Styles().Lines());
        // Mapped after the move, since the global point changes with the widget's position.
        const QPoint expected = t.Tabs.mapToGlobal(QPoint(R.Left + R.Width() / 2, y == 0 ? R.Bottom : R.Top));
        EXPECT_EQ(hint.HintPoint(), (TPoint{expected.x(), expected.y()})) << y;
    }
    LeaveWidget(t.Tabs);
    EXPECT_FALSE(hint.ShowingHint());
}
