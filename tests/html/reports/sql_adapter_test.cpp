/*
 * Checks how data sets become XML datapackets: field descriptions, the text of each value, row
 * ranges, blobs and pictures, and the registry of adapter classes. In-memory data sets supply the
 * records, and a host adapter notes which data sets it is asked for, given as old ones and told to
 * destroy. Conversion starts at the current record and moves the cursor, so tests call First
 * before converting again. Several tests make a read or a picture fail and check that the data
 * set's controls are enabled afterwards.
 */
#include "support/qstring_print.h"

#include "html/markup/strings/text_routines.h"
#include "html/reports/adapters/directory_adapter.h"
#include "html/reports/adapters/sql_adapter.h"
#include "html/reports/adapters/sql_adapter_classes.h"
#include "platform/runtime/date_time.h"
#include "platform/data/memory_data_set.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace sql_adapter_test {

namespace {

// An in-memory data set whose reads fail on one record, to follow errors out.
class TFixtureDataSet : public TMemoryDataSet
{
public:
    // Records count from 1, so 0 means that no read fails.
    int32_t FailAtRecord = 0;

    QVariant FieldValue(int32_t Index) const override
    {
        if (FailAtRecord != 0 && RecNo() == FailAtRecord)
            throw EDatabaseError(QStringLiteral("read failed"));
        return TMemoryDataSet::FieldValue(Index);
    }
};

// A host's adapter: answers the data set it is given and notes what it is asked.
class THostAdapter : public THtSQLAdapter
{
public:
    // Keeps a reference, because the destructor still writes to the list; the list must be
    // declared before the adapter and outlive it.
    explicit THostAdapter(std::vector<TDataSet*>& Destroyed) : fDestroyed(Destroyed) {}
    // The release has to be called in this class. In a base destructor the DestroyDataset override
    // below would no longer be reached.
    ~THostAdapter() override { ReleaseDataset(); }

    // Not owned. While it is null, CreateDataset reports that there is no data set.
    TDataSet* Answer = nullptr;
    std::vector<TDataSet*> OldDatasets;
    QString LastSQL;
    QList<QVariant> LastParams;

    TDataSet* CreateDataset(const QString& SQL, const QList<QVariant>& Params, TDataSet* OldDataset) override
    {
        LastSQL = SQL;
        LastParams = Params;
        OldDatasets.push_back(OldDataset);
        return Answer;
    }
    // Only takes a note and frees nothing, since the data sets are locals of the tests.
    void DestroyDataset(TDataSet* D) override { fDestroyed.push_back(D); }

private:
    std::vector<TDataSet*>& fDestroyed;
};

// Five records of a number, a text and a hidden date column.
void FillNumbered(TFixtureDataSet& DataSet)
{
    DataSet.AddFieldDef(QStringLiteral("Id"), ftInteger);
    DataSet.AddFieldDef(QStringLiteral("Name"), ftString);
    DataSet.AddFieldDef(QStringLiteral("Born"), ftDate).Visible = false;
    // Record 2 gets an empty name to show what happens to empty values. Day 45000 is 15.03.2023,
    // so record 2 is born on 17.03.2023.
    for (int i = 1; i <= 5; ++i)
        DataSet.AppendRecord({i, i == 2 ? QString() : QStringLiteral("n%1").arg(i), 45000.0 + i});
    DataSet.Open();
}

// The result points into the packet, so the packet has to live as long as the reference is used.
const THtXMLNode& Rows(const THtXMLNode& Packet)
{
    return *Packet.NodebyName(u"ROWDATA");
}

QByteArray PngBytes(const QImage& Image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(DatapacketConversion, FieldsGiveUpperCasedNamesAndTypeWords)
{
    const std::vector<std::pair<TFieldType, const char*>> cases = {
        {ftSmallint, "integer"}, {ftInteger, "integer"}, {ftWord, "integer"},     {ftAutoInc, "integer"},
        {ftLargeint, "integer"}, {ftBoolean, "boolean"}, {ftFloat, "float"},       {ftCurrency, "float"},
        {ftDate, "date"},        {ftTime, "time"},       {ftDateTime, "datetime"}, {ftTimeStamp, "datetime"},
        {ftBytes, "blob"},       {ftBlob, "blob"},       {ftGraphic, "blob"},      {ftOraBlob, "blob"},
        {ftString, "string"},    {ftBCD, "string"},      {ftFMTBcd, "string"},     {ftMemo, "string"},
        {ftWideString, "string"}, {ftUnknown, "string"},
    };
    TFixtureDataSet dataSet;
    // The ä checks that upper-casing goes beyond ASCII, and every second field is hidden to show
    // that visibility doesn't affect the description.
    for (size_t i = 0; i < cases.size(); ++i)
        dataSet.AddFieldDef(QStringLiteral("f%1ä").arg(i), cases[i].first).Visible = i % 2 == 0;
    dataSet.Open();

    std::vector<TDataSet*> destroyed;
    THostAdapter adapter(destroyed);
    const auto packet = adapter.DatasetToXML(dataSet);
    const THtXMLNode* fields = packet->NodebyName(u"METADATA/FIELDS");
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->Count(), int32_t(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const THtXMLNode* field = fields->GetNode(int32_t(i));
        EXPECT_EQ(field->Name, u"FIELD");
        EXPECT_EQ(field->GetAttr(u"name"), QStringLiteral("F%1Ä").arg(i));
        EXPECT_EQ(field->GetAttr(u"type"), QLatin1String(cases[i].second)) << i;
        EXPECT_EQ(field->Attributes()->Count(), 2);
    }
    EXPECT_EQ(Rows(*packet).Count(), 0);
    // The first 32 characters show that the packet starts without an XML declaration or white
    // space, and with the metadata ahead of the rows.
    EXPECT_EQ(packet->Code().left(32), u"<DATAPACKET><METADATA><FIELDS><F");
}

TEST(DatapacketConversion, ValueTextByFieldType)
{
    const QDateTime stamp(QDate(2023, 3, 15), QTime(18, 0, 5));
    struct Case
    {
        TFieldType Type;
        QVariant Value;
        const char* Text;
    };
    // Numbers are days, with the time as the fraction: 45000.75 is 15.03.2023 at 18:00. A
    // date-time of 9999.5 gives only its time, while 10000 gives date and time; zero gives empty
    // text. A time taken from such a number has no leading zero in the hour (6:00:00), but a time
    // field does (07:05:09).
    const std::vector<Case> cases = {
        {ftDate, 45000.0, "15.03.2023"},
        {ftDate, QDate(2023, 3, 15), "15.03.2023"},
        {ftDate, 0.0, ""},
        {ftDate, QVariant(), ""},
        {ftDateTime, 45000.75, "15.03.2023 18:00:00"},
        {ftDateTime, 10000.0, "18.05.1927 00:00:00"},
        {ftDateTime, 9999.5, "12:00:00"},
        {ftDateTime, 0.25, "6:00:00"},
        {ftDateTime, 0.0, ""},
        {ftTimeStamp, stamp, "15.03.2023 18:00:05"},
        {ftTime, QTime(7, 5, 9), "07:05:09"},
        {ftString, QString(), ""},
        {ftString, QStringLiteral("x"), "x"},
        {ftInteger, 42, "42"},
        {ftCurrency, 12.5, "12.5"},
        {ftBoolean, true, "True"},
        {ftBCD, QStringLiteral("1.50"), "1.50"},
    };
    for (const Case& c : cases) {
        TFixtureDataSet dataSet;
        dataSet.AddFieldDef(QStringLiteral("v"), c.Type);
        dataSet.AppendRecord({c.Value});
        dataSet.Open();
        dataSet.First();
        EXPECT_EQ(DatapacketValueText(dataSet.Fields(0), nullptr), QString::fromUtf8(c.Text))
            << int(c.Type) << " " << c.Value.toString().toStdString();
    }
}

TEST(DatapacketConversion, RowsStartAtTheCurrentRecordAndLeaveTheDataSetAtItsEnd)
{
    TFixtureDataSet dataSet;
    FillNumbered(dataSet);
    dataSet.First();
    dataSet.MoveBy(1); // the second record, whose name is empty
    std::vector<TDataSet*> destroyed;
    THostAdapter adapter(destroyed);

    // A limit of 0 means no limit, so records 2 to 5 give four rows.
    const auto packet = adapter.DatasetToXML(dataSet, 0);
    const THtXMLNode& rows = Rows(*packet);
    EXPECT_EQ(rows.Parent, packet.get()); // the rows know their packet
    ASSERT_EQ(rows.Count(), 4);
    const THtXMLNode* first = rows.GetNode(0);
    EXPECT_EQ(first->Name, u"R");
    // ROW counts the rows written, from 0, and not the records: the first row is 0 though its ID
    // is 2.
    EXPECT_EQ(first->GetAttr(u"ROW"), u"0");
    EXPECT_EQ(first->GetAttr(u"ID"), u"2");
    // An empty value leaves its attribute out instead of writing an empty one.
    EXPECT_FALSE(first->HasAttribute(u"NAME"));
    EXPECT_EQ(first->GetAttr(u"BORN"), u"17.03.2023"); // hidden fields are written too
    EXPECT_EQ(rows.GetNode(3)->GetAttr(u"ROW"), u"3");
    EXPECT_EQ(rows.GetNode(3)->GetAttr(u"NAME"), u"n5");
    EXPECT_TRUE(dataSet.Eof());
    EXPECT_FALSE(dataSet.ControlsDisabled());

    dataSet.First();
    const auto limited = adapter.DatasetToXML(dataSet, 2);
    EXPECT_EQ(Rows(*limited).Count(), 2);
    // After two rows the cursor rests on the first record not written, so a further call could go
    // on from there.
    EXPECT_EQ(dataSet.RecNo(), 3);
    EXPECT_FALSE(dataSet.Eof());
}

TEST(DatapacketConversion, FiveHundredColumnsConvertWhole)
{
    TFixtureDataSet dataSet;
    QList<QVariant> values;
    for (int i = 0; i < 500; ++i) {
        dataSet.AddFieldDef(QStringLiteral("c%1").arg(i), ftInteger);
        values.append(i);
    }
    dataSet.AppendRecord(values);
    dataSet.Open();
    dataSet.First();
    const auto packet = DatasetToDatapacket(dataSet, 0);
    EXPECT_EQ(packet->NodebyName(u"METADATA/FIELDS")->Count(), 500);
    const THtXMLNode* row = Rows(*packet).GetNode(0);
    // The 500 columns plus the ROW attribute.
    EXPECT_EQ(row->Attributes()->Count(), 501);
    EXPECT_EQ(row->GetAttr(u"C499"), u"499");
}

TEST(SQLAdapter, GetXMLHandsBackTheLastDataSetAndReleasesItOnce)
{
    TFixtureDataSet first, second, closed;
    FillNumbered(first);
    FillNumbered(second);
    // Has a field but is not opened, for the case where the host answers with a closed data set.
    closed.AddFieldDef(QStringLiteral("x"));
    first.First();
    second.First();
    std::vector<TDataSet*> destroyed;
    {
        THostAdapter adapter(destroyed);
        // A host that answers no data set gives no packet, and this is not an error.
        EXPECT_EQ(adapter.GetXML(QStringLiteral("select 1"), {}), nullptr);

        adapter.Answer = &first;
        const QList<QVariant> params = {7, QStringLiteral("p")};
        const auto packet = adapter.GetXML(QStringLiteral("select * from t"), params);
        ASSERT_NE(packet, nullptr);
        EXPECT_EQ(Rows(*packet).Count(), 5);
        EXPECT_EQ(adapter.LastSQL, u"select * from t");
        EXPECT_EQ(adapter.LastParams, params);

        adapter.Answer = &closed;
        // The closed data set gives no packet either, but the adapter still keeps it and hands it
        // over as the old one in the next call.
        EXPECT_EQ(adapter.GetXML(QString(), {}), nullptr);
        adapter.Answer = &second;
        EXPECT_NE(adapter.GetXML(QString(), {}), nullptr);
        // Each call passes on the answer of the call before. The first two get null, as nothing
        // came before the first and the first itself answered null.
        const std::vector<TDataSet*> olds = {nullptr, nullptr, &first, &closed};
        EXPECT_EQ(adapter.OldDatasets, olds);
        // GetXML does not destroy the data set it replaces. What becomes of the old one is up to
        // CreateDataset, which receives it.
        EXPECT_TRUE(destroyed.empty());
    }
    // Only the data set held last is given back when the adapter goes.
    EXPECT_EQ(destroyed, std::vector<TDataSet*>{&second});
}

TEST(SQLAdapter, ReleaseDatasetGivesTheDataSetBackOnce)
{
    TFixtureDataSet dataSet;
    FillNumbered(dataSet);
    std::vector<TDataSet*> destroyed;
    THostAdapter adapter(destroyed);
    adapter.Answer = &dataSet;
    adapter.GetXML(QString(), {});
    adapter.ReleaseDataset();
    // The second call finds fDataset already null and does nothing.
    adapter.ReleaseDataset();
    EXPECT_EQ(destroyed, std::vector<TDataSet*>{&dataSet});
    EXPECT_EQ(adapter.fDataset, nullptr);
}

TEST(SQLAdapter, AFailingReadRaisesWithTheControlsEnabled)
{
    TFixtureDataSet dataSet;
    FillNumbered(dataSet);
    dataSet.First();
    dataSet.FailAtRecord = 3;
    std::vector<TDataSet*> destroyed;
    THostAdapter adapter(destroyed);
    adapter.Answer = &dataSet;
    // Records 1 and 2 are read before record 3 throws, so the error comes from the middle of the
    // rows, while the controls are disabled.
    EXPECT_THROW(adapter.GetXML(QString(), {}), EDatabaseError);
    EXPECT_FALSE(dataSet.ControlsDisabled());
    // The adapter keeps the data set after the error, so it can still be released in the normal
    // way.
    EXPECT_EQ(adapter.fDataset, &dataSet);

    // The count of disables stays balanced: one disable of the caller's is still undone
    // by exactly one enable.
    dataSet.DisableControls();
    // The failed run stopped at record 3, so the cursor goes back before the next try.
    dataSet.First();
    EXPECT_THROW(adapter.DatasetToXML(dataSet), EDatabaseError);
    EXPECT_TRUE(dataSet.ControlsDisabled());
    dataSet.EnableControls();
    EXPECT_FALSE(dataSet.ControlsDisabled());
}

TEST(SQLAdapter, BlobsGoThroughTheEncoderAndGiveNothingWithoutOne)
{
    TFixtureDataSet dataSet;
    dataSet.AddFieldDef(QStringLiteral("Data"), ftBlob);
    dataSet.AppendRecord({QByteArray("\x01\x02", 2)});
    dataSet.Open();
    std::vector<TDataSet*> destroyed;
    THostAdapter adapter(destroyed);

    dataSet.First();
    // Without an encoder the adapter drops the blob's attribute. The temporary packet lives until
    // the end of the statement, long enough for this read.
    EXPECT_FALSE(Rows(*adapter.DatasetToXML(dataSet)).GetNode(0)->HasAttribute(u"DATA"));

    // The text the encoder returns becomes the attribute value: the bytes 1 and 2 give "0102".
    adapter.fBlobEncoder = [](const TField& Field) { return QString::fromLatin1(Field.AsBytes().toHex()); };
    dataSet.First();
    EXPECT_EQ(Rows(*adapter.DatasetToXML(dataSet)).GetNode(0)->GetAttr(u"DATA"), u"0102");
}

TEST(SQLAdapter, PicturesBecomeOpaqueThirtyTwoBitBitmapsInBase64Lines)
{
    QImage png(2, 2, QImage::Format_ARGB32);
    // Red but fully transparent, to show what becomes of a pixel's colour when the transparency is
    // lost.
    png.setPixel(0, 0, qRgba(255, 0, 0, 0));
    png.setPixel(1, 0, qRgba(255, 0, 0, 255));
    png.setPixel(0, 1, qRgba(0, 255, 0, 255));
    png.setPixel(1, 1, qRgba(0, 0, 255, 255));
    TFixtureDataSet dataSet;
    dataSet.AddFieldDef(QStringLiteral("Photo"), ftBlob);
    dataSet.AppendRecord({PngBytes(png)});
    dataSet.Open();
    dataSet.First();

    // The free function turns a blob into picture text by itself, whereas the adapter above needed
    // an encoder to write anything.
    const QString text = Rows(*DatasetToDatapacket(dataSet, 0)).GetNode(0)->GetAttr(u"PHOTO");
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // There must be more than one line: the BMP headers take at least 54 bytes and the four pixels
    // 16, and 70 bytes make 96 Base64 characters, over the 76 of one line.
    ASSERT_GT(lines.size(), 1);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 76);
    EXPECT_LE(lines.last().size(), 76);

    const QByteArray bitmap = Base64ToBytes(text);
    // Guards the read of byte 28 below.
    ASSERT_GT(bitmap.size(), 30);
    EXPECT_EQ(bitmap.left(2), "BM");
    EXPECT_EQ(uchar(bitmap[28]), 32); // bits per pixel
    const QImage decoded = QImage::fromData(bitmap, "BMP");
    ASSERT_EQ(decoded.size(), QSize(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(qAlpha(decoded.pixel(x, y)), 255) << x << "," << y;
    EXPECT_EQ(decoded.pixel(0, 0), qRgb(0, 0, 0)); // the clear pixel shows the cleared bitmap
    EXPECT_EQ(decoded.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(decoded.pixel(1, 1), qRgb(0, 0, 255));
}

TEST(SQLAdapter, BytesThatAreNoPictureRaiseWithTheControlsEnabled)
{
    TFixtureDataSet dataSet;
    dataSet.AddFieldDef(QStringLiteral("Photo"), ftBlob);
    dataSet.AppendRecord({QByteArray("not a picture")});
    dataSet.Open();
    dataSet.First();
    // Written out instead of EXPECT_THROW because the message is checked too. It names the field
    // as it was defined, Photo, and not in the upper case used in the packet.
    try {
        DatasetToDatapacket(dataSet, 0);
        FAIL() << "no error raised";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(u"Field 'Photo' holds no picture")) << e.Message().toStdString();
    }
    EXPECT_FALSE(dataSet.ControlsDisabled());
}

TEST(SQLAdapterClasses, NamesIgnoreCaseAndALaterClassReplaces)
{
    // The directory adapter is found without this test registering it.
    ASSERT_NE(FindSQLAdapterClass(QStringLiteral("DIRECTORY")), nullptr);
    const auto made = FindSQLAdapterClass(QStringLiteral("Directory"))->Create();
    EXPECT_NE(dynamic_cast<THtDirectoryAdapter*>(made.get()), nullptr);

    RegisterSQLAdapterClass(QStringLiteral("Test-Adapter"),
                            THtSQLAdapterClass::Of<THtDirectoryAdapter>(QStringLiteral("first")));
    // Counted after the first registration, so the check also holds when the test runs again in
    // the same process.
    const int32_t count = SQLAdapterClasses()->Count();
    RegisterSQLAdapterClass(QStringLiteral("TEST-adapter"),
                            THtSQLAdapterClass::Of<THtDirectoryAdapter>(QStringLiteral("second")));
    EXPECT_EQ(SQLAdapterClasses()->Count(), count);
    const THtSQLAdapterClass* found = FindSQLAdapterClass(QStringLiteral("test-ADAPTER"));
    ASSERT_NE(found, nullptr);
    // Both entries make the same adapter type, so the class name is what tells the later one from
    // the earlier.
    EXPECT_EQ(found->ClassName, u"second");
    EXPECT_EQ(FindSQLAdapterClass(QStringLiteral("unknown")), nullptr);
    EXPECT_EQ(FindSQLAdapterClass(QString()), nullptr);
}

} // namespace sql_adapter_test
