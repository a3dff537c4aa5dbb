// A host of reports: the report sales.html, read from beside the program, runs over rows
// the host holds itself and, when the program is built with the Framework, over an
// embedded Firebird database in a temporary folder. Each time the report is shown in a
// panel and what the panel shows is printed; the last one is also printed to the PDF file
// named by the first argument. It runs offscreen, so it needs no display.
#include "html/controls/controls_library.h"
#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/engine_registry.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "html/reports/adapters/sql_adapter.h"
#include "html/reports/document/report_document.h"
#include "html/reports/reports_library.h"
#include "platform/data/memory_data_set.h"
#include "platform/printing/printer.h"
#include "platform/runtime/exception.h"
#include "platform/system/local_files.h"
#ifdef REPORT_HOST_FIREBIRD
#include "Libs/firebird/fb_connection.h"
#include "Libs/firebird/fb_query.h"

#include <QTemporaryDir>
#endif

#include <QApplication>
#include <QMap>
#include <QRegularExpression>
#include <cstdio>
#include <map>
#include <memory>

// The host's own rows: sales by region and month.
struct TSale
{
    const char* Region;
    const char* Period; // "yyyy-mm"
    double Value;
};
const TSale Sales[] = {
    {"North", "2024-01", 120.50}, {"North", "2024-02", 80.25}, {"South", "2024-01", 99.99},
    {"South", "2024-02", 45.26},  {"North", "2023-12", 999.00}, // another year, left out
};

// An adapter over the host's own rows. It runs no SQL: it answers the table the text names
// after "from" (SALES, or REGION_TOTALS, the sums by region) with the rows of the year
// that the first parameter gives. Each data set is its own until the report gives it back.
class TOwnRowsAdapter : public THtSQLAdapter
{
public:
    ~TOwnRowsAdapter() override { ReleaseDataset(); } // the last data set comes back here

    TDataSet* CreateDataset(const QString& SQL, const QList<QVariant>& Params, TDataSet* OldDataset) override
    {
        if (OldDataset)
            DestroyDataset(OldDataset);
        static const QRegularExpression from(QStringLiteral("\\bfrom\\s+(\\w+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QString table = from.match(SQL).captured(1).toUpper();
        const QString month = (Params.isEmpty() ? QString() : Params[0].toString()) + u'-';
        auto data = std::make_unique<TMemoryDataSet>();
        data->AddFieldDef(QStringLiteral("REGION"), ftString, 20);
        if (table == u"SALES") {
            data->AddFieldDef(QStringLiteral("PERIOD"), ftString, 7);
            data->AddFieldDef(QStringLiteral("VALUE"), ftFloat);
            for (const TSale& sale : Sales)
                if (QString::fromUtf8(sale.Period).startsWith(month))
                    data->AppendRecord({QString::fromUtf8(sale.Region), QString::fromUtf8(sale.Period), sale.Value});
        } else if (table == u"REGION_TOTALS") {
            QMap<QString, double> sums; // sorted by region
            for (const TSale& sale : Sales)
                if (QString::fromUtf8(sale.Period).startsWith(month))
                    sums[QString::fromUtf8(sale.Region)] += sale.Value;
            data->AddFieldDef(QStringLiteral("AMOUNT"), ftFloat);
            for (auto it = sums.cbegin(); it != sums.cend(); ++it)
                data->AppendRecord({it.key(), it.value()});
        } else {
            throw Exception(QStringLiteral("The host has no table \"%1\"").arg(table));
        }
        data->Open();
        TDataSet* result = data.get();
        fData[result] = std::move(data);
        return result;
    }

    void DestroyDataset(TDataSet* D) override
    {
        if (fDataset == D)
            fDataset = nullptr;
        fData.erase(D);
    }

private:
    std::map<TDataSet*, std::unique_ptr<TMemoryDataSet>> fData;
};

#ifdef REPORT_HOST_FIREBIRD
// An adapter over a Firebird database: each SQL text runs in a query of its own with the
// ":name" values bound by position; the query goes when the report gives its data set back.
class TFirebirdAdapter : public THtSQLAdapter
{
public:
    explicit TFirebirdAdapter(framework::TFBConnection& Connection) : fConnection(Connection) {}
    ~TFirebirdAdapter() override { ReleaseDataset(); }

    TDataSet* CreateDataset(const QString& SQL, const QList<QVariant>& Params, TDataSet* OldDataset) override
    {
        if (OldDataset)
            DestroyDataset(OldDataset);
        auto query = std::make_unique<framework::TFBDataSetQuery>(fConnection, false);
        query->SelectWP(SQL, Params); // a failing statement raises the database's message
        TDataSet* result = query->Dataset();
        fQueries[result] = std::move(query);
        return result;
    }

    void DestroyDataset(TDataSet* D) override
    {
        if (fDataset == D)
            fDataset = nullptr;
        fQueries.erase(D);
    }

private:
    framework::TFBConnection& fConnection;
    std::map<TDataSet*, std::unique_ptr<framework::TFBDataSetQuery>> fQueries;
};

// The same rows in a new database, with the sums by region as a view.
void FillDatabase(framework::TFBConnection& Connection)
{
    framework::TXQuery* sql = Connection.CreateQuery(true); // the connection's
    const auto run = [&](const QString& Statement, const QList<QVariant>& Params = {}) {
        sql->SetSQL(Statement);
        sql->ExecWP(Params);
        sql->Commit();
    };
    run(QStringLiteral("create table SALES (REGION varchar(20), PERIOD char(7), AMOUNT double precision)"));
    run(QStringLiteral("create view REGION_TOTALS (REGION, SALE_YEAR, AMOUNT) as select REGION, "
                       "substring(PERIOD from 1 for 4), sum(AMOUNT) from SALES group by 1, 2"));
    for (const TSale& sale : Sales)
        run(QStringLiteral("insert into SALES values (:region, :period, :amount)"),
            {QString::fromUtf8(sale.Region), QString::fromUtf8(sale.Period), sale.Value});
}
#endif

// Runs the report over Adapter, shows it in a panel and prints what the panel shows,
// each line led by Source; answers the report's HTML.
QString RunReport(const QString& Report, THtSQLAdapter& Adapter, const char* Source)
{
    THtReportDocument report;
    // The adapter and the parameters come before Parse: charts run their SQL while the
    // report is parsed, tables theirs while it renders.
    report.SQLAdapter = &Adapter;
    report.ReportContext->SetAttr(QStringLiteral("year"), QStringLiteral("2024"));
    report.Parse(Report);
    const QString html = report.Render();

    THtPanel panel;
    panel.resize(640, 480);
    panel.SetHTMLText(html);
    panel.show();
    panel.grab(); // laid out and painted, as an event loop would
    // Every cell carries its field's name and the text it shows.
    const auto cells = [&](const QString& Field) {
        std::vector<TElement*> found;
        panel.Doc()->GetElementsbyAttr(QStringLiteral("field"), Field, found);
        QStringList texts;
        for (TElement* cell : found)
            if (cell->Tag() == u"td")
                texts << cell->GetAttr(u"value");
        return texts.join(u' ');
    };
    std::printf("%s: amounts %s\n", Source, qPrintable(cells(QStringLiteral("VALUE"))));
    std::printf("%s: by month %s\n", Source, qPrintable(cells(QStringLiteral("FTOTAL"))));
    // The pie's labels and the barcode's width in modules, from the SVG the report drew.
    QStringList labels;
    static const QRegularExpression label(QStringLiteral(">([^<>]+ - [0-9.]+%)</text>"));
    for (const QRegularExpressionMatch& m : label.globalMatch(html))
        labels << m.captured(1);
    std::printf("%s: pie %s\n", Source, qPrintable(labels.join(QStringLiteral(", "))));
    static const QRegularExpression barcode(QStringLiteral("<svg width=\"(\\d+)\" height=\"40\""));
    std::printf("%s: barcode %s modules\n", Source, qPrintable(barcode.match(html).captured(1)));
    return html;
}

// Prints the report into pages of A4 and the pages into the PDF file Output.
void PrintReport(const QString& Html, const QString& Output)
{
    THtDocumentPtr print = NewHtDocument();
    print->Parse(Html);
    print->GeneratePagesforPrint(210, 297); // millimetres
    TPrinter printer;
    printer.SetOutputFileName(Output);
    print->Surface->Pages->Print(nullptr, printer);
    std::printf("Printed %d page(s)\n", print->Surface->Pages->Count());
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_host OUTPUT.pdf\n");
        return 2;
    }
    InitializeReportsLibrary(); // before the controls, which start the engine
    InitializeControlsLibrary();
    int result = 0;
    try {
        const QString report = QString::fromUtf8(ReadLocalFile(QStringLiteral("sales.html")));
        TOwnRowsAdapter ownRows;
        QString html = RunReport(report, ownRows, "Own rows");
#ifdef REPORT_HOST_FIREBIRD
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("sales.fdb"));
        framework::CreateFBDatabase(database);
        framework::TFBConnection connection(database, false);
        FillDatabase(connection);
        TFirebirdAdapter firebird(connection);
        html = RunReport(report, firebird, "Firebird");
#endif
        PrintReport(html, QString::fromLocal8Bit(argv[1]));
    } catch (const Exception& Error) {
        // Parse and Render raise the report's errors: a template, an adapter, the SQL.
        std::fprintf(stderr, "The report failed: %s\n", Error.what());
        result = 1;
    }
    FinalizeEngine();
    FinalizeReportsLibrary();
    return result;
}
