#include "html/reports/reports_library.h"

#include "html/reports/template_builtins.h"

void InitializeReportsLibrary()
{
    RegisterStandardTemplateFunctions();
}
