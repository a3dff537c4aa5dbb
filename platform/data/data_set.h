#pragma once

#include "platform/runtime/date_time.h"
#include "platform/runtime/exception.h"
#include "platform/lists/object_base.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class TDataSet;

// What a data set is doing with its current record: nothing (closed), showing it,
// editing it, or filling a new one.
enum TDataSetState : uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert };

// The kinds of value a field holds. Later kinds are appended so that the numbers of the
// earlier ones stay as they were.
enum TFieldType : uint8_t {
    ftUnknown, ftString, ftInteger, ftLargeint, ftFloat, ftBoolean, ftDateTime, ftMemo,
    ftSmallint, ftWord, ftAutoInc, ftCurrency, ftDate, ftTime, ftTimeStamp, ftBCD, ftFMTBcd,
    ftWideString, ftBytes, ftBlob, ftGraphic, ftOraBlob, ftFixedChar
};

// A column of a data set, read at the data set's current record. The data set owns its
// fields; the value comes from the data set, so one field class serves every kind of
// data set (in memory, in a database).
class TField : public TObjectBase
{
public:
    TField(TDataSet& ADataSet, int32_t AIndex) : fDataSet(ADataSet), fIndex(AIndex) {}

    QString FieldName;
    // The column's caption; empty reads as the field name.
    QString DisplayLabel() const { return fDisplayLabel.isEmpty() ? FieldName : fDisplayLabel; }
    void SetDisplayLabel(const QString& Value) { fDisplayLabel = Value; }
    TFieldType DataType = ftString;
    int32_t Size = 0;
    int32_t DisplayWidth = 0;
    bool Visible = true;

    TDataSet& DataSet() const { return fDataSet; }
    int32_t Index() const { return fIndex; }
    // The value at the current record; an invalid QVariant is Null.
    QVariant Value() const;
    bool IsNull() const
    {
        const QVariant value = Value();
        return !value.isValid() || value.isNull();
    }
    // The value in a form; Null gives empty text, 0 and False. A text that is no number
    // or date raises EConvertError.
    QString AsString() const;
    double AsFloat() const;
    int32_t AsInteger() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    // A blob's bytes; text values give their characters one byte each, Null no bytes.
    QByteArray AsBytes() const;
    // Writes Value as the field's text at the current record (TDataSet::SetFieldValue).
    void SetAsString(const QString& Value);

private:
    TDataSet& fDataSet;
    int32_t fIndex;
    QString fDisplayLabel;
};

// A set of records with a cursor. Record numbers count from 1; an empty or closed data
// set is at its beginning and its end at once.
class TDataSet : public TObjectBase
{
public:
    TDataSet() = default;
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;
    ~TDataSet() override;

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool Active() const = 0;
    virtual int32_t RecordCount() const = 0;
    // The current record's number; 0 when there is none.
    virtual int32_t RecNo() const = 0;

    // The moves below are those of a data set that holds its records; one that reads
    // them as they come (forward only) replaces them.
    virtual void First();
    virtual void Last();
    // Moves by Distance records, no further than the first or the last; moving past the
    // last sets Eof, before the first Bof. Gives the distance actually moved.
    virtual int32_t MoveBy(int32_t Distance);
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    virtual bool Eof() const { return fEof; }
    virtual bool Bof() const { return fBof; }

    int32_t FieldCount() const { return int32_t(fFields.size()); }
    // The field at Index; an index outside the fields raises ERangeError.
    TField& Fields(int32_t Index) const;
    // The field of that name (ASCII case ignored); null when there is none.
    TField* FindField(const QString& FieldName) const;
    // Raises EDatabaseError "Field '<name>' not found" when there is none.
    TField& FieldByName(const QString& FieldName) const;

    // Controls showing the data set stop following the cursor until the count of
    // EnableControls matches; kept for callers that walk the records.
    void DisableControls() { ++fDisableCount; }
    void EnableControls()
    {
        if (fDisableCount > 0)
            --fDisableCount;
    }
    bool ControlsDisabled() const { return fDisableCount > 0; }

    // The value of a field at the current record (TField::Value).
    virtual QVariant FieldValue(int32_t Index) const = 0;
    // TField's typed reads ask these first. A data set that keeps its values in a form of
    // its own (a database's row buffer) answers the kinds it can straight from there and
    // spares the QVariant per value that reading a large result would otherwise make and
    // drop; what it answers must equal what TField makes of FieldValue. False leaves the
    // value to FieldValue, as these defaults do.
    virtual bool ReadString(const TField&, QString&) const { return false; }
    virtual bool ReadFloat(const TField&, double&) const { return false; }
    virtual bool ReadInteger(const TField&, int32_t&) const { return false; }

    // dsInactive while closed; dsBrowse unless a data set that can write says otherwise.
    virtual TDataSetState State() const { return Active() ? dsBrowse : dsInactive; }
    // Writes a field of the current record. Only a data set in dsEdit or dsInsert writes;
    // this one cannot write at all and raises EDatabaseError.
    virtual void SetFieldValue(int32_t Index, const QVariant& Value);

protected:
    // Adds a field; the data set owns it.
    TField& AddField(const QString& Name, TFieldType DataType, int32_t Size = 0);
    void ClearFields() { fFields.clear(); }
    // Puts the cursor on record n (1-based, 0 for none) and sets the flags.
    virtual void SetRecNo(int32_t n) = 0;
    void SetFlags(bool AtBof, bool AtEof)
    {
        fBof = AtBof;
        fEof = AtEof;
    }

private:
    std::vector<std::unique_ptr<TField>> fFields;
    bool fBof = true;
    bool fEof = true;
    int32_t fDisableCount = 0;
};

// Failures of data sets and fields.
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};
