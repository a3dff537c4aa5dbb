/*
 * Copies the records of a data set into an XML tree, with the field descriptions first and then
 * one R per record holding its values as attributes. ConvertDatasetToDatapacket drives this: it
 * takes type words from DatapacketTypeWord and cell texts from DatapacketValueText, which hands
 * blobs to the caller's encoder. DatasetToDatapacket runs the same loop with an encoder that
 * redraws each picture through BlobToBitmapString. The loop moves the data set's own cursor, so
 * the caller's position changes.
 */
#include "html/reports/adapters/datapacket_conversion.h"

#include "html/markup/graphics/bitmap_effects.h"
#include "html/markup/graphics/bitmap_io.h"
#include "html/markup/strings/text_routines.h"
#include "platform/runtime/conversions.h"
#include "platform/data/data_set.h"
#include "platform/graphics/canvas.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/on_exit.h"

#include <QBuffer>
#include <QImageReader>

#include <vector>

namespace {

// Date-times before this day (18.05.1927) are written as a time of day only.
constexpr double kFirstFullDateTime = 10000;

} // namespace

QString DatapacketTypeWord(const TField& Field)
{
    switch (Field.DataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
        return QStringLiteral("integer");
    case ftBoolean:
        return QStringLiteral("boolean");
    case ftFloat:
    case ftCurrency:
        return QStringLiteral("float");
    case ftDate:
        return QStringLiteral("date");
    case ftTime:
        return QStringLiteral("time");
    case ftDateTime:
    case ftTimeStamp:
        return QStringLiteral("datetime");
    case ftBytes:
    case ftBlob:
    case ftGraphic:
    case ftOraBlob:
        return QStringLiteral("blob");
    default:
        return QStringLiteral("string");
    }
}

QString DatapacketValueText(const TField& Field, const TBlobEncodeFunction& BlobEncoder)
{
    switch (Field.DataType) {
    case ftDate: {
        const TDateTime value = Field.AsDateTime();
        // Day number 0 stands for no date; without this test it would be written as a real day in
        // 1899.
        return value == 0 ? QString() : FormatDateTime(QStringLiteral("dd.mm.yyyy"), value);
    }
    case ftDateTime: {
        const TDateTime value = Field.AsDateTime();
        // A value of 1.5 is below the limit and gives "12:00:00", its day part dropped; exactly 0
        // gives no text at all.
        if (value >= kFirstFullDateTime)
            return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), value);
        return value == 0 ? QString() : FormatDateTime(QStringLiteral("h:nn:ss"), value);
    }
    case ftBlob:
        // Calling an empty std::function would throw, so a missing encoder is tested for first.
        return BlobEncoder ? BlobEncoder(Field) : QString();
    default:
        return Field.AsString();
    }
}

std::unique_ptr<THtXMLNode> ConvertDatasetToDatapacket(TDataSet& Dataset, int32_t Limit,
                                                       const TBlobEncodeFunction& BlobEncoder)
{
    auto packet = std::make_unique<THtXMLNode>(QStringLiteral("<DATAPACKET><METADATA/></DATAPACKET>"));
    THtXMLNode* rowData = packet->Add(QStringLiteral("ROWDATA"));
    // The literal above holds METADATA, so the lookup result is used without a null test.
    THtXMLNode* fields = packet->NodebyName(u"METADATA")->Add(QStringLiteral("FIELDS"));

    const int32_t count = Dataset.FieldCount();
    // The field pointers and upper-cased names are gathered once and reused for every row. The
    // pointers must stay valid through the loop, so an encoder must not change the data set's
    // fields.
    std::vector<const TField*> columns;
    std::vector<QString> names;
    columns.reserve(size_t(count));
    names.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const TField& field = Dataset.Fields(i);
        columns.push_back(&field);
        names.push_back(field.FieldName.toUpper());
        THtXMLNode* node = fields->Add(QStringLiteral("FIELD"));
        node->SetAttr(QStringLiteral("name"), names.back());
        node->SetAttr(QStringLiteral("type"), DatapacketTypeWord(field));
    }

    Dataset.DisableControls();
    // Set up only after DisableControls has returned, so each enabling matches a disabling that
    // took place.
    TOnExit enable([&Dataset] { Dataset.EnableControls(); });
    int32_t row = 0;
    // Reading starts at the current record. With Limit 2 and five records left, rows 0 and 1 are
    // written and the data set ends up on the third.
    while (!Dataset.Eof() && (Limit <= 0 || row < Limit)) {
        THtXMLNode* r = rowData->Add(QStringLiteral("R"));
        r->SetAttr(QStringLiteral("ROW"), QString::number(row));
        for (size_t i = 0; i < columns.size(); ++i) {
            const QString text = DatapacketValueText(*columns[i], BlobEncoder);
            // An empty string and a zero date look alike in the packet: the attribute is missing.
            if (!text.isEmpty())
                r->SetAttr(names[i], text);
        }
        Dataset.Next();
        ++row;
    }
    return packet;
}

QString BlobToBitmapString(const TField& Field)
{
    QByteArray bytes = Field.AsBytes();
    // The buffer reads from bytes without copying them, so bytes must outlive both the buffer and
    // the reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw Exception(QStringLiteral("Field '%1' holds no picture: %2").arg(Field.FieldName, reader.errorString()));
    // Drawing onto a new bitmap brings a picture of whatever pixel format to the same 32-bit
    // layout.
    QImage bitmap = CreateARGBBitmap(picture.width(), picture.height(), 0);
    TCanvas(&bitmap).AlphaBlend(0, 0, picture, 255);
    // Has to follow the drawing, so that 255 is the final alpha whatever the blend left behind.
    SetBitmapAlpha(bitmap, 255);
    return BitmapToString(bitmap);
}

std::unique_ptr<THtXMLNode> DatasetToDatapacket(TDataSet& Dataset, int32_t Limit)
{
    return ConvertDatasetToDatapacket(Dataset, Limit,
                                      [](const TField& Field) {
                                          // The bitmap text holds one byte per character; passing
                                          // it through the 8-bit code page would change bytes
                                          // from 0x80 up, so its bytes are encoded as they are.
                                          return BytesToBase64(BlobToBitmapString(Field).toLatin1());
                                      });
}
