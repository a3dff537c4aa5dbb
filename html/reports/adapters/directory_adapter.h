#pragma once

#include "html/reports/adapters/sql_adapter.h"

#include <QString>

// Lists the files of a folder as a data packet: the "SQL" is a mask such as
// "/data/*.txt". Each matching entry gives an R with NAME, PATH, SIZE and EXT.
class THtDirectoryAdapter : public THtSQLAdapter
{
public:
    // The listing works without data sets: there is none to open or release.
    TDataSet* CreateDataset(const QString&, const QList<QVariant>&, TDataSet*) override { return nullptr; }
    void DestroyDataset(TDataSet*) override {}

    // Params are ignored. A folder that cannot be read gives the packet without rows.
    std::unique_ptr<THtXMLNode> GetXML(const QString& Mask, const QList<QVariant>& Params) override;
};

// Whether Name matches Pattern: "*" any run of characters, "?" one character, letter
// case exact; "*.*" matches every name.
bool MatchesFileMask(const QString& Name, const QString& Pattern);
