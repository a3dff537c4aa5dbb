// Fetching ahead on a thread of its own, against a cursor of the test's own that hands out
// numbered rows: every row once and in order, a failure after the rows before it, and an
// end before the last row that does not wait for the rest. (No engine is involved, so
// these tests also run under ThreadSanitizer.)
#include "Libs/firebird/fb_read_ahead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace framework;

namespace {

// Rows of RowSize bytes, each starting with its number; FailAt (when not negative) is the
// number of the row whose fetch fails instead.
class TNumberedCursor : public Firebird::IResultSetImpl<TNumberedCursor, Firebird::CheckStatusWrapper>
{
public:
    TNumberedCursor(int ARows, int AFailAt = -1) : Rows(ARows), FailAt(AFailAt) {}

    static constexpr size_t RowSize = 100;
    const int Rows;
    const int FailAt;
    int Fetched = 0; // read by the test only once the fetching thread has ended

    int fetchNext(Firebird::CheckStatusWrapper* status, void* message) override
    {
        const int number = Fetched;
        if (number == FailAt) {
            static const char* const text = "the disk is gone";
            const intptr_t errors[] = {isc_arg_gds, isc_random, isc_arg_string, intptr_t(text), isc_arg_end};
            status->setErrors(errors);
            return Firebird::IStatus::RESULT_ERROR;
        }
        if (number >= Rows)
            return Firebird::IStatus::RESULT_NO_DATA;
        std::memset(message, 0xAB, RowSize);
        std::memcpy(message, &number, sizeof number);
        Fetched = number + 1;
        return Firebird::IStatus::RESULT_OK;
    }

    int fetchPrior(Firebird::CheckStatusWrapper*, void*) override { return Firebird::IStatus::RESULT_ERROR; }
    int fetchFirst(Firebird::CheckStatusWrapper*, void*) override { return Firebird::IStatus::RESULT_ERROR; }
    int fetchLast(Firebird::CheckStatusWrapper*, void*) override { return Firebird::IStatus::RESULT_ERROR; }
    int fetchAbsolute(Firebird::CheckStatusWrapper*, int, void*) override { return Firebird::IStatus::RESULT_ERROR; }
    int fetchRelative(Firebird::CheckStatusWrapper*, int, void*) override { return Firebird::IStatus::RESULT_ERROR; }
    FB_BOOLEAN isEof(Firebird::CheckStatusWrapper*) override { return false; }
    FB_BOOLEAN isBof(Firebird::CheckStatusWrapper*) override { return false; }
    Firebird::IMessageMetadata* getMetadata(Firebird::CheckStatusWrapper*) override { return nullptr; }
    void close(Firebird::CheckStatusWrapper*) override {}
    void setDelayedOutputFormat(Firebird::CheckStatusWrapper*, Firebird::IMessageMetadata*) override {}
    void addRef() override {}
    int release() override { return 1; }
};

// Reads every row the read-ahead gives and checks that each is the next number, whole.
int ReadAll(TFBReadAhead& ahead)
{
    unsigned char row[TNumberedCursor::RowSize];
    int count = 0;
    while (ahead.Next(row)) {
        int number = -1;
        std::memcpy(&number, row, sizeof number);
        EXPECT_EQ(number, count);
        EXPECT_EQ(row[TNumberedCursor::RowSize - 1], 0xAB);
        ++count;
    }
    return count;
}

TEST(FBReadAheadTest, GivesEveryRowOnceAndInOrder)
{
    // None, one, a batch of 64 KB of rows and one more, and many batches.
    for (const int rows : {0, 1, 655, 656, 100000}) {
        TNumberedCursor cursor(rows);
        TFBReadAhead ahead(cursor, TNumberedCursor::RowSize);
        EXPECT_EQ(ReadAll(ahead), rows) << rows << " rows";
        EXPECT_FALSE(ahead.Status().Failed());
        unsigned char row[TNumberedCursor::RowSize];
        EXPECT_FALSE(ahead.Next(row)) << "the end stays the end";
    }
}

TEST(FBReadAheadTest, AFailedFetchEndsTheRowsAfterTheOnesBeforeIt)
{
    TNumberedCursor cursor(5000, 3000);
    TFBReadAhead ahead(cursor, TNumberedCursor::RowSize);
    EXPECT_EQ(ReadAll(ahead), 3000);
    ASSERT_TRUE(ahead.Status().Failed());
    EXPECT_TRUE(ahead.Status().Text().contains(QStringLiteral("the disk is gone")))
        << ahead.Status().Text().toStdString();
}

TEST(FBReadAheadTest, EndingEarlyFetchesNoMoreThanAFewBatchesAhead)
{
    TNumberedCursor cursor(10000000);
    {
        TFBReadAhead ahead(cursor, TNumberedCursor::RowSize);
        unsigned char row[TNumberedCursor::RowSize];
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(ahead.Next(row));
    }
    // The fetcher stops where the reader left it, far from the last row.
    EXPECT_LT(cursor.Fetched, 100000);
}

} // namespace
