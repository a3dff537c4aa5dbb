/*
 * Checks TTotalList, which accumulates the rows of a packet and writes total rows among them.
 * TTotalsPacket parses a small packet, finds its field, row and metadata nodes and passes them to
 * Calculate; the total rows go into the same row list, so Read returns data and totals in their
 * final order. WordOver instead asks the list for the value of a single word after Calculate. One
 * test calls Init and then AddRow itself, to look at the accumulated state between rows.
 */
#include "support/qstring_print.h"

#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_totals.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Texts = std::vector<QString>;

// A packet's metadata and rows as the tables hand them to the totals.
struct TTotalsPacket
{
    // Packet owns the whole tree, while Meta, FieldList and RowList merely point into it. Groups
    // stays null without a group attribute, and Calculate then treats the rows as one ungrouped
    // set.
    TTotalsPacket(const QString& Fields, const QString& Rows, const QString& MetaAttributes = QString())
        : Packet(std::make_unique<THtXMLNode>(
              QStringLiteral("<datapacket><metadata %1><fields>%2</fields></metadata><rowdata>%3</rowdata></datapacket>")
                  .arg(MetaAttributes, Fields, Rows)))
    {
        Meta = Packet->NodebyName(u"metadata");
        FieldList = Meta->NodebyName(u"fields");
        RowList = Packet->NodebyName(u"rowdata");
        const QString group = Meta->GetAttr(u"group");
        if (!group.isEmpty())
            Groups = std::make_unique<QStringList>(group.split(u','));
    }

    // Adds rows to RowList and, with correctsum, rewrites values in it, so the tests call it once
    // per packet. HeaderTotals puts a group's totals before its rows; TotalNode, when given,
    // receives the total values as well.
    void Calculate(bool HeaderTotals = false, THtXMLNode* TotalNode = nullptr)
    {
        Totals.Calculate(FieldList, RowList, Meta, TotalNode, Groups.get(), HeaderTotals);
    }

    // Each row as "class:type:" followed by its value of Column; rows without a class as
    // their value alone.
    Texts Read(const QString& Column) const
    {
        Texts texts;
        for (int32_t i = 0; i < RowList->Count(); ++i) {
            const THtXMLNode* row = RowList->GetNode(i);
            const QString value = row->GetAttr(Column);
            // The data rows here have no class, which tells them from total rows. An ungrouped
            // total has an empty type and so reads "total::3".
            texts.push_back(row->HasAttribute(u"class")
                                ? row->GetAttr(u"class") + u':' + row->GetAttr(u"type") + u':' + value
                                : value);
        }
        return texts;
    }

    std::unique_ptr<THtXMLNode> Packet;
    THtXMLNode* Meta = nullptr;
    THtXMLNode* FieldList = nullptr;
    THtXMLNode* RowList = nullptr;
    std::unique_ptr<QStringList> Groups;
    // Declared last and therefore destroyed first, while the nodes and the group list handed to it
    // still exist.
    TTotalList Totals;
};

// The values go into the markup unescaped, so they must not contain quotes, ampersands or angle
// brackets.
QString ValueRows(std::initializer_list<const char16_t*> Values)
{
    QString rows;
    for (const char16_t* value : Values)
        rows += QStringLiteral("<r V=\"%1\"/>").arg(QString::fromUtf16(value));
    return rows;
}

Texts TextsOf(std::initializer_list<const char16_t*> Values)
{
    Texts texts;
    for (const char16_t* value : Values)
        texts.push_back(QString::fromUtf16(value));
    return texts;
}

// The value of one total word over one column of values, read directly from the list.
QString WordOver(const QString& Word, std::initializer_list<const char16_t*> Values)
{
    // The field's own word is sum whatever Word is, so that the column is accumulated; the word
    // under test is then worked out from the same records.
    TTotalsPacket packet(QStringLiteral("<field name=\"V\" total=\"sum\"/>"), ValueRows(Values));
    packet.Calculate();
    // Selects the records that TotalValue reads. Without groups GRecs covers the whole column;
    // get() only lends the pointer, so GRecs remains the owner.
    packet.Totals.XRecs = packet.Totals.GRecs.get();
    return packet.Totals.TotalValue(0, Word);
}

} // namespace

TEST(TotalList, TotalValueOfEachWord)
{
    // The value lists are initialised in place inside the array, so their storage lives as long as
    // the array does. A Case built in a function and returned from it would hold a dangling list.
    struct Case
    {
        const char16_t* Word;
        std::initializer_list<const char16_t*> Values;
        const char16_t* Expected;
    };
    // Empty texts count for count(*), but not for count(distinct) or min. An unknown word with
    // brackets or a plus gives 0, whereas other unknown text is a label and gives nothing. Times
    // add up without wrapping at a day: 20:00 + 10:00 = 30:00:00.
    const Case cases[] = {
        {u"avg", {u"1", u"2", u"6"}, u"3"},
        {u"sum", {u"1.5", u"2,25"}, u"3.75"},
        {u"sum", {u"0.1", u"0.2"}, u"0.3"}, // the shortest text, not 0.30000000000000004
        {u"sum", {u"1e+2", u"-1.5e1"}, u"85"},
        {u"sum", {u"0000000000000000000000000000000000000000000000000000000000000000000001.5", u"1"}, u"2.5"},
        {u"max", {u"3", u"-7", u"12"}, u"12"},
        {u"min", {u"3", u"-7", u"12"}, u"-7"},
        {u"min", {u"", u"5", u"7"}, u"5"}, // an empty first row does not make the minimum 0
        {u"count(*)", {u"a", u"", u"b"}, u"3"},
        {u"count(distinct)", {u"a", u"b", u"a"}, u"2"},
        {u"count(distinct)", {u"a", u"A", u" a ", u""}, u"1"}, // trimmed, and compared ignoring case
        {u"x(y)", {u"1"}, u"0"},
        {u"a+b", {u"1"}, u"0"},
        {u"Total:", {u"1"}, u""}, // labels are written by the rows, not by TotalValue
        {u"SUM", {u"1"}, u""},    // the words are case-sensitive: this is a label
        // A value that is no number is left out, as an empty one is; the rest still counts.
        {u"sum", {u"12", u"n/a", u"5"}, u"17"},
        {u"sum", {u"12", u"1:2:3:4", u"5"}, u"17"},
        {u"min", {u"abc", u"5", u"7"}, u"5"},
        {u"max", {u"-3", u"x", u"7"}, u"7"},
        {u"sum", {u"1:30", u"2:15"}, u"3:45:00"},
        {u"sum", {u"20:00", u"10:00"}, u"30:00:00"}, // a day's worth of hours is kept
        {u"count(*)", {u"1:30", u"2:15"}, u"2"},       // counts stay numbers in a time column
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordOver(QString::fromUtf16(c.Word), c.Values), QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Word).toStdString() << " over " << c.Values.size() << " values";
}

TEST(TotalList, TotalRowWritesLabelsTimesAndTrimmedNumbers)
{
    // N sums 0.25 twice and H averages 0.4 and 0.6; both come out as ".5", because "#.##" writes
    // no zero before the point. Z sums to 0, for which that format leaves an empty text. T adds
    // 1:30 and 2:15 and is written as a time.
    TTotalsPacket packet(QStringLiteral("<field name=\"L\" total=\"Total:\"/><field name=\"N\" total=\"sum\"/>"
                                        "<field name=\"Z\" total=\"sum\"/><field name=\"H\" total=\"avg\"/>"
                                        "<field name=\"T\" total=\"sum\"/><field name=\"E\" total=\"x(y)\"/>"
                                        "<field name=\"Q\"/>"),
                         QStringLiteral("<r L=\"a\" N=\"0.25\" Z=\"0\" H=\"0.4\" T=\"1:30\" E=\"1\" Q=\"1\"/>"
                                        "<r L=\"b\" N=\"0.25\" Z=\"0\" H=\"0.6\" T=\"2:15\" E=\"1\" Q=\"1\"/>"));
    THtXMLNode totalNode;
    totalNode.Name = QStringLiteral("T");
    packet.Calculate(false, &totalNode);
    // Two data rows and the total row that Calculate appended to the same list.
    ASSERT_EQ(packet.RowList->Count(), 3);
    const THtXMLNode* total = packet.RowList->GetNode(2);
    EXPECT_EQ(total->GetAttr(u"class"), u"total"_qs);
    EXPECT_TRUE(total->HasAttribute(u"type"));
    EXPECT_EQ(total->GetAttr(u"L"), u"Total:"_qs);
    EXPECT_EQ(total->GetAttr(u"N"), u".5"_qs);
    EXPECT_EQ(total->GetAttr(u"Z"), u""_qs);
    EXPECT_EQ(total->GetAttr(u"H"), u".5"_qs);
    EXPECT_EQ(total->GetAttr(u"T"), u"3:45:00"_qs);
    EXPECT_EQ(total->GetAttr(u"E"), u""_qs); // 0 under "#.##"
    // A missing attribute and an empty one look alike through GetAttr, so HasAttribute is needed
    // to show that a field without a total word gets no value.
    EXPECT_FALSE(total->HasAttribute(u"Q"));
    // The total node receives every value the row got.
    EXPECT_EQ(totalNode.GetAttr(u"L"), u"Total:"_qs);
    EXPECT_EQ(totalNode.GetAttr(u"T"), u"3:45:00"_qs);
    EXPECT_FALSE(totalNode.HasAttribute(u"Q"));
}

TEST(TotalList, PrecisionRoundsBeforeSummingAndCorrectsumAdjustsTheLastValue)
{
    struct Case
    {
        const char16_t* Attributes;
        std::initializer_list<const char16_t*> Values;
        std::initializer_list<const char16_t*> Expected; // the rows' values, then the total
    };
    // With precision 2, 1.004 + 2.004 is summed as 1 + 2 = 3; the unreadable precision "x" rounds
    // nothing, and 3.008 shows as 3.01. With correctsum, 0.333 + 0.333 + 0.334 keeps its total of
    // 1 while the rounded values give 0.99, so the missing 0.01 turns 0.334 into 0.34. The 0 after
    // it is passed over. For 0.25 and 0.5 rounding changes nothing, and neither value is touched.
    const Case cases[] = {
        // Without correctsum the total is the sum of the rounded values.
        {u"precision=\"2\"", {u"1.004", u"2.004"}, {u"1.004", u"2.004", u"total::3"}},
        {u"precision=\"1\"", {u"1.26", u"1.26"}, {u"1.26", u"1.26", u"total::2.6"}},
        {u"precision=\"0\"", {u"1.4", u"1.4", u"1.4"}, {u"1.4", u"1.4", u"1.4", u"total::3"}},
        // With it the total stays, and the last non-zero value takes the difference.
        {u"precision=\"2\" correctsum=\"1\"",
         {u"0.333", u"0.333", u"0.334", u"0"},
         {u"0.333", u"0.333", u"0.34", u"0", u"total::1"}},
        {u"precision=\"2\" correctsum=\"1\"", {u"0.25", u"0.5"}, {u"0.25", u"0.5", u"total::.75"}},
        {u"precision=\"x\"", {u"1.004", u"2.004"}, {u"1.004", u"2.004", u"total::3.01"}},
    };
    // A new packet for each case, since correctsum writes into the rows.
    for (const Case& c : cases) {
        TTotalsPacket packet(QStringLiteral("<field name=\"V\" total=\"sum\" %1/>").arg(QString::fromUtf16(c.Attributes)),
                             ValueRows(c.Values));
        packet.Calculate();
        // Comparing the whole column shows which row was adjusted as well as what the total
        // became.
        EXPECT_EQ(packet.Read(QStringLiteral("V")), TextsOf(c.Expected)) << QString::fromUtf16(c.Attributes).toStdString();
    }
}

TEST(TotalList, PrecisionActsOnlyWhereTotalsGoAtTheEnd)
{
    // The first group's totals go before the second group: its sum is not rounded.
    TTotalsPacket packet(QStringLiteral("<field name=\"G\"/><field name=\"V\" total=\"sum\" precision=\"1\"/>"),
                         QStringLiteral("<r G=\"a\" V=\"1.26\"/><r G=\"a\" V=\"1.26\"/>"
                                        "<r G=\"b\" V=\"1.26\"/><r G=\"b\" V=\"1.26\"/>"),
                         QStringLiteral("group=\"G\""));
    // Both groups hold 1.26 twice. The totals of b stand at the end, so its values are rounded
    // first, 1.3 + 1.3 = 2.6; those of a give the plain 2.52.
    packet.Calculate();
    EXPECT_EQ(packet.Read(QStringLiteral("V")), (Texts{u"1.26"_qs, u"1.26"_qs, u"total:group_totals:2.52"_qs, u"1.26"_qs,
                                                       u"1.26"_qs, u"total:group_totals:2.6"_qs}));
}

TEST(TotalList, CorrectsumAdjustsOnceWhenAWholeSetRowFollows)
{
    TTotalsPacket packet(QStringLiteral("<field name=\"G\"/><field name=\"V\" total=\"sum\" precision=\"2\" correctsum=\"1\"/>"),
                         QStringLiteral("<r G=\"a\" V=\"0.333\"/><r G=\"a\" V=\"0.333\"/><r G=\"a\" V=\"0.334\"/>"),
                         QStringLiteral("group=\"G\" alltotals=\"true\""));
    // Three times 0.33 is 0.99, so the last value takes 0.01 and becomes 0.34. The group's total
    // row and the total_all row both follow it; applying the difference for both would give 0.35.
    packet.Calculate();
    EXPECT_EQ(packet.Read(QStringLiteral("V")), (Texts{u"0.333"_qs, u"0.333"_qs, u"0.34"_qs, u"total:group_totals:1"_qs,
                                                       u"total_all::1"_qs}));
}

TEST(TotalList, GroupTotalsAfterEachGroupAndAtTheEnd)
{
    // total and total2 are two levels, so a group gets two total rows. total_all replaces the word
    // of either level in the whole-set rows, which makes them show the maximum of V.
    const QString fields = QStringLiteral("<field name=\"REGION\" total=\"Sum\"/>"
                                          "<field name=\"V\" total=\"sum\" total2=\"count(*)\" total_all=\"max\"/>"
                                          "<field name=\"C\" total=\"count(distinct)\"/>");
    // REGION has groups of two, one and one rows, so the count(*) rows read 2, 1 and 1.
    const QString rows = QStringLiteral("<r REGION=\"n\" V=\"1\" C=\"x\"/><r REGION=\"n\" V=\"2\" C=\"y\"/>"
                                        "<r REGION=\"s\" V=\"4\" C=\"x\"/><r REGION=\"w\" V=\"8\" C=\"z\"/>");
    struct Case
    {
        const char16_t* Meta;
        std::initializer_list<const char16_t*> Expected;
    };
    // In the alltotals case both whole-set rows show the maximum 8, not the sum 15 and the count
    // 4, and the second has the class total_all in place of total2. With totaltypes="x" no row is
    // accumulated; the total rows are still written, their zeros as empty text.
    const Case cases[] = {
        {u"group=\"REGION\"",
         {u"1", u"2", u"total:group_totals:3", u"total2:group_totals:2", u"4", u"total:group_totals:4",
          u"total2:group_totals:1", u"8", u"total:group_totals:8", u"total2:group_totals:1"}},
        // "false" drops the last group's totals only.
        {u"group=\"REGION\" totals=\"false\"",
         {u"1", u"2", u"total:group_totals:3", u"total2:group_totals:2", u"4", u"total:group_totals:4",
          u"total2:group_totals:1", u"8"}},
        // The whole-set rows read total_all where a field has it; the last becomes "total_all".
        {u"group=\"REGION\" totals=\"false\" alltotals=\"true\"",
         {u"1", u"2", u"total:group_totals:3", u"total2:group_totals:2", u"4", u"total:group_totals:4",
          u"total2:group_totals:1", u"8", u"total::8", u"total_all::8"}},
        // Without groups the rows go at the end with no type.
        {u"", {u"1", u"2", u"4", u"8", u"total::15", u"total2::4"}},
        // Only rows of the given TYPE count; none of them has one.
        {u"totaltypes=\"x\"", {u"1", u"2", u"4", u"8", u"total::", u"total2::"}},
    };
    for (const Case& c : cases) {
        TTotalsPacket packet(fields, rows, QString::fromUtf16(c.Meta));
        packet.Calculate();
        EXPECT_EQ(packet.Read(QStringLiteral("V")), TextsOf(c.Expected)) << QString::fromUtf16(c.Meta).toStdString();
    }
}

TEST(TotalList, CountDistinctCountsTheGroupsOwnValuesAndAllValuesOverall)
{
    TTotalsPacket packet(QStringLiteral("<field name=\"G\"/><field name=\"C\" total=\"count(distinct)\"/>"),
                         QStringLiteral("<r G=\"a\" C=\"x\"/><r G=\"a\" C=\"y\"/><r G=\"b\" C=\"x\"/>"
                                        "<r G=\"b\" C=\"x\"/><r G=\"c\" C=\"z\"/>"),
                         QStringLiteral("group=\"G\" alltotals=\"true\""));
    // Group b has x twice and counts 1. The whole set holds x, y and z and counts 3, not 2 + 1 + 1
    // = 4, so the overall figure cannot be had by adding up the groups.
    packet.Calculate();
    EXPECT_EQ(packet.Read(QStringLiteral("C")),
              (Texts{u"x"_qs, u"y"_qs, u"total:group_totals:2"_qs, u"x"_qs, u"x"_qs, u"total:group_totals:1"_qs, u"z"_qs,
                     u"total:group_totals:1"_qs, u"total_all::3"_qs}));
}

TEST(TotalList, TypesHeaderTotalsAndUnreadableValues)
{
    // Rows of TYPE "group" are never accumulated; an unreadable value is left out of its
    // group's and the overall sums, and the values after it still count.
    TTotalsPacket packet(QStringLiteral("<field name=\"G\"/><field name=\"V\" total=\"sum\" total_all=\"sum\"/>"),
                         QStringLiteral("<r G=\"a\" V=\"100\" TYPE=\"group\"/><r G=\"a\" V=\"12\"/><r G=\"a\" V=\"abc\"/>"
                                        "<r G=\"a\" V=\"5\"/><r G=\"b\" V=\"1\"/><r G=\"b\" V=\"2\"/>"),
                         QStringLiteral("group=\"G\" alltotals=\"true\""));
    // With HeaderTotals a group's totals stand before its first row, while the whole-set row stays
    // at the end. Group a gives 12 + 5 = 17, without the 100 of the TYPE "group" row; that row
    // stays in the list all the same. Overall it is 17 + 3 = 20.
    packet.Calculate(true);
    EXPECT_EQ(packet.Read(QStringLiteral("V")),
              (Texts{u"total:group_totals:17"_qs, u"100"_qs, u"12"_qs, u"abc"_qs, u"5"_qs, u"total:group_totals:3"_qs,
                     u"1"_qs, u"2"_qs, u"total_all::20"_qs}));
}

TEST(TotalList, NothingWithoutATotalAndNoWholeSetRowWithoutALevel)
{
    // action "%..." switches the totals on, but rows come only from fields with a level word.
    TTotalsPacket packet(QStringLiteral("<field name=\"V\" action=\"%x\" total_all=\"sum\"/>"), ValueRows({u"1", u"2"}),
                         QStringLiteral("alltotals=\"true\""));
    // Both rows are accumulated, but total_all names no level. No total row is added, so alltotals
    // has no last total row to mark as total_all.
    packet.Calculate();
    EXPECT_TRUE(packet.Totals.HasTotals);
    EXPECT_EQ(packet.Totals.AllCount, 2);
    EXPECT_EQ(packet.Read(QStringLiteral("V")), (Texts{u"1"_qs, u"2"_qs})); // no data row turned into a total

    // total2 by itself does not switch the totals on, and the list keeps its one row.
    TTotalsPacket plain(QStringLiteral("<field name=\"V\" total2=\"sum\"/>"), ValueRows({u"1"}));
    plain.Calculate();
    EXPECT_FALSE(plain.Totals.HasTotals);
    EXPECT_EQ(plain.RowList->Count(), 1);
}

TEST(TotalList, GroupValueAndStateAsXML)
{
    TTotalsPacket packet(QStringLiteral("<field name=\"A\"/><field name=\"B\" total=\"sum\"/>"),
                         QStringLiteral("<r A=\"1\" B=\"2\"/><r A=\"3\" B=\"4\"/>"));
    const QStringList groups{QStringLiteral("A"), QStringLiteral("B")};
    // Init supplies the fields, rows and groups without accumulating anything, so GroupValue can
    // be asked before a row is added.
    packet.Totals.Init(packet.FieldList, packet.RowList, &groups, packet.Meta);
    // The values of the group fields are joined with a bar. Index -1 reads the first row, and the
    // index after the last row gives an empty text.
    EXPECT_EQ(packet.Totals.GroupValue(-1), u"1|2"_qs);
    EXPECT_EQ(packet.Totals.GroupValue(1), u"3|4"_qs);
    EXPECT_EQ(packet.Totals.GroupValue(2), u""_qs);
    // Adding the second row alone shows which row was read: COUNT becomes 1 and B sums to 4, not
    // 2.
    packet.Totals.AddRow(1);
    const auto list = packet.Totals.AsHtXML(QStringLiteral("T"));
    EXPECT_EQ(list->GetAttr(u"COUNT"), u"1"_qs);
    EXPECT_EQ(list->GetAttr(u"HASTOTALS"), u"1"_qs);
    EXPECT_EQ(list->GetAttr(u"FIRSTROW"), u"0"_qs);
    // Record 1 belongs to B, the second field; the sum of A would be 3 at this point.
    const auto rec = packet.Totals.GRecs->GetRec(1)->AsHtXML(QStringLiteral("R"));
    EXPECT_EQ(rec->GetAttr(u"VSUM"), u"4"_qs);
    EXPECT_EQ(rec->GetAttr(u"INCORRECT"), u"0"_qs);
    // The record's average follows its values: 4, then (4 + 2) / 2.
    EXPECT_EQ(rec->GetAttr(u"VAVG"), u"4"_qs);
    packet.Totals.AddRow(0);
    EXPECT_EQ(packet.Totals.GRecs->GetRec(1)->AsHtXML(QStringLiteral("R"))->GetAttr(u"VAVG"), u"3"_qs);
}

TEST(TotalList, LongValuesAndManyDistinctValues)
{
    QString rows;
    // V differs in all 10000 rows. The first thirty also have a W of 10001 characters that differ
    // in the last one alone, 0, 1 or 2, so a comparison has to read to the end to find three
    // distinct values. The rows without W add none.
    for (int i = 0; i < 10000; ++i)
        rows += i < 30 ? QStringLiteral("<r V=\"%1\" W=\"%2\"/>").arg(i).arg(QString(10000, u'7') + QString::number(i % 3))
                       : QStringLiteral("<r V=\"%1\"/>").arg(i);
    TTotalsPacket packet(QStringLiteral("<field name=\"V\" total=\"count(distinct)\"/>"
                                        "<field name=\"W\" total=\"count(distinct)\" total2=\"max\"/>"),
                         rows);
    packet.Calculate();
    // The total rows follow the data, so index 10000 is the first of them. total2 on W brings a
    // second one, which makes 10002 rows.
    const THtXMLNode* total = packet.RowList->GetNode(10000);
    EXPECT_EQ(total->GetAttr(u"V"), u"10000"_qs);
    EXPECT_EQ(total->GetAttr(u"W"), u"3"_qs);
    EXPECT_EQ(packet.RowList->Count(), 10002);
}
