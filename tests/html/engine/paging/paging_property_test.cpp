// Paging over generated documents: paragraphs, headings, floats, relative and absolute
// boxes, tables with cells of several lines, images, forced and avoided breaks, and a
// running header and footer with the page number, at several page sizes and margins.
// Every line of the document is on paper once, in order, inside the page's band; nothing
// but the running boxes is painted in the margins; every page's running boxes show its
// number.
//
// The seeds are fixed: HT_PAGING_SEEDS sets how many run (the sanitized build runs more),
// HT_PAGING_SEED runs one alone. A document that fails is written out, its path in the
// failure message, for a replay.
#include "html/engine/support/document_test_util.h"
#include "html/engine/support/paging_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>

namespace {

struct TPagedCase
{
    QString Html;
    int32_t WidthMM = 210;
    int32_t HeightMM = 297;
};

// A document from a seed. Every text is a word list of its own codes, so that each run of
// text is told apart on paper.
class TPagedDocumentMaker
{
public:
    explicit TPagedDocumentMaker(uint32_t Seed) : fRandom(Seed) {}

    TPagedCase Make()
    {
        static const std::pair<int32_t, int32_t> sizes[] = {{210, 297}, {148, 210}, {216, 279}, {210, 148}};
        const auto& [w, h] = sizes[Pick(0, 3)];
        TPagedCase c;
        c.WidthMM = w;
        c.HeightMM = h;
        c.Html = QStringLiteral("<style>@page { margin: %1mm %2mm } body { margin: 0 } p, h1, h2 { margin: 4px 0 }"
                                ".head { position: running(heading) } .foot { position: running(footer) }"
                                ".num:after { content: counter(page) } td, th { border: 1px solid #888888 }"
                                ".rel { position: relative; border: 1px solid #888888 }"
                                ".abs { position: absolute; left: 40% }"
                                ".before { page-break-before: always } .after { page-break-after: always }"
                                ".avoid { page-break-inside: avoid; background: #eeffee }</style>")
                     .arg(Pick(8, 25))
                     .arg(Pick(5, 20));
        c.Html += QStringLiteral("<div class=head>Head <span class=num></span></div>"
                                 "<div class=foot>Foot <span class=num></span></div>");
        const int32_t blocks = Pick(4, 22);
        for (int32_t i = 0; i < blocks; ++i)
            c.Html += Block(i == 0, i == blocks - 1);
        return c;
    }

private:
    std::mt19937 fRandom;
    int32_t fCode = 0;

    int32_t Pick(int32_t From, int32_t To) { return std::uniform_int_distribution<int32_t>(From, To)(fRandom); }

    QString Words(int32_t N)
    {
        QString s;
        for (int32_t i = 0; i < N; ++i)
            s += QStringLiteral("w%1 ").arg(++fCode, 4, 10, QLatin1Char('0'));
        return s;
    }
    QString Lines(int32_t N)
    {
        QString s;
        for (int32_t i = 0; i < N; ++i)
            s += QStringLiteral("L%1<br>").arg(++fCode, 4, 10, QLatin1Char('0'));
        return s;
    }
    // A forced break before or after the block, or none; more often on the first and
    // the last block.
    // The class attribute of a block: its own classes and those of its breaks.
    QString Breaks(bool First, bool Last, const QString& Own = {})
    {
        QStringList classes;
        if (!Own.isEmpty())
            classes << Own;
        if (Pick(0, First ? 2 : 7) == 0)
            classes << QStringLiteral("before");
        if (Pick(0, Last ? 2 : 9) == 0)
            classes << QStringLiteral("after");
        return classes.isEmpty() ? QString() : QStringLiteral(" class='%1'").arg(classes.join(u' '));
    }

    QString Block(bool First, bool Last)
    {
        const QString breaks = Breaks(First, Last);
        switch (Pick(0, 8)) {
        case 0:
            return QStringLiteral("<h%1%2>%3</h%1>").arg(Pick(1, 2)).arg(breaks, Words(Pick(1, 6)));
        case 1: {
            // A float with lines of its own, then text beside it.
            const QString side = Pick(0, 1) ? QStringLiteral("left") : QStringLiteral("right");
            return QStringLiteral("<div style='float: %1; width: %2%; background: #eeeeff'>%3</div><p%4>%5</p>")
                .arg(side)
                .arg(Pick(25, 45))
                .arg(Lines(Pick(2, 40)), breaks, Words(Pick(20, 400)));
        }
        case 2: {
            // A relative box with an absolute one in it, which may reach below it.
            const int32_t height = Pick(40, 700);
            return QStringLiteral("<div style='height: %1px'%2>%3<div class=abs style='top: %4px'>%5</div></div>")
                .arg(height)
                .arg(Breaks(First, Last, QStringLiteral("rel")), Words(Pick(0, 30)))
                .arg(Pick(0, height))
                .arg(Lines(Pick(1, 12)));
        }
        case 3: {
            QString table = QStringLiteral("<table%1 cellspacing=0><thead><tr><th>%2</th><th>%3</th></tr></thead>")
                                .arg(breaks, Words(1), Words(1));
            for (int32_t rows = Pick(1, 40); rows > 0; --rows)
                table += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(Lines(Pick(1, 4)), Words(Pick(1, 8)));
            return table + QStringLiteral("</table>");
        }
        case 4:
            return QStringLiteral("<p%1>%2<img src=img width=%3 height=%4>%5</p>")
                .arg(breaks, Words(Pick(0, 20)))
                .arg(Pick(20, 300))
                .arg(Pick(20, 300)) // within the smallest page's band
                .arg(Words(Pick(0, 20)));
        case 5:
            return QStringLiteral("<div%1><p>%2</p></div>").arg(Breaks(First, Last, QStringLiteral("avoid")), Lines(Pick(1, 25)));
        default:
            return QStringLiteral("<p%1>%2</p>").arg(breaks, Words(Pick(1, 600)));
        }
    }
};

// What is wrong with the printed document, one line a fault; empty when nothing is.
QStringList PagingFaults(TPrintedDocument& Printed)
{
    QStringList faults;
    THtDocument& doc = Printed.Doc;
    if (!Printed.Complete)
        faults << QStringLiteral("the document did not end");
    const TRect band = doc.PageBand();
    // A piece's rectangle is its font's, which may stand out of its line by a pixel.
    const int32_t slack = 2;

    // The runs of the document and where each stands: inside a running box, beside the
    // flow (in a float or a positioned box), or in it.
    // Header cells are repeated on every page a table goes on; the cells of a row stand
    // side by side, each placed by its vertical alignment.
    std::vector<const TTextElement*> runs;
    std::map<const TTextElement*, bool> inFlow, repeated;
    for (TElement* e = doc.NextElement(); e; e = e->NextElement()) {
        auto* run = dynamic_cast<TTextElement*>(e);
        if (!run || run->Text().trimmed().isEmpty() || run->InRunningBox())
            continue;
        runs.push_back(run);
        bool flow = true;
        for (const TElement* c = run->Container; c && c != &doc; c = c->Container) {
            flow = flow && !c->IsOutOfFlow() && c->Style()->Display() != dsTableCell;
            repeated[run] = repeated[run] || c->Tag() == u"th";
        }
        inFlow[run] = flow;
    }

    std::map<const TTextElement*, std::vector<std::pair<int32_t, int32_t>>> printed; // page, top
    for (const THtTextRec& rec : doc.PrintedTextMap) {
        const auto* run = static_cast<const TTextElement*>(rec.E);
        if (run->InRunningBox())
            continue;
        printed[run].push_back({rec.Page, rec.R.Top});
        if (rec.R.Top < band.Top - slack || rec.R.Bottom > band.Bottom + slack)
            faults << QStringLiteral("\"%1\" is cut by the edge of page %2 (at %3..%4)")
                          .arg(run->Text().left(12))
                          .arg(rec.Page + 1)
                          .arg(rec.R.Top)
                          .arg(rec.R.Bottom);
    }
    std::pair<int32_t, int32_t> lastInFlow{-1, -1};
    const TTextElement* lastRun = nullptr;
    for (const TTextElement* run : runs) {
        const auto& lines = printed[run];
        const QString name = run->Text().left(12);
        if (repeated[run] ? lines.empty() : int32_t(lines.size()) != int32_t(run->Lines.size()))
            faults << QStringLiteral("\"%1\": %2 of its %3 lines printed").arg(name).arg(lines.size()).arg(run->Lines.size());
        for (size_t i = 1; i < lines.size() && !repeated[run]; ++i)
            if (!(lines[i - 1] < lines[i]))
                faults << QStringLiteral("\"%1\": line %2 printed before line %3").arg(name).arg(i + 1).arg(i);
        if (lines.empty() || !inFlow[run])
            continue;
        if (lines.front() < lastInFlow)
            faults << QStringLiteral("\"%1\" printed above \"%2\", which comes before it")
                          .arg(name, lastRun->Text().left(12));
        lastInFlow = lines.front();
        lastRun = run;
    }

    // The running boxes take the strips at the paper's top and bottom edges.
    int32_t headHeight = 0, footHeight = 0;
    for (const TElement* running : doc.RunningElements)
        (running->Style()->RunningBlock() == u"heading" ? headHeight : footHeight) = running->OuterRect.Height();
    for (int32_t page = 0; page < Printed.PageCount(); ++page) {
        const QImage image = Printed.PageImage(page);
        int32_t ink = 0;
        for (int32_t y = 0; y < image.height(); ++y) {
            if (y < headHeight || y >= image.height() - footHeight)
                continue;
            for (int32_t x = 0; x < image.width(); ++x) {
                const bool inside = x >= band.Left && x < band.Right && y >= band.Top && y < band.Bottom;
                const QRgb p = image.pixel(x, y);
                ink += !inside && (qRed(p) < 255 || qGreen(p) < 255 || qBlue(p) < 255);
            }
        }
        if (ink > 0)
            faults << QStringLiteral("page %1 has %2 pixels painted in its margins").arg(page + 1).arg(ink);
        QString head, foot;
        for (const TDrawnText& t : Printed.TextsOn(page)) {
            if (t.At.y() < band.Top)
                head += t.Text;
            else if (t.At.y() > band.Bottom)
                foot += t.Text;
        }
        const QString number = QString::number(page + 1);
        if (head != QStringLiteral("Head ") + number || foot != QStringLiteral("Foot ") + number)
            faults << QStringLiteral("page %1 shows \"%2\" and \"%3\" in its running boxes").arg(number, head, foot);
    }
    return faults;
}

int32_t EnvironmentNumber(const char* Name, int32_t Default)
{
    const char* value = std::getenv(Name);
    return value && *value ? std::atoi(value) : Default;
}

TEST(PagingProperty, GeneratedDocumentsPrintEveryLineOnceWithTheirPageNumbers)
{
    const int32_t one = EnvironmentNumber("HT_PAGING_SEED", -1);
    const int32_t count = EnvironmentNumber("HT_PAGING_SEEDS", 12);
    const QString folder = QDir::temp().filePath(QStringLiteral("ht-paging-property-%1").arg(QCoreApplication::applicationPid()));
    for (int32_t seed = one >= 0 ? one : 1; seed <= (one >= 0 ? one : count); ++seed) {
        const TPagedCase c = TPagedDocumentMaker(uint32_t(seed)).Make();
        const auto images = [](THtDocument& Doc) {
            Doc.OnGetImage = [](THtDocument*, const QString&, TElement*) { return PngBytes(0xFFCC4444, 4, 4); };
        };
        TPrintedDocument printed(c.Html, c.WidthMM, c.HeightMM, images);
        const QStringList faults = PagingFaults(printed);
        if (faults.isEmpty())
            continue;
        QDir().mkpath(folder);
        const QString path = QStringLiteral("%1/seed-%2-%3x%4mm.html").arg(folder).arg(seed).arg(c.WidthMM).arg(c.HeightMM);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(c.Html.toUtf8());
        ADD_FAILURE() << "seed " << seed << " (" << c.WidthMM << " x " << c.HeightMM << " mm, " << printed.PageCount()
                      << " pages), written to " << path.toStdString() << " (HT_PAGING_SEED=" << seed
                      << " runs it alone):\n  " << faults.mid(0, 12).join(QStringLiteral("\n  ")).toStdString();
    }
}

} // namespace
