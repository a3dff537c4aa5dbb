/*
 * Writes data sets and queries as DATAPACKET trees, the column descriptions first and the rows
 * after them. The row writers here move the cursor forward from where it stands and never rewind
 * it, so the caller positions the source beforehand. Date columns pass through DateValue or
 * DateTimeValue, and AddAttr drops empty texts, so an empty value shows up as a missing attribute.
 * DataSetScriptFunctions offers the data set writers to scripts and hands the finished tree to the
 * parser's object store.
 */
#include "Libs/services/data/data_packet.h"

#include "Libs/services/text/date_routines.h"
#include "Libs/services/data/db_query.h"
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/format_settings.h"
#include "platform/runtime/text_compare.h"

#include <vector>

namespace framework {

namespace {

// The packet is a file format: its dots and colons never follow the user's settings.
// The texts are written straight into one string of their final length, since a packet
// of many rows writes one per date cell.

// Width digits of value (0 <= value < 10^Width), zero-filled, at out.
void PutDigits(QChar*& out, int value, int Width)
{
    // Filled from the last digit backwards: 7 with Width 2 gives "07". Digits beyond Width are
    // lost, which is why PacketText treats years outside 0 to 9999 separately. Moving out on by
    // Width lets the next call continue where this one ended.
    for (int i = Width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += Width;
}

// "dd.mm.yyyy", with " hh:nn:ss" after it when WithTime.
QString PacketText(TDateTime value, bool WithTime)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (WithTime)
        DecodeTime(value, hour, minute, second, msec);
    // 10 characters for the date and 9 more for the blank and the time. The buffer starts
    // uninitialized, so each position must be written before the text is returned.
    QString text(WithTime ? 19 : 10, Qt::Uninitialized);
    QChar* out = text.data();
    PutDigits(out, day, 2);
    *out++ = u'.';
    PutDigits(out, month, 2);
    *out++ = u'.';
    // A year past 9999 keeps all its digits and lengthens the text.
    const QString longYear =
        year >= 0 && year <= 9999 ? QString() : QString::number(year).rightJustified(4, QLatin1Char('0'));
    if (longYear.isEmpty())
        PutDigits(out, year, 4);
    else
        text = text.left(6) + longYear + QString(WithTime ? 9 : 0, Qt::Uninitialized);
    if (WithTime) {
        // Counted from the end, because the long-year branch has replaced the buffer that out
        // pointed into. Year 12345 gives 6 + 5 + 9 = 20 characters, so the time starts at index
        // 11; after a four-digit year it starts at 10.
        out = text.data() + text.size() - 9;
        *out++ = u' ';
        PutDigits(out, hour, 2);
        *out++ = u':';
        PutDigits(out, minute, 2);
        *out++ = u':';
        PutDigits(out, second, 2);
    }
    return text;
}

QString PacketDate(TDateTime value)
{
    return PacketText(value, false);
}

QString PacketDateTime(TDateTime value)
{
    return PacketText(value, true);
}

// Date-times from 10000 (18 May 1927) on are moments; smaller non-zero values are
// durations whose hours may pass 24.
QString DateTimeValue(TDateTime value)
{
    // Zero stands for no value: the empty text makes AddAttr leave the attribute out.
    if (value == 0)
        return QString();
    // 10000.25 becomes "18.05.1927 06:00:00", while 1.5 takes the duration path below, as negative
    // values do.
    if (value >= 10000)
        return PacketDateTime(value);
    QString text = LongTimeToStr(value);
    // LongTimeToStr may write the separator of the format settings, so it is turned back into the
    // colon that the packet requires.
    const QChar separator = FormatSettings().TimeSeparator;
    if (separator != u':')
        text.replace(separator, u':');
    return text;
}

QString DateValue(TDateTime value)
{
    // There is no duration range here, unlike in DateTimeValue: 1 becomes "31.12.1899".
    return value == 0 ? QString() : PacketDate(value);
}

// Appends without looking for an attribute of the same name: each column is written once.
void AddAttr(TXMLNode& node, const QString& name, const QString& value)
{
    if (!value.isEmpty())
        node.Attributes().AddNode(name, value, ntAttr);
}

std::unique_ptr<TXMLNode> NewElement(const QString& name)
{
    auto node = std::make_unique<TXMLNode>();
    node->Name = name;
    return node;
}

// Only ftFloat counts as a number here; integer, currency and time columns are described as
// "string", and their precise type is left to the sqltype attribute.
QString FieldTypeText(TFieldType type)
{
    switch (type) {
    case ftFloat:
        return QStringLiteral("r8");
    case ftDate:
    case ftDateTime:
        return QStringLiteral("dateTime");
    default:
        return QStringLiteral("string");
    }
}

TXMLNode& FieldsOf(TXMLNode& packet)
{
    // The packet owns the returned node. Callers ask for it before they attach ROWDATA, which puts
    // METADATA ahead of the rows.
    return *packet.Nodes().GetCreateNode(QStringLiteral("METADATA"))->Nodes().GetCreateNode(QStringLiteral("FIELDS"));
}

} // namespace

// Size is used for ftString alone, where 30 gives "varchar(30)"; for the other types it is
// ignored.
QString FieldTypeToSQLType(TFieldType FieldType, int32_t Size)
{
    switch (FieldType) {
    case ftString:
        return QStringLiteral("varchar(") + IntToStr(Size) + QLatin1Char(')');
    case ftSmallint:
    case ftInteger:
    case ftWord:
        return QStringLiteral("integer");
    case ftFloat:
    case ftCurrency:
        return QStringLiteral("double precision");
    case ftBCD:
    case ftLargeint:
        return QStringLiteral("BIGINT");
    case ftDate:
        return QStringLiteral("date");
    case ftTime:
        return QStringLiteral("time");
    case ftDateTime:
        return QStringLiteral("timestamp");
    case ftBlob:
    case ftMemo:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("unknown_type");
    }
}

std::unique_ptr<TXMLNode> DataSetToXMLPacket(TDataSet& DataSet, int32_t Limit)
{
    auto packet = NewElement(QStringLiteral("DATAPACKET"));
    packet->SetAttr(QStringLiteral("Version"), QStringLiteral("1.0"));
    TXMLNode& fields = FieldsOf(*packet);
    for (int32_t i = 0; i < DataSet.FieldCount(); ++i) {
        const TField& field = DataSet.Fields(i);
        if (!field.Visible)
            continue;
        TXMLNode* node = fields.Nodes().AddNode(QStringLiteral("FIELD"), QString());
        // Upper-cased in the same way as the attribute names in DataSetToXMLRows, so that a FIELD
        // can be matched to its values; change both together.
        AddAttr(*node, QStringLiteral("name"), AnsiUpperCase(field.FieldName));
        AddAttr(*node, QStringLiteral("caption"), field.DisplayLabel());
        AddAttr(*node, QStringLiteral("fieldtype"), FieldTypeText(field.DataType));
        AddAttr(*node, QStringLiteral("sqltype"), FieldTypeToSQLType(field.DataType, field.Size));
        // Five units per character of display width, so 10 gives "50"; widening to 64 bits first
        // keeps the product from overflowing.
        AddAttr(*node, QStringLiteral("width"), IntToStr(int64_t(field.DisplayWidth) * 5));
    }
    packet->Nodes().AddChild(DataSetToXMLRows(DataSet, Limit));
    return packet;
}

std::unique_ptr<TXMLNode> DataSetToXMLRows(TDataSet& DataSet, int32_t Limit)
{
    auto rows = NewElement(QStringLiteral("ROWDATA"));
    // visible and names run in parallel, index k meaning the same column in both. Collecting them
    // once spares the visibility test and the upper-casing on every row, but the field objects
    // must stay alive until the loop ends.
    std::vector<const TField*> visible;
    std::vector<QString> names;
    for (int32_t i = 0; i < DataSet.FieldCount(); ++i) {
        const TField& field = DataSet.Fields(i);
        if (field.Visible) {
            visible.push_back(&field);
            names.push_back(AnsiUpperCase(field.FieldName));
        }
    }
    // Limit counts the rows written, from the current record on.
    int32_t written = 0;
    // With Limit 2 and five records ahead, two are written and the cursor stops on the third, so a
    // second call carries on from there.
    while (!DataSet.Eof() && (Limit <= 0 || written < Limit)) {
        // The R is added before its values are known, so a record with only empty values still
        // counts as a row.
        TXMLNode* row = rows->Nodes().AddNode(QStringLiteral("R"), QString());
        for (size_t k = 0; k < visible.size(); ++k) {
            const TField& field = *visible[k];
            QString value;
            // Only these two types get the packet's fixed notation; other columns, ftTime
            // included, are written as the field's own text.
            if (field.DataType == ftDate)
                value = DateValue(field.AsDateTime());
            else if (field.DataType == ftDateTime)
                value = DateTimeValue(field.AsDateTime());
            else
                value = field.AsString();
            AddAttr(*row, names[k], value);
        }
        ++written;
        DataSet.Next();
    }
    return rows;
}

std::unique_ptr<TXMLNode> QueryToXMLRows(TXQuery& Query, int32_t Limit)
{
    auto rows = NewElement(QStringLiteral("ROWDATA"));
    // Names and types are asked once per call, for every column the query has.
    const int32_t count = Query.FieldCount();
    std::vector<QString> names;
    std::vector<TFieldType> types;
    // A negative count would become a huge size_t, so it is raised to 0 before reserving.
    names.reserve(size_t(std::max(count, 0)));
    types.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        names.push_back(Query.FieldNames(i));
        types.push_back(Query.FieldTypes(i));
    }
    int32_t written = 0;
    // The same limit rule as in DataSetToXMLRows: zero or less means every remaining row.
    while (!Query.Eof() && (Limit <= 0 || written < Limit)) {
        TXMLNode* row = rows->Nodes().AddNode(QStringLiteral("R"), QString());
        for (int32_t i = 0; i < count; ++i) {
            QString value;
            if (types[size_t(i)] == ftDate)
                value = DateValue(Query.AsDateTime(i));
            else if (types[size_t(i)] == ftDateTime)
                value = DateTimeValue(Query.AsDateTime(i));
            else
                value = Query.FieldValues(i);
            AddAttr(*row, names[size_t(i)], value);
        }
        ++written;
        Query.Next();
    }
    return rows;
}

std::unique_ptr<TXMLNode> QueryToXMLPacket(TXQuery& Query, int32_t Limit)
{
    auto packet = NewElement(QStringLiteral("DATAPACKET"));
    TXMLNode& fields = FieldsOf(*packet);
    const int32_t count = Query.FieldCount();
    for (int32_t i = 0; i < count; ++i) {
        TXMLNode* node = fields.Nodes().AddNode(QStringLiteral("FIELD"), QString());
        AddAttr(*node, QStringLiteral("name"), AnsiUpperCase(Query.FieldNames(i)));
        AddAttr(*node, QStringLiteral("sqltype"), FieldTypeToSQLType(Query.FieldTypes(i), 0));
        // Both this and the expression are left out when the query reports an empty text for the
        // column.
        AddAttr(*node, QStringLiteral("origin"), Query.FieldOrigin(i));
        AddAttr(*node, QStringLiteral("expression"), Query.FieldExpression(i));
    }
    packet->Nodes().AddChild(Query.AsRowdata(Limit));
    return packet;
}

namespace {

// The data set a script names; 0, a freed handle or an object of another class raise.
TDataSet& ScriptDataSet(TParser& Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount)
{
    // A call without arguments is treated as handle 0, so it ends in the same "not nil" error.
    const TScriptValue argument =
        Params && ParamCount > 0 && !Params->empty() ? (*Params)[0] : TScriptValue(int32_t(0));
    TObjectBase* object = Parser.ObjectOf(argument);
    if (!object)
        throw EParserError(QStringLiteral("\"%1\" expects a data set, not nil").arg(Name));
    // A handle can belong to an object of any class, so the type is tested at run time before the
    // reference is handed out.
    auto* dataSet = dynamic_cast<TDataSet*>(object);
    if (!dataSet)
        throw EParserError(QStringLiteral("\"%1\" expects a data set, not an object of another class").arg(Name));
    return *dataSet;
}

} // namespace

void DataSetScriptFunctions(TParser& Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount,
                            TScriptValue& Result)
{
    std::unique_ptr<TXMLNode> node;
    // Names are compared exactly, so they must arrive in lower case. Both functions pass Limit 0
    // and read to the end; a second call gives no rows unless the script moves the data set back
    // first.
    if (Name == QLatin1String("datasettorowset"))
        node = DataSetToXMLPacket(ScriptDataSet(Parser, Name, Params, ParamCount), 0);
    else if (Name == QLatin1String("datasettorowdata"))
        node = DataSetToXMLRows(ScriptDataSet(Parser, Name, Params, ParamCount), 0);
    else
        return;
    // The script owns the node and frees it with "free"; the parser frees what is left.
    Result = TScriptValue(Parser.Objects.Own(std::move(node), ooParser));
}

} // namespace framework
