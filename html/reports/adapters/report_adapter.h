#pragma once

#include "html/reports/adapters/sql_adapter.h"

#include <memory>

// The adapter a report document hands to the packet or chart that asked for it. One made
// from a registered name belongs to the holder: it gives its data set back and is freed
// with the holder. The host's adapter is only lent, and never freed here.
class THtReportAdapter
{
public:
    THtReportAdapter() = default;
    explicit THtReportAdapter(THtSQLAdapter* Lent) : fAdapter(Lent) {}
    explicit THtReportAdapter(std::unique_ptr<THtSQLAdapter> Made);
    THtReportAdapter(THtReportAdapter&& Other) noexcept;
    THtReportAdapter& operator=(THtReportAdapter&& Other) noexcept;
    ~THtReportAdapter();

    // The adapter to use; nil for none.
    THtSQLAdapter* get() const { return fAdapter; }
    THtSQLAdapter* operator->() const { return fAdapter; }
    explicit operator bool() const { return fAdapter != nullptr; }
    // Whether the holder owns the adapter (it was made from a name).
    bool Owned() const { return fMade != nullptr; }

private:
    void Free() noexcept;

    std::unique_ptr<THtSQLAdapter> fMade;
    THtSQLAdapter* fAdapter = nullptr;
};
