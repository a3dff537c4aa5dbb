#pragma once

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

// The text of a file of the shared corpus. The corpus folder is read
// from HT_CORPUS_DIR in the environment (a build outside the main checkout), else from the
// path compiled in.
inline QString CorpusFileText(const char* name)
{
    const QString path = qEnvironmentVariable("HT_CORPUS_DIR", QStringLiteral(HT_CORPUS_DIR)) + u'/'
                         + QString::fromUtf8(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return QString::fromUtf8(file.readAll());
}

// The text of the style element of the shared corpus document css.html.
inline const QString& CorpusStyleSheetText()
{
    static const QString text = [] {
        const QString html = CorpusFileText("css.html");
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
