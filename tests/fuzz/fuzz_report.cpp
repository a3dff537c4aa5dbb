// Arbitrary report text: parsing repairs it, parameters apply, and rendering ends in
// text that begins with the body tag or in the library's own error. The document has no
// adapter of its own and none by default; the process works in an empty folder of its
// own, so that an adapter made by name (the directory listing) finds nothing to read;
// the template function that includes files reads none here, and the clock stands still.
#include "html/reports/document/report_document.h"
#include "platform/runtime/exception.h"
#include "platform/lists/string_list.h"

#include "fuzz_input.h"
#include "fuzz_reports_setup.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir folder; // removed when the process ends
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        __builtin_trap();
    StartReportsForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t mode;
    QString text;
    if (!ReadFuzzInput(data, size, mode, text))
        return 0;

    THtReportDocument document;
    document.Parse(text);
    if (document.Tag() != u"body")
        __builtin_trap();
    try {
        if (mode & 2) {
            TStringList params;
            params.SetText(QStringLiteral("from=01.01.2015\na=b=c\nempty=\nnoequals"));
            document.ApplyParameters(params);
        }
        const QString first = document.Render();
        if (!first.startsWith(u"<body"))
            __builtin_trap();
        // A report renders the same way twice: its special elements replace themselves once.
        if (document.Render() != first)
            __builtin_trap();
    } catch (const Exception&) {
    }
    return 0;
}
