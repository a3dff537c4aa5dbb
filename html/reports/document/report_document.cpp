/*
 * Makes the text of a report from its node tree and its variables. The registry decides which
 * class a tag gets; Render writes the tree as text and passes it through a template that is given
 * every entry of Vars, with ReportContext as ".". SQL text goes the same way with SQLText set, so
 * both kinds of text see the same variables.
 */
#include "html/reports/document/report_document.h"

#include "html/markup/xml/xml_node.h"
#include "html/reports/document/report_defaults.h"
#include "html/reports/document/report_element_classes.h"
#include "html/reports/adapters/sql_adapter_classes.h"
#include "html/reports/templates/template.h"

THtReportDocument::THtReportDocument()
    : ReportContext(std::make_unique<THtXMLNode>(QStringLiteral("<C/>")))
{
    Vars.SetSorted(true);
    ReportContext->SetAttr(QStringLiteral("defaultstyle"), DefaultReportStyle());
}

THtReportDocument::~THtReportDocument() = default;

THtmlNodeClass THtReportDocument::NodeClass()
{
    return NodeClassOf<THtReportDocument>("THtReportDocument");
}

THtmlNodeClass THtReportDocument::GetElementClass(const QString& Tag)
{
    TElementClasses* registry = ReportElementClasses();
    if (!registry)
        return THTMLNode::NodeClass();
    const THtmlNodeClass result = registry->GetElementClass(Tag);
    if (!result || result == registry->DefaultClass)
        return THTMLNode::NodeClass();
    return result;
}

void THtReportDocument::RegisterVariable(const QString& Name, THtXMLNode* V)
{
    Vars.PutObjectOf(Name, V);
}

THtXMLNode* THtReportDocument::RegisterVariable(const QString& Name, std::unique_ptr<THtXMLNode> V)
{
    // ReportObjects takes the node and Vars gets only the pointer, so a node whose name is
    // registered again stays alive until the report is freed.
    THtXMLNode* node = AddReportObject(std::move(V));
    RegisterVariable(Name, node);
    return node;
}

THtReportAdapter THtReportDocument::GetAdapter(const QString& AdapterName) const
{
    if (AdapterName.isEmpty())
        return THtReportAdapter(SQLAdapter ? SQLAdapter : DefaultSQLAdapter());
    const THtSQLAdapterClass* adapterClass = FindSQLAdapterClass(AdapterName);
    if (!adapterClass || !*adapterClass)
        return THtReportAdapter();
    return THtReportAdapter(adapterClass->Create());
}

namespace {

QString RenderReportTemplate(const THtReportDocument& Report, const QString& Template, bool SQLText)
{
    // A new template is built for every pass, so it sees the variables as they are at that moment.
    THtTemplate t(Template);
    t.Folder = Report.Folder;
    t.SQLText = SQLText;
    for (int32_t i = 0; i < Report.Vars.Count(); ++i)
        t.SetVariable(Report.Vars.Strings(i), Report.Vars.Objects(i));
    t.SetVariable(QStringLiteral("."), Report.ReportContext.get());
    return t.Render();
}

} // namespace

void THtReportDocument::ProcessTemplate(const QString& Template, QString& Result)
{
    Result = RenderReportTemplate(*this, Template, false);
}

QString THtReportDocument::ProcessSQLTemplate(const QString& SQL)
{
    return RenderReportTemplate(*this, SQL, true);
}

void THtReportDocument::Render(QString& Result)
{
    // The argument is evaluated first: the whole tree is written before the variables are handed
    // over, so one registered during the writing is still found.
    ProcessTemplate(GetInnerHTML(), Result);
}
