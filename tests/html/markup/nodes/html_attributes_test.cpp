#include "html/markup/nodes/html_attributes.h"
#include "html/markup/strings/fast_string.h"

#include <gtest/gtest.h>

TEST(HtAttributes, KeepsNamesSortedAndWritesThemEscaped)
{
    THtAttributes attrs;
    attrs.SetAttribute(QStringLiteral("Title"), QStringLiteral("a \"b\" <c> & 'd'"));
    attrs.SetAttribute(QStringLiteral("alt"), QString());
    attrs.SetAttribute(QStringLiteral("TITLE"), QStringLiteral("x&y")); // same name, first spelling kept
    ASSERT_EQ(attrs.Count(), 2);
    EXPECT_EQ(attrs.Names(1).toStdString(), "Title");
    EXPECT_EQ(attrs.GetAttribute(u"title").toStdString(), "x&y");
    EXPECT_TRUE(attrs.GetAttribute(u"none").isEmpty());

    EXPECT_EQ(attrs.AsString().toStdString(), "alt=\"\" Title=\"x&amp;y\"");
    TFastString fs(16);
    attrs.FastAsString(fs);
    EXPECT_EQ(fs.ToString().toStdString(), " Title=\"x&amp;y\""); // empty values left out
    TFastString all(16);
    attrs.FastAsString(all, true);
    EXPECT_EQ(all.ToString().toStdString(), " alt=\"\" Title=\"x&amp;y\"");
    EXPECT_TRUE(THtAttributes().AsString().isEmpty());

    EXPECT_EQ(EscapeAttrValue(QStringLiteral("a \"b\" <c> & 'd'")).toStdString(),
              "a &quot;b&quot; &lt;c> &amp; 'd'");
}
