// The grid from DATAPACKET row sets: columns from the field list, column types from
// sqltype, rows of a packet, the header as XML, and who frees which row set.
#include "Libs/gui/support/grid_test_util.h"

#include "Libs/services/data/data_packet.h"
#include "Libs/services/support/memory_query.h"
#include "support/qstring_print.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

using framework::TVXMLTree;

namespace {

// Many tests count on these two rows: "one" is top-level row 0 and "two" is row 1.
const QString TwoRows = QStringLiteral("<R ID=\"1\" NAME=\"one\"/><R ID=\"2\" NAME=\"two\"/>");

// A row set whose destructor is counted.
class TCountedRows : public TXMLNode
{
public:
    // Freed is held by reference and must outlive the row set, which may be destroyed as late as
    // the grid that took it over.
    explicit TCountedRows(const QString& Code, int& Freed) : fFreed(Freed)
    {
        // ParseXML takes its position by reference, so it needs a variable; parsing starts at the
        // beginning of the text.
        int pos = 0;
        ParseXML(Code, pos);
    }
    ~TCountedRows() override { ++fFreed; }

private:
    int& fFreed;
};

// Counts the watched objects freed.
struct TFreeCount : TFreeObserver
{
    void ObjectFreed(TObjectBase*) override { ++Freed; }
    int Freed = 0;
};

// A select of amounts and days as the database layer writes it: its packet.
std::unique_ptr<TXMLNode> SelectedPacket()
{
    // The query ends with this function, while the packet returned goes on by itself.
    TMemoryQuery query;
    query.AddColumn(QStringLiteral("AMOUNT"), ftFloat);
    query.AddColumn(QStringLiteral("DAY"), ftDate);
    // The values are chosen so that order by text and order by type differ. As text 989.14 comes
    // before 99.61, and the dates would run 01.01.2023, 01.02.2022, 15.06.2021, the reverse of
    // their real order.
    query.Rows = {{990.95, EncodeDate(2022, 2, 1)}, {99.61, EncodeDate(2023, 1, 1)}, {989.14, EncodeDate(2021, 6, 15)}};
    return framework::QueryToXMLPacket(query, 0);
}

} // namespace

TEST(VXMLTreePackets, BothFieldSpellingsGiveTheSameColumns)
{
    const auto lower = Packet(QStringLiteral("<FIELD name=\"ID\" caption=\"Number\"/><FIELD name=\"NAME\" caption=\"Name\"/>"),
                              TwoRows);
    const auto upper = Packet(QStringLiteral("<FIELD NAME=\"ID\" CAPTION=\"Number\"/><FIELD NAME=\"NAME\" CAPTION=\"Name\"/>"),
                              TwoRows);
    TShownGrid a;
    TShownGrid b;
    a.Grid.AssignDatapacket(lower.get());
    b.Grid.AssignDatapacket(upper.get());
    // The header as XML covers hint, caption, position and width of both columns in one
    // comparison; the checks below pin the actual values for one grid.
    EXPECT_EQ(a.Grid.HeadertoXML(), b.Grid.HeadertoXML());
    TVirtualTreeColumns& columns = a.Grid.Header().Columns();
    ASSERT_EQ(columns.Count(), 2);
    EXPECT_EQ(columns[0]->Hint(), u"ID");
    EXPECT_EQ(columns[0]->Text(), u"Number");
    EXPECT_EQ(columns[1]->Hint(), u"NAME");
    EXPECT_EQ(columns[1]->Text(), u"Name");
    // The first column gets a width of 200 and the next one 100, though the field list gives no
    // widths.
    EXPECT_EQ(columns[0]->Width(), 200);
    EXPECT_EQ(columns[1]->Width(), 100);
    EXPECT_EQ(columns[1]->Position(), 1);
    // The field list itself received the header's attributes.
    const TXMLNode* field = lower->NodebyName(QStringLiteral("METADATA/FIELDS/FIELD"), false, QString(), false);
    ASSERT_NE(field, nullptr);
    // Assigning a packet is not read-only: the caller's FIELD elements gain the attributes the
    // header is read from.
    EXPECT_EQ(field->GetAttr(QStringLiteral("HINT")), u"ID");
    EXPECT_EQ(field->GetAttr(QStringLiteral("WIDTH")), u"200");
    // The rows are the packet's own.
    ASSERT_EQ(a.Grid.RootNodeCount(), 2);
    // The same node, not a copy, so the packet has to live as long as the grid is to show its
    // rows.
    EXPECT_EQ(a.Grid.Rows, lower->Nodes().NodebyName(QStringLiteral("ROWDATA")));
    EXPECT_EQ(a.Grid.XML(a.Top(1))->GetAttr(QStringLiteral("NAME")), u"two");
    EXPECT_EQ(a.Grid.GetText(a.Top(1), 1), u"two");
}

TEST(VXMLTreePackets, AFieldListDirectlyUnderTheNodeWins)
{
    // The list inside METADATA comes first in the text, so the direct one does not win by its
    // place in the document.
    const auto packet = TXMLNode::CreateDoc(QStringLiteral(
        "<DATAPACKET><METADATA><FIELDS><FIELD name=\"META\"/></FIELDS></METADATA>"
        "<FIELDS><FIELD name=\"DIRECT\"/><FIELD name=\"SECOND\"/></FIELDS><ROWDATA><R DIRECT=\"d\"/></ROWDATA></DATAPACKET>"));
    TShownGrid t;
    t.Grid.AssignDatapacket(packet.get());
    // Two columns rather than three: the lists are not merged.
    ASSERT_EQ(t.Grid.Header().Columns().Count(), 2);
    EXPECT_EQ(t.Grid.FieldName(0), u"DIRECT");
    EXPECT_EQ(t.Grid.GetText(t.Top(0), 0), u"d");
}

TEST(VXMLTreePackets, APacketWithoutFieldsChangesNothing)
{
    TShownGrid t;
    const auto first = Packet(QStringLiteral("<FIELD name=\"ID\"/>"), TwoRows);
    t.Grid.AssignDatapacket(first.get());
    // This packet does have a row, so the test shows that a missing field list stops the row load
    // as well as the new header.
    const auto bare = TXMLNode::CreateDoc(QStringLiteral("<DATAPACKET><ROWDATA><R ID=\"9\"/></ROWDATA></DATAPACKET>"));
    t.Grid.AssignDatapacket(bare.get());
    EXPECT_EQ(t.Grid.Header().Columns().Count(), 1);
    EXPECT_EQ(t.Grid.RootNodeCount(), 2);
    // Rows still points into the first packet, which therefore has to outlive the second
    // assignment.
    EXPECT_EQ(t.Grid.Rows, first->Nodes().NodebyName(QStringLiteral("ROWDATA")));
}

TEST(VXMLTreePackets, TypesComeFromSqlTypeWordsComparedExactly)
{
    const auto packet = Packet(QStringLiteral("<FIELD name=\"I\" sqltype=\"integer\"/>"
                                              "<FIELD name=\"B\" sqltype=\"BIGINT\"/>"
                                              "<FIELD name=\"F\" sqltype=\"double precision\"/>"
                                              "<FIELD name=\"D\" sqltype=\"date\"/>"
                                              "<FIELD name=\"T\" sqltype=\"time\"/>"
                                              "<FIELD name=\"S\" sqltype=\"timestamp\"/>"
                                              "<FIELD name=\"V\" sqltype=\"varchar(40)\"/>"
                                              "<FIELD name=\"U\" sqltype=\"INTEGER\"/>"),
                               QStringLiteral("<R I=\"1\"/>"));
    TShownGrid t;
    t.Grid.AssignDatapacket(packet.get());
    // In the order of the fields above. BIGINT in capitals is known while INTEGER in capitals is
    // not, and an unknown word gives a string column, as varchar(40) does.
    const TFieldType expected[] = {ftInteger, ftInteger, ftFloat, ftDate, ftTime, ftDateTime, ftString, ftString};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(t.Grid.FieldTypes[size_t(i)], expected[i]) << "column " << i;
    // The entry after the last column has no type.
    EXPECT_EQ(t.Grid.FieldTypes[8], ftUnknown);
    // Float columns are right-aligned; the others keep their alignment.
    EXPECT_EQ(t.Grid.Header().Columns()[2]->Alignment(), taRightJustify);
    EXPECT_EQ(t.Grid.Header().Columns()[0]->Alignment(), taLeftJustify);
    // The header XML names the float, date and date-time types only.
    const QString xml = t.Grid.HeadertoXML();
    EXPECT_TRUE(xml.contains(QStringLiteral("TYPE=\"float\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("TYPE=\"date\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("TYPE=\"dateTime\""))) << xml.toStdString();
    // Three in total, so the integer, time and string columns are written without a TYPE
    // attribute.
    EXPECT_EQ(xml.count(QStringLiteral("TYPE=")), 3);
}

TEST(VXMLTreePackets, TypesMatchFieldNamesInAnyCaseAndAreResetByEachTopLevelLoad)
{
    TShownGrid t;
    // The first hint differs from the packet's field name in case and carries a format; neither
    // may hinder the match.
    t.Grid.XMLtoHeader(QStringLiteral("<HEADER><C HINT=\"amount(0.0)\" WIDTH=\"80\"/><C HINT=\"x\" WIDTH=\"80\"/></HEADER>"));
    const auto typed = Packet(QStringLiteral("<FIELD name=\"AMOUNT\" sqltype=\"double precision\"/>"),
                              QStringLiteral("<R amount=\"2\"/>"));
    // Just the ROWDATA node is passed: the types are found through its parent, the packet.
    t.Grid.LoadfromXML(typed->Nodes().NodebyName(QStringLiteral("ROWDATA")), nullptr);
    EXPECT_EQ(t.Grid.FieldTypes[0], ftFloat);
    // A row set without a parent leaves the types as they are.
    t.Grid.LoadfromXML(new TXMLNode(QStringLiteral("<ROWDATA><R amount=\"3\"/></ROWDATA>")), nullptr);
    // ftFloat is left over from the load before, since this row set has no parent to look for a
    // field list in.
    EXPECT_EQ(t.Grid.FieldTypes[0], ftFloat);
    // A parent without the field resets them.
    const auto untyped = Packet(QStringLiteral("<FIELD name=\"OTHER\" sqltype=\"integer\"/>"), QStringLiteral("<R/>"));
    t.Grid.LoadfromXML(untyped->Nodes().NodebyName(QStringLiteral("ROWDATA")), nullptr);
    // The packet's field list names OTHER alone. No column matches it, and the old ftFloat must
    // not survive, or the new rows would be formatted and sorted as numbers.
    EXPECT_EQ(t.Grid.FieldTypes[0], ftUnknown);
}

TEST(VXMLTreePackets, ColumnsFromIndex101HaveNoType)
{
    // 103 fields give the columns 0 to 102: the last one with a type, at index 100, and two beyond
    // it.
    QString fields;
    for (int i = 0; i < 103; ++i)
        fields += QStringLiteral("<FIELD name=\"C%1\" sqltype=\"integer\"/>").arg(i);
    // 10 stands before 9, which is the ascending order as text; a numeric sort has to swap the
    // rows.
    const auto packet = Packet(fields, QStringLiteral("<R C100=\"10\" C101=\"10\"/><R C100=\"9\" C101=\"9\"/>"));
    TShownGrid t;
    t.Grid.AssignDatapacket(packet.get());
    ASSERT_EQ(t.Grid.Header().Columns().Count(), 103);
    EXPECT_EQ(t.Grid.ColumnType(100), ftInteger);
    EXPECT_EQ(t.Grid.ColumnType(101), ftUnknown);
    EXPECT_EQ(t.Grid.ColumnType(102), ftUnknown);
    // Column 101 shows its text as it is; column 100 formats it.
    EXPECT_EQ(t.Grid.GetText(t.Top(0), 101), u"10");
    EXPECT_EQ(t.Grid.GetText(t.Top(0), 100).trimmed(), u"10");
    // The formatted text differs from the bare "10" by the blanks trimmed above, which shows that
    // the default integer pattern was applied.
    EXPECT_NE(t.Grid.GetText(t.Top(0), 100), u"10");
    // Column 101 compares as text ("10" before "9"), column 100 as numbers.
    t.Grid.SortTree(101, sdAscending);
    EXPECT_EQ(t.Column(QStringLiteral("C101")), (std::vector<QString>{QStringLiteral("10"), QStringLiteral("9")}));
    t.Grid.SortTree(100, sdAscending);
    // The sort before this left 10 first, so this order can only come from comparing numbers.
    EXPECT_EQ(t.Column(QStringLiteral("C100")), (std::vector<QString>{QStringLiteral("9"), QStringLiteral("10")}));
}

TEST(VXMLTreePackets, SQLChildMarksTopLevelNodesAsHavingChildrenToCome)
{
    const auto packet = Packet(QStringLiteral("<FIELD name=\"ID\"/>"), TwoRows);
    TShownGrid t;
    t.Grid.AssignDatapacket(packet.get());
    EXPECT_FALSE(t.Top(0)->HasChildren);
    // The model has to agree with the node, since a view asks the model whether to offer
    // expanding.
    EXPECT_FALSE(t.Grid.model()->hasChildren(t.Grid.IndexOf(t.Top(0), 0)));

    t.Grid.SetSQLChildText(QStringLiteral("select * from children where parent = :ID"));
    // The mark is set while rows are loaded, so the packet is assigned again after the SQL has
    // been set.
    t.Grid.AssignDatapacket(packet.get());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(t.Top(i)->HasChildren);
        // Initialized is set along with the mark, while the list of children stays empty until
        // something loads rows below the node.
        EXPECT_TRUE(t.Top(i)->Initialized);
        EXPECT_TRUE(t.Top(i)->Children.empty());
        EXPECT_TRUE(t.Grid.model()->hasChildren(t.Grid.IndexOf(t.Top(i), 0)));
    }
    // Loads below a node mark nothing.
    const auto children = TXMLNode::CreateDoc(QStringLiteral("<ROWDATA><R ID=\"11\"/></ROWDATA>"));
    t.Grid.LoadfromXML(children.get(), t.Top(0));
    // Fatal, because the next line reads the first child.
    ASSERT_EQ(t.Top(0)->Children.size(), 1u);
    EXPECT_FALSE(t.Top(0)->Children[0]->HasChildren);
}

TEST(VXMLTreePackets, MultilineHtmlMarksEveryLoadedNode)
{
    const auto packet = Packet(QStringLiteral("<FIELD name=\"ID\"/>"), TwoRows);
    TShownGrid t;
    // Multiline alone marks nothing; it takes effect together with SetHTML below.
    t.Grid.SetHTMLMultiline(true);
    t.Grid.AssignDatapacket(packet.get());
    EXPECT_FALSE(t.Top(0)->MultiLine) << "HTML is off";
    t.Grid.SetHTML(true);
    // The nodes are marked as they are loaded, so switching HTML on calls for another load before
    // the flags are checked.
    t.Grid.AssignDatapacket(packet.get());
    EXPECT_TRUE(t.Top(0)->MultiLine);
    EXPECT_TRUE(t.Top(1)->MultiLine);
}

TEST(VXMLTreePackets, AfterLoadFiresAndAutomaticSortingIsOnAfterEveryLoad)
{
    // The rows come as b, c, a, so neither sorted order checked below can be the order of loading.
    const auto packet = Packet(QStringLiteral("<FIELD name=\"NAME\"/>"),
                               QStringLiteral("<R NAME=\"b\"/><R NAME=\"c\"/><R NAME=\"a\"/>"));
    TShownGrid t;
    int loads = 0;
    // Runs inside the load: a handler sees the new rows still unsorted, with automatic sorting off
    // for the moment.
    t.Grid.AfterLoad = [&](QObject* Sender) {
        EXPECT_EQ(Sender, &t.Grid);
        EXPECT_FALSE(t.Grid.AutoSort()) << "sorting comes after the event";
        ++loads;
    };
    t.Grid.AssignDatapacket(packet.get());
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(t.Grid.AutoSort());
    // With automatic sorting on, choosing the sort column is enough to sort the rows; no SortTree
    // call is needed.
    t.Grid.Header().SetSortColumn(0);
    EXPECT_EQ(t.Column(QStringLiteral("NAME")), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // A new load is sorted again by the sort column.
    t.Grid.Header().SetSortDirection(sdDescending);
    // Switched off on purpose: the load turns it on again and then sorts by the column and
    // direction the header already holds.
    t.Grid.SetAutoSort(false);
    t.Grid.AssignDatapacket(packet.get());
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(t.Grid.AutoSort());
    EXPECT_EQ(t.Column(QStringLiteral("NAME")), (std::vector<QString>{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}

TEST(VXMLTreePackets, TheRowsOfAPacketStayThePacketsAndParentlessRowsAreTakenOver)
{
    int freed = 0;
    {
        TShownGrid t;
        t.Grid.XMLtoHeader(QStringLiteral("<HEADER><C HINT=\"ID\" WIDTH=\"80\"/></HEADER>"));
        // A plain pointer, because the load below passes the row set to the grid; deleting it here
        // as well would free it twice.
        auto* own = new TCountedRows(QStringLiteral("<ROWDATA><R ID=\"1\"/></ROWDATA>"), freed);
        t.Grid.LoadfromXML(own, nullptr);
        EXPECT_EQ(t.Grid.Rows, own);
        // Loading the same rows again keeps them.
        t.Grid.LoadfromXML(own, nullptr);
        // The grid must notice that the new rows are the ones it already holds, for freeing the
        // old set first would destroy what it is about to load.
        EXPECT_EQ(freed, 0);
        // A packet's rows replace them: the old ones are freed, the packet's are not.
        const auto packet = Packet(QStringLiteral("<FIELD name=\"ID\"/>"), TwoRows);
        t.Grid.AssignDatapacket(packet.get());
        // One: the counted set was freed when the packet's rows took its place.
        EXPECT_EQ(freed, 1);
        // The packet's rows are assigned again over themselves, which must not free them either.
        t.Grid.AssignDatapacket(packet.get());
        auto* last = new TCountedRows(QStringLiteral("<ROWDATA><R ID=\"3\"/></ROWDATA>"), freed);
        t.Grid.LoadfromXML(last, nullptr);
        // The packet is whole.
        EXPECT_EQ(packet->Nodes().NodebyName(QStringLiteral("ROWDATA"))->Count(), 2);
        // Still one: replacing the packet's rows freed nothing, and the last set is alive inside
        // the grid.
        EXPECT_EQ(freed, 1);
    }
    // The tree's end frees the rows it holds.
    EXPECT_EQ(freed, 2);
}

TEST(VXMLTreePackets, ThePacketsRowsAreNotFreedAtTheTreesEnd)
{
    // Declared outside the block so that it outlives the grid and its rows can be counted
    // afterwards.
    const auto packet = Packet(QStringLiteral("<FIELD name=\"ID\"/>"), TwoRows);
    {
        TShownGrid t;
        t.Grid.AssignDatapacket(packet.get());
    }
    EXPECT_EQ(packet->Nodes().NodebyName(QStringLiteral("ROWDATA"))->Count(), 2);
}

// A frame reloads its grid with a new packet of the database layer each time: the grid
// shows each one without taking its rows over, and sorts by the packet's column types.
TEST(VXMLTreePackets, PacketsOfTheDatabaseLayerStayTheirsAndTypeTheColumns)
{
    const auto first = SelectedPacket();
    // Equal in content but a separate packet, so comparing pointers below tells which of the two
    // the grid shows.
    const auto second = SelectedPacket();
    TFreeCount count;
    {
        TShownGrid t;
        t.Grid.AssignDatapacket(first.get());
        TXMLNode* firstRows = first->Nodes().NodebyName(QStringLiteral("ROWDATA"));
        // A counting subclass is no help here, as the database layer creates the nodes; an
        // observer reports the freeing instead.
        firstRows->WatchFree(&count);
        t.Grid.AssignDatapacket(second.get());
        EXPECT_EQ(count.Freed, 0);
        // Needed before the end of the test: count is declared after the packets and so destroyed
        // before them, and the rows would report their freeing to an observer that is gone.
        firstRows->UnwatchFree(&count);
        EXPECT_EQ(t.Grid.Rows, second->Nodes().NodebyName(QStringLiteral("ROWDATA")));

        // 99.61 before 989.14; 2021 before 2022 before 2023.
        t.Grid.SortTree(0, sdAscending);
        EXPECT_EQ(t.Column(QStringLiteral("AMOUNT")),
                  (std::vector<QString>{QStringLiteral("99.61"), QStringLiteral("989.14"), QStringLiteral("990.95")}));
        t.Grid.SortTree(1, sdAscending);
        EXPECT_EQ(t.Column(QStringLiteral("DAY")), (std::vector<QString>{QStringLiteral("15.06.2021"),
                                                                       QStringLiteral("01.02.2022"),
                                                                       QStringLiteral("01.01.2023")}));
    }
    // The grid's end leaves both packets whole, to be freed by their owner.
    EXPECT_EQ(first->Nodes().NodebyName(QStringLiteral("ROWDATA"))->Count(), 3);
    EXPECT_EQ(second->Nodes().NodebyName(QStringLiteral("ROWDATA"))->Count(), 3);
}

// A row set the grid shows without owning it (a packet's rows; rows shown through
// ShowRows, even without a parent) may be freed by its owner at any time: the grid then
// empties itself and tells whoever follows its focus that no row is focused, and paints.
TEST(VXMLTreePackets, RowsTheGridDoesNotOwnLeaveItWhenTheirOwnerFreesThem)
{
    const QString fields = QStringLiteral("<FIELD name=\"ID\"/><FIELD name=\"NAME\"/>");
    // Both ways of showing rows without owning them: those inside a packet, and a parentless set
    // given to ShowRows.
    for (const bool packetRows : {true, false}) {
        std::unique_ptr<TXMLNode> owner = packetRows ? Packet(fields, TwoRows)
                                                     : TXMLNode::CreateDoc(QStringLiteral("<ROWDATA>") + TwoRows +
                                                                           QStringLiteral("</ROWDATA>"));
        TShownGrid t;
        if (packetRows) {
            t.Grid.AssignDatapacket(owner.get());
        } else {
            // The temporary packet lives until the end of this statement. It serves to create the
            // columns; its empty row set is freed right after.
            t.Grid.AssignDatapacket(Packet(fields, QString()).get());
            // Unlike LoadfromXML with nullptr, ShowRows leaves a parentless row set with its
            // owner.
            t.Grid.ShowRows(owner.get());
        }
        ASSERT_EQ(t.Column(QStringLiteral("NAME")), (std::vector<QString>{QStringLiteral("one"), QStringLiteral("two")}));
        // Focused before the handler is set, so the list records just the calls caused by freeing
        // the rows.
        t.Grid.SetFocusedNode(t.Top(1));
        std::vector<TVirtualNode*> focused;
        t.Grid.OnFocusChanged = [&focused](TVirtualStringTree*, TVirtualNode* Node, int32_t) { focused.push_back(Node); };

        // Frees the rows behind the grid's back; what follows checks that no pointer to them is
        // left.
        owner.reset();
        EXPECT_EQ(t.Grid.RootNodeCount(), 0) << packetRows;
        EXPECT_EQ(t.Grid.Rows, nullptr);
        EXPECT_EQ(t.Grid.LoadData, nullptr);
        // Exactly one call, with null: a follower drops its row once and is not led through other
        // rows on the way.
        EXPECT_EQ(focused, std::vector<TVirtualNode*>{nullptr});
        // Painting would touch the freed rows if the grid still had nodes for them.
        EXPECT_FALSE(t.Grab().isNull());
        // The grid goes on: the next load shows its rows.
        t.Grid.LoadfromXML(TXMLNode::CreateDoc(QStringLiteral("<ROWDATA><R ID=\"3\"/></ROWDATA>")).release(),
                           nullptr);
        EXPECT_EQ(t.Column(QStringLiteral("ID")), std::vector<QString>{QStringLiteral("3")});
    }
}

// --- Header XML ---

TEST(VXMLTreeHeader, TheHeaderXmlRoundTrip)
{
    TShownGrid t;
    const QString xml = QStringLiteral(
        "<HEADER AUTORESIZE=\"true\">"
        "<C HINT=\"NAME\" TEXT=\"Name\" POSITION=\"2\" WIDTH=\"150\"/>"
        "<C HINT=\"AMOUNT(0.00)\" TEXT=\"Amount\" FORMAT=\"# $\" POSITION=\"0\" WIDTH=\"90\" ALIGNMENT=\"1\"/>"
        "<C HINT=\"DAY(dd.mm.yy)\" TEXT=\"Day\" POSITION=\"1\" WIDTH=\"70\" ALIGNMENT=\"2\" TYPE=\"float\"/>"
        "</HEADER>");
    t.Grid.XMLtoHeader(xml);
    TVirtualTreeColumns& columns = t.Grid.Header().Columns();
    // Columns are indexed in the order of the XML, while POSITION gives the order shown: the
    // column at index 1 is the leftmost one.
    ASSERT_EQ(columns.Count(), 3);
    EXPECT_TRUE(t.Grid.Header().AutoResize());
    // Automatic resizing is on without any column chosen to take up the space.
    EXPECT_EQ(t.Grid.Header().AutoSizeIndex(), NoColumn);
    EXPECT_EQ(columns[0]->Position(), 2);
    EXPECT_EQ(columns[1]->Position(), 0);
    EXPECT_EQ(columns[2]->Position(), 1);
    EXPECT_EQ(columns[1]->FormatTemplate(), u"# $");
    // In the XML, ALIGNMENT 1 means right and 2 centre; 0, written for the first column below,
    // means left.
    EXPECT_EQ(columns[1]->Alignment(), taRightJustify);
    EXPECT_EQ(columns[2]->Alignment(), taCenter);
    EXPECT_EQ(columns[0]->Width(), 150);
    // TYPE is not read: the column has no type, and none is written.
    EXPECT_EQ(t.Grid.ColumnType(2), ftUnknown);

    const QString written = t.Grid.HeadertoXML();
    // Not the text that was read: the first column gains ALIGNMENT="0", the last one loses its
    // TYPE, and FORMAT appears just for the column with a template.
    EXPECT_EQ(written, QStringLiteral("<HEADER AUTORESIZE=\"true\">"
                                      "<C HINT=\"NAME\" TEXT=\"Name\" POSITION=\"2\" WIDTH=\"150\" ALIGNMENT=\"0\"/>"
                                      "<C HINT=\"AMOUNT(0.00)\" TEXT=\"Amount\" FORMAT=\"# $\" POSITION=\"0\" "
                                      "WIDTH=\"90\" ALIGNMENT=\"1\"/>"
                                      "<C HINT=\"DAY(dd.mm.yy)\" TEXT=\"Day\" POSITION=\"1\" WIDTH=\"70\" "
                                      "ALIGNMENT=\"2\"/></HEADER>"));
    // A second grid starts without the first one's settings, so equal text proves that the XML
    // carries everything it writes.
    TShownGrid other;
    other.Grid.XMLtoHeader(written);
    EXPECT_EQ(other.Grid.HeadertoXML(), written);
}

TEST(VXMLTreeHeader, OnlyVisibleColumnsAreWrittenAndAnyChildNameIsRead)
{
    TShownGrid t;
    t.Grid.XMLtoHeader(QStringLiteral("<H AUTORESIZE=\"TRUE\"><A HINT=\"X\" WIDTH=\"50\"/><B HINT=\"Y\" WIDTH=\"60\"/>"
                                      "<!-- no column --><C HINT=\"Z\" WIDTH=\"70\"/></H>"));
    // The XML comment between the elements must not turn into a fourth column.
    ASSERT_EQ(t.Grid.Header().Columns().Count(), 3);
    EXPECT_FALSE(t.Grid.Header().AutoResize()) << "only \"true\" switches it on";
    // Hiding a column drops it from the written header, so a header saved and read back no longer
    // has it.
    t.Grid.Header().Columns()[1]->SetVisible(false);
    const QString xml = t.Grid.HeadertoXML();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<HEADER AUTORESIZE=\"false\">"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("HINT=\"X\"")));
    EXPECT_FALSE(xml.contains(QStringLiteral("HINT=\"Y\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("HINT=\"Z\"")));
}

TEST(VXMLTreeHeader, BadHeaderTextRaisesAndLeavesTheHeaderAsItWas)
{
    TShownGrid t;
    // Spells out every attribute, so the header compared later does not depend on how missing ones
    // are filled in.
    const QString good = QStringLiteral("<HEADER AUTORESIZE=\"false\"><C HINT=\"A\" WIDTH=\"80\" POSITION=\"0\" "
                                        "ALIGNMENT=\"0\"/><C HINT=\"B\" WIDTH=\"90\" POSITION=\"1\" ALIGNMENT=\"0\"/></HEADER>");
    t.Grid.XMLtoHeader(good);
    const QString before = t.Grid.HeadertoXML();
    // A column without WIDTH: the conversion error.
    EXPECT_THROW(t.Grid.XMLtoHeader(QStringLiteral("<HEADER><C HINT=\"A\" WIDTH=\"5\"/><C HINT=\"B\"/></HEADER>")),
                 EConvertError);
    // The first column of the refused text was valid with WIDTH 5; the old width of 80 shows that
    // nothing is applied before the whole header has been read.
    EXPECT_EQ(t.Grid.HeadertoXML(), before);
    EXPECT_THROW(t.Grid.XMLtoHeader(QStringLiteral("<HEADER><C HINT=\"A\" WIDTH=\"wide\"/></HEADER>")), EConvertError);
    EXPECT_EQ(t.Grid.HeadertoXML(), before);
    // Text the parser refuses.
    for (const QString& bad : {QStringLiteral("<HEADER><C HINT=\"A WIDTH=5/></HEADER>"),
                               QStringLiteral("<HEADER><C WIDTH=\"5\"></D></HEADER>")}) {
        // The conversion error is caught first, since the general handler after it would accept
        // that error too. The empty handler is the expected way out.
        try {
            t.Grid.XMLtoHeader(bad);
            ADD_FAILURE() << "no error for " << bad.toStdString();
        } catch (const EConvertError&) {
            ADD_FAILURE() << "a conversion error, not the parser's, for " << bad.toStdString();
        } catch (const Exception&) {
        }
        // Checked after each refused text: a failed parse must leave the header intact, just as a
        // failed conversion does.
        EXPECT_EQ(t.Grid.HeadertoXML(), before);
    }
}
