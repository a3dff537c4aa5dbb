#include "html/reports/templates/template_text.h"

#include "html/markup/strings/fast_string.h"

QString TrimTemplateText(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.sliced(first, last - first).toString();
}

void AddEscapedTemplateValue(TFastString& FS, QStringView text)
{
    // Runs without a character to escape go out in one piece.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1String entity;
        switch (text[i].unicode()) {
        case u'&': entity = QLatin1String("&amp;"); break;
        case u'"': entity = QLatin1String("&quot;"); break;
        case u'<': entity = QLatin1String("&lt;"); break;
        default: continue;
        }
        FS.Add(text.sliced(runStart, i - runStart));
        FS.Add(entity);
        runStart = i + 1;
    }
    FS.Add(text.sliced(runStart));
}
