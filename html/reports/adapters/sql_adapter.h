#pragma once

#include "html/markup/xml/object_to_xml.h"
#include "html/reports/adapters/datapacket_conversion.h"
#include "platform/lists/object_base.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

class TDataSet;

// The source of a report's rows: a host derives from it to run an SQL text with
// positional parameters and hand back one of its data sets, which the adapter turns into
// the reports' data packet. The host owns its data sets: the adapter keeps the last one
// (fDataset) for the next call and finally gives it back through DestroyDataset.
//
// A base destructor cannot reach an override, so the host's destructor (or the adapter's
// owner before freeing it) calls ReleaseDataset; it gives the data set back once.
class THtSQLAdapter : public TObjectBase
{
public:
    THtSQLAdapter() = default;
    THtSQLAdapter(const THtSQLAdapter&) = delete;
    THtSQLAdapter& operator=(const THtSQLAdapter&) = delete;
    ~THtSQLAdapter() override = default;

    // Set by the user of the adapter; blob columns give no value without it.
    TBlobEncodeFunction fBlobEncoder;
    // The data set the last CreateDataset returned; not owned.
    TDataSet* fDataset = nullptr;

    // Opens (or reopens OldDataset) for the SQL text and its parameters; nil for none.
    virtual TDataSet* CreateDataset(const QString& SQL, const QList<QVariant>& Params, TDataSet* OldDataset) = 0;
    // Releases a data set CreateDataset returned.
    virtual void DestroyDataset(TDataSet* D) = 0;
    // The data packet of the SQL's rows; nil when there is no data set or it is not
    // active. The data set stays in fDataset and comes back as the next OldDataset.
    virtual std::unique_ptr<THtXMLNode> GetXML(const QString& SQL, const QList<QVariant>& Params);

    // The conversion with this adapter's blob encoder; Limit 0 or less means all rows.
    std::unique_ptr<THtXMLNode> DatasetToXML(TDataSet& Dataset, int32_t Limit = 0) const;

    // Gives fDataset back through DestroyDataset when it is set, once.
    void ReleaseDataset();

    std::unique_ptr<THtXMLNode> AsHtXML(const QString& Tag) const;
    static const THtPropertyTable<THtSQLAdapter>& PropertyTable();
};
