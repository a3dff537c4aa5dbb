#pragma once

#include "Libs/firebird/fb_connection.h"
#include "Libs/firebird/fb_query.h"
#include "html/reports/adapters/sql_adapter.h"

#include <map>
#include <memory>

// A host's report adapter over a Firebird connection, as an application would write
// one: each SQL text runs in a data-set query of its own with its values bound by
// position, and the query goes with its data set when the adapter gives that back.
class TFirebirdSQLAdapter : public THtSQLAdapter
{
public:
    explicit TFirebirdSQLAdapter(framework::TFBConnection& Connection) : fConnection(Connection) {}
    ~TFirebirdSQLAdapter() override { ReleaseDataset(); }

    TDataSet* CreateDataset(const QString& SQL, const QList<QVariant>& Params, TDataSet* OldDataset) override
    {
        if (OldDataset)
            DestroyDataset(OldDataset);
        auto query = std::make_unique<framework::TFBDataSetQuery>(fConnection, false);
        query->SelectWP(SQL, Params);
        TDataSet* dataset = query->Dataset();
        fQueries[dataset] = std::move(query);
        return dataset;
    }

    void DestroyDataset(TDataSet* D) override
    {
        if (fDataset == D)
            fDataset = nullptr;
        fQueries.erase(D);
    }

    // Data sets handed out and not yet given back.
    size_t OpenDatasets() const { return fQueries.size(); }

private:
    framework::TFBConnection& fConnection;
    std::map<TDataSet*, std::unique_ptr<framework::TFBDataSetQuery>> fQueries;
};
