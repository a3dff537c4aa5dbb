// htmldump: parses an HTML file (and optionally a CSS file into the document's sheet) and
// prints the element tree through the elements' debug dump, one line per element.
//
//   htmldump [--text] [--layout WIDTH] page.html [styles.css]
//
// --text prints the lines as plain text (indentation as spaces, content in quotes, line
// breaks as \n) instead of the dump's own HTML form. --layout lays the document out in a
// view WIDTH pixels wide and 768 high first (as htmlrender does by default), and each line
// then shows the element's document position and its rectangles in document coordinates:
// the border box of a box, one rectangle per line for inline content, and an inline
// block's place on its line; a table cell also shows the columns it takes ("col 2",
// "cols 0-1"). Images and style sheets the page refers to are read from the page's
// folder, as htmlrender does.
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/text/text_element.h"
#include "platform/runtime/exception.h"
#include "tools/page_loader.h"
#include "tools/text_file.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>

namespace {

constexpr int32_t kViewportHeight = 768;

QString AsText(QString line)
{
    static const QRegularExpression content(QStringLiteral("<span color=\"green\">(.*)</span>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    line.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    line.remove(QStringLiteral("<b>"));
    line.remove(QStringLiteral("</b>"));
    line.remove(QStringLiteral("<br>"));
    const QRegularExpressionMatch m = content.match(line);
    if (m.hasMatch()) {
        QString text = m.captured(1);
        text.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
        line.replace(m.capturedStart(), m.capturedLength(), text.isEmpty() ? QString() : " '" + text + u'\'');
    }
    return line;
}

// The element's rectangles in document coordinates. Line rectangles (inline content) and
// an inline block's rectangle come from Rects, which places them on their lines (line
// offsets of centred or right-aligned lines included); every other box gives its border box.
std::vector<TRect> DocumentRects(const TElement& E)
{
    std::vector<TRect> rects;
    for (int32_t i = 0; i < int32_t(E.SelfRects.size()); ++i)
        rects.push_back(E.Rects(i));
    // A text run's own Rects answer in document coordinates already.
    if (!rects.empty() && dynamic_cast<const TTextElement*>(&E))
        return rects;
    if (rects.empty())
        rects.push_back(E.Style() && E.Style()->Display() == dsInlineBlock ? E.Rects(0) : E.BorderRect);
    for (TRect& R : rects)
        R.Offset(E.RealLeft(), E.RealTop());
    return rects;
}

// The lines of the element tree's own dump, with the rectangles of DocumentRects.
void PrintLaidOut(const TElement& E, const QString& Offset, QStringList& L)
{
    QString line = Offset;
    line.replace(u' ', QStringLiteral("&nbsp;"));
    line += QStringLiteral("<b>") + E.Tag() + QStringLiteral("</b>");
    if (const QString cls = E.StyleClass(); !cls.isEmpty())
        line += u'.' + cls;
    if (const QString id = E.Id(); !id.isEmpty())
        line += u'#' + id;
    line += QStringLiteral("<span color=\"green\">") + E.Content() + QStringLiteral("</span>");
    line += QStringLiteral(" [%1, %2]").arg(E.RealLeft()).arg(E.RealTop());
    for (const TRect& R : DocumentRects(E))
        line += QStringLiteral(" (%1, %2, %3, %4)").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom);
    const TTableCell* cell = AsTableCell(const_cast<TElement*>(&E));
    if (cell && cell->Table() && cell->Table()->Prepared()) {
        const int32_t last = cell->Col() + cell->ColSpan - 1;
        line += last > cell->Col() ? QStringLiteral(" cols %1-%2").arg(cell->Col()).arg(last)
                                   : QStringLiteral(" col %1").arg(cell->Col());
    }
    L << line + QStringLiteral("<br>");
    for (int32_t i = 0; i < E.Count(); ++i)
        PrintLaidOut(*E.Element(i), Offset + QStringLiteral("  "), L);
}

void Print(const QString& s)
{
    const QByteArray bytes = s.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool text = args.removeAll(QStringLiteral("--text")) > 0;
    int32_t layoutWidth = 0;
    if (const qsizetype at = args.indexOf(QStringLiteral("--layout")); at >= 0) {
        bool ok = false;
        layoutWidth = at + 1 < args.size() ? args[at + 1].toInt(&ok) : 0;
        if (!ok || layoutWidth <= 0) {
            std::fprintf(stderr, "htmldump: --layout needs a width in pixels\n");
            return 2;
        }
        args.remove(at, 2);
    }
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "usage: htmldump [--text] [--layout WIDTH] page.html [styles.css]\n");
        return 2;
    }
    QString html, css;
    for (int i = 0; i < args.size(); ++i)
        if (!ReadTextFile(args[i], i == 0 ? html : css)) {
            std::fprintf(stderr, "htmldump: cannot read %s\n", qPrintable(args[i]));
            return 1;
        }
    TPageLoader loader = TPageLoader::ForPage(args[0]);
    try {
        InitializeEngine();
        THtDocument doc;
        loader.Attach(doc);
        if (!css.isEmpty())
            doc.Styles->Parse(css);
        doc.Parse(html);
        QStringList lines;
        if (layoutWidth > 0) {
            doc.DrawRect = Rect(0, 0, layoutWidth, kViewportHeight);
            doc.CalcSize(0);
            PrintLaidOut(doc, QString(), lines);
        } else {
            doc.Print(QString(), lines);
        }
        for (const QString& line : lines)
            Print(text ? AsText(line) : line);
    } catch (const Exception& e) {
        std::fprintf(stderr, "htmldump: %s\n", e.what());
        return 1;
    }
    for (const QString& failure : loader.Failures())
        std::fprintf(stderr, "htmldump: not loaded: %s\n", qPrintable(failure));
    return 0;
}
