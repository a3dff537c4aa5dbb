// The HTML smart tabs: tags stripped for measuring, each tab's markup, and its drawing.
#include "html/controls/tabs/ht_smart_tabs.h"

#include "html/controls/tabs/ht_category_buttons.h"
#include "html/controls/tabs/strip_tags.h"
#include "html/controls/tabs/strip_test_util.h"

#include <gtest/gtest.h>

// A tag runs from "<" to the next ">", whatever lies between. In "<<b>>" the first bracket pairs
// with the first ">", so "<<b>" goes and the last ">" stays. In "a < b" nothing closes the
// bracket: it alone is dropped, leaving two blanks.
TEST(StripTags, RemovesWholeTagsAndOnlyTheBracketOfAnUnclosedOne)
{
    const struct
    {
        const char16_t* Text;
        const char16_t* Stripped;
    } cases[] = {
        {u"", u""},
        {u"plain", u"plain"},
        {u"Inbox<span class=\"new\">3</span>", u"Inbox3"},
        {u"<b></b>", u""},
        {u"a < b", u"a  b"},
        {u"a > b", u"a > b"},
        {u"x<y>z<", u"xz"},
        {u"<<b>>", u">"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripTags(QString::fromUtf16(c.Text)), QString::fromUtf16(c.Stripped))
            << QString::fromUtf16(c.Text).toStdString();
}

namespace {

struct TShownSmartTabs : TStripFixture
{
    TShownSmartTabs()
    {
        Tabs.SetFont(QStringLiteral("Liberation Sans"), 16);
        Tabs.resize(400, 30);
        // Each line becomes one tab, so Sent is tab 0 and Inbox tab 1. The span stays in the text
        // for drawing and is stripped for measuring.
        Tabs.Tabs().SetText(u"Sent\nInbox<span class=\"new\">128</span>"_qs);
        Tabs.show();
    }
    THtSmartTabs Tabs;
};

} // namespace

TEST(HtSmartTabs, ATabIsMeasuredByItsPlainText)
{
    TShownSmartTabs t;
    EXPECT_EQ(t.Tabs.GetTabName(1), u"Inbox128"_qs);
    // A character measures 8 px, half the font size, and a tab adds 35 px of margins. Sent ends at
    // 32 + 35 = 67, where the next tab starts; Inbox128 adds 64 + 35 and ends at 166.
    EXPECT_EQ(t.Tabs.TabRect(0), Rect(0, 0, 4 * 8 + 35, 30));
    EXPECT_EQ(t.Tabs.TabRect(1), Rect(67, 0, 67 + 8 * 8 + 35, 30));
}

TEST(HtSmartTabs, ATabsMarkupCarriesItsStateClass)
{
    TShownSmartTabs t;
    const struct
    {
        TabState State;
        const char16_t* Html;
    } cases[] = {
        {stNormal, u"<div class=\"\">a<i>b</i></div>\n"},
        {stHot, u"<div class=\"hot\">a<i>b</i></div>\n"},
        {stSelected, u"<div class=\"selected\">a<i>b</i></div>\n"},
    };
    // The tab's own tags pass into the markup unescaped, which lets a badge be styled.
    for (const auto& c : cases)
        EXPECT_EQ(t.Tabs.TabHtml(u"a<i>b</i>"_qs, c.State), QString::fromUtf16(c.Html)) << int(c.State);
}

TEST(HtSmartTabs, TheNewBadgeIsDrawnRedAfterTheTextInsideTheTabsMargins)
{
    TShownSmartTabs t;
    const TRect tab = t.Tabs.TabRect(1);
    const TRect red = BoundsOf(t.Tabs.grab().toImage(), IsRed);
    // Without any red pixels the bounds say nothing, so the test stops here.
    ASSERT_FALSE(red.IsEmpty());
    // 67 + 15 + 40 = 122. The 35 px of margins split into 15 on the left and 20 on the right.
    EXPECT_EQ(red.Left, tab.Left + 15 + 5 * 8) << "after \"Inbox\"";
    EXPECT_GE(red.Top, tab.Top + 5);
    EXPECT_LE(red.Right, tab.Right - 20);
    EXPECT_LE(red.Bottom, tab.Bottom);
}

// The error leaves the paint through the application's handler; the control lives on.
TEST(HtStripControls, ATemplateFormatCannotFillIsReportedByThePaint)
{
    TShownSmartTabs t;
    THtCategoryButtons buttons;
    buttons.AddCategory(u"Mail"_qs)->AddItem(u"Inbox"_qs);
    buttons.show();
    TErrorLog log;
    // "%d" wants a number where the class string is passed, so formatting fails.
    const QString bad = u"<div class=\"%d\">%s</div>"_qs;
    t.Tabs.Template().SetText(bad);
    buttons.Template().SetText(bad);
    t.Tabs.grab();
    buttons.grab();
    // The line end belongs to the template's text, which closes its line after SetText. Each grab
    // reports once, hence two equal messages.
    const QString message = u"Format '"_qs + bad + u"\n' invalid or incompatible with argument"_qs;
    EXPECT_EQ(log.Messages, QStringList({message, message}));
}
