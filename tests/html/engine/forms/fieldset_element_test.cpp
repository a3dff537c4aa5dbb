// Field sets: the first legend on the top border.
#include "html/engine/support/forms_test_util.h"

#include "html/engine/forms/fieldset_element.h"

#include <gtest/gtest.h>

namespace {

// Lays out or paints small pages and checks how a field set treats its legend. The first legend
// found is kept in Legend and lifted by style offsets over the top border, and a background is set
// on it so that the border line does not run through the text. The last test frees the legend and
// checks that the pointer goes with it.
TEST(FieldSets, LiftTheirFirstLegendOntoTheTopBorder)
{
    TLaidOutDocument page(QStringLiteral("<fieldset id=f><legend id=one>One</legend><legend id=two>Two</legend>"
                                         "text</fieldset>"));
    auto* fieldset = dynamic_cast<TFieldSetElement*>(page["f"]);
    EXPECT_EQ(fieldset->Legend, page["one"]);
    // 16 px: the padding top (0.55em, 9 px) + half the legend's font + 3.
    const TElementStyle* s = page["one"]->Style();
    EXPECT_EQ(s->Left().MeasureToPixels(), 25);
    // 9 + 16 / 2 + 3 = 20, negative because the legend moves up.
    EXPECT_EQ(s->Top().MeasureToPixels(), -20);
    // InnerRect is relative to the element, so its real position is added to get document
    // coordinates. Only the corner matters here, hence the zero size.
    const TRect content = Bounds(fieldset->RealLeft() + fieldset->InnerRect.Left,
                                 fieldset->RealTop() + fieldset->InnerRect.Top, 0, 0);
    EXPECT_EQ(page.DocRect("one").Left, content.Left + 25);
    EXPECT_EQ(page.DocRect("one").Top, content.Top - 20);
    // Auto offsets mean the second legend stays where the normal flow puts it.
    EXPECT_TRUE(page["two"]->Style()->Left().GetMeasureAuto());
    EXPECT_TRUE(page["two"]->Style()->Top().GetMeasureAuto());
}

TEST(FieldSets, TheLegendTakesTheNearestBackgroundAndHidesTheBorderLine)
{
    THostedPage page(QStringLiteral("<div style='background:#00ff00;padding:30px'><div>"
                                    "<fieldset id=f style='border:2px solid #0000ff'><legend id=l>Legend</legend>"
                                    "text</fieldset></div></div>"));
    const QImage shown = page.Paint();
    const TElement* f = page["f"];
    const int32_t borderY = f->RealTop() + f->BorderRect.Top;
    const int32_t left = f->RealLeft() + f->BorderRect.Left;
    EXPECT_EQ(PixelAt(shown, left + 10, borderY), Blue);
    // Under the legend, at its first pixel (before its text).
    const TElement* l = page["l"];
    // The legend has to start above the border line, otherwise the pixel read next would prove
    // nothing.
    ASSERT_LT(l->RealTop() + l->BorderRect.Top, borderY);
    EXPECT_EQ(PixelAt(shown, l->RealLeft() + l->BorderRect.Left, borderY), Lime);
    // The lime comes from the outer div, past an inner div that has no background.
    ASSERT_NE(l->Style()->fBackground, nullptr);
    EXPECT_EQ(l->Style()->fBackground->Color, Lime);
}

TEST(FieldSets, ALegendTakenOutOfTheTreeIsForgotten)
{
    TLaidOutDocument page(QStringLiteral("<fieldset id=f><legend id=l>L</legend>text</fieldset>"));
    page.Doc.FreeElement(page["l"]);
    page.Doc.Recalc();
    EXPECT_EQ(dynamic_cast<TFieldSetElement*>(page["f"])->Legend, nullptr);
}

} // namespace
