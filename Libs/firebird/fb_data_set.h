#pragma once

#include "platform/data_set.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace framework {

// The rows of a query's last select as a data set: the query loads them all at once, so
// the data set can move both ways. Loading again replaces fields and rows.
class TFBDataSet : public TDataSet
{
public:
    struct TColumn
    {
        QString Name;
        TFieldType Type = ftString;
        int32_t Size = 0;
    };

    void Load(const std::vector<TColumn>& Columns, QList<QList<QVariant>> Rows);

    void Open() override;
    void Close() override;
    bool Active() const override { return fActive; }
    int32_t RecordCount() const override { return fActive ? int32_t(fRows.size()) : 0; }
    int32_t RecNo() const override { return fActive ? fRecNo : 0; }
    QVariant FieldValue(int32_t Index) const override;

protected:
    void SetRecNo(int32_t n) override { fRecNo = n; }

private:
    QList<QList<QVariant>> fRows;
    bool fActive = false;
    int32_t fRecNo = 0;
};

} // namespace framework
