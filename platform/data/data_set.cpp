/*
 * Turns the value under a data set's cursor into text, numbers, dates, booleans or bytes, and
 * moves that cursor. A field stores no value: a read goes back to its data set, so the same TField
 * gives another result once the cursor has moved. Text, float and integer reads try the data set's
 * direct Read functions before they convert a QVariant. The moves rest on the derived class's
 * RecordCount, RecNo and SetRecNo, and set Bof and Eof themselves.
 */
#include "platform/data/data_set.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/format_settings.h"
#include "platform/runtime/text_compare.h"

#include <QDateTime>

QVariant TField::Value() const
{
    return fDataSet.FieldValue(fIndex);
}

QString TField::AsString() const
{
    QString direct;
    if (fDataSet.ReadString(*this, direct))
        return direct;
    const QVariant value = Value();
    if (!value.isValid() || value.isNull())
        return QString();
    // Doubles and booleans are written here because QVariant's own text differs from the kit's: it
    // would give "true" where callers expect "True".
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    switch (DataType) {
    case ftDateTime:
    case ftTimeStamp:
        return FormatDateTime(QStringLiteral("c"), AsDateTime());
    case ftDate:
        return FormatDateTime(FormatSettings().ShortDateFormat, AsDateTime());
    case ftTime:
        return FormatDateTime(FormatSettings().LongTimeFormat, AsDateTime());
    default:
        return value.toString();
    }
}

double TField::AsFloat() const
{
    double direct = 0;
    if (fDataSet.ReadFloat(*this, direct))
        return direct;
    const QVariant value = Value();
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::QString)
        return StrToFloat(value.toString());
    return value.toDouble();
}

int32_t TField::AsInteger() const
{
    int32_t direct = 0;
    if (fDataSet.ReadInteger(*this, direct))
        return direct;
    const QVariant value = Value();
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::QString)
        return StrToInt(value.toString());
    return value.toInt();
}

TDateTime TField::AsDateTime() const
{
    const QVariant value = Value();
    if (!value.isValid() || value.isNull())
        return 0;
    // QVariant does not convert a QTime to a QDateTime, so a time alone is put on 30 December
    // 1899, day zero of the date count: 06:00 reads as 0.25.
    if (value.typeId() == QMetaType::QTime) {
        const QTime t = value.toTime();
        return EncodeDateTime(1899, 12, 30, t.hour(), t.minute(), t.second(), t.msec());
    }
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        const QDateTime when = value.toDateTime();
        const QDate d = when.date();
        const QTime t = when.time();
        return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
    }
    if (value.typeId() == QMetaType::QString)
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(value.toString()));
    return value.toDouble();
}

bool TField::AsBoolean() const
{
    const QVariant value = Value();
    if (!value.isValid() || value.isNull())
        return false;
    // Only "true", "false", "1" and "0" are taken from text; "yes" raises.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (SameText(text, u"true") || text == u"1")
            return true;
        if (SameText(text, u"false") || text == u"0")
            return false;
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    }
    return value.toBool();
}

QByteArray TField::AsBytes() const
{
    const QVariant value = Value();
    if (!value.isValid() || value.isNull())
        return QByteArray();
    if (value.typeId() == QMetaType::QString)
        return value.toString().toLatin1();
    return value.toByteArray();
}

void TField::SetAsString(const QString& Value)
{
    fDataSet.SetFieldValue(fIndex, Value);
}

TDataSet::~TDataSet() = default;

void TDataSet::SetFieldValue(int32_t Index, const QVariant&)
{
    throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset (field '%1')").arg(Fields(Index).FieldName));
}

void TDataSet::First()
{
    const int32_t count = RecordCount();
    SetRecNo(count > 0 ? 1 : 0);
    // With records present only Bof is set, even when the first record is also the last, so a loop
    // that runs until Eof still visits it.
    SetFlags(true, count == 0);
}

void TDataSet::Last()
{
    const int32_t count = RecordCount();
    SetRecNo(count);
    SetFlags(count == 0, true);
}

int32_t TDataSet::MoveBy(int32_t Distance)
{
    const int32_t count = RecordCount();
    if (count == 0) {
        SetFlags(true, true);
        return 0;
    }
    const int32_t from = RecNo();
    // The sum is made in 64 bits so that a very large Distance cannot overflow before it is
    // clamped. From record 8 of 10, MoveBy(5) aims at 13, stops at 10, sets Eof and returns 2.
    // Landing exactly on record 10 leaves Eof clear; the next Next() sets it. A Distance of 0
    // leaves the flags alone.
    int64_t target = int64_t(from) + Distance;
    if (Distance > 0) {
        const bool past = target > count;
        if (past)
            target = count;
        SetFlags(false, past);
    } else if (Distance < 0) {
        const bool before = target < 1;
        if (before)
            target = 1;
        SetFlags(before, false);
    }
    SetRecNo(int32_t(target));
    return int32_t(target) - from;
}

TField& TDataSet::Fields(int32_t Index) const
{
    if (Index < 0 || Index >= FieldCount())
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return *fFields[size_t(Index)];
}

TField* TDataSet::FindField(const QString& FieldName) const
{
    // Names are not checked for duplicates when fields are added; the first match wins.
    for (const auto& field : fFields)
        if (SameText(field->FieldName, FieldName))
            return field.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& FieldName) const
{
    TField* field = FindField(FieldName);
    if (!field)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(FieldName));
    return *field;
}

TField& TDataSet::AddField(const QString& Name, TFieldType DataType, int32_t Size)
{
    // The index is the count before the field is stored, so it equals the field's position. Each
    // field is allocated on its own, so a returned reference stays good while later fields are
    // added, until ClearFields.
    auto field = std::make_unique<TField>(*this, FieldCount());
    field->FieldName = Name;
    field->DataType = DataType;
    field->Size = Size;
    field->DisplayWidth = Size > 0 ? Size : 10;
    fFields.push_back(std::move(field));
    return *fFields.back();
}
