/*
 * Checks an array that keeps its first records inside itself and moves to a heap block when they
 * no longer fit. Most tests compare it directly with a std::vector that holds the expected
 * records. With room for two records inline, the small sizes used here fall on both sides of the
 * move, so that growing, copying, moving and assigning are tried in either state.
 */
#include "html/markup/strings/inline_vector.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The zero defaults are what resize must show in the records it adds, and the comparison lets
// whole arrays be checked at once.
struct TPair
{
    int A = 0;
    int B = 0;
    bool operator==(const TPair&) const = default;
};

using TPairs = TInlineVector<TPair, 2>;

TPairs Counting(int Count)
{
    TPairs v;
    // Each record differs from the others, so a lost, doubled or misplaced one shows in the
    // comparison.
    for (int i = 0; i < Count; ++i)
        v.push_back({i, -i});
    return v;
}

std::vector<TPair> Expected(int Count)
{
    std::vector<TPair> v;
    for (int i = 0; i < Count; ++i)
        v.push_back({i, -i});
    return v;
}

} // namespace

TEST(InlineVector, NoLargerThanAVectorForRecordsOfAPointersSize)
{
    // Holds for a record of two four-byte ints where pointers have eight bytes.
    EXPECT_LE(sizeof(TInlineVector<TPair>), sizeof(std::vector<TPair>));
    EXPECT_LE(sizeof(TInlineVector<TPair, 2>), sizeof(std::vector<TPair>));
}

TEST(InlineVector, GrowsPastItsInlineRoomKeepingTheRecords)
{
    // Up to 2 the records stay inline; 3 is the first count that needs the heap.
    for (int count : {0, 1, 2, 3, 9, 100}) {
        SCOPED_TRACE(count);
        TPairs v = Counting(count);
        EXPECT_EQ(v, Expected(count));
        EXPECT_GE(v.capacity(), v.size());
    }
    // A record of the array itself, appended just when the array moves to a larger block.
    TPairs v = Counting(2);
    // The array is full, so this append moves the records while its argument still refers to the
    // old place. The value must be read before that place is given up.
    v.push_back(v[0]);
    v.push_back(v.back());
    EXPECT_EQ(v, (std::vector<TPair>{{0, 0}, {1, -1}, {0, 0}, {0, 0}}));
}

TEST(InlineVector, ClearKeepsTheBlockForTheNextFill)
{
    TPairs v = Counting(10);
    const TPair* block = v.data();
    const size_t capacity = v.capacity();
    v.clear();
    EXPECT_TRUE(v.empty());
    // Seven records fit the block left over from ten, so neither address nor capacity may change.
    v.assign(7, {5, 5});
    EXPECT_EQ(v.data(), block);
    EXPECT_EQ(v.capacity(), capacity);
    EXPECT_EQ(v, std::vector<TPair>(7, {5, 5}));
}

TEST(InlineVector, CopiesAndMovesInlineAndHeapContents)
{
    for (int count : {0, 1, 2, 5}) {
        SCOPED_TRACE(count);
        TPairs source = Counting(count);
        TPairs copy = source;
        // Appending to the copy must not reach the source; at a count of 2 it also pushes the copy
        // out of its inline room.
        copy.push_back({99, 99});
        EXPECT_EQ(source, Expected(count)) << "a copy shares nothing";

        TPairs moved = std::move(source);
        EXPECT_EQ(moved, Expected(count));
        EXPECT_TRUE(source.empty());
        source.push_back({7, 7}); // the moved-from array is usable
        EXPECT_EQ(source, (std::vector<TPair>{{7, 7}}));

        // Starts with three records on the heap, so the move has to replace a block with either
        // inline or heap contents.
        TPairs target = Counting(3);
        target = std::move(moved);
        EXPECT_EQ(target, Expected(count));
        target = copy;
        EXPECT_EQ(target.size(), size_t(count) + 1);
        const std::vector<TPair> plain = target;
        EXPECT_EQ(plain.back(), (TPair{99, 99}));
    }
}

TEST(InlineVector, ResizePopAndListAssignment)
{
    TPairs v = {{1, 1}, {2, 2}, {3, 3}};
    v.pop_back();
    EXPECT_EQ(v, (std::vector<TPair>{{1, 1}, {2, 2}}));
    v.resize(4);
    // Growing fills the new places with default records, and the first two stay as they were.
    EXPECT_EQ(v, (std::vector<TPair>{{1, 1}, {2, 2}, {0, 0}, {0, 0}}));
    v.resize(1);
    EXPECT_EQ(v.front(), (TPair{1, 1}));
    v = {{8, 8}};
    EXPECT_EQ(v, (std::vector<TPair>{{8, 8}}));
}

// Assigning records from a range replaces the contents, inline and on the heap alike,
// and a range as large as the records asks for no more room than it needs.
TEST(InlineVector, AssignsRecordsFromARange)
{
    const std::vector<TPair> many = Expected(5);
    TPairs v = Counting(1);
    // Grows from inline room to exactly five, with no spare capacity as repeated push_back may
    // leave.
    v.assign(many.data(), many.size());
    EXPECT_EQ(v, many);
    EXPECT_EQ(v.capacity(), 5u);
    v.assign(many.data() + 3, 2);
    EXPECT_EQ(v, (std::vector<TPair>{{3, -3}, {4, -4}}));
    // A count of 0 empties the array, even with a valid pointer.
    v.assign(many.data(), 0);
    EXPECT_TRUE(v.empty());
}
