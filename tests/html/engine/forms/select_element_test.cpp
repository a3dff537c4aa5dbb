// Selects: a native drop-down list of the option texts.
#include "html/engine/support/forms_test_util.h"

#include "html/engine/forms/select_element.h"
#include "platform/editors/combo_box.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Checks that a select on a host shows its options in a native combo box, and that the box follows
// the element's style and the place where the document is drawn. Without a host, the last test
// expects a default size instead.
TEST(Selects, OfferTheTextsOfTheirOwnOptionsInOrder)
{
    // The list takes the option's text, not its value of 1, and leaves out the option after the
    // closing tag.
    THostedPage page(QStringLiteral("<select id=s><option value=1>One</option><option>Two</option>"
                                    "<option>Three</option></select><option>Outside</option>"));
    auto* select = page.As<TSelectElement>("s");
    EXPECT_EQ(select->fValues, (QStringList{"One", "Two", "Three"}));
    ASSERT_NE(select->Combo(), nullptr);
    QComboBox* box = select->Combo()->ComboBox();
    EXPECT_EQ(select->Combo()->Items(), (QStringList{"One", "Two", "Three"}));
    EXPECT_FALSE(box->isEditable());
    EXPECT_EQ(box->maxVisibleItems(), 20);
    EXPECT_TRUE(box->hasFrame());
    EXPECT_EQ(box->parentWidget(), &page.Host);
}

TEST(Selects, SitAQuarterOfTheFontBelowTheirContentBox)
{
    THostedPage page(QStringLiteral("<p>pick <select id=s border=0 style='width:90px;font-size:20px'>"
                                    "<option>a</option></select></p>"));
    QComboBox* box = page.As<TSelectElement>("s")->Combo()->ComboBox();
    EXPECT_FALSE(box->hasFrame());
    EXPECT_EQ(box->font().pixelSize(), 20);
    TRect content = page.ContentBox("s");
    // A quarter of the 20 px font is 5 px; the height is the native box's own.
    EXPECT_EQ(box->geometry(), QRect(content.Left, content.Top + 5, 90, box->height()));
    EXPECT_EQ(page["s"]->ContentHeight, box->height() + 8);

    QImage image = WhiteImage(500, 400);
    DrawOn(page.Doc, image, Rect(30, 20, 430, 320));
    content = page.ContentBox("s");
    // The quarter of the font and the drawing's offset add up.
    EXPECT_EQ(box->pos(), QPoint(content.Left + 30, content.Top + 5 + 20));
}

TEST(Selects, WithoutAHostAre150ByTheFontAnd4)
{
    TLaidOutDocument page(QStringLiteral("<select id=s><option>a</option></select>"));
    EXPECT_EQ(page["s"]->ContentWidth, 150);
    // The 16 px font + 4 = 20.
    EXPECT_EQ(page["s"]->ContentHeight, 20);
}

} // namespace
