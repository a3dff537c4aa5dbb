// Styles bound to elements: percentage bases, font sizes through the tree, viewport
// units, the surface's DPI, and the setters that reach child styles.

#include "html/engine/support/element_test_util.h"

#include "html/markup/graphics/surface.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct BoundStyle : testing::Test
{
    BoundStyle()
    {
        box = AddTagged(doc, "div");
        box->Style()->SetDisplay(dsBlock);
        box->InnerWidth = 400;
        box->InnerHeight = 200;
        other = AddTagged(doc, "div");
        other->Style()->SetDisplay(dsBlock);
        other->InnerWidth = 100;
        other->InnerHeight = 50;
        e = AddTagged(*box, "p");
        EXPECT_EQ(e->Container, box);
    }

    // field: a length of the style, or the accessor of one of its rare lengths.
    template <class F>
    int32_t Pixels(TElement* el, const char* css, F field)
    {
        Apply(*el->Style(), QString::fromLatin1(css));
        return std::invoke(field, *el->Style()).MeasureToPixels();
    }

    THtDocument doc;
    TElement* box;
    TElement* other;
    TElement* e;
};

} // namespace

TEST_F(BoundStyle, PercentagesOfTheContainerFollowMovesAndResizes)
{
    EXPECT_EQ(Pixels(e, "width: 50%", &TElementStyle::Width), 200);
    EXPECT_EQ(Pixels(e, "height: 50%", &TElementStyle::Height), 100);
    EXPECT_EQ(Pixels(e, "max-width: 25%", &TElementStyle::MaxWidth), 100);
    Apply(*e->Style(), u"margin: 10%; padding: 1% 2%");
    EXPECT_EQ(e->Style()->Margin()[0].MeasureToPixels(), 20); // vertical sides: of the height
    EXPECT_EQ(e->Style()->Margin()[1].MeasureToPixels(), 40);
    EXPECT_EQ(e->Style()->Padding()[2].MeasureToPixels(), 2);
    EXPECT_EQ(e->Style()->Padding()[3].MeasureToPixels(), 8);

    box->InnerWidth = 300; // layout changed the container
    EXPECT_EQ(e->Style()->Width.MeasureToPixels(), 150);

    TElement* anchor = AddTagged(*other, "span");
    other->InsertAfter(anchor, e);
    ASSERT_EQ(e->Container, other);
    EXPECT_EQ(e->Style()->Width.MeasureToPixels(), 50);
    EXPECT_EQ(e->Style()->Height.MeasureToPixels(), 25);
}

TEST_F(BoundStyle, OffsetsOfPositionedBoxesUseThePositionedAncestor)
{
    Apply(*e->Style(), u"left: 50%; top: 50%; position: absolute");
    // no positioned ancestor: the document
    doc.InnerWidth = 1000;
    doc.InnerHeight = 800;
    EXPECT_EQ(e->Style()->Left().MeasureToPixels(), 500);
    EXPECT_EQ(e->Style()->Top().MeasureToPixels(), 400);
    box->Style()->SetPosition(epRelative);
    EXPECT_EQ(e->Style()->Left().MeasureToPixels(), 200);

    Apply(*e->Style(), u"position: static");
    box->Style()->SetPosition(epStatic);
    EXPECT_EQ(e->Style()->Left().MeasureToPixels(), 200); // the container's
}

TEST_F(BoundStyle, FontSizesThroughTheTree)
{
    struct Case
    {
        const char* root;   // the document's font-size declaration ("" keeps 16px)
        const char* parent; // the div's
        const char* child;  // the p's
        int32_t rootPx, parentPx, childPx;
    };
    const Case cases[] = {
        {"", "", "", 16, 16, 16}, // a new child inherits the parent's size
        {"", "font-size: 2em", "font-size: 2em", 16, 32, 64},
        {"", "font-size: 150%", "font-size: smaller", 16, 24, 19},
        {"font-size: 1.2em", "font-size: 1em", "font-size: 2rem", 19, 19, 38},
        {"font-size: 120%", "font-size: 10px", "font-size: 3ex", 19, 10, 33},
        {"font-size: 20px", "font-size: 1.5rem", "font-size: 0.5em", 20, 30, 15},
    };
    for (const Case& c : cases) {
        THtDocument d;
        TElement* div = AddTagged(d, "div");
        TElement* p = AddTagged(*div, "p");
        Apply(*d.Style(), QString::fromLatin1(c.root));
        Apply(*div->Style(), QString::fromLatin1(c.parent));
        Apply(*p->Style(), QString::fromLatin1(c.child));
        EXPECT_EQ(d.Style()->FontSize.MeasureToPixels(), c.rootPx) << c.root;
        EXPECT_EQ(div->Style()->FontSize.MeasureToPixels(), c.parentPx) << c.parent;
        EXPECT_EQ(p->Style()->FontSize.MeasureToPixels(), c.childPx) << c.child;
    }
}

TEST_F(BoundStyle, EmLengthsAndLineHeightUseTheElementsFontSize)
{
    Apply(*box->Style(), u"font-size: 20px");
    Apply(*e->Style(), u"font-size: 1.5em; margin-left: 2em; line-height: 150%; width: 2rem");
    EXPECT_EQ(e->Style()->FontSize.MeasureToPixels(), 30);
    EXPECT_EQ(e->Style()->Margin()[3].MeasureToPixels(), 60);
    EXPECT_EQ(e->Style()->LineHeight.MeasureToPixels(), 45);
    EXPECT_EQ(e->Style()->Width.MeasureToPixels(), 32);
    EXPECT_FLOAT_EQ(e->Style()->Margin()[3].FPixels(), 60);

    // zoom enters once: 30 px text at zoom 2 is drawn and laid out at 60 px
    e->Style()->SetZoom(2);
    EXPECT_EQ(e->Style()->FontSize.MeasureToPixels(), 60);
    EXPECT_FLOAT_EQ(e->Style()->FontSize.FPixels(), 60);
    EXPECT_EQ(e->Style()->Margin()[3].MeasureToPixels(), 120);
    EXPECT_EQ(e->Style()->IntFontSize, 60);
}

TEST_F(BoundStyle, ViewportUnitsAndDPI)
{
    doc.DrawRect = TRect{10, 10, 810, 610};
    EXPECT_EQ(Pixels(e, "width: 10vw", &TElementStyle::Width), 80);
    EXPECT_EQ(Pixels(e, "height: 50vh", &TElementStyle::Height), 300);
    doc.DrawRect = TRect{0, 0, 400, 300}; // recomputed with the viewport
    EXPECT_EQ(e->Style()->Width.MeasureToPixels(), 40);
    e->Style()->SetZoom(1.5f);
    EXPECT_EQ(e->Style()->Width.MeasureToPixels(), 60);

    doc.Surface->DPI = 192;
    EXPECT_EQ(Pixels(e, "left: 1in", &TElementStyle::Left), 288); // DPI and zoom
    EXPECT_EQ(Pixels(e, "top: 12pt", &TElementStyle::Top), 48);
}

TEST_F(BoundStyle, InheritFreezesRelativeFontSizes)
{
    Apply(*box->Style(), u"font-size: 2em; color: blue; text-align: right");
    e->Style()->inherit(*box->Style());
    EXPECT_EQ(Describe(e->Style()->FontSize), u"32px"_qs);
    EXPECT_EQ(e->Style()->IntFontSize, 32);
    // a child's own em counts from the parent's 32 px, not from 2em again
    Apply(*e->Style(), u"font-size: 1em");
    EXPECT_EQ(e->Style()->FontSize.MeasureToPixels(), 32);

    TElement* span = AddTagged(*e, "span");
    EXPECT_EQ(span->Style()->GetAlign(), thRightJustify); // nearest set alignment up the tree
    Apply(*span->Style(), u"color: red; color: inherit");
    EXPECT_EQ(span->Style()->TextColor(), e->Style()->TextColor());
}

// "inherit" takes the parent's length over what earlier declarations set; lengths of the
// parent's font come as the pixels they are there.
TEST_F(BoundStyle, InheritKeywordTakesTheParentsLength)
{
    Apply(*box->Style(), u"font-size: 10px; padding-left: 2em; line-height: 150%; width: 50%; margin: 3px 4px");
    Apply(*e->Style(), u"font-size: 20px; padding-left: 1px; line-height: 12px; width: 10px; margin: 9px");
    Apply(*e->Style(), u"padding-left: inherit; line-height: inherit; width: inherit; margin: inherit; "
                       u"font-size: inherit");
    const TElementStyle& s = *e->Style();
    EXPECT_EQ(Describe(s.Padding()[3]), u"20px"_qs);
    EXPECT_EQ(Describe(s.LineHeight), u"15px"_qs);
    EXPECT_EQ(Describe(s.Width), u"50%"_qs); // a share of its own container
    const auto& margin = s.Margin();
    const QStringList margins = {Describe(margin[0]), Describe(margin[1]), Describe(margin[2]), Describe(margin[3])};
    EXPECT_EQ(margins.join(u' '), u"3px 4px 3px 4px"_qs);
    EXPECT_EQ(Describe(s.FontSize), u"10px"_qs);
    EXPECT_EQ(s.IntFontSize, 10);
}

TEST_F(BoundStyle, ZoomAndOpacityReachChildStyles)
{
    TElement* span = AddTagged(*e, "span");
    TElement* shared = AddTagged(*e, "", TSharedStyleElement::NodeClass());
    ASSERT_EQ(shared->Style(), e->Style());
    Apply(*span->Style(), u"width: 10px");
    EXPECT_EQ(span->Style()->Width.MeasureToPixels(), 10);
    box->Style()->SetZoom(3);
    EXPECT_EQ(e->Style()->Zoom, 3);
    EXPECT_EQ(span->Style()->Zoom, 3);
    EXPECT_EQ(span->Style()->Width.MeasureToPixels(), 30);
    box->Style()->SetOpacity(0.5f);
    EXPECT_EQ(span->Style()->Opacity(), 0.5f);
    EXPECT_EQ(other->Style()->Opacity(), 1);
}

TEST_F(BoundStyle, ContentWithPageCounterAndAttribute)
{
    doc.Page = 2;
    Apply(*e->Style(), u"content: 'Page ' counter(page)");
    EXPECT_EQ(e->Content(), u"Page 3"_qs);
    box->SetAttr(u"title"_qs, u"Hello"_qs);
    // the styled element is the generated box; the attribute is its parent's
    Apply(*e->Style(), u"content: attr(title)");
    EXPECT_EQ(e->Content(), u"Hello"_qs);
    Apply(*e->Style(), u"content: attr(missing)");
    EXPECT_EQ(e->Content(), QString());
}
