// Frame sets laid out: the sizes their lists give, the frames' rectangles, nested sets,
// a first layout before the view has a size, lists that make no sense, and a frame's src.
#include "html/engine/frames/frame_set_element.h"
#include "html/engine/support/layout_test_util.h"
#include "html/engine/support/style_test_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TSizes = std::vector<int32_t>;

// A frame set "s" with the list and three frames f0 to f2 (a frame without an entry has
// no size). The view is 800 x 600 unless a test gives another.
QString FrameSetPage(const QString& Attribute, const QString& List)
{
    return QStringLiteral("<frameset id=s %1=\"%2\"><frame id=f0><frame id=f1><frame id=f2></frameset>")
        .arg(Attribute, List);
}

TFrameSetElement* SetOf(const TLaidOutDocument& Page, const char* Id = "s")
{
    auto* set = dynamic_cast<TFrameSetElement*>(Page[Id]);
    if (!set)
        throw std::runtime_error("no frame set");
    return set;
}

TEST(FrameSetLayout, TheListGivesEachFrameItsSize)
{
    const struct
    {
        const char* Attribute;
        const char* List;
        int32_t Width, Height;
        TSizes Sizes;
    } cases[] = {
        {"rows", "100,200", 800, 600, {100, 200}},          // the rest stays empty
        {"rows", "400,400", 800, 600, {300, 300}},          // scaled down to fit
        {"rows", "100,50%,50%", 800, 500, {100, 200, 200}}, // percentages share the rest
        {"cols", "25%,75%", 800, 600, {200, 600}},
        {"cols", "1%,3%", 800, 600, {200, 600}},            // by weight, over the whole rest
        {"rows", "99,1%,1%", 800, 400, {99, 150, 150}},     // 150.5 each: halves to even
        {"cols", "*,100,*", 800, 600, {0, 100, 0}},
        {"cols", "25%, 75%", 800, 600, {200, 600}},         // blanks around entries
        {"rows", " 1em, 50px ,10%", 800, 600, {16, 50, 534}},
        {"rows", "0.5%,0.2%", 800, 600, {3, 1}},            // weights below 1 keep their own share
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Attribute << "=" << c.List);
        TLaidOutDocument page(FrameSetPage(QString::fromUtf8(c.Attribute), QString::fromUtf8(c.List)), c.Width,
                              c.Height);
        EXPECT_EQ(SetOf(page)->Sizes, c.Sizes);
    }
}

TEST(FrameSetLayout, RowsAreStackedAndColumnsStandSideBySide)
{
    TLaidOutDocument rows(FrameSetPage(u"rows"_qs, u"100,200,*"_qs), 800, 600);
    EXPECT_EQ(rows.DocRect("f0"), Rect(0, 0, 800, 100));
    EXPECT_EQ(rows.DocRect("f1"), Rect(0, 100, 800, 300));
    EXPECT_EQ(rows.DocRect("f2"), Rect(0, 300, 800, 300));

    TLaidOutDocument cols(FrameSetPage(u"cols"_qs, u"25%,25%,50%"_qs), 800, 600);
    EXPECT_EQ(cols.DocRect("f0"), Rect(0, 0, 200, 600));
    EXPECT_EQ(cols.DocRect("f1"), Rect(200, 0, 400, 600));
    EXPECT_EQ(cols.DocRect("f2"), Rect(400, 0, 800, 600));
    // The columns stand beside each other, so the set and the page are as tall as one.
    EXPECT_EQ(cols.DocRect("s").Height(), 600);
    EXPECT_EQ(cols.Doc.CalcHeight, 600);
}

TEST(FrameSetLayout, ANestedSetDividesWhatTheOuterSetGivesIt)
{
    TLaidOutDocument page(
        u"<frameset id=outer cols=\"25%,75%\"><frame id=left>"
        "<frameset id=s rows=\"100,*,50%\"><frame id=f0><frame id=f1><frame id=f2></frameset></frameset>"_qs,
        800, 600);
    EXPECT_EQ(SetOf(page, "outer")->Sizes, (TSizes{200, 600}));
    EXPECT_EQ(page.DocRect("s"), Rect(200, 0, 800, 600));
    EXPECT_EQ(SetOf(page)->Sizes, (TSizes{100, 0, 500}));
    EXPECT_EQ(page.DocRect("f0"), Rect(200, 0, 800, 100));
    EXPECT_EQ(page.DocRect("f2"), Rect(200, 100, 800, 600));
}

TEST(FrameSetLayout, SizesWaitForASizeAndAreThenKept)
{
    const QString html = FrameSetPage(u"rows"_qs, u"100,50%,50%"_qs);
    TLaidOutDocument page(html, 800, 0); // laid out before the host has its height
    EXPECT_EQ(SetOf(page)->Sizes, (TSizes{0, 0, 0}));

    page.Doc.DrawRect = Rect(0, 0, 800, 500);
    page.Doc.CalcSize(800);
    EXPECT_EQ(SetOf(page)->Sizes, (TSizes{100, 200, 200}));
    EXPECT_EQ(page.DocRect("f2"), Rect(0, 300, 800, 500));

    // Sizes made from a real size stay when the set changes its size.
    page.Doc.DrawRect = Rect(0, 0, 800, 300);
    page.Doc.CalcSize(800);
    EXPECT_EQ(SetOf(page)->Sizes, (TSizes{100, 200, 200}));
}

// Attributes reach the element in the order of their names, so rows, read after cols,
// wins wherever each is written.
TEST(FrameSetLayout, TheListReadLastWins)
{
    for (const char* attributes : {"rows=\"100,200\" cols=\"25%,75%\"", "cols=\"25%,75%\" rows=\"100,200\""}) {
        SCOPED_TRACE(attributes);
        TLaidOutDocument page(
            QStringLiteral("<frameset id=s %1><frame id=f0><frame id=f1></frameset>").arg(QLatin1String(attributes)),
            800, 600);
        const TFrameSetElement* set = SetOf(page);
        EXPECT_TRUE(set->IsRows);
        EXPECT_EQ(set->Sizes, (TSizes{100, 200}));
    }
    TFrameSetElement set;
    set.ParseAttribute(u"rows"_qs, u"1,2,3"_qs);
    set.ParseAttribute(u"cols"_qs, u"4,5"_qs);
    EXPECT_FALSE(set.IsRows);
    EXPECT_EQ(set.Rows.size(), 2u);
}

TEST(FrameSetLayout, ListsThatMakeNoSenseGiveNoNegativeSize)
{
    const struct
    {
        const char* List;
        TSizes Sizes; // empty: only bounds are checked
    } cases[] = {
        {"", {}},
        {",,,", {}},
        {"100,,200", {100, 200}},
        {"abc,def", {0, 0}},
        {"-100,50%", {0, 600}},
        {"-50%,10%", {0, 600}},
        {"100,-5,(200)", {100, 0, 200}},
        {"99999999999999999999999999999999999999,100", {}},
        {"600,150%", {}},
        {"1e9999%,%,-", {}},
        {"99999999999%,1%", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.List);
        TLaidOutDocument page(FrameSetPage(u"rows"_qs, QString::fromUtf8(c.List)), 800, 600);
        const TFrameSetElement* set = SetOf(page);
        if (!c.Sizes.empty()) {
            EXPECT_EQ(set->Sizes, c.Sizes);
        }
        for (const int32_t size : set->Sizes) {
            EXPECT_GE(size, 0);
            EXPECT_LE(size, 600);
        }
        for (const char* id : {"f0", "f1", "f2"})
            EXPECT_GE(page[id]->OuterRect.Height(), 0);
    }
}

TEST(FrameSetLayout, AFramesSrcIsItsTextAndOutsideASetItIsABlock)
{
    TLaidOutDocument page(
        u"<frameset id=s rows=\"50,*\"><frame id=f0 src=\"menu.html\"></frameset>"
        "<frame id=alone src=\"main.html\" style=\"height:40px;width:120px\">"_qs,
        800, 600);
    EXPECT_EQ(page["f0"]->Content(), u"menu.html"_qs);
    EXPECT_EQ(page["s"]->InnerText(), u"menu.html"_qs);
    EXPECT_EQ(page["f0"]->GetAttr(u"src"), u"menu.html"_qs);
    EXPECT_EQ(page["alone"]->Content(), u"main.html"_qs);
    EXPECT_EQ(page.DocRect("alone").Width(), 120);
    EXPECT_EQ(page.DocRect("alone").Height(), 40);
}

} // namespace
