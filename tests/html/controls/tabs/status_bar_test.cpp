// The HTML status bar: its panels' slots, their documents, and the mouse on them.
#include "html/controls/tabs/ht_status_bar.h"

#include "html/controls/tabs/strip_test_util.h"
#include "html/engine/style/element_style.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A bar of two panels, 50 and 100 pixels wide.
struct TShownStatusBar : TStripFixture
{
    // Only the second panel is given a width; the first keeps the 50 pixels a new panel starts
    // with, so the slots are 0 to 50 and 50 to 150. The bar itself is 300 wide, which leaves room
    // on the right that belongs to no panel.
    TShownStatusBar(const QString& First, const QString& Second, const QString& Styles = {})
    {
        Bar.Styles().SetText(Styles);
        Bar.SetFont(QStringLiteral("Liberation Sans"), 16);
        Bar.resize(300, 24);
        Bar.AddPanel()->SetText(First);
        TStatusPanel* second = Bar.AddPanel();
        second->SetWidth(100);
        second->SetText(Second);
        Bar.show();
    }
    QImage Grab() { return Bar.grab().toImage(); }
    // The pointer is borrowed from the panel. Each test takes a Grab before using it, so the
    // document has been drawn by then.
    THtDocument* Doc(int32_t Index) { return Bar.HtPanel(Index)->Doc(); }

    // As a member of the derived struct, the bar is built after the base's fixed measurer and
    // screen height and destroyed before them.
    THtStatusBar Bar;
};

} // namespace

TEST(HtStatusBar, PanelsLieSideBySideFromTheLeft)
{
    TShownStatusBar t(u"a"_qs, u"b"_qs);
    const struct
    {
        int32_t X;
        int32_t Panel;
    } cases[] = {{-1, -1}, {0, 0}, {49, 0}, {50, 1}, {149, 1}, {150, -1}};
    // A slot holds its left edge but not its right one: 49 is the last pixel of panel 0, 50 the
    // first of panel 1, and 150 (50 + 100) is already past the end. Both sides outside give -1.
    for (const auto& c : cases)
        EXPECT_EQ(t.Bar.PanelAtX(c.X), c.Panel) << c.X;
    EXPECT_EQ(t.Bar.GetPanelRect(0), Rect(0, 0, 50, 24));
    EXPECT_EQ(t.Bar.GetPanelRect(1), Rect(50, 0, 150, 24));
    // An index past the last panel gives an empty rectangle, not an error.
    EXPECT_EQ(t.Bar.GetPanelRect(2), TRect());
    EXPECT_EQ(t.Bar.HtPanel(0)->Style(), psOwnerDraw);
}

TEST(HtStatusBar, APanelsDocumentFollowsItsTextAndIsDrawnInItsSlot)
{
    TShownStatusBar t(u"one"_qs, u"<span style=\"background:#00ff00\">two</span>"_qs);
    const QImage image = t.Grab();
    THtDocument* doc = t.Doc(1);
    // The rectangle is in the bar's coordinates, so the second document starts at 50 and not at 0.
    EXPECT_EQ(doc->DrawRect, Rect(50, 0, 150, 24));
    EXPECT_EQ(doc->DestCanvas.get(), nullptr) << "the paint's canvas is not kept";
    EXPECT_EQ(doc->Style()->WhiteSpace, wsNowrap);
    EXPECT_EQ(BoundsOf(image, [](QColor C) { return IsColor(C, 0x00FF00); }).Left, 50);

    t.Bar.HtPanel(1)->SetText(u"three"_qs);
    // The old pointer is not used after the text change, because the panel may have replaced that
    // document.
    THtDocument* rebuilt = t.Bar.HtPanel(1)->GetDoc();
    EXPECT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->Content(), u"three"_qs);
    EXPECT_EQ(t.Bar.HtPanel(1)->GetDoc(), rebuilt) << "the same text keeps its document";
}

TEST(HtStatusBar, AClickOnAnyElementOfAPanelReachesOnUrlClick)
{
    TShownStatusBar t(u"x"_qs, u"<b id=b>bold</b>"_qs);
    QList<TElement*> clicked;
    // The handler collects every sender, and the check below asks only whether the b element is
    // among them, so further calls for the same click do no harm. A b is no link, yet it is
    // reported.
    t.Bar.OnUrlClick = [&](TElement* Sender) { clicked << Sender; };
    t.Grab();
    MoveMouse(t.Bar, QPoint(50 + 12, 10));
    QTest::mouseClick(&t.Bar, Qt::LeftButton, {}, QPoint(50 + 12, 10));
    ASSERT_FALSE(clicked.isEmpty());
    TElement* b = t.Doc(1)->GetElementbyId(u"b"_qs);
    EXPECT_TRUE(clicked.contains(b));

    clicked.clear();
    // x = 200 is still inside the 300 pixel bar, so the bar does receive this click and has to
    // find that no panel lies there.
    QTest::mouseClick(&t.Bar, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_TRUE(clicked.isEmpty()) << "beyond the panels";
}

TEST(HtStatusBar, ALinkInTheSecondPanelHoversUnderThePointer)
{
    TShownStatusBar t(u"first"_qs, u"<a href=x>link</a> plain"_qs, u"a {color:#000000} a:hover {color:#ff0000}"_qs);
    EXPECT_EQ(BoundsOf(t.Grab(), IsRed), TRect());

    MoveMouse(t.Bar, QPoint(50 + 10, 10));
    EXPECT_EQ(t.Bar.LastMouseTab, 1);
    // The link is four characters of 8 pixels, so its red must stay within 50 to 82. Glyphs need
    // not fill their cells, hence bounds and not exact edges.
    const TRect red = BoundsOf(t.Grab(), IsRed);
    EXPECT_GE(red.Left, 50);
    EXPECT_LE(red.Right, 50 + 32);

    // Within the same panel, off the link: the hover goes and the bar repaints for it.
    TPaintCounter paints(t.Bar);
    // This first call uses up the paints still queued from the steps above; without it they would
    // be counted for the next move.
    paints.Pending();
    // 60 pixels into the panel is past the link's 32 but still on the text. The panel under the
    // pointer stays the same, so the repaint can only come from the lost hover.
    MoveMouse(t.Bar, QPoint(50 + 60, 10));
    EXPECT_GT(paints.Pending(), 0);
    EXPECT_EQ(BoundsOf(t.Grab(), IsRed), TRect());
    MoveMouse(t.Bar, QPoint(50 + 62, 10));
    EXPECT_EQ(paints.Pending(), 0) << "nothing changed";
    MoveMouse(t.Bar, QPoint(50 + 10, 10));
    EXPECT_GT(paints.Pending(), 0);

    // The document's own request waits for the next move or leave.
    t.Doc(1)->Repaint();
    EXPECT_EQ(paints.Pending(), 0);
    // Moving from 10 to 11 stays on the link and changes no hover, so a paint here can only be the
    // one the document asked for.
    MoveMouse(t.Bar, QPoint(50 + 11, 10));
    EXPECT_GT(paints.Pending(), 0);

    LeaveWidget(t.Bar);
    EXPECT_EQ(t.Bar.LastMouseTab, -1);
    EXPECT_GT(paints.Pending(), 0);
    EXPECT_EQ(BoundsOf(t.Grab(), IsRed), TRect());
}

TEST(HtStatusBar, APanelTitleShowsCentredBelowThePanel)
{
    TShownStatusBar t(u"<span title=\"Saved\">ok</span>"_qs, u"<span title=\"Busy\">wait</span>"_qs);
    t.Grab();
    THtBalloonHint& hint = t.Bar.BHint();
    MoveMouse(t.Bar, QPoint(60, 10));
    ASSERT_TRUE(hint.ShowingHint());
    EXPECT_EQ(hint.Description(), u"Busy"_qs);
    // The point depends on the slot and not on the pointer at 60: the middle of 50 to 150 is 100,
    // and 24 is the bar's bottom edge.
    const QPoint expected = t.Bar.mapToGlobal(QPoint(100, 24));
    EXPECT_EQ(hint.HintPoint(), (TPoint{expected.x(), expected.y()}));
    // The pointer goes straight from one panel to the other, so the title must change without a
    // leave in between.
    MoveMouse(t.Bar, QPoint(10, 10));
    EXPECT_EQ(hint.Description(), u"Saved"_qs);
    LeaveWidget(t.Bar);
    EXPECT_FALSE(hint.ShowingHint());
}
