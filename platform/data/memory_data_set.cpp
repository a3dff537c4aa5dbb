#include "platform/data/memory_data_set.h"

void TMemoryDataSet::AppendRecord(const QList<QVariant>& Values)
{
    fRows.append(Values);
    if (fActive && fRecNo == 0)
        First();
}

void TMemoryDataSet::ReplaceRecords(QList<QList<QVariant>> Rows)
{
    fRows = std::move(Rows);
    fRecNo = 0;
    if (fActive)
        First();
}

void TMemoryDataSet::Open()
{
    fActive = true;
    First();
}

void TMemoryDataSet::Close()
{
    fActive = false;
    fRecNo = 0;
    SetFlags(true, true);
}

QVariant TMemoryDataSet::FieldValue(int32_t Index) const
{
    if (!fActive || fRecNo < 1 || fRecNo > fRows.size())
        return QVariant();
    const QList<QVariant>& row = fRows[fRecNo - 1];
    return Index >= 0 && Index < row.size() ? row[Index] : QVariant();
}
