/*
 * Runs an SQL text through the host's CreateDataset and converts the resulting data set to a
 * packet. The data set is kept between calls until ReleaseDataset hands it back.
 */
#include "html/reports/adapters/sql_adapter.h"

#include "platform/data/data_set.h"

std::unique_ptr<THtXMLNode> THtSQLAdapter::GetXML(const QString& SQL, const QList<QVariant>& Params)
{
    fDataset = CreateDataset(SQL, Params, fDataset);
    if (!fDataset || !fDataset->Active())
        return nullptr;
    return DatasetToXML(*fDataset, 0);
}

std::unique_ptr<THtXMLNode> THtSQLAdapter::DatasetToXML(TDataSet& Dataset, int32_t Limit) const
{
    return ConvertDatasetToDatapacket(Dataset, Limit, fBlobEncoder);
}

void THtSQLAdapter::ReleaseDataset()
{
    // The field is cleared before the call, so a DestroyDataset that throws or calls back in
    // cannot lead to a second release.
    if (TDataSet* dataset = fDataset) {
        fDataset = nullptr;
        DestroyDataset(dataset);
    }
}

std::unique_ptr<THtXMLNode> THtSQLAdapter::AsHtXML(const QString& Tag) const
{
    return ObjectToXMLNode(*this, Tag);
}

// The adapter's fields are a function and a data set, neither of which has a text form.
const THtPropertyTable<THtSQLAdapter>& THtSQLAdapter::PropertyTable()
{
    static const THtPropertyTable<THtSQLAdapter> table{};
    return table;
}
