/*
 * Checks how a report document turns markup, templates, variables and parameters into rendered
 * HTML, and how it hands out data adapters. The usual path is Parse, then Render, which fills
 * template tags from registered variables and from the attributes of ReportContext. Several tests
 * turn on ownership: nodes and adapters are either lent to the document or caller, or handed over
 * and freed with their holder. The default adapter and the adapter classes are process-wide, so
 * tests that touch them have to mind what other tests see.
 */
#include "support/error_text.h"
#include "support/qstring_print.h"

#include "html/markup/xml/xml_node.h"
#include "html/reports/adapters/directory_adapter.h"
#include "html/reports/document/report_defaults.h"
#include "html/reports/document/report_document.h"
#include "html/reports/adapters/sql_adapter_classes.h"
#include "html/reports/templates/template_error.h"
#include "platform/data/memory_data_set.h"
#include "platform/lists/string_list.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Uses a new document for each call, so no variable or context carries over between two checks.
QString Rendered(const QString& Report)
{
    THtReportDocument document;
    document.Parse(Report);
    return document.Render();
}

// An adapter class a host registers by name; notes the data sets given back to it.
class TProbeAdapter : public THtSQLAdapter
{
public:
    // Static, so the note can still be read after the adapter itself is gone.
    static inline TDataSet* LastDestroyed = nullptr;

    TDataSet* CreateDataset(const QString&, const QList<QVariant>&, TDataSet*) override { return nullptr; }
    // The class has no destructor that releases its data set. This override is therefore reached
    // only if the release happens before destruction begins, since a virtual call from a base
    // destructor would not arrive here.
    void DestroyDataset(TDataSet* D) override { LastDestroyed = D; }
};

} // namespace

TEST(ReportDocument, MarkupWithoutTagsComesBackInsideBody)
{
    EXPECT_EQ(Rendered(QStringLiteral("<p class=\"x\">Hi</p>")), u"<body><p class=\"x\">Hi</p></body>"_qs);
    // Broken markup is repaired, unknown tags stay plain elements.
    EXPECT_EQ(Rendered(QStringLiteral("<p><b>x</p><foo a=1>y")), u"<body><p><b>x</b></p><foo a=\"1\">y</foo></body>"_qs);
}

TEST(ReportDocument, DefaultStyleIsTheReportStyleSheet)
{
    const QString& style = DefaultReportStyle();
    EXPECT_EQ(style.size(), 809);
    EXPECT_TRUE(style.startsWith(u" body {background: white} @page"));
    EXPECT_TRUE(style.contains(u".sort-up:after {content: \" \\25BC\"; } .sort-down:after {content: \" \\25B2\"; } } th a"));
    EXPECT_TRUE(style.contains(u"text-decoration: underline}  .pageheader {"));
    EXPECT_TRUE(style.endsWith(u"pagebreak {display: block; page-break-after: always}"));

    // Triple braces insert the value as it is, while double braces escape it. In this style only
    // the quotes come out different, as &quot;.
    EXPECT_EQ(Rendered(QStringLiteral("<style>{{{defaultstyle}}}</style>")),
              u"<body><style>"_qs + style + u"</style></body>"_qs);
    QString escaped = style;
    escaped.replace(u'"', u"&quot;"_qs);
    EXPECT_EQ(Rendered(QStringLiteral("<style>{{defaultstyle}}</style>")),
              u"<body><style>"_qs + escaped + u"</style></body>"_qs);
}

TEST(ReportDocument, TemplatesSeeEveryVariableAndTheContext)
{
    // Declared before the document, so it is destroyed after it; the document holds only a plain
    // pointer to this node.
    THtXMLNode shared(QStringLiteral("<rows><r v=\"1\"/><r v=\"2\"/></rows>"));
    THtReportDocument document;
    document.RegisterVariable(QStringLiteral("rows"), &shared);
    document.RegisterVariable(QStringLiteral("one"), std::make_unique<THtXMLNode>(QStringLiteral("<one w=\"W\"/>")));
    document.ReportContext->SetAttr(QStringLiteral("title"), QStringLiteral("T"));
    // The section repeats for each child of rows and reads v from that child, giving [1][2]. A
    // dotted name such as one.w reads an attribute of the variable, and a bare title comes from
    // the context.
    EXPECT_EQ(document.ProcessTemplate(QStringLiteral("{{title}}{{#rows}}[{{v}}]{{/rows}}{{one.w}}")), u"T[1][2]W"_qs);

    // The final pass of Render fills the report text; verbatim blocks pass unchanged.
    document.Parse(QStringLiteral("<h1>{{title}}</h1><ul>{{#rows}}<li>{{v}}</li>{{/rows}}</ul>"
                                  "<template-row><tr>{{v}}</tr></template-row>"));
    EXPECT_EQ(document.Render(), u"<body><h1>T</h1><ul><li>1</li><li>2</li></ul>"
                                 "<template-row><tr>{{v}}</tr></template-row></body>"_qs);
}

TEST(ReportDocument, TemplateErrorsLeaveRenderAndTheDocumentStaysWhole)
{
    THtReportDocument document;
    document.Parse(QStringLiteral("<p>{{..a}}</p>"));
    EXPECT_THROW(document.Render(), EHtTemplate);
    // The failed Render leaves the tag in the text instead of a half-filled result, so the second
    // Render below meets the same error.
    EXPECT_EQ(document.GetInnerHTML(), u"<body><p>{{..a}}</p></body>"_qs);
    EXPECT_EQ(ErrorText([&] { document.Render(); }), u"\"..a\" names an enclosing section, but no section is open"_qs);
}

TEST(ReportDocument, VariablesAreOwnedOnlyWhenHandedOver)
{
    // Lives outside the inner block, so it can be read after the document has been destroyed.
    auto kept = std::make_unique<THtXMLNode>(QStringLiteral("<kept a=\"1\"/>"));
    {
        THtReportDocument document;
        document.RegisterVariable(QStringLiteral("kept"), kept.get());
        // A plain pointer goes into Vars alone. Only a node passed as unique_ptr is also entered
        // in ReportObjects.
        EXPECT_EQ(document.ReportObjects.Count(), 0);
        document.RegisterVariable(QStringLiteral("Owned"), std::make_unique<THtXMLNode>(QStringLiteral("<o a=\"2\"/>")));
        EXPECT_EQ(document.ReportObjects.Count(), 1);
        // The same name in other letters replaces the entry.
        document.RegisterVariable(QStringLiteral("KEPT"), std::make_unique<THtXMLNode>(QStringLiteral("<k a=\"3\"/>")));
        EXPECT_EQ(document.Vars.Count(), 2);
        // The value 3 comes from the node that replaced kept, and 2 from Owned, found under its
        // lower-case name. The original kept node would have given 1.
        EXPECT_EQ(document.ProcessTemplate(QStringLiteral("{{kept.a}}{{owned.a}}")), u"32"_qs);
    }
    // The document freed the nodes it owned (ASan would see them leak) and not this one.
    EXPECT_EQ(kept->GetAttr(u"a"), u"1"_qs);
}

TEST(ReportDocument, AdaptersComeFromTheirNamesOrTheHost)
{
    THtReportDocument document;
    THtReportAdapter first = document.GetAdapter(QStringLiteral("Directory"));
    THtReportAdapter second = document.GetAdapter(QStringLiteral("directory"));
    EXPECT_NE(dynamic_cast<THtDirectoryAdapter*>(first.get()), nullptr);
    // Each call by name makes a new adapter that the caller owns, even when the name differs only
    // in case.
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(first.Owned());
    EXPECT_FALSE(document.GetAdapter(QStringLiteral("nosuch")));

    // An empty name asks for the SQL adapter. With neither the document's own nor a process-wide
    // default set, the result is empty; once both are set, the document's own wins.
    EXPECT_FALSE(document.GetAdapter(QString()));
    THtDirectoryAdapter fallback, host;
    DefaultSQLAdapter() = &fallback;
    EXPECT_EQ(document.GetAdapter(QString()).get(), &fallback);
    document.SQLAdapter = &host;
    {
        THtReportAdapter lent = document.GetAdapter(QString());
        EXPECT_EQ(lent.get(), &host);
        EXPECT_FALSE(lent.Owned());
    } // dropping a lent adapter frees nothing
    // The default is process-wide while fallback is a local, so the pointer has to be cleared
    // before this test ends.
    DefaultSQLAdapter() = nullptr;
}

TEST(ReportDocument, AMadeAdapterGivesItsDataSetBackWhenFreed)
{
    // Registered in small letters and asked for below as ReportProbe, which also shows that the
    // lookup ignores case.
    RegisterSQLAdapterClass(QStringLiteral("reportprobe"), THtSQLAdapterClass::Of<TProbeAdapter>(QStringLiteral("TProbeAdapter")));
    TProbeAdapter::LastDestroyed = nullptr; // an earlier run of this test set it
    // Declared outside the block, so the data set is still alive when the adapter is freed and
    // gives it back.
    TMemoryDataSet data;
    {
        // The document is a temporary that is gone after this line, so the adapter must work
        // without it.
        THtReportAdapter made = THtReportDocument().GetAdapter(QStringLiteral("ReportProbe"));
        ASSERT_TRUE(made);
        // Set by hand in place of a query, because CreateDataset of the probe returns null.
        made->fDataset = &data;
        THtReportAdapter other;
        other = std::move(made);
        // Moving passes the adapter on without releasing its data set. That happens once, when
        // other leaves the block.
        EXPECT_EQ(TProbeAdapter::LastDestroyed, nullptr);
    }
    EXPECT_EQ(TProbeAdapter::LastDestroyed, &data);
}

TEST(ReportDocument, ParametersFillTheContext)
{
    THtReportDocument document;
    // Only param elements directly inside the first report-params count, in either letter case and
    // at this depth in the markup. So deep, one level further down, and second, in a later
    // report-params, are left out.
    document.Parse(QStringLiteral(
        "<div><Report-Params>"
        "<param name=\"from\" template=\"From {{value}}\"/>"
        "<param name=\"q\" template=\"[{{value}}]\"/>"
        "<param name=\"noequals\" template=\"x\"/>"
        "<div><param name=\"deep\" template=\"x\"/></div>"
        "</Report-Params></div>"
        "<report-params><param name=\"second\" template=\"x\"/></report-params>"));
    TStringList params;
    // A line splits at its first equals sign: "q=a=b" gives the name q and the value "a=b".
    params.SetText(QStringLiteral("from=01.01.2015\nq=a=b\ndeep=1\nsecond=1\nnoequals"));
    document.ApplyParameters(params);
    const THtXMLNode& context = *document.ReportContext;
    // The attribute holds the param's template filled with the value, and the name with _value
    // added holds the raw value.
    EXPECT_EQ(context.GetAttr(u"from"), u"From 01.01.2015"_qs);
    EXPECT_EQ(context.GetAttr(u"from_value"), u"01.01.2015"_qs);
    EXPECT_EQ(context.GetAttr(u"q"), u"[a=b]"_qs);
    EXPECT_EQ(context.GetAttr(u"noequals"), QString());
    EXPECT_FALSE(context.HasAttribute(u"noequals_value"));
    EXPECT_FALSE(context.HasAttribute(u"deep"));
    EXPECT_FALSE(context.HasAttribute(u"second"));

    // An empty or missing value empties the parameter and keeps its last value.
    params.SetText(QStringLiteral("from=\nnoequals"));
    document.ApplyParameters(params);
    EXPECT_EQ(context.GetAttr(u"from"), QString());
    EXPECT_EQ(context.GetAttr(u"from_value"), u"01.01.2015"_qs);
    EXPECT_EQ(context.GetAttr(u"q"), QString());
    EXPECT_EQ(context.GetAttr(u"q_value"), u"a=b"_qs);
}

TEST(ReportDocument, ParametersNeedAReportParamsElement)
{
    THtReportDocument document;
    document.Parse(QStringLiteral("<param name=\"from\" template=\"x\"/>"));
    TStringList params;
    params.SetText(QStringLiteral("from=1"));
    // Comparing the whole context as text catches an added attribute under whatever name.
    const QString before = document.ReportContext->Code();
    document.ApplyParameters(params);
    EXPECT_EQ(document.ReportContext->Code(), before);
}
