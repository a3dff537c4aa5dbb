#include "html/reports/adapters/report_adapter.h"

THtReportAdapter::THtReportAdapter(std::unique_ptr<THtSQLAdapter> Made)
    : fMade(std::move(Made)), fAdapter(fMade.get())
{
}

THtReportAdapter::THtReportAdapter(THtReportAdapter&& Other) noexcept
    : fMade(std::move(Other.fMade)), fAdapter(Other.fAdapter)
{
    Other.fAdapter = nullptr;
}

THtReportAdapter& THtReportAdapter::operator=(THtReportAdapter&& Other) noexcept
{
    if (this != &Other) {
        Free();
        fMade = std::move(Other.fMade);
        fAdapter = Other.fAdapter;
        Other.fAdapter = nullptr;
    }
    return *this;
}

THtReportAdapter::~THtReportAdapter()
{
    Free();
}

// The adapter's base cannot give its data set back from its own destructor (the override
// that does it is gone by then), so its owner does it first.
void THtReportAdapter::Free() noexcept
{
    fAdapter = nullptr;
    if (std::unique_ptr<THtSQLAdapter> made = std::move(fMade)) {
        try {
            made->ReleaseDataset();
        } catch (...) {
            // A data set that fails to close is still dropped with its adapter.
        }
    }
}
