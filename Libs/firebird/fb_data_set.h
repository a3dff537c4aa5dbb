#pragma once

#include "platform/data/memory_data_set.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace framework {

// The rows of a query's last select as a data set: the query loads them all at once, so
// the data set can move both ways. Loading again replaces fields and rows.
class TFBDataSet : public TMemoryDataSet
{
public:
    struct TColumn
    {
        QString Name;
        TFieldType Type = ftString;
        int32_t Size = 0;
    };

    void Load(const std::vector<TColumn>& Columns, QList<QList<QVariant>> Rows);
};

} // namespace framework
