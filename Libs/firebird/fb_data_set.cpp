#include "Libs/firebird/fb_data_set.h"

namespace framework {

void TFBDataSet::Load(const std::vector<TColumn>& Columns, QList<QList<QVariant>> Rows)
{
    Close();
    ClearFields();
    for (const TColumn& column : Columns)
        AddFieldDef(column.Name, column.Type, column.Size);
    ReplaceRecords(std::move(Rows));
    Open();
}

} // namespace framework
