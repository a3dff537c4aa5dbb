// Report parameters: values the user chose, shown through each parameter's template.
#include "html/markup/xml/xml_node.h"
#include "html/reports/adapters/sql_param_names.h"
#include "html/reports/document/report_document.h"
#include "html/reports/templates/template.h"
#include "platform/lists/string_list.h"

// Walks the "param" children of the report-params node and leaves each result as an attribute of
// ReportContext, the place SQLParamValues falls back to.
void THtReportDocument::ApplyParameters(const TStringList& ParamList)
{
    THTMLNode* params = FindNode(u"report-params");
    if (!params)
        return;
    for (int32_t i = 0; i < params->GetCount(); ++i) {
        const THTMLNode* param = params->Nodes()->GetNode(i);
        if (param->Tag() != u"param")
            continue;
        const QString name = param->GetAttr(u"name");
        // Values splits each line at its first "=": a line without one names nothing.
        const QString value = ParamList.Values(name);
        if (value.isEmpty()) {
            ReportContext->SetAttr(name, QString());
            continue;
        }
        // The template's current node is a temporary element holding just the value, so
        // "{{value}}" in a parameter's template prints what the user chose. Both are locals, and
        // the node outlives the rendering below.
        THtXMLNode current(QStringLiteral("<param/>"));
        current.SetAttr(QStringLiteral("value"), value);
        THtTemplate t(param->GetAttr(u"template"));
        t.SetVariable(QStringLiteral("."), &current);
        ReportContext->SetAttr(name, t.Render());
        // For the name "city" the rendered text goes under "city" and the raw value under
        // "city_value".
        ReportContext->SetAttr(name + QStringLiteral("_value"), value);
    }
}

// Answers one value per extracted name, in the same order. The master row comes first, asked for
// the upper-cased name; when it gives nothing, the report's context is asked for the name as
// written.
QList<QVariant> SQLParamValues(const QString& SQL, const THtXMLNode* MasterRow, const THtReportDocument* Report)
{
    QStringList names;
    ExtractSQLParamNames(SQL, names);
    QList<QVariant> values;
    values.reserve(names.size());
    for (const QString& name : names) {
        QString value;
        if (MasterRow)
            value = MasterRow->GetAttr(name.toUpper());
        if (value.isEmpty() && Report)
            value = Report->ReportContext->GetAttr(name);
        values.append(QVariant(value));
    }
    return values;
}
