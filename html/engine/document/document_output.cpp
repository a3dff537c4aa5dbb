// The document's markup: reading it back and saving it to files.
#include "html/engine/document/document.h"

#include "html/markup/strings/fast_string.h"
#include "html/markup/strings/text_routines.h"
#include "platform/runtime/code_page.h"

// The top-level nodes append their markup in order to one shared buffer, which becomes the string
// at the end.
QString THtDocument::GetInnerHTML()
{
    TFastString FS(65535);
    for (THTMLNode* child : fNodes)
        child->FastInnerHTML(FS);
    return FS.ToString();
}

void THtDocument::SaveToFileANSI(const QString& FileName)
{
    QString markup = InnerHTML();
    if (Tag() != u"html")
        markup = QStringLiteral("<html>") + markup + QStringLiteral("</html>");
    SaveAnsiToFile(ToAnsi(markup), FileName);
}

void THtDocument::SavetoFileUnicode(const QString& FileName)
{
    // U+FEFF, the byte order mark, goes in front of the markup so that readers can tell the
    // encoding.
    SaveTextToFile(QChar(0xFEFF) + QStringLiteral("<html>") + InnerHTML() + QStringLiteral("</html>"), FileName);
}
