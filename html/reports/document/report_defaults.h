#pragma once

#include <QString>

class THtSQLAdapter;

// What every report starts from, process-wide.

// The style sheet copied into each new report's context as "defaultstyle": page counters,
// running headers and footers, page breaks and the classes the report generators write.
// It holds the text of ReportStyleSheet() from the library's start until its end.
QString& DefaultReportStyle();
// The text DefaultReportStyle starts with.
const QString& ReportStyleSheet();

// The adapter of packets that name none in a document without an adapter of its own,
// and of packets outside a report document. Set by the host, which keeps owning it; nil
// until then.
THtSQLAdapter*& DefaultSQLAdapter();
