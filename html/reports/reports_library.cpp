#include "html/reports/reports_library.h"

#include "html/reports/directory_adapter.h"
#include "html/reports/sql_adapter_classes.h"
#include "html/reports/template_builtins.h"

void InitializeReportsLibrary()
{
    RegisterStandardTemplateFunctions();
    RegisterSQLAdapterClass(QStringLiteral("directory"),
                            THtSQLAdapterClass::Of<THtDirectoryAdapter>(QStringLiteral("THtDirectoryAdapter")));
}
