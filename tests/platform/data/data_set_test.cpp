// The data set's cursor and its fields, on the in-memory data set.
#include "platform/data/memory_data_set.h"

#include <gtest/gtest.h>

// Eof and Bof tell of a move that ran into an end, not just of the position: record 3 of 3 is
// reached with Eof false, and one more Next raises Eof while RecNo stays 3.
TEST(MemoryDataSet, CursorFlagsAtBothEnds)
{
    TMemoryDataSet data;
    data.AddFieldDef(QStringLiteral("N"), ftInteger);
    EXPECT_TRUE(data.Eof() && data.Bof());
    data.Open();
    EXPECT_TRUE(data.Eof() && data.Bof()); // no records
    for (int i = 1; i <= 3; ++i)
        data.AppendRecord({i});
    data.First();
    EXPECT_EQ(data.RecNo(), 1);
    EXPECT_TRUE(data.Bof());
    EXPECT_FALSE(data.Eof());
    // From record 1 a move by 5 would pass the end, so it stops at record 3 and raises Eof.
    data.MoveBy(5);
    EXPECT_EQ(data.RecNo(), 3);
    EXPECT_TRUE(data.Eof());
    // Eof takes no place of its own: going back from it leads to record 2, not 3, and clears the
    // flag.
    data.Prior();
    EXPECT_EQ(data.RecNo(), 2);
    EXPECT_FALSE(data.Eof() || data.Bof());
    data.Next();
    EXPECT_FALSE(data.Eof()); // on the last record, not past it
    data.Next();
    EXPECT_TRUE(data.Eof());
    EXPECT_EQ(data.RecNo(), 3);
    data.Close();
    // Closing drops the records but keeps the field definitions, so the field is still found,
    // without regard to case, and reads as null.
    EXPECT_EQ(data.RecordCount(), 0);
    EXPECT_TRUE(data.FieldByName(QStringLiteral("n")).IsNull());
}

TEST(MemoryDataSet, FieldsInEveryForm)
{
    TMemoryDataSet data;
    data.AddFieldDef(QStringLiteral("Name"));
    data.AddFieldDef(QStringLiteral("Amount"), ftFloat);
    data.AddFieldDef(QStringLiteral("Flag"), ftBoolean);
    // Values go to the fields in the order of their definitions. Records can be added before Open,
    // which then leaves the cursor on the first one.
    data.AppendRecord({QStringLiteral("12"), 2.5, true});
    data.AppendRecord({QVariant(), QVariant(), QVariant()});
    data.Open();
    // The reference belongs to the field, not to a record: after Next the same reference reads the
    // second record.
    const TField& name = data.FieldByName(QStringLiteral("NAME"));
    EXPECT_EQ(name.AsInteger(), 12);
    EXPECT_EQ(name.DisplayLabel(), QStringLiteral("Name"));
    EXPECT_EQ(data.Fields(1).AsString(), QStringLiteral("2.5"));
    EXPECT_TRUE(data.Fields(2).AsBoolean());
    data.Next();
    EXPECT_TRUE(name.IsNull());
    EXPECT_EQ(name.AsString(), QString());
    EXPECT_EQ(data.Fields(1).AsFloat(), 0.0);
    // FindField answers an unknown name with null, FieldByName raises; an index past the last
    // field, here 2, raises a range error.
    EXPECT_EQ(data.FindField(QStringLiteral("none")), nullptr);
    EXPECT_THROW(data.FieldByName(QStringLiteral("none")), EDatabaseError);
    EXPECT_THROW(data.Fields(3), ERangeError);
}

TEST(MemoryDataSet, WritesOnlyInEditOrInsertState)
{
    TMemoryDataSet data;
    data.AddFieldDef(QStringLiteral("Name"));
    data.AddFieldDef(QStringLiteral("N"), ftInteger);
    EXPECT_EQ(data.State(), dsInactive);
    data.Open();
    // AppendRecord stores a complete record by itself and leaves the state at browse, so no Post
    // follows.
    data.AppendRecord({QStringLiteral("a"), 1});
    EXPECT_EQ(data.State(), dsBrowse);
    TField& name = data.FieldByName(QStringLiteral("NAME"));
    EXPECT_THROW(name.SetAsString(QStringLiteral("b")), EDatabaseError);

    data.Edit();
    EXPECT_EQ(data.State(), dsEdit);
    name.SetAsString(QStringLiteral("b"));
    data.Cancel(); // the record as it was
    EXPECT_EQ(name.AsString(), QStringLiteral("a"));
    data.Edit();
    name.SetAsString(QStringLiteral("c"));
    data.Post();
    EXPECT_EQ(data.State(), dsBrowse);
    EXPECT_EQ(name.AsString(), QStringLiteral("c"));

    data.Append();
    EXPECT_EQ(data.State(), dsInsert);
    name.SetAsString(QStringLiteral("d"));
    // A record being inserted already counts before it is posted, so 1 becomes 2 until Cancel
    // takes it away and the cursor returns to the stored record.
    EXPECT_EQ(data.RecordCount(), 2);
    data.Cancel(); // the new record goes
    EXPECT_EQ(data.RecordCount(), 1);
    EXPECT_EQ(name.AsString(), QStringLiteral("c"));
}
