// Sorting by column type (integers as signed numbers, floats, dates, date-times, texts),
// the compare event winning, and the filter over any attribute in any letter case.
#include "Libs/gui/support/grid_test_util.h"

#include <gtest/gtest.h>

namespace {

using TValues = std::vector<QString>;

// A grid with one column of the given SQL type and a row per value.
struct TSortGrid : TShownGrid
{
    // The grid gets only a raw pointer to the packet, so ownership stays with Data. The values go
    // into the markup unescaped and must not hold quotes, ampersands or angle brackets.
    TSortGrid(const QString& SQLType, const TValues& Values)
    {
        QString rows;
        // An empty value gives a row with no V attribute at all, so S("") in a test stands for a
        // missing value.
        for (const QString& value : Values)
            rows += value.isEmpty() ? QStringLiteral("<R/>") : QStringLiteral("<R V=\"%1\"/>").arg(value);
        Data = Packet(QStringLiteral("<FIELD name=\"V\" sqltype=\"%1\"/>").arg(SQLType), rows);
        Grid.AssignDatapacket(Data.get());
    }
    // Sorted through the grid's keys; each neighbour pair is in DoCompare's order too.
    TValues Sorted(TSortDirection Direction = sdAscending)
    {
        Grid.SortTree(0, Direction);
        // DoCompare keeps the ascending sign whatever the sort direction, so a descending sort
        // expects results of zero or more. Equal neighbours pass both ways.
        for (int i = 1; i < Grid.RootNodeCount(); ++i) {
            const int32_t result = Grid.DoCompare(Top(i - 1), Top(i), 0);
            EXPECT_TRUE(Direction == sdAscending ? result <= 0 : result >= 0) << "rows " << i - 1 << " and " << i;
        }
        return Column(QStringLiteral("V"));
    }

    std::unique_ptr<TXMLNode> Data;
};

// Decodes UTF-8, which the Cyrillic filter text below needs.
QString S(const char* Text)
{
    return QString::fromUtf8(Text);
}

} // namespace

TEST(VXMLTreeSort, IntegersSortAsSignedNumbersWithEmptyTextAsZero)
{
    // As texts these would run "", "-1", "-20", "100", "7". The missing value counts as 0 and so
    // lands between -1 and 7.
    TSortGrid t(S("integer"), {S("100"), S("-1"), S(""), S("7"), S("-20")});
    EXPECT_EQ(t.Sorted(), (TValues{S("-20"), S("-1"), S(""), S("7"), S("100")}));
    EXPECT_EQ(t.Sorted(sdDescending), (TValues{S("100"), S("7"), S(""), S("-1"), S("-20")}));
    // Beyond 32 bits too.
    TSortGrid big(S("BIGINT"), {S("10000000000"), S("-10000000000"), S("5")});
    // Text order would put "10000000000" before "5", so this also shows that the upper-case type
    // name is taken as a number type.
    EXPECT_EQ(big.Sorted(), (TValues{S("-10000000000"), S("5"), S("10000000000")}));
}

TEST(VXMLTreeSort, FloatsSortAsNumbers)
{
    // Both comma and point work as the decimal separator. Only the end of the list tells numbers
    // from texts: as text, "10" would come before "9.99".
    TSortGrid t(S("double precision"), {S("10"), S("1.5"), S("-2"), S("1,25"), S("9.99")});
    EXPECT_EQ(t.Sorted(), (TValues{S("-2"), S("1,25"), S("1.5"), S("9.99"), S("10")}));
}

TEST(VXMLTreeSort, DatesAndDateTimesSortByTheirValues)
{
    // Text order would be the exact reverse for the three dates, since the day comes first in
    // them. The missing date sorts before them all.
    TSortGrid dates(S("date"), {S("01.02.2020"), S("15.01.2020"), S("31.12.2019"), S("")});
    EXPECT_EQ(dates.Sorted(), (TValues{S(""), S("31.12.2019"), S("15.01.2020"), S("01.02.2020")}));
    // A stamp without a time is accepted and sorts by its day, after 10:00 of the day before.
    TSortGrid stamps(S("timestamp"), {S("01.01.2020 10:00:00"), S("01.01.2020 09:30:00"), S("31.12.2019 23:59:59"),
                                      S("02.01.2020")});
    EXPECT_EQ(stamps.Sorted(), (TValues{S("31.12.2019 23:59:59"), S("01.01.2020 09:30:00"), S("01.01.2020 10:00:00"),
                                        S("02.01.2020")}));
}

TEST(VXMLTreeSort, TextsAndPairsThatDoNotConvertCompareByOrdinal)
{
    // Ordinal order goes by character code: digits, then capitals, then small letters. So "10"
    // comes before "9" and "B" before "a".
    TSortGrid texts(S("varchar(10)"), {S("b"), S("B"), S("a"), S("10"), S("9")});
    EXPECT_EQ(texts.Sorted(), (TValues{S("10"), S("9"), S("B"), S("a"), S("b")}));
    // "x" is no date: it and a date compare as texts, "0" before "x".
    TSortGrid dates(S("date"), {S("x"), S("01.01.2020")});
    EXPECT_EQ(dates.Sorted(), (TValues{S("01.01.2020"), S("x")}));
    // 31 February does not exist, so the pair compares as texts and "1" comes before "3".
    TSortGrid dates2(S("date"), {S("31.02.2020"), S("15.01.2020")});
    EXPECT_EQ(dates2.Sorted(), (TValues{S("15.01.2020"), S("31.02.2020")}));
    // The space keeps "1 000" from converting. As the number 1000 it would follow 2; as text it
    // comes first.
    TSortGrid integers(S("integer"), {S("1 000"), S("2")});
    EXPECT_EQ(integers.Sorted(), (TValues{S("1 000"), S("2")}));
}

TEST(VXMLTreeSort, TheCompareEventWinsAndNegativeColumnsCompareEqual)
{
    TSortGrid t(S("integer"), {S("1"), S("3"), S("2")});
    int calls = 0;
    // B minus A turns the order round, so an ascending sort yields 3, 2, 1. The neighbour check in
    // Sorted goes through this handler too and still sees results of zero or less.
    t.Grid.OnCompareNodes = [&](TVirtualStringTree*, TVirtualNode* A, TVirtualNode* B, int32_t Column,
                                int32_t& Result) {
        ++calls;
        EXPECT_EQ(Column, 0);
        // Descending by value.
        Result = t.Grid.XML(B)->GetAttrI(QStringLiteral("V")) - t.Grid.XML(A)->GetAttrI(QStringLiteral("V"));
    };
    EXPECT_EQ(t.Sorted(), (TValues{S("3"), S("2"), S("1")}));
    EXPECT_GT(calls, 0);
    const int before = calls;
    // The rows hold 3 and 1, yet compare as equal, and the unchanged count shows that the event is
    // not asked for a negative column.
    EXPECT_EQ(t.Grid.DoCompare(t.Top(0), t.Top(2), NoColumn), 0);
    EXPECT_EQ(calls, before);
}

TEST(VXMLTreeSort, SortingKeepsSelectionFocusAndChildren)
{
    TShownGrid t;
    // TREELEVEL nests the rows: 20 and 10 are children of 2, and 1 is a second root row.
    const auto packet = Packet(QStringLiteral("<FIELD name=\"V\" sqltype=\"integer\"/>"),
                               QStringLiteral("<R V=\"2\" TREELEVEL=\"0\"/><R V=\"20\" TREELEVEL=\"1\"/>"
                                              "<R V=\"10\" TREELEVEL=\"1\"/><R V=\"1\" TREELEVEL=\"0\"/>"));
    t.Grid.AssignDatapacket(packet.get());
    // The node pointer is taken before the sort and used after it, so the test also requires that
    // sorting moves nodes and does not recreate them.
    TVirtualNode* two = t.Top(0);
    t.Grid.expand(t.Grid.IndexOf(two, 0));
    t.Grid.SetSelected(two, true);
    t.Grid.SetFocusedNode(two);
    // Setting the header's sort column is enough to sort; SortTree is not called here.
    t.Grid.Header().SetSortColumn(0);
    EXPECT_EQ(t.Column(QStringLiteral("V")), (TValues{S("1"), S("2")}));
    EXPECT_EQ(t.Top(1), two);
    // Children are sorted within their parent: 10 now comes before 20.
    EXPECT_EQ(t.Grid.XML(two->Children[0].get())->GetAttr(QStringLiteral("V")), u"10");
    EXPECT_TRUE(t.Grid.Selected(two));
    EXPECT_EQ(t.Grid.GetSelected(), std::vector<TVirtualNode*>{two});
    EXPECT_EQ(t.Grid.FocusedNode(), two);
    EXPECT_TRUE(t.Grid.isExpanded(t.Grid.IndexOf(two, 0)));
}

TEST(VXMLTreeFilter, RowsPassWhenAnyAttributeContainsTheFilterInAnyCase)
{
    TShownGrid t;
    const auto packet = Packet(QStringLiteral("<FIELD name=\"NAME\"/>"),
                               QStringLiteral("<R NAME=\"Ivanov\" CITY=\"Tver\"/><R NAME=\"Petrov\" CITY=\"Kazan\"/>"
                                              "<R NAME=\"Sidorov\" NOTE=\"перевозка\"/><R NAME=\"Smith\"/>"));
    // The filter is set before the packet is assigned, and the same packet is assigned again after
    // each change. Rows hidden by one filter must stay in the packet for the next one to find.
    t.Grid.Filter = QStringLiteral("VER");
    t.Grid.AssignDatapacket(packet.get());
    // "Tver" is in an attribute that no column shows.
    EXPECT_EQ(t.Column(QStringLiteral("NAME")), (TValues{S("Ivanov")}));
    t.Grid.Filter = QStringLiteral("ov");
    t.Grid.AssignDatapacket(packet.get());
    EXPECT_EQ(t.Column(QStringLiteral("NAME")), (TValues{S("Ivanov"), S("Petrov"), S("Sidorov")}));
    // The note is in small letters, so ignoring case has to work for Cyrillic as well as Latin.
    t.Grid.Filter = S("ПЕРЕВОЗ");
    t.Grid.AssignDatapacket(packet.get());
    EXPECT_EQ(t.Column(QStringLiteral("NAME")), (TValues{S("Sidorov")}));
    t.Grid.Filter.clear();
    t.Grid.AssignDatapacket(packet.get());
    EXPECT_EQ(t.Grid.RootNodeCount(), 4);
    // FilterRecord itself.
    t.Grid.Filter = QStringLiteral("kaz");
    // Indexes in the path start at 0, so R[1] is Petrov of Kazan. The record is tested directly,
    // without assigning the packet again.
    EXPECT_TRUE(t.Grid.FilterRecord(packet->NodebyName(QStringLiteral("ROWDATA/R[1]"), false, QString(), false)));
    EXPECT_FALSE(t.Grid.FilterRecord(packet->NodebyName(QStringLiteral("ROWDATA/R[0]"), false, QString(), false)));
}
