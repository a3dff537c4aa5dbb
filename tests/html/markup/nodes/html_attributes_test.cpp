/*
 * Exercises an attribute list that stays sorted by name without regard to case, replaces the value
 * when a name is set again, and can be written out as markup. The tests fill a list through
 * SetAttribute and read it back by position or name; Entries flattens a list to one string, so
 * that order and values are compared together. The last test also follows the storage: TakeExact
 * and Clear empty a list but leave it allocated, while a move or Reset does not.
 */
#include "html/markup/nodes/html_attributes.h"
#include "html/markup/strings/fast_string.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(HtAttributes, KeepsNamesSortedAndWritesThemEscaped)
{
    THtAttributes attrs;
    attrs.SetAttribute(QStringLiteral("Title"), QStringLiteral("a \"b\" <c> & 'd'"));
    attrs.SetAttribute(QStringLiteral("alt"), QString());
    attrs.SetAttribute(QStringLiteral("TITLE"), QStringLiteral("x&y")); // same name, first spelling kept
    ASSERT_EQ(attrs.Count(), 2);
    // Alt sorts before Title, so Title sits at index 1 although it was set first.
    EXPECT_EQ(attrs.Names(1).toStdString(), "Title");
    EXPECT_EQ(attrs.GetAttribute(u"title").toStdString(), "x&y");
    EXPECT_TRUE(attrs.GetAttribute(u"none").isEmpty());

    EXPECT_EQ(attrs.AsString().toStdString(), "alt=\"\" Title=\"x&amp;y\"");
    TFastString fs(16);
    // FastAsString puts a space before each attribute it writes, whereas AsString puts one only
    // between them.
    attrs.FastAsString(fs);
    EXPECT_EQ(fs.ToString().toStdString(), " Title=\"x&amp;y\""); // empty values left out
    TFastString all(16);
    attrs.FastAsString(all, true);
    EXPECT_EQ(all.ToString().toStdString(), " alt=\"\" Title=\"x&amp;y\"");
    EXPECT_TRUE(THtAttributes().AsString().isEmpty());

    // The closing angle bracket and the single quote stay as they are, since neither can end a
    // value in double quotes.
    EXPECT_EQ(EscapeAttrValue(QStringLiteral("a \"b\" <c> & 'd'")).toStdString(),
              "a &quot;b&quot; &lt;c> &amp; 'd'");
}

namespace {

// name=value pairs in the list's order, separated by one space.
std::string Entries(const THtAttributes& attrs)
{
    std::string out;
    for (int32_t i = 0; i < attrs.Count(); ++i)
        out += (i ? " " : "") + attrs.Names(i).toStdString() + "=" + attrs.GetValue(i).toStdString();
    return out;
}

} // namespace

TEST(HtAttributes, InsertsInOrderAndReplacesAcrossGrowth)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> sets;
        const char* entries;
    } cases[] = {
        {{{"b", "1"}, {"a", "2"}, {"c", "3"}}, "a=2 b=1 c=3"},  // before the first, after the last
        {{{"a", "1"}, {"c", "2"}, {"B", "3"}}, "a=1 B=3 c=2"},  // into the middle, folded order
        {{{"Id", "1"}, {"ID", "2"}, {"id", "3"}}, "Id=3"},      // one name: the first spelling stays
        {{{"f", "6"}, {"e", "5"}, {"d", "4"}, {"c", "3"}, {"b", "2"}, {"a", "1"}, {"e", "x"}},
         "a=1 b=2 c=3 d=4 e=x f=6"},
    };
    // In the fourth case the names arrive in falling order, so each goes in at the front; setting
    // e again then changes 5 to x without adding an entry.
    for (const Case& c : cases) {
        THtAttributes attrs;
        for (const auto& [name, value] : c.sets)
            attrs.SetAttribute(QString::fromLatin1(name), QString::fromLatin1(value));
        EXPECT_EQ(Entries(attrs), c.entries);
    }

    // A name and value taken from the list itself survive the list's growth.
    THtAttributes attrs;
    attrs.SetAttribute(QStringLiteral("b"), QStringLiteral("kept"));
    // This turns b=kept into b=kept kept=kept; index 0 is still b when the next call reads it.
    attrs.SetAttribute(attrs.GetValue(0), attrs.GetValue(0));
    attrs.SetAttribute(QStringLiteral("a"), attrs.GetValue(0));
    EXPECT_EQ(Entries(attrs), "a=kept b=kept kept=kept");
}

TEST(HtAttributes, DeletesClearsAndHandsOverItsEntries)
{
    THtAttributes attrs;
    EXPECT_FALSE(attrs.Allocated());
    EXPECT_EQ(attrs.IndexOf(u"a"), -1);
    for (const char* name : {"d", "c", "b", "a"})
        attrs.SetAttribute(QString::fromLatin1(name), QString::fromLatin1(name).toUpper());
    // Index 1 of a, b, c, d is b, so the later entries move down and d is found at 2.
    attrs.Delete(1);
    EXPECT_EQ(Entries(attrs), "a=A c=C d=D");
    EXPECT_EQ(attrs.IndexOf(u"D"), 2);
    // Three entries are left, so -1 and 3 lie just outside the valid range 0 to 2.
    for (int32_t bad : {-1, 3}) {
        EXPECT_THROW(attrs.Names(bad), EStringListError) << bad;
        EXPECT_THROW(attrs.GetValue(bad), EStringListError) << bad;
        EXPECT_THROW(attrs.Delete(bad), EStringListError) << bad;
    }

    // The exact copy takes the entries; the working list stays allocated and reusable.
    THtAttributes exact = attrs.TakeExact();
    EXPECT_EQ(Entries(exact), "a=A c=C d=D");
    EXPECT_TRUE(attrs.Allocated());
    EXPECT_EQ(attrs.Count(), 0);
    attrs.SetAttribute(QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_EQ(Entries(attrs), "x=1");
    EXPECT_FALSE(THtAttributes().TakeExact().Allocated());

    exact.SetAttribute(QStringLiteral("b"), QStringLiteral("B")); // grows the exact block
    EXPECT_EQ(Entries(exact), "a=A b=B c=C d=D");
    THtAttributes moved = std::move(exact);
    EXPECT_FALSE(exact.Allocated());
    EXPECT_EQ(Entries(moved), "a=A b=B c=C d=D");
    moved.Clear();
    EXPECT_TRUE(moved.Allocated()); // emptied, not freed
    EXPECT_EQ(moved.Count(), 0);
    moved.Reset();
    EXPECT_FALSE(moved.Allocated());
}
