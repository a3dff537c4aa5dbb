#pragma once

#include "html/markup/nodes/html_node.h"
#include "html/markup/strings/fast_string_list.h"
#include "html/reports/adapters/report_adapter.h"
#include "html/reports/document/report_objects.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class THtSQLAdapter;
class THtXMLNode;
class TStringList;

// A report: HTML text with template tags and the special tags of the report registry
// (ReportElementClasses), parsed into a node tree whose special elements write
// themselves as generated HTML. Rendering writes the tree and fills the template tags
// with the report's variables, "." being ReportContext.
//
// Made, parsed once, rendered and freed by its user; the tree is parsed with Parse.
class THtReportDocument : public THTMLNode
{
public:
    THtReportDocument();
    ~THtReportDocument() override;

    // The class of report documents, to make one by class.
    static THtmlNodeClass NodeClass();

    // Objects that live as long as the report.
    THtReportObjects ReportObjects;
    // The template variables: name to node, sorted, names compared ignoring ASCII case.
    // A node is owned only when it was also handed to ReportObjects.
    TFastStringListOf<THtXMLNode, false> Vars;
    // The host's adapter, for packets that name none; the host keeps owning it.
    THtSQLAdapter* SQLAdapter = nullptr;
    // The folder of the file the report was read from, handed to its templates: their
    // "include" reads below it. Empty for a report made from text.
    QString Folder;
    // The root node of every template pass: the parameters and "defaultstyle".
    std::unique_ptr<THtXMLNode> ReportContext;

    // The class ReportElementClasses gives for Tag; THTMLNode where it gives none or
    // only its default class.
    THtmlNodeClass GetElementClass(const QString& Tag) override;

    // Sets the variable Name (an earlier one of that name, in any letter case, gives way).
    // The first form leaves V with its owner, which must keep it while the report
    // renders; the second hands V to the report, which frees it with itself.
    void RegisterVariable(const QString& Name, THtXMLNode* V);
    THtXMLNode* RegisterVariable(const QString& Name, std::unique_ptr<THtXMLNode> V);
    // Keeps O until the report is freed, and answers it.
    template <class T>
    T* AddReportObject(std::unique_ptr<T> O)
    {
        return ReportObjects.Own(std::move(O));
    }

    // The adapter for AdapterName. A name gives a new adapter of the class registered
    // under it (ignoring case), which the caller owns, or none when no class is; the
    // empty name gives SQLAdapter, else DefaultSQLAdapter, else none, all lent.
    THtReportAdapter GetAdapter(const QString& AdapterName) const;

    // Template over every variable, with ReportContext as ".". Errors of the template
    // raise EHtTemplate.
    void ProcessTemplate(const QString& Template, QString& Result);
    QString ProcessTemplate(const QString& Template)
    {
        QString result;
        ProcessTemplate(Template, result);
        return result;
    }
    // The same for a packet's SQL text: the values of its tags go in as SQL
    // (THtTemplate::SQLText), and one that could change the statement raises EHtTemplate.
    QString ProcessSQLTemplate(const QString& SQL);
    // The tree written as "<body>...</body>" (special elements turning into their HTML on
    // the way), then passed through ProcessTemplate.
    void Render(QString& Result);
    QString Render()
    {
        QString result;
        Render(result);
        return result;
    }

    // Fills ReportContext from "name=value" lines for the "param" children of the first
    // "report-params" element: a value renders the param's "template" attribute (the
    // value as the attribute "value" of its node) into the attribute name, and is kept
    // itself in name + "_value"; no value or an empty one empties the attribute name.
    void ApplyParameters(const TStringList& ParamList);
};

// The values of the ":name" parameters of a report's SQL text, one per parameter in the
// order the adapter receives them, as text: the value of the upper-cased name in
// MasterRow (the master row of a detail) when there is one and it is not empty, else the
// report's parameter of that name (its attribute of ReportContext); empty without either.
// Tables and charts bind their SQL through it alike.
QList<QVariant> SQLParamValues(const QString& SQL, const THtXMLNode* MasterRow, const THtReportDocument* Report);
