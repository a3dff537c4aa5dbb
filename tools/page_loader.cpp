#include "tools/page_loader.h"

#include "html/engine/document/document.h"
#include "platform/runtime/exception.h"
#include "platform/system/local_files.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <utility>

namespace {

// The file a reference names, relative or absolute: "file://" taken off, a query or
// fragment cut, percent escapes decoded. Empty for a reference of another scheme
// (http:, https:, ...): those are not local files.
QString LocalName(const QString& Url)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QString name = Url.trimmed();
    if (name.startsWith(u"file://", Qt::CaseInsensitive))
        name = name.mid(7);
    else if (scheme.match(name).hasMatch())
        return {};
    const qsizetype end = name.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end >= 0)
        name.truncate(end);
    return QUrl::fromPercentEncoding(name.toUtf8());
}

} // namespace

TPageLoader::TPageLoader(QString Folder) : fFolder(std::move(Folder))
{
}

TPageLoader TPageLoader::ForPage(const QString& PageFile)
{
    return TPageLoader(QFileInfo(PageFile).absolutePath());
}

void TPageLoader::Attach(THtDocument& Doc)
{
    Doc.OnGetUrl = [this](THtDocument*, const QString& Url, TElement*) { return ReadText(Url); };
    Doc.OnGetImage = [this](THtDocument*, const QString& Url, TElement*) { return Read(Url); };
}

QByteArray TPageLoader::Read(const QString& Url)
{
    const QString name = LocalName(Url);
    if (name.isEmpty()) {
        Fail(Url, QStringLiteral("not a file of the page's folder"));
        return {};
    }
    try {
        return ReadLocalFile(name, fFolder);
    } catch (const Exception& e) {
        Fail(Url, e.Message());
        return {};
    }
}

QString TPageLoader::ReadText(const QString& Url)
{
    QStringDecoder utf8(QStringDecoder::Utf8); // drops a byte-order mark
    return utf8(Read(Url));
}

void TPageLoader::Fail(const QString& Url, const QString& Why)
{
    // The document asks for an image twice (as bytes, then as text) before it gives up.
    if (!fFailed.contains(Url)) {
        fFailed.insert(Url);
        fFailures << Url + QStringLiteral(": ") + Why;
    }
}
