// htmldump: parses an HTML file (and optionally a CSS file into the document's sheet) and
// prints the element tree through the elements' debug dump, one line per element.
//
//   htmldump [--text] [--layout WIDTH] page.html [styles.css]
//
// --text prints the lines as plain text (indentation as spaces, content in quotes, line
// breaks as \n) instead of the dump's own HTML form. --layout lays the document out at
// WIDTH pixels first, so that each line shows the element's document position and its
// rectangles (one per line for inline content, else the margin box).
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"
#include "platform/exception.h"
#include "tools/text_file.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>

namespace {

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
    try {
        InitializeEngine();
        THtDocument doc;
        if (!css.isEmpty())
            doc.Styles->Parse(css);
        doc.Parse(html);
        if (layoutWidth > 0) {
            doc.DrawRect = Rect(0, 0, layoutWidth, 0);
            doc.CalcSize(layoutWidth);
        }
        QStringList lines;
        doc.Print(QString(), lines);
        for (const QString& line : lines)
            Print(text ? AsText(line) : line);
    } catch (const Exception& e) {
        std::fprintf(stderr, "htmldump: %s\n", e.what());
        return 1;
    }
    return 0;
}
