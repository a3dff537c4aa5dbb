/*
 * Pins down the rules of the markup containers: lists keyed by number or by text, a text builder
 * made of chunks, a list of object pointers and a cache of text widths. The tests fill a
 * container, then compare its whole contents with a literal, so that order, duplicates and
 * positions are checked at once. List errors are compared by message through ListErrorOf.
 * Ownership is checked with Counted objects, which write their id to a shared log when destroyed,
 * so the log shows both what was freed and in which order.
 */
#include "html/markup/strings/fast_string.h"
#include "html/markup/strings/fast_string_list.h"
#include "html/markup/strings/id_list.h"
#include "html/markup/strings/object_list.h"
#include "html/markup/strings/str_width_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<uint32_t> Keys(const TIDList& list)
{
    std::vector<uint32_t> keys;
    for (int32_t i = 0; i < list.Count(); ++i)
        keys.push_back(list.Ids(i));
    return keys;
}

std::vector<intptr_t> Tags(const TIDList& list)
{
    // Turns the pointers back into the numbers Tag made them from; nothing is dereferenced.
    std::vector<intptr_t> tags;
    for (int32_t i = 0; i < list.Count(); ++i)
        tags.push_back(reinterpret_cast<intptr_t>(list.Objects(i)));
    return tags;
}

// Makes a pointer that only carries a number. It points at no object, so it must never be
// dereferenced or freed.
void* Tag(intptr_t n) { return reinterpret_cast<void*>(n); }

// Runs f and returns the message of the EStringListError it raises ("" when none).
std::string ListErrorOf(const std::function<void()>& f)
{
    // Only EStringListError is caught; another exception leaves the function and fails the test.
    try {
        f();
    } catch (const EStringListError& e) {
        return e.Message().toStdString();
    }
    return {};
}

} // namespace

TEST(IDList, EqualKeysKeepTheirOrderOfAddition)
{
    // For this list dupIgnore still adds an equal key, unlike in TFastStringList, where the second
    // entry is dropped. Both settings must therefore give the same result.
    for (TDuplicates dup : {dupIgnore, dupAccept}) {
        TIDList list;
        list.SetDuplicates(dup);
        const uint32_t keys[] = {5, 3, 5, 9, 5};
        for (intptr_t i = 0; i < 5; ++i)
            list.AddObject(keys[i], Tag(i + 1));
        EXPECT_EQ(Keys(list), (std::vector<uint32_t>{3, 5, 5, 5, 9}));
        // Tags follow the order of the AddObject calls: key 3 came second, the three keys 5 came
        // first, third and fifth, and key 9 fourth.
        EXPECT_EQ(Tags(list), (std::vector<intptr_t>{2, 1, 3, 5, 4}));
        EXPECT_EQ(list.IndexOf(5), 1); // the first of the equal keys
        EXPECT_EQ(list.IndexOf(4), -1);
    }
}

TEST(IDList, KeysCompareUnsigned)
{
    TIDList list;
    list.Add(0xFFFFFFFFu);
    list.Add(1000);
    list.Add(0);
    // Becomes 0xFFFFFFFE. Under a signed comparison this key and 0xFFFFFFFF would be -2 and -1 and
    // sort before 0.
    list.Add(static_cast<uint32_t>(-2));
    EXPECT_EQ(Keys(list), (std::vector<uint32_t>{0, 1000, 0xFFFFFFFEu, 0xFFFFFFFFu}));
    int32_t index = -1;
    EXPECT_TRUE(list.Find(0xFFFFFFFFu, index));
    EXPECT_EQ(index, 3);
    // On a miss Find still sets index, to the place where the key would go: 500 belongs between 0
    // and 1000, at 1.
    EXPECT_FALSE(list.Find(500, index));
    EXPECT_EQ(index, 1);
}

TEST(IDList, ErrorsCarryTheirTextAndLeaveTheListUnchanged)
{
    TIDList list;
    list.SetDuplicates(dupError);
    list.AddObject(10, Tag(1));
    list.AddObject(20, Tag(2));
    list.AddObject(5, Tag(3));  // below the first key
    list.AddObject(30, Tag(4)); // above the last key
    // Snapshots taken before the failing calls, to show that a refused call changes neither keys
    // nor objects.
    const auto keys = Keys(list);
    const auto tags = Tags(list);

    struct Case { const char* what; std::function<void()> f; const char* message; };
    // The list holds 5, 10, 20 and 30, so 4 is the first index out of range. Put, Insert and
    // Exchange get valid indexes, so that their refusal comes from the list being sorted and not
    // from the position.
    const Case cases[] = {
        {"duplicate key", [&] { list.Add(20); }, "SDuplicateString"},
        {"get below 0", [&] { list.Get(-1); }, "SListIndexError"},
        {"get at Count", [&] { list.Get(4); }, "SListIndexError"},
        {"object at Count", [&] { list.GetObject(4); }, "SListIndexError"},
        {"put object at Count", [&] { list.PutObject(4, nullptr); }, "SListIndexError"},
        {"delete at Count", [&] { list.Delete(4); }, "SListIndexError"},
        {"put on sorted", [&] { list.Put(0, 1); }, "SSortedListError"},
        {"insert on sorted", [&] { list.Insert(0, 1); }, "SSortedListError"},
        {"exchange on sorted", [&] { list.Exchange(0, 1); }, "SSortedListError"},
    };
    // The cases share one list, so damage done by one refused call would also show in the cases
    // after it.
    for (const Case& c : cases) {
        EXPECT_EQ(ListErrorOf(c.f), c.message) << c.what;
        EXPECT_EQ(Keys(list), keys) << c.what;
        EXPECT_EQ(Tags(list), tags) << c.what;
    }
}

TEST(IDList, UnsortedListInsertsByPositionAndSortsWhenFlagged)
{
    TIDList list;
    // Must come before Insert, Put and Exchange, which a sorted list refuses.
    list.SetSorted(false);
    list.Add(7);
    list.Add(2);
    list.Insert(0, 0xFFFFFFFFu);
    // An index equal to Count is allowed and appends; with four entries in the list, the 5 below
    // is one too far.
    list.Insert(3, 4);
    EXPECT_EQ(ListErrorOf([&] { list.Insert(5, 1); }), "SListIndexError");
    EXPECT_EQ(Keys(list), (std::vector<uint32_t>{0xFFFFFFFFu, 7, 2, 4}));
    EXPECT_EQ(list.IndexOf(2), 2);
    // Swaps 7 and 2, then Put overwrites the first key, which gives 9, 2, 7, 4.
    list.Exchange(1, 2);
    list.Put(0, 9);
    EXPECT_EQ(Keys(list), (std::vector<uint32_t>{9, 2, 7, 4}));
    // Switching the flag on sorts the entries already there, not just later additions.
    list.SetSorted(true);
    EXPECT_EQ(Keys(list), (std::vector<uint32_t>{2, 4, 7, 9}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clear gives the storage back too; the capacity does not stay for the next fill.
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(IDList, CapacityGrowsInSteps)
{
    TIDList list;
    std::vector<int32_t> capacities;
    for (uint32_t i = 0; i < 100; ++i) {
        list.Add(i);
        // Records a capacity only when it changes, so the vector holds the growth steps and not a
        // value for each addition.
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // Growth goes by 4 up to 12, then by 16 up to 76, then by a quarter of the capacity rounded
    // down: 76 + 19 = 95 and 95 + 23 = 118.
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
    list.SetCapacity(10); // never below the entries in use
    EXPECT_EQ(list.Capacity(), 100);
    EXPECT_EQ(list.Ids(99), 99u);
}

TEST(FastString, AppendsIntoChunksWithoutSplittingTexts)
{
    // Chunks of four characters: "abc" leaves room for one, so "de" goes whole into a second
    // chunk. The empty text in between adds nothing.
    TFastString fs(4);
    EXPECT_FALSE(fs.StartsWith(u"a"));
    fs.Add(u"abc").Add(u"").Add(u"de");
    EXPECT_EQ(fs.TotalLength(), 5);
    EXPECT_EQ(fs.AsString(), QStringLiteral("abcde"));
    // PosOf counts from 1 and returns 0 for no match, which is also its answer for an empty text.
    EXPECT_EQ(fs.PosOf(u"cd"), 3); // across the two chunks
    EXPECT_EQ(fs.PosOf(u"abcdef"), 0);
    EXPECT_EQ(fs.PosOf(u""), 0);
    // An empty prefix never counts as a match, unlike with QString::startsWith.
    EXPECT_FALSE(fs.StartsWith(u""));
    EXPECT_TRUE(fs.StartsWith(u"abc"));
    EXPECT_TRUE(fs.StartsWith(u"abcd"));
    EXPECT_FALSE(fs.StartsWith(u"abd"));
    // Nine characters exceed the chunk size and must still be kept whole and in order. The Latin-1
    // byte 0xE9 arrives as the character U+00E9.
    fs.Add(QStringLiteral("long text")).Add(QLatin1String("\xe9")).Add(QChar(u'!'));
    EXPECT_EQ(fs.ToString(), QString::fromUtf8("abcdelong text\u00e9!"));
    fs.Clear();
    EXPECT_EQ(fs.TotalLength(), 0);
    EXPECT_EQ(fs.ToString(), QString());
    // After Clear the builder takes new text from the start.
    fs.Add(u"xy");
    EXPECT_EQ(fs.ToString(), QStringLiteral("xy"));
}

TEST(FastString, FindsMatchesSpanningManyChunks)
{
    TFastString fs(2);
    for (const char16_t* piece : {u"ab", u"cd", u"ef", u"gh", u"ij"})
        fs.Add(piece);
    EXPECT_EQ(fs.PosOf(u"bcdefg"), 2); // spans four chunks
    EXPECT_EQ(fs.PosOf(u"abcdefghij"), 1);
    EXPECT_EQ(fs.PosOf(u"ij"), 9);
    EXPECT_EQ(fs.PosOf(u"ji"), 0);
    TFastString one(1);
    // A range loop over a literal also visits its closing zero, which the test below keeps out of
    // the text.
    for (char16_t c : u"aaab")
        if (c)
            one.Add(QChar(c));
    // The try at position 1 matches "aa" and fails on the third character. The search must resume
    // at 2, not behind the characters already matched, or it would miss this one.
    EXPECT_EQ(one.PosOf(u"aab"), 2);
}

TEST(FastStringList, SortedFindFollowsOrdinalComparison)
{
    struct Case { bool caseSensitive; std::vector<QString> expected; };
    // Without case the order follows the folded codes: A 0x41, B 0x42, "_" 0x5F, then 0xE9. With
    // case "a" is 0x61 and moves behind "_".
    const Case cases[] = {
        // ASCII letters fold to upper case, so "_" (0x5F) sorts after every letter.
        {false, {u"a"_qs, u"B"_qs, u"_x"_qs, u"\u00e9"_qs}},
        {true, {u"B"_qs, u"_x"_qs, u"a"_qs, u"\u00e9"_qs}},
    };
    for (const Case& c : cases) {
        TFastStringList list;
        list.SetCaseSensitive(c.caseSensitive);
        list.SetSorted(true);
        for (const QString& s : {u"_x"_qs, u"\u00e9"_qs, u"B"_qs, u"a"_qs})
            list.Add(s);
        std::vector<QString> got;
        for (int32_t i = 0; i < list.Count(); ++i)
            got.push_back(list.Strings(i));
        EXPECT_EQ(got, c.expected);
        int32_t index = -1;
        // The stored text is "B", so "b" is found only when case is ignored.
        EXPECT_EQ(list.Find(u"b", index), !c.caseSensitive);
        EXPECT_EQ(list.IndexOf(u"A"), c.caseSensitive ? -1 : 0);
        EXPECT_EQ(list.IndexOf(u"\u00c9"), -1); // only ASCII letters fold
    }
}

TEST(FastStringList, DuplicatesAndErrors)
{
    TFastStringList list;
    list.SetSorted(true);
    // These are destroyed before the list, which was declared first. That works only because a
    // plain TFastStringList does not own its objects and leaves them alone when it goes.
    TObjectBase first, second;
    EXPECT_EQ(list.AddObject(u"k"_qs, &first), 0);
    // Case is ignored by default, so "K" equals "k". The call returns the index of the entry
    // already there, and the new object is not stored.
    EXPECT_EQ(list.AddObject(u"K"_qs, &second), 0); // dupIgnore keeps the old entry
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Objects(0), &first);
    list.SetDuplicates(dupError);
    EXPECT_EQ(ListErrorOf([&] { list.Add(u"k"_qs); }), "SDuplicateString");
    EXPECT_EQ(ListErrorOf([&] { list.Insert(0, u"a"_qs); }), "SSortedListError");
    EXPECT_EQ(ListErrorOf([&] { list.Strings(1); }), "SListIndexError");
    EXPECT_EQ(ListErrorOf([&] { list.Delete(-1); }), "SListIndexError");
    list.SetDuplicates(dupAccept);
    // The setting applies to later additions: with dupAccept the equal key now becomes a second
    // entry.
    list.AddObject(u"k"_qs, &second);
    EXPECT_EQ(list.Count(), 2);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);

    // An unsorted list keeps equal texts without any duplicate setting. IndexOf gives the first
    // match in list order, here 1 in b, z, z.
    TFastStringList unsorted;
    unsorted.Add(u"z"_qs);
    unsorted.Add(u"z"_qs);
    unsorted.Insert(0, u"b"_qs);
    EXPECT_EQ(unsorted.IndexOf(u"Z"), 1);
    EXPECT_EQ(ListErrorOf([&] { unsorted.Insert(4, u"a"_qs); }), "SListIndexError");
}

namespace {
// Reports its own destruction by appending its id to the log. It holds the log by reference, so
// the vector must outlive each Counted object.
struct Counted : TObjectBase
{
    Counted(std::vector<int>& log, int id) : fLog(log), fId(id) {}
    ~Counted() override { fLog.push_back(fId); }
    std::vector<int>& fLog;
    int fId;
};
} // namespace

TEST(FastStringList, OwningListFreesItsObjects)
{
    std::vector<int> freed;
    {
        // The second template argument makes the list the owner of its objects; they are handed
        // over as unique_ptr.
        TFastStringListOf<Counted, true> list;
        list.SetSorted(true);
        list.AddObject(u"b"_qs, std::make_unique<Counted>(freed, 2));
        list.AddObject(u"a"_qs, std::make_unique<Counted>(freed, 1));
        list.AddObject(u"c"_qs, std::make_unique<Counted>(freed, 3));
        // The refused object is not handed back: the list frees it at once, hence the 4 in the
        // log.
        list.AddObject(u"a"_qs, std::make_unique<Counted>(freed, 4)); // ignored duplicate
        EXPECT_EQ(freed, (std::vector<int>{4}));
        EXPECT_EQ(list.Objects(0)->fId, 1);
        // Removes the entry and passes its object to the caller. Index 2 is "c", so object 3 must
        // be missing from what FreeListObjects frees next.
        auto taken = list.Extract(2);
        EXPECT_EQ(taken->fId, 3);
        // Frees the objects in list order, "a" (1) before "b" (2), and drops the entries with
        // them.
        list.FreeListObjects();
        EXPECT_EQ(freed, (std::vector<int>{4, 1, 2}));
        EXPECT_EQ(list.Count(), 0);
        list.Add(u"d"_qs);
        // Gives an object to an entry added without one; the list's destructor then frees it.
        list.PutObject(0, std::make_unique<Counted>(freed, 5));
    }
    EXPECT_EQ(freed, (std::vector<int>{4, 1, 2, 3, 5})); // taken goes first
}

TEST(HtObjectList, OwningListFreesOnClearButNotOnRemoval)
{
    std::vector<int> freed;
    // Lives on the stack, so an owning list must let go of it before it frees its items. Declared
    // after the log, it still finds the log alive when it is destroyed.
    Counted kept(freed, 0);
    {
        THtObjectList<Counted> list(true);
        for (int i = 1; i <= 3; ++i)
            list.Add(std::make_unique<Counted>(freed, i));
        list.Add(&kept);
        // Returns the index the item had. Without this call Clear would delete a stack object.
        EXPECT_EQ(list.Remove(&kept), 3); // not freed
        // Takes item 2 out, which leaves 1 and 3 for Clear to free.
        std::unique_ptr<Counted> second(list.Extract(1));
        list.Clear();
        EXPECT_EQ(freed, (std::vector<int>{1, 3}));
        EXPECT_EQ(list.Count(), 0);
        list.Add(std::make_unique<Counted>(freed, 4));
    }
    EXPECT_EQ(freed, (std::vector<int>{1, 3, 2, 4})); // second goes first

    THtObjectList<Counted> borrowed(false);
    borrowed.Add(&kept);
    // A list that does not own its items only forgets them, so the log keeps its four entries.
    borrowed.Clear();
    EXPECT_EQ(freed.size(), 4u);
    EXPECT_EQ(ListErrorOf([&] { borrowed.Items(0); }), "SListIndexError");
}

// The first item lives inside the list: inserting before it, growing past it and
// emptying the list move the items between that slot and a heap block.
TEST(HtObjectList, KeepsItemsInOrderInAndBeyondItsInlineSlot)
{
    int items[6] = {};
    THtObjectList<int> list(false);
    // Gives each item's index in the array by pointer subtraction, which is valid only while the
    // list holds pointers into items.
    auto order = [&list, &items] {
        std::vector<int> indexes;
        for (int* item : list)
            indexes.push_back(int(item - items));
        return indexes;
    };
    list.Add(&items[1]);
    list.Insert(0, &items[0]);
    EXPECT_EQ(order(), (std::vector<int>{0, 1}));
    for (int i = 2; i < 6; ++i)
        list.Add(&items[i]);
    // Leaves 1, 2, 3, 4, 5; the exchange of first and last then gives 5, 2, 3, 4, 1.
    list.Delete(0);
    list.Exchange(0, 4);
    EXPECT_EQ(order(), (std::vector<int>{5, 2, 3, 4, 1}));
    list.Clear();
    EXPECT_FALSE(list.OwnsObjects());
    list.Add(&items[3]);
    EXPECT_EQ(order(), (std::vector<int>{3}));
    // Empties the list by removal rather than by Clear, then fills it again by Insert, the other
    // way into the first slot.
    list.Delete(0);
    list.Insert(0, &items[2]);
    EXPECT_EQ(order(), (std::vector<int>{2}));
}

TEST(StrWidthList, CachesWidthsByText)
{
    TStrWidthList widths;
    // -1 stands for a text not stored, so a real width must not be negative.
    EXPECT_EQ(widths.GetWidth(u"abc"_qs), -1);
    widths.AddWidth(u"abc"_qs, 12.5f);
    EXPECT_EQ(widths.GetWidth(u"abc"_qs), 12.5f);
    EXPECT_EQ(widths.GetWidth(u"ABC"_qs), -1);
    // A stored text cannot be added again, so callers look it up first.
    EXPECT_THROW(widths.AddWidth(u"abc"_qs, 1), EStringListError);
}

TEST(StrWidthList, KeepsEveryKeyApartAsItGrows)
{
    TStrWidthList widths;
    // Keys that differ in one character, in length only, or not at all but for case,
    // many more than the first table holds; the empty text is a key too.
    QStringList keys{QString(), u" "_qs, u"  "_qs};
    for (int i = 0; i < 500; ++i)
        keys << u"word%1"_qs.arg(i) << u"Word%1"_qs.arg(i) << u"word%1 "_qs.arg(i);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Looked up just before it is added: a hit here would mean that the key was mistaken for
        // an earlier one.
        EXPECT_EQ(widths.GetWidth(keys[i]), -1) << keys[i].toStdString();
        widths.AddWidth(keys[i], float(i));
    }
    EXPECT_EQ(widths.Count(), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(widths.GetWidth(keys[i]), float(i)) << keys[i].toStdString();
    // A view of the characters inside a longer text finds the key as its copy does.
    const QString line = u"one word42 two"_qs;
    const QStringView inside = QStringView(line).mid(4, 6);
    // Find and Add take the hash from the caller, so one computed value can serve both a lookup
    // and the addition after a miss. GetWidth needs only the text.
    EXPECT_EQ(widths.Find(inside, TStrWidthList::Hash(inside)), widths.GetWidth(u"word42"_qs));
    widths.Clear();
    EXPECT_EQ(widths.Count(), 0);
    EXPECT_EQ(widths.GetWidth(u"word42"_qs), -1);
}

// Texts that share a hash (as a page made to defeat the table could have them) never read
// each other's widths, and adding many of them stays quick: the list keeps those it
// finds room for near their slot and lets the rest be measured again.
TEST(StrWidthList, TextsSharingAHashStayApart)
{
    TStrWidthList widths;
    // The hash of an unrelated text, passed for each key in place of its own, makes all of them
    // compete for the same slot.
    const uint64_t shared = TStrWidthList::Hash(u"x");
    QStringList keys;
    for (int i = 0; i < 20000; ++i)
        keys << u"k%1"_qs.arg(i);
    // The same find-then-add sequence a caller would use. Add may drop the width without an error,
    // so it does not promise that the next Find succeeds.
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (widths.Find(keys[i], shared) < 0)
            widths.Add(keys[i], shared, float(i));
    int kept = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const float w = widths.Find(keys[i], shared);
        // Either the key was not kept or it has its own width; another key's number would mean
        // that only hashes were compared.
        EXPECT_TRUE(w == -1 || w == float(i)) << keys[i].toStdString();
        kept += w >= 0;
    }
    EXPECT_GT(kept, 0);
    // The bound shows that the search around a slot is limited: of 20000 keys, fewer than 100
    // stay.
    EXPECT_LT(kept, 100);
}

// A key that shares its hash and length with a stored one but differs in one character,
// wherever that character stands, is not the stored key.
TEST(StrWidthList, KeysOfOneHashDifferingInOneCharacterStayApart)
{
    TStrWidthList widths;
    const uint64_t shared = TStrWidthList::Hash(u"x");
    const QString letters = u"abcdefghijk"_qs;
    // Stores the prefixes "a", "ab" and so on up to all eleven letters, all under one hash, so
    // only length and characters tell them apart.
    for (qsizetype n = 1; n <= letters.size(); ++n)
        widths.Add(QStringView(letters).left(n), shared, float(n));
    for (qsizetype n = 1; n <= letters.size(); ++n) {
        EXPECT_EQ(widths.Find(QStringView(letters).left(n), shared), float(n)) << n;
        // Changes each position at each length in turn, 66 lookups in all, so a comparison that
        // skipped a character at some length would be caught. The capital X occurs in no stored
        // key.
        for (qsizetype p = 0; p < n; ++p) {
            QString other = letters.left(n);
            other[p] = u'X';
            EXPECT_EQ(widths.Find(other, shared), -1) << other.toStdString();
        }
    }
}
