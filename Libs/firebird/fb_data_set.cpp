#include "Libs/firebird/fb_data_set.h"

namespace framework {

void TFBDataSet::Load(const std::vector<TColumn>& Columns, QList<QList<QVariant>> Rows)
{
    Close();
    ClearFields();
    for (const TColumn& column : Columns)
        AddField(column.Name, column.Type, column.Size);
    fRows = std::move(Rows);
    Open();
}

void TFBDataSet::Open()
{
    fActive = true;
    First();
}

void TFBDataSet::Close()
{
    fActive = false;
    fRecNo = 0;
    SetFlags(true, true);
}

QVariant TFBDataSet::FieldValue(int32_t Index) const
{
    if (!fActive || fRecNo < 1 || fRecNo > fRows.size())
        return QVariant();
    const QList<QVariant>& row = fRows[fRecNo - 1];
    return Index >= 0 && Index < row.size() ? row[Index] : QVariant();
}

} // namespace framework
