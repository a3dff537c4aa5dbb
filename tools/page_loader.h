#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

class THtDocument;

// Answers a document's URL and image callbacks the way a host application would for a
// page on disk: images, url() backgrounds, linked style sheets and @import are read from
// the page's own folder. Nothing outside that folder is read ("..", absolute paths
// elsewhere and links leading out are refused) and nothing is fetched over the network.
class TPageLoader
{
public:
    // Folder: where the page lies; the names a page uses count from there.
    explicit TPageLoader(QString Folder);
    // The document's callbacks hold the loader's address: it stays where it was made.
    TPageLoader(const TPageLoader&) = delete;
    TPageLoader& operator=(const TPageLoader&) = delete;

    // The loader for the page file PageFile.
    static TPageLoader ForPage(const QString& PageFile);

    // Installs the document's OnGetUrl and OnGetImage; the loader must outlive the document.
    void Attach(THtDocument& Doc);

    // The bytes of the local file Url names; empty (and noted in Failures) when it lies
    // outside the folder, does not exist or is no local file.
    QByteArray Read(const QString& Url);
    // The same file as text (UTF-8), for style sheets.
    QString ReadText(const QString& Url);

    // Why references could not be read, one line per reference, in the order they failed.
    const QStringList& Failures() const { return fFailures; }

private:
    void Fail(const QString& Url, const QString& Why);

    QString fFolder;
    QStringList fFailures;
    QSet<QString> fFailed;
};
