#include "html/reports/document/report_defaults.h"

const QString& ReportStyleSheet()
{
    // One line of text. The stray "}" after the sort-down rule and the doubled blank before
    // ".pageheader" are part of it: style sheets stored with reports were written with it.
    static const QString text = QString::fromUtf16(
        u" body {background: white} @page {margin: 5mm 5mm } .page {display: inline}"
        u" .page:before {content: pagecounter(page)} .float {text-align: right}"
        u" .integer {text-align: center} .date {text-align: center}"
        u" table {border-collapse: collapse}"
        u" .sort-up:after {content: \" \\25BC\"; } .sort-down:after {content: \" \\25B2\"; }"
        u" } th a {color: inherit; text-decoration: none} th a:hover {text-decoration: underline}"
        u"  .pageheader {position: running(heading); text-align: center;}"
        u" .pagefooter {position: running(footer); text-align: center; }"
        u" .group-tag {display: inline-block; background: #8a8; border: solid white 1px;"
        u" border-radius: 3px; box-shadow: 3 3 3 #444; draggable: true; color: white;"
        u" margin: 1 4; padding: 2 4;}"
        u" .group-tag a {color: inherit; text-decoration: none}"
        u" pagebreak {display: block; page-break-after: always}");
    return text;
}

QString& DefaultReportStyle()
{
    static QString style = ReportStyleSheet();
    return style;
}

THtSQLAdapter*& DefaultSQLAdapter()
{
    static THtSQLAdapter* adapter = nullptr;
    return adapter;
}
