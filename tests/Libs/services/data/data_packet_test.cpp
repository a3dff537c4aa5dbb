/*
 * Checks how data sets and queries become XML: a DATAPACKET with its column descriptions under
 * METADATA and its records under ROWDATA, or the ROWDATA alone. The tests fill an in-memory
 * source, run a writer and compare either the serialised tree or single nodes. Writers read from
 * the source's current record and leave it at the first one they did not write, so a test that
 * writes twice from one source rewinds it in between. The last two tests reach the data set
 * writers through the script functions and count the parser's objects to see that no node stays
 * behind.
 */
#include "Libs/services/data/data_packet.h"
#include "Libs/services/data/db_query.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/xml/xml_node.h"
#include "html/markup/strings/fast_string.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/format_settings.h"
#include "platform/data/memory_data_set.h"

#include "Libs/services/support/memory_query.h"
#include "support/qstring_print.h"
#include "Libs/services/support/script_run.h"

#include <gtest/gtest.h>

#include <functional>

using namespace framework;
using namespace Qt::Literals::StringLiterals;

namespace {

// Flattens a tree to one string, so a single comparison covers element order, attribute order and
// attributes that were left out.
QString Fast(const TXMLNode& node)
{
    TFastString fs(256);
    node.FastCode(fs);
    return fs.AsString();
}

// A data set of one column holding the given values, opened on its first record.
void FillColumn(TMemoryDataSet& data, TFieldType type, const QList<QVariant>& values)
{
    // Declared in lower case but read back as "V": the data set writers put field names in upper
    // case.
    data.AddFieldDef(u"v"_s, type);
    for (const QVariant& value : values)
        data.AppendRecord({value});
    data.Open();
}

// The IDs of the R elements, joined by ",".
QString RowIds(const TXMLNode& rows, const QString& attr = u"ID"_s)
{
    // Keeps the order of the rows, so comparing the joined text checks their sequence as well as
    // their number.
    QStringList ids;
    for (int i = 0; i < rows.Count(); ++i)
        ids << rows.GetNodebyIndex(i)->GetAttr(attr);
    return ids.join(u',');
}

// Record n holds the value n, so an ID found in the output also tells which record it came from.
void FillNumbered(TMemoryDataSet& data, int count)
{
    data.AddFieldDef(u"id"_s, ftInteger);
    for (int i = 1; i <= count; ++i)
        data.AppendRecord({i});
    data.Open();
}

} // namespace

TEST(DataPacket, DataSetPacketDescribesVisibleFieldsAndWritesTheirValues)
{
    TMemoryDataSet data;
    TField& id = data.AddFieldDef(u"id"_s, ftInteger);
    id.SetDisplayLabel(u"Number"_s);
    // A width of 4 comes out as 20 and the 10 given to "title" as 50, five units per character.
    // Fields that set no width come out as 50 too.
    id.DisplayWidth = 4;
    // An invisible field must be missing from both the field descriptions and the rows, even
    // though its record holds a value.
    data.AddFieldDef(u"secret"_s).Visible = false;
    data.AddFieldDef(u"active"_s, ftBoolean);
    data.AddFieldDef(u"price"_s, ftFloat);
    data.AddFieldDef(u"title"_s, ftString, 40).DisplayWidth = 10;
    data.AddFieldDef(u"born"_s, ftDate);
    data.AddFieldDef(u"span"_s, ftDateTime);
    data.AddFieldDef(u"since"_s, ftDateTime);
    data.AddFieldDef(u"stamp"_s, ftDateTime);
    // One value per field in the order of declaration, the invisible one included. The three kinds
    // of date-time follow from the number: 0.0 in "born" writes nothing, 0.5 in "span" is half a
    // day and reads 12:00:00, and 10000.0 in "since" is written as a calendar date.
    data.AppendRecord({7, u"hidden"_s, true, 2.5, u"Book"_s, 0.0, 0.5, 10000.0,
                       EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)});
    data.Open();

    const auto packet = DataSetToXMLPacket(data);
    // The name is in upper case, while the caption keeps the field's own spelling unless a display
    // label replaces it. The boolean has no SQL type of its own, yet its value is still written,
    // as "True".
    EXPECT_EQ(Fast(*packet),
              u"<DATAPACKET Version=\"1.0\"><METADATA><FIELDS>"
              "<FIELD name=\"ID\" caption=\"Number\" fieldtype=\"string\" sqltype=\"integer\" width=\"20\"/>"
              "<FIELD name=\"ACTIVE\" caption=\"active\" fieldtype=\"string\" sqltype=\"unknown_type\" width=\"50\"/>"
              "<FIELD name=\"PRICE\" caption=\"price\" fieldtype=\"r8\" sqltype=\"double precision\" width=\"50\"/>"
              "<FIELD name=\"TITLE\" caption=\"title\" fieldtype=\"string\" sqltype=\"varchar(40)\" width=\"50\"/>"
              "<FIELD name=\"BORN\" caption=\"born\" fieldtype=\"dateTime\" sqltype=\"date\" width=\"50\"/>"
              "<FIELD name=\"SPAN\" caption=\"span\" fieldtype=\"dateTime\" sqltype=\"timestamp\" width=\"50\"/>"
              "<FIELD name=\"SINCE\" caption=\"since\" fieldtype=\"dateTime\" sqltype=\"timestamp\" width=\"50\"/>"
              "<FIELD name=\"STAMP\" caption=\"stamp\" fieldtype=\"dateTime\" sqltype=\"timestamp\" width=\"50\"/>"
              "</FIELDS></METADATA><ROWDATA>"
              "<R ID=\"7\" ACTIVE=\"True\" PRICE=\"2.5\" TITLE=\"Book\" SPAN=\"12:00:00\""
              " SINCE=\"18.05.1927 00:00:00\" STAMP=\"05.03.2024 14:07:09\"/>"
              "</ROWDATA></DATAPACKET>"_s);
}

// A date-time below 10000 days is written as a length of time in hours, and from 10000 on as a
// date with a time: 1.25 days give 30:00:00, and 9999.5 days give 9999.5 * 24 = 239988 hours. A
// date field drops its fraction, so the added 0.75 does not show. Zero and null write no
// attribute, and years past 9999 take five digits.
TEST(DataPacket, DateAndDateTimeValues)
{
    struct Case
    {
        TFieldType type;
        QVariant value;
        const char* expected; // null: no attribute
    };
    const Case cases[] = {
        {ftDate, 0.0, nullptr},
        {ftDate, QVariant(), nullptr},
        {ftDate, EncodeDate(2001, 2, 3) + 0.75, "03.02.2001"},
        {ftDateTime, 0.0, nullptr},
        {ftDateTime, 1.25, "30:00:00"},
        {ftDateTime, 9999.5, "239988:00:00"},
        {ftDateTime, 10000.0, "18.05.1927 00:00:00"},
        {ftDate, 2958466.0, "01.01.10000"},
        {ftDateTime, 2958466.5, "01.01.10000 12:00:00"},
    };
    // The packet is a file format: a user's time separator does not reach it.
    TFormatSettings dotted;
    dotted.TimeSeparator = u'.';
    for (bool localSeparator : {false, true}) {
        // Held by pointer so that the override exists in the second pass only and lasts through
        // the whole inner loop.
        std::unique_ptr<ScopedFormatSettings> scoped;
        if (localSeparator)
            scoped = std::make_unique<ScopedFormatSettings>(dotted);
        for (const Case& c : cases) {
            TMemoryDataSet data;
            FillColumn(data, c.type, {c.value});
            const auto rows = DataSetToXMLRows(data);
            // Even a value that writes no attribute must give a row, and the row is dereferenced
            // below.
            ASSERT_EQ(rows->Count(), 1);
            const TXMLNode* row = rows->GetNodebyIndex(0);
            SCOPED_TRACE(c.value.toString().toStdString());
            // A row without attributes may have no attribute list at all, so a null list counts as
            // zero attributes.
            if (c.expected)
                EXPECT_EQ(row->GetAttr(u"V"_s), QString::fromLatin1(c.expected));
            else
                EXPECT_EQ(row->AttributesIfAny() ? row->AttributesIfAny()->Count() : 0, 0);
        }
    }
}

// The limit counts records from the current one, not from the start of the data set, and zero or a
// negative limit means no limit. Starting at record 2 with limit 2 writes 2 and 3 and stops on
// record 4. Starting at 4 with limit 3 finds just two records and ends at Eof.
TEST(DataPacket, DataSetRowsStartAtTheCurrentRecordAndCountLimitFromThere)
{
    struct Case
    {
        int startRecord;
        int limit;
        const char* ids;
        bool atEnd;
    };
    const Case cases[] = {
        {3, 0, "3,4,5", true},
        {1, 2, "1,2", false},
        {2, 2, "2,3", false},
        {4, 3, "4,5", true},
        {1, -1, "1,2,3,4,5", true},
    };
    for (const Case& c : cases) {
        TMemoryDataSet data;
        FillNumbered(data, 5);
        // The data set opens on record 1, so reaching record 3 takes two steps.
        data.MoveBy(c.startRecord - 1);
        const auto rows = DataSetToXMLRows(data, c.limit);
        SCOPED_TRACE(testing::Message() << c.startRecord << " limit " << c.limit);
        EXPECT_EQ(RowIds(*rows), QString::fromLatin1(c.ids));
        EXPECT_EQ(data.Eof(), c.atEnd);
        // RecNo counts from 1 and must name the first record not written: start 1 plus limit 2
        // gives 3. At the end there is no such record, so the position is not compared.
        if (!c.atEnd) {
            EXPECT_EQ(data.RecNo(), c.startRecord + c.limit);
        }
    }
}

TEST(DataPacket, EmptyDataSetAndEmptyValues)
{
    TMemoryDataSet empty;
    empty.AddFieldDef(u"a"_s);
    empty.AddFieldDef(u"b"_s, ftInteger);
    empty.Open();
    // A limit larger than the number of records is harmless: the fields are still described and
    // ROWDATA stays empty. The string field declared without a size gives varchar(0).
    const auto packet = DataSetToXMLPacket(empty, 10);
    EXPECT_EQ(Fast(*packet), u"<DATAPACKET Version=\"1.0\"><METADATA><FIELDS>"
                             "<FIELD name=\"A\" caption=\"a\" fieldtype=\"string\" sqltype=\"varchar(0)\" width=\"50\"/>"
                             "<FIELD name=\"B\" caption=\"b\" fieldtype=\"string\" sqltype=\"integer\" width=\"50\"/>"
                             "</FIELDS></METADATA><ROWDATA/></DATAPACKET>"_s);

    // A row whose values are all empty is still a row.
    TMemoryDataSet blank;
    FillColumn(blank, ftString, {u""_s, QVariant(), u"x"_s});
    EXPECT_EQ(Fast(*DataSetToXMLRows(blank)), u"<ROWDATA><R/><R/><R V=\"x\"/></ROWDATA>"_s);
}

TEST(DataPacket, FailingDataSetPassesItsErrorThrough)
{
    TMemoryDataSet data;
    // The bad text has to get through loading, which stands outside the expectation, and raise
    // only when the writer converts it. It sits in the second record, behind one that converts.
    FillColumn(data, ftDateTime, {1.0, u"not a date"_s});
    EXPECT_THROW(DataSetToXMLPacket(data), EConvertError);
}

TEST(DataPacket, FieldTypeToSQLType)
{
    const std::pair<TFieldType, const char*> cases[] = {
        {ftString, "varchar(12)"},       {ftSmallint, "integer"}, {ftInteger, "integer"},
        {ftWord, "integer"},             {ftFloat, "double precision"}, {ftCurrency, "double precision"},
        {ftBCD, "BIGINT"},               {ftLargeint, "BIGINT"},  {ftDate, "date"},
        {ftTime, "time"},                {ftDateTime, "timestamp"}, {ftBlob, "BLOB"},
        {ftMemo, "BLOB"},                {ftBoolean, "unknown_type"}, {ftWideString, "unknown_type"},
        {ftAutoInc, "unknown_type"},     {ftFixedChar, "unknown_type"}, {ftUnknown, "unknown_type"},
    };
    // The size 12 shows in the ftString answer alone. Types without a mapping, ftWideString and
    // ftFixedChar among them, answer "unknown_type" instead of raising.
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(FieldTypeToSQLType(type, 12), QString::fromLatin1(expected)) << int(type);
}

// A query packet differs from a data set packet: the root has no Version, and fields carry neither
// caption nor width, only an origin where the column has one. Field names are in upper case in the
// description, while the row attributes keep the column's own spelling, as with TITLE and Title.
TEST(DataPacket, QueryPacketDescribesEveryColumn)
{
    TMemoryQuery query;
    query.AddColumn(u"id"_s, ftInteger, u"T.ID"_s);
    query.AddColumn(u"Title"_s, ftString);
    query.AddColumn(u"made"_s, ftDate);
    query.AddColumn(u"took"_s, ftDateTime);
    // In the second row the null and both zeros write nothing, which leaves the id alone.
    query.Rows = {{1, u"one"_s, EncodeDate(2020, 1, 31), 0.5}, {2, QVariant(), 0.0, 0.0}};

    const auto packet = QueryToXMLPacket(query, 0);
    EXPECT_EQ(Fast(*packet), u"<DATAPACKET><METADATA><FIELDS>"
                             "<FIELD name=\"ID\" sqltype=\"integer\" origin=\"T.ID\"/>"
                             "<FIELD name=\"TITLE\" sqltype=\"varchar(0)\"/>"
                             "<FIELD name=\"MADE\" sqltype=\"date\"/>"
                             "<FIELD name=\"TOOK\" sqltype=\"timestamp\"/>"
                             "</FIELDS></METADATA><ROWDATA>"
                             "<R id=\"1\" Title=\"one\" made=\"31.01.2020\" took=\"12:00:00\"/><R id=\"2\"/>"
                             "</ROWDATA></DATAPACKET>"_s);
    EXPECT_TRUE(query.Eof());
}

TEST(DataPacket, QueryRowsCountLimitFromTheCurrentRow)
{
    // Pairs of limit and rows written. Zero and negative limits write all ten rows, and so does
    // 20, which is more than there are.
    for (const auto& [limit, written] : {std::pair{3, 3}, {0, 10}, {-2, 10}, {20, 10}}) {
        // A new query for each limit, because writing moves its current row.
        TMemoryQuery query;
        query.AddColumn(u"ID"_s, ftInteger);
        for (int i = 1; i <= 10; ++i)
            query.Rows.append(QList<QVariant>{i});
        const auto rows = query.AsRowdata(limit);
        EXPECT_EQ(rows->Count(), written) << limit;
        EXPECT_EQ(query.Row, written) << limit; // the next row to read is the current one
        EXPECT_EQ(rows->Name, u"ROWDATA"_s);
    }
}

// Column names and types must be asked for once per call, not once per row: three rows of 120
// columns would otherwise take 360 questions of each kind.
TEST(DataPacket, QueryWritersTakeEveryColumnAndAskForMetadataOncePerCall)
{
    TMemoryQuery query;
    QList<QVariant> row;
    for (int i = 0; i < 120; ++i) {
        query.AddColumn(u"c"_s + QString::number(i), ftInteger);
        row.append(i);
    }
    query.Rows = {row, row, row};
    const auto rows = QueryToXMLRows(query, 0);
    EXPECT_EQ(query.NameQuestions, 120);
    EXPECT_EQ(query.TypeQuestions, 120);
    ASSERT_EQ(rows->Count(), 3);
    EXPECT_EQ(rows->GetNodebyIndex(2)->Attributes().Count(), 120);
    EXPECT_EQ(rows->GetNodebyIndex(2)->GetAttr(u"c119"_s), u"119"_s);

    // The first call ran to the end of the query. Without this step the packet would hold no row.
    query.Row = 0;
    const auto packet = QueryToXMLPacket(query, 1);
    EXPECT_EQ(packet->GetNode(u"METADATA/FIELDS"_s), QString());
    EXPECT_EQ(packet->NodebyName(u"METADATA/FIELDS"_s, false, {}, false)->Count(), 120);
    EXPECT_EQ(packet->NodebyName(u"ROWDATA"_s, false, {}, false)->Count(), 1);
}

// Readers go up from the rows to the packet (the grid takes the column types from the
// rows' parent and leaves a packet's rows to the packet): every packet writer makes its
// ROWDATA the root's child, Parent included.
TEST(DataPacket, EveryPacketWritersRowsKnowTheirPacket)
{
    TMemoryDataSet data;
    FillNumbered(data, 2);
    TMemoryQuery query;
    query.AddColumn(u"ID"_s, ftInteger);
    query.Rows = {{1}, {2}};
    // The lambdas only refer to the sources. Each one runs inside the loop, so a packet is built,
    // checked and freed before the next is written.
    const std::pair<const char*, std::function<std::unique_ptr<TXMLNode>()>> writers[] = {
        {"data set", [&] { return DataSetToXMLPacket(data, 0); }},
        {"query", [&] { return QueryToXMLPacket(query, 0); }},
    };
    for (const auto& [name, write] : writers) {
        const std::unique_ptr<TXMLNode> packet = write();
        TXMLNode* rows = packet->Nodes().NodebyName(u"ROWDATA"_s);
        ASSERT_NE(rows, nullptr) << name;
        // Compared by address: the parent has to be this very packet, not an equal copy.
        EXPECT_EQ(rows->Parent, packet.get()) << name;
        EXPECT_EQ(rows->GetNodebyIndex(1)->Root(), packet.get()) << name;
        // Climbs from the rows to the packet and down again, which works only if the parent link
        // is set.
        EXPECT_NE(rows->NodebyName(u"../METADATA/FIELDS/FIELD"_s, false, {}, false), nullptr) << name;
    }
}

TEST(DataPacketScript, FunctionsAnswerNodesTheScriptFrees)
{
    TMemoryDataSet data;
    FillNumbered(data, 3);
    // nodes(1) is ROWDATA, the second child after METADATA. Writing the packet leaves the data set
    // at its end, hence ds.first() before the second function. The script frees both nodes itself.
    auto parser = Compiled(u"p := datasettorowset(ds); name := p.name(); n := p.count();"
                           "rows := p.nodes(1).count(); p.free();"
                           "ds.first(); r := datasettorowdata(ds); rname := r.name(); rn := r.count(); r.free();"_s);
    // Borrowed, so the data set still belongs to the test and not to the parser.
    parser->SetVariable(u"ds"_s, TScriptValue(parser->Objects.Borrow(&data)));
    // Taken once the data set is registered, so an equal count after the run means that both nodes
    // have left the table.
    const int32_t before = parser->Objects.Count();
    EXPECT_EQ(RunErrorOf(*parser), u"(no error)"_s);
    EXPECT_EQ(ValueToText(Var(*parser, u"name"_s)), u"DATAPACKET"_s);
    EXPECT_EQ(ValueToText(Var(*parser, u"n"_s)), u"2"_s);
    EXPECT_EQ(ValueToText(Var(*parser, u"rows"_s)), u"3"_s);
    EXPECT_EQ(ValueToText(Var(*parser, u"rname"_s)), u"ROWDATA"_s);
    EXPECT_EQ(ValueToText(Var(*parser, u"rn"_s)), u"3"_s);
    EXPECT_EQ(parser->Objects.Count(), before);

    // Other names are left to the next handler.
    TScriptValue other = TScriptValue::Null();
    TVariantParams params{TScriptValue(int32_t(1))};
    // The name is the beginning of a handled one, so names must match in full. The argument is a
    // plain number, which must not raise here either.
    DataSetScriptFunctions(*parser, u"datasettorows"_s, &params, 1, other);
    EXPECT_EQ(other.Kind(), TScriptValue::Null().Kind());
}

TEST(DataPacketScript, BadArgumentsRaiseAndFailuresLeaveNoNode)
{
    // Declared outside the loop, as is the next one, so that both outlive the parsers that borrow
    // them.
    TMemoryDataSet broken;
    FillColumn(broken, ftDateTime, {u"not a date"_s});
    TMemoryDataSet freed;
    // Each script with a part of the message it must raise: a number instead of an object, an
    // object of the wrong class, a handle no longer known, and a data set that fails during
    // conversion.
    const std::pair<const char*, const char*> cases[] = {
        {"x := datasettorowset(0);", "expects a data set"},
        {"x := datasettorowdata(list);", "another class"},
        {"x := datasettorowset(gone);", ""},
        {"x := datasettorowset(bad);", "not a valid date"},
    };
    for (const auto& [script, message] : cases) {
        // A new parser per script, so that nothing left by one case can change the object count of
        // the next.
        auto parser = Compiled(QString::fromLatin1(script));
        parser->SetVariable(u"list"_s, TScriptValue(parser->Objects.Own(std::make_unique<TStringList>(), ooParser)));
        parser->SetVariable(u"bad"_s, TScriptValue(parser->Objects.Borrow(&broken)));
        // Registering and then forgetting the data set yields a handle that the table once gave
        // out but no longer knows.
        const int32_t gone = parser->Objects.Borrow(&freed);
        parser->Objects.Forget(&freed);
        parser->SetVariable(u"gone"_s, TScriptValue(gone));
        const int32_t before = parser->Objects.Count();
        const QString error = RunErrorOf(*parser);
        EXPECT_NE(error, u"(no error)"_s) << script;
        EXPECT_TRUE(error.contains(QString::fromLatin1(message))) << error.toStdString();
        // The failed call must not leave a half-built node among the parser's objects.
        EXPECT_EQ(parser->Objects.Count(), before) << script;
    }
}
