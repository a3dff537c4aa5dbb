#pragma once
// The reports library as the report and template fuzz targets run it: a clock that
// stands still, so that two renderings give the same text, and an include function that
// reads no file.
#include "html/reports/reports_library.h"
#include "html/reports/templates/template_functions.h"
#include "platform/system/clock.h"
#include "platform/runtime/date_time.h"

#include <QString>

inline void StartReportsForFuzzing()
{
    InitializeReportsLibrary();
    SetNowDateTime(EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 0));
    RegisterTemplateFunction(QStringLiteral("include"), [](const QString& S) { return S.left(16); });
}
