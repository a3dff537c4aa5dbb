/*
 * Checks substring search and replacement, splitting into tokens, whole-word and list lookup, and
 * wildcard masks. Positions count from 1, so 0 can mean "not found", whereas list indexes count
 * from 0 and use -1. The tables concentrate on the edges: empty arguments, matches at the very
 * start or end of a text, and delimiters that stand side by side.
 */
#include "Libs/services/text/string_search.h"
#include "Libs/services/text/wildcard.h"
#include "platform/lists/string_list.h"

#include "support/qstring_print.h"
#include "Libs/services/support/utf8_text.h"
#include "support/string_list_texts.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

} // namespace

TEST(StringSearch, ReplaceDoesNotSearchWhatItInserted)
{
    struct Case { const char16_t *s, *srch, *rep, *expected; };
    // The search goes on behind the inserted text; in the second case it would otherwise keep
    // finding the "a" it had just written. An empty search text changes nothing.
    const Case cases[] = {
        {u"aaa", u"a", u"bb", u"bbbbbb"},
        {u"aaa", u"a", u"aa", u"aaaaaa"},   // the inserted "a" is not replaced again
        {u"abab", u"ab", u"b", u"bb"},
        {u"abc", u"", u"x", u"abc"},
        {u"abc", u"z", u"x", u"abc"},
        {u"мир мир", u"мир", u"", u" "},
        {u"x", u"xyz", u"q", u"x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Replace(QString::fromUtf16(c.s), c.srch, c.rep), QString::fromUtf16(c.expected)) << Utf8(c.s);

    // Long results grow the buffer many times over.
    const QString many(100000, u'a');
    // The expected text is built another way: 300000 "x" are 100000 groups of three, each turned
    // into "xyz".
    EXPECT_EQ(Replace(many, u"a", u"xyz"), QString(300000, u'x').replace(u"xxx"_qs, u"xyz"_qs));
}

TEST(StringSearch, PositionsAreOneBasedAndWindowsBounded)
{
    EXPECT_EQ(FindChar(u'b', u"abcb"), 2);
    // The third argument is a 1-based start, but the answer still counts from the beginning of the
    // text.
    EXPECT_EQ(FindChar(u'b', u"abcb", 3), 4);
    EXPECT_EQ(FindChar(u'b', u"abcb", 5), 0);
    EXPECT_EQ(FindChar(u'b', u""), 0);

    // Start is a 0-based index, the answer counts from it; Limit is exclusive.
    EXPECT_EQ(PosInRange(u"cd", u"abcdef", 1, 6), 2);
    EXPECT_EQ(PosInRange(u"cd", u"abcdef", 1, 3), 0); // "cd" does not fit in "bc"
    EXPECT_EQ(PosInRange(u"cd", u"abcdef", 1, 4), 2);
    EXPECT_EQ(PosInRange(u"ef", u"abcdef", 0, 100), 5); // the limit stops at the end
    EXPECT_EQ(PosInRange(u"", u"abc", 0, 3), 0);
    EXPECT_EQ(PosInRange(u"a", u"abc", 2, 2), 0);

    EXPECT_TRUE(SamePrefix(u"abcX", u"abcY", 3));
    EXPECT_FALSE(SamePrefix(u"abcX", u"abcY", 4));
    // A text shorter than the requested length fails even though all its characters agree.
    EXPECT_FALSE(SamePrefix(u"ab", u"abc", 3));
    EXPECT_EQ(CopyBefore(u"key=value"_qs, u"="), u"key"_qs);
    // Without the delimiter the result is empty, not the whole text.
    EXPECT_EQ(CopyBefore(u"key"_qs, u"="), QString());
    // The empty text is no prefix, yet it is accepted as a suffix below.
    EXPECT_FALSE(StartsWith(u"abc", u""));
    EXPECT_TRUE(StartsWith(u"abc", u"ab"));
    EXPECT_TRUE(EndsWith(u"abc", u""));
    EXPECT_FALSE(EndsWith(u"bc", u"abc"));
    EXPECT_TRUE(StrInArray(u"b", {u"a"_qs, u"b"_qs}));
    EXPECT_FALSE(StrInArray(u"B", {u"a"_qs, u"b"_qs}));
}

TEST(StringSearch, FetchTokenWithAndWithoutSkippingDelimiters)
{
    struct Case { const char16_t *s, *delims; bool skip; const char16_t *token, *rest; };
    // With skipping, leading delimiters are dropped and the one after the token is consumed.
    // Without it, leading delimiters become part of the token and the closing one stays in the
    // rest: ",,a,b" splits into ",,a" and ",b". Without any delimiters the token is empty and the
    // text unchanged.
    const Case cases[] = {
        {u",,a,b", u",", true, u"a", u"b"},
        {u",,a,b", u",", false, u",,a", u",b"},
        {u"a b;c", u" ;", true, u"a", u"b;c"},
        {u"abc", u",", true, u"abc", u""},
        {u",,,", u",", true, u"", u""},
        {u",,,", u",", false, u",,,", u""},
        {u"a,b", u"", true, u"", u"a,b"},
        {u"", u",", false, u"", u""},
    };
    for (const Case& c : cases) {
        QString s = QString::fromUtf16(c.s);
        // The old value shows that the token is overwritten even when the result is empty.
        QString token = u"old"_qs;
        FetchToken(s, c.delims, c.skip, token);
        EXPECT_EQ(token, QString::fromUtf16(c.token)) << Utf8(c.s) << " skip " << c.skip;
        EXPECT_EQ(s, QString::fromUtf16(c.rest)) << Utf8(c.s) << " skip " << c.skip;
    }
}

TEST(StringSearch, StrToTokensEndsWithAndWithoutDelimiters)
{
    TStringList list;
    list.Add(u"kept"_qs);
    // The second argument is a set of characters, and the comma and blank in a row yield no empty
    // token. New tokens are appended behind the existing entry.
    StrToTokens(u"a, b,c"_qs, u", ", list);
    EXPECT_EQ(Texts(list), (QStringList{u"kept"_qs, u"a"_qs, u"b"_qs, u"c"_qs}));

    TStringList whole;
    // Without delimiters the whole text is one token. FetchToken gives an empty token here and
    // does not shorten the text, so a loop built on it alone would not end.
    StrToTokens(u"a,b"_qs, u"", whole);
    EXPECT_EQ(Texts(whole), QStringList{u"a,b"_qs});
}

TEST(StringSearch, WordPosNeedsDelimitersOnBothSides)
{
    struct Case { const char16_t *w, *s; int32_t expected; };
    // The "cat" inside "concat" is passed over because a letter precedes it, and the search goes
    // on to position 8. The ends of the text count as delimiters.
    const Case cases[] = {
        {u"cat", u"concat cat", 8},
        {u"CAT", u"(cat)", 2},
        {u"cat", u"cats", 0},
        {u"cat", u"cat", 1},
        {u"кот", u"Кот;", 1}, // ignoring case in Cyrillic too
        {u"cat", u"a_cat b", 0},   // "_" is no delimiter
        {u"cat", u"x@cat~", 3},
        {u"cat", u"line\r\ncat\n", 7},
        {u"", u"cat", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordPos(c.w, c.s), c.expected) << Utf8(c.w) << " in " << Utf8(c.s);
}

TEST(StringSearch, IndexOfTextIgnoresCaseInSortedAndUnsortedLists)
{
    TStringList unsorted;
    for (const char16_t* s : {u"Zebra", u"ёлка", u"Apple"})
        unsorted.Add(QString::fromUtf16(s));
    EXPECT_EQ(IndexOfText(unsorted, u"ЁЛКА"), 1);
    EXPECT_EQ(IndexOfText(unsorted, u"pear"), -1);

    TStringList sorted;
    sorted.SetSorted(true);
    // By character code "_" lies between the capitals and the small letters, so its place depends
    // on how case is folded. The search must use the same order as the sorted list or it would
    // miss entries.
    for (const char16_t* s : {u"Zebra", u"ёлка", u"apple", u"Банан", u"_x"})
        sorted.Add(QString::fromUtf16(s));
    // The order itself is not asserted; each entry, in upper case, only has to be found at its own
    // index.
    for (int32_t i = 0; i < sorted.Count(); ++i)
        EXPECT_EQ(IndexOfText(sorted, sorted.Strings(i).toUpper()), i) << Utf8(sorted.Strings(i));
    EXPECT_EQ(IndexOfText(sorted, u"вишня"), -1);
}

TEST(StringSearch, SmallHelpers)
{
    QString s;
    // The separator is added only when the text already holds something, so the first call adds
    // none.
    AppendDelimited(s, u"a"_qs, u", "_qs);
    AppendDelimited(s, u"b"_qs, u", "_qs);
    EXPECT_EQ(s, u"a, b"_qs);
    EXPECT_EQ(IIFStr(true, u"y"_qs, u"n"_qs), u"y"_qs);
    EXPECT_EQ(IIFInt(false, 1, 2), 2);
    EXPECT_EQ(BoolToText(false), u"false"_qs);
}

TEST(Wildcard, EachKindOfMask)
{
    struct Case { const char16_t *s, *mask; bool expected; };
    // Each part of a mask needs characters of its own: "ab" fails "ab*b" because the head has used
    // up the only "b". A "*" may also match nothing, so "ab" fits "a*b*". Text after the last "*"
    // has to end the string, which is why "report.txt.bak" fails "*.txt".
    const Case cases[] = {
        // No "*": same length, "?" any one character, the rest exact.
        {u"abc", u"a?c", true},
        {u"a", u"a?", false},
        {u"abc", u"abc", true},
        {u"abc", u"ABC", false},
        // The mask "*" alone.
        {u"", u"*", true},
        {u"anything", u"*", true},
        // "*" only at the end: a prefix.
        {u"abcde", u"ab*", true},
        {u"ab", u"ab*", true},
        {u"xbcde", u"a?*", false},
        {u"a", u"ab*", false},
        // "*" elsewhere: head, leftmost middle segments, tail at the end.
        {u"abcde", u"a*c?e", true},
        {u"ab", u"a*b*", true},
        {u"ab", u"ab*b", false},
        {u"abxbyb", u"a*b?b", true},
        {u"abcbcd", u"*bc*d", true},
        {u"abc", u"*b", false},
        {u"report.txt.bak", u"*.txt", false},
        {u"report.txt", u"*.t?t", true},
        {u"ab", u"a**b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.s, c.mask, u'?', u'*'), c.expected) << Utf8(c.s) << " ~ " << Utf8(c.mask);
}
