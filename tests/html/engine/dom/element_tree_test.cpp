#include "html/engine/support/element_test_util.h"

#include "html/engine/dom/comment_element.h"
#include "html/engine/dom/engine_registry.h"
#include "html/markup/strings/fast_string.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

namespace {

// doc( a( a1 a2 ) b( b1 ) c ), numbered 1..6 in that order.
struct SmallTree : testing::Test
{
    SmallTree()
    {
        a = AddTagged(doc, "a");
        a1 = AddTagged(*a, "a1");
        a2 = AddTagged(*a, "a2");
        b = AddTagged(doc, "b");
        b1 = AddTagged(*b, "b1");
        c = AddTagged(doc, "c");
    }

    std::string Shape() { return Tree(doc); }

    THtDocument doc;
    TElement *a, *a1, *a2, *b, *b1, *c;
};

TEST_F(SmallTree, ChildrenAreNumberedAndNavigable)
{
    EXPECT_EQ(Shape(), "a(a1 a2) b(b1) c");
    EXPECT_EQ(a->Index, TCurrency(1));
    EXPECT_EQ(c->Index, TCurrency(6));
    EXPECT_EQ(a1->Parent(), a);
    EXPECT_EQ(a1->Document(), &doc);
    EXPECT_EQ(a2->Next(), nullptr);
    EXPECT_EQ(a2->Previous(), a1);
    EXPECT_EQ(a1->Previous(), nullptr);
    EXPECT_EQ(a2->NextElement(), b);
    EXPECT_EQ(b->PreviousElement(), a2); // the last descendant of the previous sibling
    EXPECT_EQ(a1->PreviousElement(), a);
    EXPECT_EQ(doc.Last(), c);
    EXPECT_EQ(a->Last(), a2);
    EXPECT_EQ(doc.Elements()->GetElement(1), b);
}

TEST_F(SmallTree, InsertNumbersByTheMidpointOfTheNeighbours)
{
    // After a2 (index 3) whose next element is b (4).
    auto e = std::make_unique<TElement>();
    e->SetTag(QStringLiteral("e"));
    TElement* E = e.get();
    a->InsertAfter(a2, std::move(e));
    EXPECT_EQ(Shape(), "a(a1 a2 e) b(b1) c");
    EXPECT_EQ(E->Index, TCurrency::FromRaw(35000));
    EXPECT_EQ(E->Parent(), a);
    EXPECT_EQ(E->Document(), &doc);

    // After the last element of the whole tree: its index + 1.
    auto f = std::make_unique<TElement>();
    TElement* F = f.get();
    doc.InsertAfter(c, std::move(f));
    EXPECT_EQ(F->Index, TCurrency(7));

    // Before b (4), whose previous element is the new E (3.5): 3.75.
    doc.InsertBefore(b, c);
    EXPECT_EQ(c->Index, TCurrency::FromRaw(37500));
    EXPECT_EQ(doc.Element(1), c);
    EXPECT_EQ(doc.Element(2), b);

    // Before a child with no previous sibling: the midpoint with the parent.
    b->InsertBefore(b1, a1);
    EXPECT_EQ(a1->Index, TCurrency::FromRaw(45000));
    EXPECT_EQ(a1->Parent(), b);
}

TEST_F(SmallTree, InsertRefusesBadReferencesAndLeavesTheTreeAlone)
{
    const std::string before = Shape();
    auto expectRefused = [&](auto insert, const char* message) {
        try {
            insert();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            if (message) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(message));
            }
        }
        EXPECT_EQ(Shape(), before);
    };
    // The reference is no child of the element inserted into.
    expectRefused([&] { doc.InsertAfter(a1, b); }, "Element not found");
    expectRefused([&] { a->InsertBefore(b1, c); }, "Element not found");
    expectRefused([&] { doc.InsertAfter(nullptr, c); }, "Element not found");
    // Beside itself, or into its own subtree.
    expectRefused([&] { doc.InsertAfter(a, a); }, nullptr);
    expectRefused([&] { a->InsertAfter(a1, a); }, nullptr);
    expectRefused([&] { b->InsertBefore(b1, b); }, nullptr);
}

TEST_F(SmallTree, AMovedElementTakesItsNewParentsStyleAndContainer)
{
    // b displays as a block, so it contains its children; a is inline.
    b->Style()->SetDisplay(dsBlock);
    auto* run = static_cast<TElement*>(a->AddChild(TSharedStyleElement::NodeClass()));
    EXPECT_FALSE(run->OwnsStyle());
    EXPECT_EQ(run->Style(), a->Style());
    EXPECT_EQ(run->Container, &doc);

    b->InsertAfter(b1, run);
    EXPECT_EQ(run->Style(), b->Style());
    EXPECT_EQ(run->Container, b);

    // An element with its own style binds its lengths to the new place: a cached font
    // size in em is computed again from the new parent's.
    b->Style()->FontSize.SetMeasurePixels(10);
    TMeasure& size = a1->Style()->FontSize;
    size.SetMeasureUnit(muEM);
    size.SetMeasureValue(2);
    EXPECT_EQ(size.MeasureToPixels(), 32); // twice the 16 px a inherits from the document
    a1->SetStyleCalculated(true);
    b->InsertBefore(b1, a1);
    EXPECT_EQ(a1->Container, b);
    EXPECT_EQ(size.MeasureToPixels(), 20);
    EXPECT_EQ(a1->Style()->IntFontSize, 20);
    EXPECT_FALSE(a1->StyleCalculated());
}

TEST_F(SmallTree, ContainerIsTheNearestBoxOrFloat)
{
    EXPECT_EQ(doc.Container, &doc);
    EXPECT_EQ(b1->Container, &doc); // nothing above b1 is a box yet
    b->Style()->SetDisplay(dsNone);
    a->Style()->Float = fLeft;
    auto check = [](TElement* parent) { return static_cast<TElement*>(parent->AddChild(TElement::NodeClass()))->Container; };
    EXPECT_EQ(check(b), &doc);
    EXPECT_EQ(check(a), a);
    a->Style()->Float = fNone;
    a->Style()->SetDisplay(dsTableCell);
    EXPECT_EQ(check(a1), a);
}

TEST(ElementClasses, AddRemoveAndTestClasses)
{
    THtDocument doc;
    TElement* e = AddTagged(doc, "p");
    e->SetStyleClass(QStringLiteral("a"));
    e->SetStyleCalculated(true);
    e->AddClass(QStringLiteral("b"));
    EXPECT_EQ(e->StyleClass(), u"a b");
    EXPECT_TRUE(doc.Changed());
    EXPECT_FALSE(e->StyleCalculated());

    doc.SetChanged(false);
    e->SetStyleCalculated(true);
    e->AddClass(QStringLiteral("B")); // present, ignoring case
    EXPECT_EQ(e->StyleClass(), u"a b");
    EXPECT_FALSE(doc.Changed());
    EXPECT_TRUE(e->StyleCalculated());
    EXPECT_TRUE(e->HasClass(u"b"));
    EXPECT_FALSE(e->HasClass(u"B")); // the test itself is case-sensitive
    EXPECT_FALSE(e->HasClass(u"a b c"));

    e->RemoveClass(QStringLiteral("A"));
    EXPECT_EQ(e->StyleClass(), u"b");
    EXPECT_TRUE(doc.Changed());
    e->RemoveClass(QStringLiteral("zz"));
    EXPECT_EQ(e->StyleClass(), u"b");
}

TEST(ElementCss, AddCssAndClearCssMarkTheDocument)
{
    THtDocument doc;
    TElement* e = AddTagged(doc, "p");
    e->ClearCSS(u"color"); // no sheet yet: nothing happens
    EXPECT_FALSE(doc.Changed());
    e->SetSelfStyle(QStringLiteral("margin:1px"));
    e->AddCSS(QStringLiteral("color:red"));
    EXPECT_EQ(SelfCSS(*e), u"margin: 1px; color: red;");
    EXPECT_TRUE(doc.Changed());
    e->AddCSS(QStringLiteral("padding:2px"));
    EXPECT_EQ(SelfCSS(*e), u"margin: 1px; color: red; padding: 2px;");

    doc.SetChanged(false);
    e->SetStyleCalculated(true);
    e->ClearCSS(u"COLOR");
    EXPECT_EQ(SelfCSS(*e), u"margin: 1px; padding: 2px;");
    EXPECT_TRUE(doc.Changed());
    EXPECT_FALSE(e->StyleCalculated());
}

TEST(ElementCss, SetInnerHtmlAsksForStylesLayoutAndPaint)
{
    THtDocument doc;
    TElement* e = AddTagged(doc, "div");
    doc.NeedRecalc = false;
    e->SetStyleCalculated(true);
    e->SetInnerHTML(QStringLiteral("x<i>y</i>"));
    EXPECT_EQ(Tree(doc), "div('x' i('y'))");
    EXPECT_TRUE(doc.Changed());
    EXPECT_TRUE(doc.NeedRecalc);
    EXPECT_TRUE(doc.NeedRepaint);
    EXPECT_FALSE(e->StyleCalculated());
}

TEST(ElementState, CheckedSetsThePseudoClass)
{
    THtDocument doc;
    TElement* e = AddTagged(doc, "input");
    e->SetStyleCalculated(true);
    e->SetChecked(true);
    EXPECT_TRUE(e->Checked());
    EXPECT_TRUE(e->Style()->CurrentPC[pcChecked]);
    EXPECT_FALSE(e->StyleCalculated());
    e->SetChecked(false);
    EXPECT_FALSE(e->Style()->CurrentPC[pcChecked]);
}

TEST(ElementState, UserWidthIsWrittenBackAsTheWidthAttribute)
{
    THtDocument doc;
    TElement* e = AddTagged(doc, "td");
    e->SetUserWidth(120);
    TFastString FS(64);
    e->FastInnerHTML(FS);
    EXPECT_EQ(FS.ToString(), u"<td width=\"120\"/>");
}

TEST(ElementSelectors, ElementsAnswerSelectorQueries)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<div id=\"d\" class=\"x y\" data-k=\"v\">t<span>s</span><!-- c --></div>"));
    TElement* div = Find(doc, u"div");
    TElement* span = Find(doc, u"span");
    const TElement* comment = div->Element(2);
    EXPECT_EQ(div->SelectorTag(), u"div");
    EXPECT_EQ(div->SelectorId(), u"d");
    EXPECT_EQ(div->SelectorClasses(), u"x y");
    QStringView value;
    EXPECT_TRUE(div->SelectorAttribute(u"DATA-K", value));
    EXPECT_EQ(value, u"v");
    EXPECT_FALSE(div->SelectorAttribute(u"title", value));
    EXPECT_EQ(span->SelectorParent(), div);
    EXPECT_EQ(span->SelectorPreviousSibling(), div->Element(0)); // the text run
    EXPECT_EQ(comment->SelectorTag(), u"");

    TCSSSelector selector;
    selector.SetTag(u"span");
    EXPECT_TRUE(selector.TestChain(*span, TCSSPseudo()));
}

TEST(ElementRegistry, CommentsAreNeverDisplayedAndTagsFallBackToElement)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<!-- c --><custom>x</custom>"));
    auto* comment = dynamic_cast<THtCommentElement*>(doc.Element(0));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Style()->Display(), dsNone);
    EXPECT_FALSE(comment->Visible());
    EXPECT_EQ(ElementClassByTag(QStringLiteral("CUSTOM")), TElement::NodeClass());
    EXPECT_EQ(ElementClassByTag(QStringLiteral("!")), THtCommentElement::NodeClass());
}

TEST(ElementPrint, DumpsOneLinePerElementWithRectangles)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<div class=\"c\" id=\"i\">t</div>"));
    TElement* div = doc.Element(0);
    div->OuterRect = {1, 2, 30, 40};
    QStringList L;
    doc.Print(QString(), L);
    ASSERT_EQ(L.size(), 3);
    EXPECT_EQ(L[0], u"<b>body</b><span color=\"green\"></span> [0, 0] (0, 0, 0, 0)<br>");
    EXPECT_EQ(L[1], u"&nbsp;&nbsp;<b>div</b>.c#i<span color=\"green\"></span> [0, 0] (1, 2, 30, 40)<br>");
    EXPECT_EQ(L[2], u"&nbsp;&nbsp;&nbsp;&nbsp;<b></b><span color=\"green\">t</span> [0, 0] (0, 0, 0, 0)<br>");
}

} // namespace
