#include "html/reports/reports_library.h"

#include "html/reports/barcode_element.h"
#include "html/reports/chart_element.h"
#include "html/reports/chart_palette.h"
#include "html/reports/datapacket_element.h"
#include "html/reports/directory_adapter.h"
#include "html/reports/report_defaults.h"
#include "html/reports/report_element_classes.h"
#include "html/reports/sql_adapter_classes.h"
#include "html/reports/template_builtins.h"

void InitializeReportsLibrary()
{
    RegisterStandardTemplateFunctions();
    RegisterSQLAdapterClass(QStringLiteral("directory"),
                            THtSQLAdapterClass::Of<THtDirectoryAdapter>(QStringLiteral("THtDirectoryAdapter")));
    DefaultReportStyle() = ReportStyleSheet();
    // The special tags of reports; the tags that build tables and charts come first.
    RegisterReportElementClass(QStringLiteral("datapacket"), TDatapacketElement::NodeClass());
    RegisterReportElementClass(QStringLiteral("chart"), TChartElement::NodeClass());
    RegisterReportElementClass(QStringLiteral("barcode"), TBarcodeElement::NodeClass());
}

void FinalizeReportsLibrary()
{
    FreeReportElementClasses();
    DefaultReportStyle().clear();
    ClearChartPalette();
    DefaultSQLAdapter() = nullptr;
}
