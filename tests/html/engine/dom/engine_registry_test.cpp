/*
 * Checks the registry that maps an HTML tag to the node class of its element: what it holds before
 * anything is added, and how lookups treat letter case, replaced entries and unknown tags. Both
 * tests work on the one registry behind ElementClasses(), so the second puts back each entry it
 * replaces.
 */
#include "html/engine/dom/comment_element.h"
#include "html/engine/dom/element.h"
#include "html/engine/dom/engine_registry.h"
#include "html/engine/events/label_element.h"
#include "html/engine/forms/control_element.h"
#include "html/engine/forms/fieldset_element.h"
#include "html/engine/forms/image_element.h"
#include "html/engine/forms/input_element.h"
#include "html/engine/forms/select_element.h"
#include "html/engine/frames/frame_element.h"
#include "html/engine/frames/frame_set_element.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"
#include "html/engine/text/text_element.h"

#include <gtest/gtest.h>

namespace {

TEST(ElementRegistry, HoldsTheEnginesOwnFifteenTags)
{
    const struct
    {
        const char* Tag;
        THtmlNodeClass Class;
    } entries[] = {
        {"", TTextElement::NodeClass()},           {"*", TElement::NodeClass()},
        {"img", TImageElement::NodeClass()},       {"control", TControlElement::NodeClass()},
        {"input", TInputElement::NodeClass()},     {"select", TSelectElement::NodeClass()},
        {"fieldset", TFieldSetElement::NodeClass()}, {"table", TTableElement::NodeClass()},
        {"tr", TTableRow::NodeClass()},            {"td", TTableCell::NodeClass()},
        {"th", TTableCell::NodeClass()},           {"!", THtCommentElement::NodeClass()},
        {"label", THtLabelElement::NodeClass()},   {"frameset", TFrameSetElement::NodeClass()},
        {"frame", TFrameElement::NodeClass()},
    };
    // The loop below proves only that the listed tags are present; the count is what catches an
    // extra one.
    EXPECT_EQ(ElementClasses().Count(), 15);
    for (const auto& e : entries) {
        THtmlNodeClass found;
        // ASSERT leaves the test at the first missing tag, because found would then hold no class
        // worth comparing.
        ASSERT_TRUE(ElementClasses().TryGetValue(QString::fromUtf8(e.Tag), found)) << e.Tag;
        EXPECT_EQ(found, e.Class) << e.Tag;
    }
}

TEST(ElementRegistry, TagsAreStoredLowerCasedAndStarIsTheFallback)
{
    // Looked up before the replacement on purpose: if the cached class outlived the new
    // registration, the next lookup of td would still give TTableCell.
    EXPECT_EQ(ElementClassByTag(QStringLiteral("td")), TTableCell::NodeClass()); // now cached
    RegisterElementClass(QStringLiteral("TD"), TTableRow::NodeClass());
    EXPECT_EQ(ElementClasses().Count(), 15); // the same entry
    EXPECT_EQ(ElementClassByTag(QStringLiteral("td")), TTableRow::NodeClass());
    EXPECT_EQ(ElementClassByTag(QStringLiteral("Td")), TTableRow::NodeClass());
    // The entry outlives this test, so the table cell class goes back under its tag.
    RegisterElementClass(QStringLiteral("td"), TTableCell::NodeClass());

    EXPECT_EQ(ElementClassByTag(QStringLiteral("no-such-tag")), TElement::NodeClass());
    // no-such-tag has just been answered with the old fallback, so it shows that remembered
    // answers change too, while other-tag is asked for the first time. The table lookup shows that
    // a tag with its own entry is not affected.
    RegisterElementClass(QStringLiteral("*"), THtLabelElement::NodeClass());
    EXPECT_EQ(ElementClassByTag(QStringLiteral("no-such-tag")), THtLabelElement::NodeClass());
    EXPECT_EQ(ElementClassByTag(QStringLiteral("other-tag")), THtLabelElement::NodeClass());
    EXPECT_EQ(ElementClassByTag(QStringLiteral("table")), TTableElement::NodeClass());
    RegisterElementClass(QStringLiteral("*"), TElement::NodeClass());
    EXPECT_EQ(ElementClassByTag(QStringLiteral("no-such-tag")), TElement::NodeClass());
}

} // namespace
