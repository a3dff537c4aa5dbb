/*
 * Checks two list classes: one keyed by text, which can also order its texts as integers, and one
 * keyed by unsigned 32-bit numbers. Both can stay sorted, carry an object beside each key and own
 * those objects. The tests follow three rules through both: where an entry lands, what a failed
 * call leaves behind, and who frees an object. Ownership is checked by objects that raise a
 * counter in their destructor, so a leak or a double release changes the number.
 */
#include "Libs/services/text/fast_list.h"
#include "Libs/services/text/id_list.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"
#include "support/error_text.h"
#include "support/string_list_texts.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace lists_test {

using namespace framework;

namespace {

// Reads through Count and Get, so a whole list can be compared with one expected vector.
std::vector<uint32_t> Ids(const framework::TIDList& list)
{
    std::vector<uint32_t> ids;
    for (int32_t i = 0; i < list.Count(); ++i)
        ids.push_back(list.Get(i));
    return ids;
}

// Counts how many of its kind were freed.
class TCounted : public TObjectBase
{
public:
    // The counter is held by reference and must outlive the object, so the tests declare it before
    // the lists.
    explicit TCounted(int& freed) : fFreed(freed) {}
    ~TCounted() override { ++fFreed; }

private:
    int& fFreed;
};

// A plain buffer kept in a list slot, released the way it was allocated.
class TBuffer : public TObjectBase
{
public:
    explicit TBuffer(int& freed) : fData(std::make_unique<unsigned char[]>(64)), fFreed(freed) {}
    ~TBuffer() override { ++fFreed; }

private:
    std::unique_ptr<unsigned char[]> fData;
    int& fFreed;
};

} // namespace

TEST(FastList, SortsAsIntegersOrCaseSensitively)
{
    // The first argument makes the list own its objects, the second keeps it sorted from the
    // start. This list starts unsorted and is sorted by SetSorted below.
    TFastList numbers(false, false);
    numbers.SortAsInteger = true;
    for (const char* s : {"10", "9", "-3", "100"})
        numbers.Add(QString::fromLatin1(s));
    numbers.SetSorted(true);
    EXPECT_EQ(Texts(numbers), (QStringList{u"-3"_qs, u"9"_qs, u"10"_qs, u"100"_qs}));
    // The search converts the key too: "010" is 10, which stands at index 2 after -3 and 9.
    EXPECT_EQ(numbers.IndexOf(u"010"), 2); // found by value

    TFastList texts(false, true);
    for (const char* s : {"10", "9", "b", "a", "A"})
        texts.Add(QString::fromLatin1(s));
    // Texts are ordered by character code: digits come before capitals and capitals before small
    // letters, and "10" precedes "9" because "1" is less than "9".
    EXPECT_EQ(Texts(texts), (QStringList{u"10"_qs, u"9"_qs, u"A"_qs, u"a"_qs, u"b"_qs}));
    EXPECT_EQ(texts.IndexOf(u"a"), 3); // "a" and "A" are two keys
    EXPECT_EQ(texts.IndexOf(u"A"), 2);
    EXPECT_EQ(texts.IndexOf(u"B"), -1);
}

TEST(FastList, TextThatIsNoIntegerRaisesAndChangesNothing)
{
    TFastList list(false, false);
    list.SortAsInteger = true;
    for (const char* s : {"3", "x", "1"})
        list.Add(QString::fromLatin1(s));
    EXPECT_EQ(ErrorText([&] { list.SetSorted(true); }), u"'x' is not a valid integer value"_qs);
    // The order is still the one of insertion, so the failed sort has not left the list half
    // sorted.
    EXPECT_EQ(Texts(list), (QStringList{u"3"_qs, u"x"_qs, u"1"_qs}));

    TFastList sorted(false, true);
    sorted.SortAsInteger = true;
    sorted.Add(u"5"_qs);
    // The new text has to be compared with "5" to find its place, and the conversion fails before
    // anything is inserted.
    EXPECT_THROW(sorted.Add(u"five"_qs), EConvertError);
    EXPECT_EQ(Texts(sorted), QStringList{u"5"_qs});
}

TEST(FastList, ObjectsAreFoundAndFreedOnlyWhenOwned)
{
    int freed = 0;
    {
        TFastList list(true, true);
        list.AddObject(u"b"_qs, new TCounted(freed));
        TCounted* a = new TCounted(freed);
        list.AddObject(u"a"_qs, a);
        TObjectBase* found = nullptr;
        EXPECT_TRUE(list.FindObject(u"a", found));
        EXPECT_EQ(found, a);
        EXPECT_FALSE(list.FindObject(u"c", found));
        EXPECT_EQ(found, a); // left as it was

        // Delete hands the entry's object back to the caller, who frees it.
        list.Delete(0);
        delete a;
        EXPECT_EQ(freed, 1);
    }
    EXPECT_EQ(freed, 2); // the owning list freed "b"

    // This object lives on the stack, so a list that freed it would be deleting memory that did
    // not come from new. The count stays at 2 because "k" is still alive at the check.
    TCounted kept(freed);
    {
        TFastList borrowed(false, false);
        borrowed.AddObject(u"k"_qs, &kept);
    }
    EXPECT_EQ(freed, 2);
}

TEST(FastList, FreePointersReleasesBuffersAndObjectsEachTheirOwnWay)
{
    int buffers = 0;
    int objects = 0;
    TFastList list(false, false);
    list.AddObject(u"buffer"_qs, new TBuffer(buffers));
    list.AddObject(u"object"_qs, new TCounted(objects));
    list.Add(u"empty"_qs);
    // Works on a list that does not own its objects. Each object goes through its virtual
    // destructor, so a buffer and a counted object can share one list.
    list.FreePointers();
    EXPECT_EQ(buffers, 1);
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(list.Count(), 3); // the texts stay, the slots are empty
    EXPECT_EQ(list.Objects(0), nullptr);
    list.FreePointers(); // nothing left to free twice
    EXPECT_EQ(buffers + objects, 2);
}

TEST(IDList, KeepsUnsignedOrderAndDuplicatesSideBySide)
{
    framework::TIDList list;
    TObjectBase first;
    TObjectBase second;
    // As a signed number this ID would be negative and sort first; the expected order puts it
    // after 7.
    list.AddObject(0x80000000u, &first);
    list.Add(1);
    list.Add(0xFFFFFFFFu);
    list.AddObject(7, &first);
    list.AddObject(7, &second);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{1, 7, 7, 0x80000000u, 0xFFFFFFFFu}));
    EXPECT_EQ(list.GetObject(3), &first);
    int32_t index = -1;
    EXPECT_TRUE(list.Find(7, index));
    EXPECT_EQ(list.Get(index), 7u);
    EXPECT_FALSE(list.Find(8, index));
    // When the search fails, the index is the place where the ID would be inserted: 8 belongs
    // after 1, 7, 7, which is position 3.
    EXPECT_EQ(index, 3);
    EXPECT_EQ(list.IndexOf(0xFFFFFFFFu), 4);
    // The order among equal IDs is left open, so the two objects are compared as a set.
    const std::set<TObjectBase*> sevens{list.GetObject(1), list.GetObject(2)};
    EXPECT_EQ(sevens, (std::set<TObjectBase*>{&first, &second}));

    // An unsorted list appends; turning Sorted on sorts it.
    framework::TIDList loose;
    loose.SetSorted(false);
    for (uint32_t id : {5u, 0x90000000u, 2u, 5u, 1u})
        loose.Add(id);
    // The IDs 5, 0x90000000, 2, 5, 1 change places only at the two ends.
    loose.Exchange(0, 4);
    EXPECT_EQ(Ids(loose), (std::vector<uint32_t>{1, 0x90000000u, 2, 5, 5}));
    loose.SetSorted(true);
    EXPECT_EQ(Ids(loose), (std::vector<uint32_t>{1, 2, 5, 5, 0x90000000u}));
}

TEST(IDList, ErrorsHaveTheirTextsAndLeaveTheListUnchanged)
{
    framework::TIDList list;
    // The list is still empty, so index 0 is invalid as well; the sorted check comes before the
    // index check.
    EXPECT_EQ(ErrorText([&] { list.Put(0, 1); }), u"SSortedListError"_qs); // sorted from the start
    list.Add(3);
    list.Add(1);
    list.SetDuplicates(dupError);
    const std::vector<uint32_t> before = Ids(list);
    EXPECT_EQ(ErrorText([&] { list.Add(3); }), u"SDuplicateString"_qs);
    EXPECT_EQ(ErrorText([&] { list.Get(list.Count()); }), u"SListIndexError"_qs);
    EXPECT_EQ(ErrorText([&] { list.Insert(0, 2); }), u"SSortedListError"_qs);
    EXPECT_EQ(ErrorText([&] { list.Exchange(0, 1); }), u"SSortedListError"_qs);
    EXPECT_EQ(ErrorText([&] { list.Delete(-1); }), u"SListIndexError"_qs);
    EXPECT_EQ(Ids(list), before);

    list.SetSorted(false);
    // With two entries, position 2 would be the end of the list; 3 lies beyond it.
    EXPECT_EQ(ErrorText([&] { list.Insert(3, 2); }), u"SListIndexError"_qs);
    EXPECT_EQ(ErrorText([&] { list.PutObject(2, nullptr); }), u"SListIndexError"_qs);
    EXPECT_EQ(Ids(list), before);
}

TEST(IDList, GrowsByItsOwnStepsAndFreesObjectsOnlyWhenOwnedAndDestroyed)
{
    framework::TIDList list;
    std::vector<int32_t> capacities;
    // A capacity is noted only when it changes. It grows by 4 up to 12, then by 16 up to 76, and
    // from there by a quarter rounded down: 76 + 19 = 95, then 95 + 23 = 118.
    for (uint32_t id = 0; id < 100; ++id) {
        list.Add(id);
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
    list.Clear();
    EXPECT_EQ(list.Capacity(), 0);

    int freed = 0;
    {
        framework::TIDList owning(true);
        owning.AddObject(1, new TCounted(freed));
        TCounted* taken = new TCounted(freed);
        owning.AddObject(2, taken);
        owning.Delete(1); // not freed: the caller holds it now
        EXPECT_EQ(freed, 0);
        delete taken;
        owning.AddObject(3, new TCounted(freed));
        // Frees the objects of IDs 1 and 3 but keeps both entries. Their slots must be empty
        // afterwards, or the destructor would free them again and the final count would exceed 4.
        owning.FreeObjects();
        EXPECT_EQ(freed, 3);
        EXPECT_EQ(owning.Count(), 2);
        owning.AddObject(4, new TCounted(freed));
    }
    EXPECT_EQ(freed, 4);
}

} // namespace lists_test
