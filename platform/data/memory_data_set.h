#pragma once

#include "platform/data/data_set.h"

#include <QList>
#include <QVariant>

// A data set held in memory, for tests and for data a program builds itself: fields are
// defined first, then records appended as rows of values in field order.
class TMemoryDataSet : public TDataSet
{
public:
    TMemoryDataSet() = default;

    TField& AddFieldDef(const QString& Name, TFieldType DataType = ftString, int32_t Size = 0)
    {
        return AddField(Name, DataType, Size);
    }
    // A record of values in field order; missing values are Null.
    void AppendRecord(const QList<QVariant>& Values);
    // Every record at once, in place of those held (for data loaded in one go).
    void ReplaceRecords(QList<QList<QVariant>> Rows);

    void Open() override;
    void Close() override;
    bool Active() const override { return fActive; }
    int32_t RecordCount() const override { return fActive ? int32_t(fRows.size()) : 0; }
    int32_t RecNo() const override { return fActive ? fRecNo : 0; }
    QVariant FieldValue(int32_t Index) const override;

    // Editing: Edit puts the current record in dsEdit, Append adds an empty record in
    // dsInsert; Post keeps what was written and Cancel puts the record back as it was
    // (an appended one goes). Edit without a current record raises EDatabaseError.
    TDataSetState State() const override { return fActive ? fState : dsInactive; }
    void Edit();
    void Append();
    void Post();
    void Cancel();
    // Raises EDatabaseError outside dsEdit and dsInsert.
    void SetFieldValue(int32_t Index, const QVariant& Value) override;

protected:
    void SetRecNo(int32_t n) override { fRecNo = n; }

private:
    QList<QList<QVariant>> fRows;
    bool fActive = false;
    int32_t fRecNo = 0;
    TDataSetState fState = dsBrowse;
    QList<QVariant> fBackup;
};
