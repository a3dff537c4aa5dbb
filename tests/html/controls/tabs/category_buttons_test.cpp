// The HTML category buttons: each button's markup for its state, and what a paint shows.
#include "html/controls/tabs/ht_category_buttons.h"

#include "html/controls/tabs/strip_test_util.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The items are collected as a set, so the order in which a test lists them has no effect on the
// state.
TButtonDrawState StateOf(std::initializer_list<TButtonDrawStateItem> Items)
{
    TButtonDrawState state;
    for (TButtonDrawStateItem item : Items)
        state.set(item);
    return state;
}

// A shown widget of 200 x 200 with two buttons under one category. Inbox and Sent are the items
// that AddItem returned, kept so that tests can ask for their rects and states; the fixture
// doesn't delete them.
struct TShownButtons : TStripFixture
{
    TShownButtons()
    {
        Buttons.SetFont(QStringLiteral("Liberation Sans"), 16);
        Buttons.resize(200, 200);
        TButtonCategory* category = Buttons.AddCategory(u"Mail"_qs);
        Inbox = category->AddItem(u"Inbox"_qs);
        Sent = category->AddItem(u"Sent"_qs);
        Buttons.show();
    }
    QImage Grab() { return Buttons.grab().toImage(); }
    // Each call paints the widget afresh, so a count reflects the state at that moment. Only
    // pixels inside the item's own rect are counted, which keeps one button's colour out of
    // another's result.
    int CountIn(const TButtonItem* Item, QRgb Rgb)
    {
        const TRect R = Buttons.GetButtonRect(Item);
        const QImage image = Grab().copy(R.Left, R.Top, R.Width(), R.Height());
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += IsColor(image.pixelColor(x, y), Rgb);
        return count;
    }

    THtCategoryButtons Buttons;
    TButtonItem* Inbox = nullptr;
    TButtonItem* Sent = nullptr;
};

} // namespace

TEST(HtCategoryButtons, AButtonsMarkupCarriesItsStateClassesInAFixedOrder)
{
    TStripFixture f;
    THtCategoryButtons buttons;
    const struct
    {
        TButtonDrawState State;
        const char16_t* Classes;
    } cases[] = {
        {StateOf({}), u"htcategory "},
        {StateOf({bdsHot}), u"htcategory hot"},
        {StateOf({bdsSelected, bdsHot, bdsDown}), u"htcategory selected hot down"},
        {StateOf({bdsDown, bdsHot, bdsFocused, bdsSelected}), u"htcategory selected focused hot down"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buttons.ButtonHtml(u"Inbox"_qs, c.State),
                  u"<div class=\""_qs + QString::fromUtf16(c.Classes) + u"\">Inbox</div>\n"_qs);
}

TEST(HtCategoryButtons, TheSelectedButtonShowsItsColourAndEveryButtonASeparator)
{
    TShownButtons t;
    // The count before selecting is the baseline: it shows that the colour comes from the
    // selection alone.
    EXPECT_EQ(t.CountIn(t.Inbox, 0xEE9020), 0);
    t.Buttons.SetSelectedItem(t.Inbox);
    EXPECT_GT(t.CountIn(t.Inbox, 0xEE9020), 100);
    EXPECT_EQ(t.CountIn(t.Sent, 0xEE9020), 0);

    const QImage image = t.Grab();
    for (const TButtonItem* item : {t.Inbox, t.Sent}) {
        const TRect R = t.Buttons.GetButtonRect(item);
        // The rect's right edge is exclusive, so Right - 1 is its last column. Sampling both ends
        // and a point between shows that the line spans the button, on a row below its rect.
        for (int x : {R.Left, R.Right / 2, R.Right - 1})
            EXPECT_TRUE(IsColor(image.pixelColor(x, R.Bottom + 1), 0xEEEEEE)) << x;
    }
}

TEST(HtCategoryButtons, TheMouseMakesAButtonHotThenDownThenSelected)
{
    TShownButtons t;
    const TRect R = t.Buttons.GetButtonRect(t.Sent);
    // The point is taken from the button's rect, so it stays on Sent if the category above changes
    // height.
    const QPoint inside(R.Left + 20, R.Top + 10);
    MoveMouse(t.Buttons, inside);
    EXPECT_EQ(t.Buttons.HotButton(), t.Sent);
    EXPECT_EQ(t.Buttons.ButtonState(t.Sent), StateOf({bdsHot}));
    EXPECT_GT(t.CountIn(t.Sent, 0xEE9020), 0) << "the hot border";

    // Pressing only adds the down state; selection and focus wait for the release over the same
    // button.
    QTest::mousePress(&t.Buttons, Qt::LeftButton, {}, inside);
    EXPECT_EQ(t.Buttons.ButtonState(t.Sent), StateOf({bdsHot, bdsDown}));
    EXPECT_EQ(t.Buttons.SelectedItem(), nullptr);
    QTest::mouseRelease(&t.Buttons, Qt::LeftButton, {}, inside);
    EXPECT_EQ(t.Buttons.SelectedItem(), t.Sent);
    EXPECT_EQ(t.Buttons.FocusedItem(), t.Sent);
    // Single bits are tested because the released button may still be hot or focused, which a
    // comparison of the whole state would have to include.
    EXPECT_TRUE(t.Buttons.ButtonState(t.Sent)[bdsSelected]);
    EXPECT_FALSE(t.Buttons.ButtonState(t.Sent)[bdsDown]);

    LeaveWidget(t.Buttons);
    EXPECT_EQ(t.Buttons.HotButton(), nullptr);
}
