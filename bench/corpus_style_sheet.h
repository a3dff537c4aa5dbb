#pragma once

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

// The text of the style element of the shared corpus document css.html. The corpus folder
// is read from HT_CORPUS_DIR in the environment (a build outside the main checkout), else
// from the path compiled in.
inline const QString& CorpusStyleSheetText()
{
    static const QString text = [] {
        const QString path = qEnvironmentVariable("HT_CORPUS_DIR", QStringLiteral(HT_CORPUS_DIR))
                             + QStringLiteral("/css.html");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            std::exit(1);
        }
        const QString html = QString::fromUtf8(file.readAll());
        const qsizetype open = html.indexOf(u"<style", 0, Qt::CaseInsensitive);
        const qsizetype start = html.indexOf(u'>', open) + 1;
        const qsizetype end = html.indexOf(u"</style", start, Qt::CaseInsensitive);
        if (open < 0 || start <= 0 || end < 0) {
            std::fprintf(stderr, "no style element in the corpus document\n");
            std::exit(1);
        }
        return html.mid(start, end - start);
    }();
    return text;
}
