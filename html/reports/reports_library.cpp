/*
 * Fills and empties the process-wide state that reports depend on: template functions, an SQL
 * adapter class, the default style and the element classes. Starting must come before templates
 * are parsed, because a section looks its function up at that moment.
 */
#include "html/reports/reports_library.h"

#include "html/reports/barcodes/barcode_element.h"
#include "html/reports/charts/chart_element.h"
#include "html/reports/charts/chart_palette.h"
#include "html/reports/datapackets/datapacket_element.h"
#include "html/reports/adapters/directory_adapter.h"
#include "html/reports/document/report_defaults.h"
#include "html/reports/document/report_element_classes.h"
#include "html/reports/adapters/sql_adapter_classes.h"
#include "html/reports/templates/template_builtins.h"

void InitializeReportsLibrary()
{
    RegisterStandardTemplateFunctions();
    RegisterSQLAdapterClass(QStringLiteral("directory"),
                            THtSQLAdapterClass::Of<THtDirectoryAdapter>(QStringLiteral("THtDirectoryAdapter")));
    // This assignment discards a default style set earlier, so a host with its own style must set
    // it after this call.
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
