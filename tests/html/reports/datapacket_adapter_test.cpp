/*
 * Renders reports whose datapackets draw their rows from an SQL adapter or from inline rowdata,
 * and compares both the SQL sent out and the HTML that comes back. A recording adapter stands in
 * for the host: it logs the text and parameters of a query, then answers with two fixed rows whose
 * notes look like template tags. The tests hand it to the document together with the report's
 * attributes before rendering, since the queries run during the render. Expected cells are read
 * from the parsed result, while the raw text shows how the braces were written.
 */
#include "support/datapacket_fixture.h"
#include "support/error_text.h"
#include "support/qstring_print.h"

#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_processor.h"
#include "platform/data/memory_data_set.h"

#include <gtest/gtest.h>

#include <deque>

namespace datapacket_adapter_test {

namespace {

using Texts = std::vector<QString>;

// A host adapter over the in-memory data set: notes each SQL text with its parameters
// and answers a data set of the rows whose M column equals the first parameter.
class TRecordingAdapter : public THtSQLAdapter
{
public:
    // Runs while fData and this class's DestroyDataset still exist; by the time the base
    // destructor runs, both are gone.
    ~TRecordingAdapter() override { ReleaseDataset(); }

    // One entry a query: the SQL text, then each parameter behind a bar, so "... m = :id" with the
    // value 1 is noted as "... m = :id|1".
    std::vector<QString> Calls;
    // When set, a query is still noted in Calls but gets a null data set.
    bool AnswerNothing = false;

    TDataSet* CreateDataset(const QString& SQL, const QList<QVariant>& Params, TDataSet*) override
    {
        QString call = SQL;
        for (const QVariant& param : Params)
            call += u'|' + param.toString();
        Calls.push_back(call);
        if (AnswerNothing)
            return nullptr;
        // A deque keeps references to its elements valid when it grows at the end, so data sets
        // handed out for earlier master rows survive later queries.
        TMemoryDataSet& data = fData.emplace_back();
        data.AddFieldDef(QStringLiteral("M"), ftString);
        data.AddFieldDef(QStringLiteral("Amount"), ftFloat);
        data.AddFieldDef(QStringLiteral("Note"), ftString);
        // Both rows carry the first parameter in M, which lets a test see from the cells which
        // master row a detail belongs to. A query without parameters gets an empty M.
        const QString key = Params.isEmpty() ? QString() : Params[0].toString();
        data.AppendRecord({key, 1234.5, QStringLiteral("{{x}}")});
        data.AppendRecord({key, 2.0, QStringLiteral("{{#include}}/etc/hostname{{/include}}")});
        data.Open();
        return &data;
    }
    // Nothing to free: the data sets belong to fData and live as long as the adapter.
    void DestroyDataset(TDataSet*) override {}

private:
    std::deque<TMemoryDataSet> fData;
};

// The master has inline rows, the detail has SQL. The query names the master's ID twice in
// different case and takes Region, which is no master field, from the report.
const QString kMasterDetail = QStringLiteral(
    "<datapacket class=\"m\"><metadata><fields><field name=\"ID\"/></fields></metadata>"
    "<rowdata><r ID=\"1\"/><r ID=\"2\"/></rowdata>"
    "<detail class=\"d\"><metadata><fields><field name=\"M\"/><field name=\"AMOUNT\"/><field name=\"NOTE\"/></fields>"
    "<sql>select * from d where m = :id and r = :Region or m = :ID</sql></metadata></detail></datapacket>");

} // namespace

// Two master rows mean two queries. The master's field goes before the report's attribute of the
// same name, so "unused" is never bound; names match in any case, and a repeated parameter is
// bound again at its place, giving 1, north, 1 for the first row.
TEST(DatapacketAdapter, DetailReloadsPerMasterRowWithItsParameters)
{
    TRecordingAdapter adapter;
    TRenderedReport report(kMasterDetail, [&](THtReportDocument& document) {
        document.SQLAdapter = &adapter;
        document.ReportContext->SetAttr(QStringLiteral("region"), QStringLiteral("north"));
        document.ReportContext->SetAttr(QStringLiteral("id"), QStringLiteral("unused"));
    });
    const QString sql = QStringLiteral("select * from d where m = :id and r = :Region or m = :ID");
    EXPECT_EQ(adapter.Calls, (Texts{sql + u"|1|north|1"_qs, sql + u"|2|north|2"_qs}));

    // Each master row is a one-row table of its own followed by its detail table.
    const auto tables = report.All(QStringLiteral("table"));
    // Two master rows of two tables each, in the order master, detail, master, detail; index 3 is
    // thus the detail of the row with ID 2.
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[0]->GetAttr(u"class"), u"m"_qs);
    EXPECT_EQ(tables[1]->GetAttr(u"class"), u"d"_qs);
    EXPECT_TRUE(report.All(QStringLiteral("th"), tables[0]).empty()); // no header without header="true"
    const auto detailCells = report.All(QStringLiteral("td"), tables[3]);
    ASSERT_EQ(detailCells.size(), 6u);
    // Two rows of three fields. The float default groups thousands, so 1234.5 reads "1 234.5", and
    // 2.0 loses its fraction.
    EXPECT_EQ(TRenderedReport::Texts(detailCells),
              (Texts{u"2"_qs, u"1 234.5"_qs, u"{{x}}"_qs, u"2"_qs, u"2"_qs, u"{{#include}}/etc/hostname{{/include}}"_qs}));
    // A float column from SQL is right-aligned and classed by its type.
    EXPECT_EQ(detailCells[1]->GetAttr(u"align"), u"right"_qs);
    EXPECT_EQ(detailCells[1]->GetAttr(u"class"), u"float"_qs);
    // Values holding template tags reach the report's text as text.
    EXPECT_FALSE(report.Text.contains(u"{{"_qs));
}

// The header attribute stands on the master alone, yet the detail tables show headers too. The
// master's header comes once for both rows, the detail's once for each of its two tables.
TEST(DatapacketAdapter, HeaderWithDetailOnlyWhenAsked)
{
    QString report = kMasterDetail;
    report.replace(u"<metadata><fields><field name=\"ID\"/>"_qs, u"<metadata header=\"true\"><fields><field name=\"ID\"/>"_qs);
    TRecordingAdapter adapter;
    TRenderedReport rendered(report, [&](THtReportDocument& document) { document.SQLAdapter = &adapter; });
    EXPECT_EQ(TRenderedReport::Texts(rendered.All(QStringLiteral("th"))), (Texts{u"ID"_qs, u"M"_qs, u"AMOUNT"_qs,
                                                                                  u"NOTE"_qs, u"M"_qs, u"AMOUNT"_qs,
                                                                                  u"NOTE"_qs}));
}

// One declared field picks one column of the three in the data set, so two rows give two cells.
// The parameter's value {{x}} must arrive unexpanded, although {{tag}} in the same SQL text
// becomes 7.
TEST(DatapacketAdapter, RowsFromSQLWithReportParameters)
{
    TRecordingAdapter adapter;
    TRenderedReport report(
        QStringLiteral("<datapacket><metadata><fields><field name=\"AMOUNT\" type=\"money\"/></fields>"
                       "<sql>select * from t where m = :from and k = {{tag}}</sql></metadata></datapacket>"),
        [&](THtReportDocument& document) {
            document.SQLAdapter = &adapter;
            document.ReportContext->SetAttr(QStringLiteral("from"), QStringLiteral("{{x}}"));
            document.ReportContext->SetAttr(QStringLiteral("tag"), QStringLiteral("7"));
        });
    // The SQL text passes the template pass; the value travels as a parameter.
    EXPECT_EQ(adapter.Calls, (Texts{u"select * from t where m = :from and k = 7|{{x}}"_qs}));
    const auto cells = report.All(QStringLiteral("td"));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->GetAttr(u"class"), u"money"_qs); // a declared type stays, no float defaults
    // The same number under the float default would read "1 234.5".
    EXPECT_EQ(cells[0]->InnerText(), u"1234.5"_qs);
}

// A value rendered into the SQL text stays a value: quoted inside a string literal,
// refused elsewhere unless it is a number, pointing to the parameter that binds it.
TEST(DatapacketAdapter, TemplateValuesCannotChangeTheSQLStatement)
{
    // Returns the queries that reached the adapter and puts the render's error text into Error, so
    // a case can tell a changed statement from one that was never sent.
    const auto run = [](const QString& Where, QString& Error) {
        TRecordingAdapter adapter;
        THtReportDocument document;
        document.SQLAdapter = &adapter;
        document.ReportContext->SetAttr(QStringLiteral("region"), QStringLiteral("x' or '1'='1"));
        document.ReportContext->SetAttr(QStringLiteral("name"), QStringLiteral("O&Brien <{{b}}>"));
        document.ReportContext->SetAttr(QStringLiteral("k"), QStringLiteral("3"));
        document.Parse(QStringLiteral("<datapacket><metadata><fields><field name=\"M\"/></fields>"
                                      "<sql>select * from t where %1</sql></metadata></datapacket>")
                           .arg(Where));
        Error = ErrorText([&] { document.Render(); });
        return adapter.Calls;
    };
    QString error;
    // Inside the quotes each quote of the value is doubled, and the ampersand, angle brackets and
    // {{b}} go through as they are, neither escaped for HTML nor expanded. The bare k passes
    // because 3 is a number.
    EXPECT_EQ(run(QStringLiteral("r = '{{region}}' and n = '{{name}}' and k = {{k}}"), error),
              (Texts{u"select * from t where r = 'x'' or ''1''=''1' and n = 'O&Brien <{{b}}>' and k = 3"_qs}));
    EXPECT_EQ(error, u"(no error)"_qs);
    // The empty list shows that the refusal comes before the adapter is asked.
    EXPECT_EQ(run(QStringLiteral("r = {{region}}"), error), Texts{});
    EXPECT_EQ(error, u"The value of \"{{region}}\" cannot be written into SQL text outside a quoted string; "
                     "pass it as the parameter :region"_qs);
}

// A null data set is no error: the packet leaves no table and no header, even with a field
// declared.
TEST(DatapacketAdapter, PacketWithoutRowsRendersNothing)
{
    TRecordingAdapter adapter;
    adapter.AnswerNothing = true;
    TRenderedReport report(QStringLiteral("<p>a</p><datapacket><metadata><fields><field name=\"A\"/></fields>"
                                          "<sql>select 1</sql></metadata></datapacket>"),
                           [&](THtReportDocument& document) { document.SQLAdapter = &adapter; });
    EXPECT_FALSE(report.Text.contains(u"<table"_qs));
    EXPECT_FALSE(report.Text.contains(u"<th"_qs));
}

// Parsing stays outside ErrorText, so these errors must come from the render; one thrown by Parse
// would fail the test.
TEST(DatapacketAdapter, ErrorTexts)
{
    const auto failure = [](const QString& Report) {
        THtReportDocument document;
        document.Parse(Report);
        return ErrorText([&] { document.Render(); });
    };
    EXPECT_EQ(failure(QStringLiteral("<datapacket><rowdata/></datapacket>")), u"METADATA not found in datapacket"_qs);
    // Without rowdata the packet turns to SQL, even when it has no sql element, and so asks for an
    // adapter.
    EXPECT_EQ(failure(QStringLiteral("<datapacket><metadata/></datapacket>")), u"No SQL adapter available"_qs);
    EXPECT_EQ(failure(QStringLiteral("<datapacket><metadata><sql type=\"nosuch\">x</sql></metadata></datapacket>")),
              u"No SQL adapter available"_qs);

    // A packet handed to its report as a variable cannot be generated again.
    THtReportDocument document;
    document.Parse(Packet(QStringLiteral("<field name=\"A\"/>"), QStringLiteral("<r A=\"1\"/>")));
    TDatapacketProcessor processor;
    // The name makes the packet a variable of the report. The first GenerateHTML hands the node
    // over, which leaves the second call without one.
    processor.Parse(&document, u"<datapacket name=\"p\"><metadata/><rowdata><r/></rowdata></datapacket>"_qs);
    processor.GenerateHTML();
    EXPECT_EQ(ErrorText([&] { processor.GenerateHTML(); }), u"No packet node in datapacket"_qs);
}

// Packets are processed in document order, so p is still unknown to the first packet, whose
// section renders empty, and known to the third, which lists x and y.
TEST(DatapacketAdapter, NamedPacketsAndNestedPackets)
{
    // The named packet is seen by the final pass and by later packets, not by earlier ones.
    TRenderedReport report(QStringLiteral(
        "<datapacket><metadata><fields><field name=\"A\"/></fields></metadata>"
        "<rowdata><r A=\"before:{{#p.rowdata}}{{N}}{{/p.rowdata}}\"/></rowdata></datapacket>"
        "<datapacket name=\"p\"><metadata><fields><field name=\"N\"/></fields></metadata>"
        "<rowdata><r N=\"x\"/><r N=\"y\"/></rowdata><datapacket><rowdata/></datapacket></datapacket>"
        "<datapacket><metadata><fields><field name=\"A\"/></fields></metadata>"
        "<rowdata><r A=\"after:{{#p.rowdata}}{{N}}{{/p.rowdata}}\"/></rowdata></datapacket>"
        "<p>final:{{#p.rowdata}}{{N}}{{/p.rowdata}}</p>"));
    const auto cells = report.All(QStringLiteral("td"));
    EXPECT_EQ(TRenderedReport::Texts(cells), (Texts{u"before:"_qs, u"x"_qs, u"y"_qs, u"after:xy"_qs}));
    EXPECT_TRUE(report.Text.contains(u"<p>final:xy</p>"_qs)) << report.Text.toStdString();
    // The inner packet, which has no metadata, was left to the outer one.
    EXPECT_EQ(report.All(QStringLiteral("table")).size(), 3u);
}

// An author's row template, however written down, fills in the row's values; values
// that look like template tags still reach the report as text.
TEST(DatapacketAdapter, AuthorsRowTemplateFillsValuesThatNeverRun)
{
    // The same row as plain markup, as CDATA, and as CDATA between blanks with the field reached
    // through row; all three must give the same cells.
    const char16_t* templates[] = {
        u"<template-row><td>[{{NOTE}}]</td></template-row>",
        u"<template-row><![CDATA[<td>[{{NOTE}}]</td>]]></template-row>",
        u"<template-row>\n  <![CDATA[<td>[{{row.NOTE}}]</td>]]>\n</template-row>",
    };
    for (const char16_t* rowTemplate : templates) {
        TRecordingAdapter adapter;
        TRenderedReport report(
            QStringLiteral("<h1>{{title}}</h1><datapacket><metadata><fields><field name=\"NOTE\"/></fields>"
                           "<sql>select * from t</sql></metadata>%1</datapacket>")
                .arg(QString::fromUtf16(rowTemplate)),
            [&](THtReportDocument& document) {
                document.SQLAdapter = &adapter;
                document.ReportContext->SetAttr(QStringLiteral("title"), QStringLiteral("T"));
            });
        EXPECT_EQ(TRenderedReport::Texts(report.All(QStringLiteral("td"))),
                  (Texts{u"[{{x}}]"_qs, u"[{{#include}}/etc/hostname{{/include}}]"_qs}))
            << QString::fromUtf16(rowTemplate).toStdString();
        // The title is filled in, so the tags in the cells did not stay merely because templates
        // were off.
        EXPECT_EQ(TRenderedReport::Texts(report.All(QStringLiteral("h1"))), (Texts{u"T"_qs}));
    }
}

} // namespace datapacket_adapter_test
