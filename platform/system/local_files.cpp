#include "platform/system/local_files.h"

#include "platform/runtime/exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool InsideFolder(const QString& path, const QString& folder)
{
    if (folder == u"/")
        return path.startsWith(u'/');
    return path.startsWith(folder + u'/');
}

[[noreturn]] void Refuse(const QString& FileName)
{
    throw EFileError(QStringLiteral("Access denied: ") + FileName);
}

} // namespace

QString ProgramDirectory()
{
    return QCoreApplication::applicationDirPath();
}

QByteArray ReadLocalFile(const QString& FileName)
{
    return ReadLocalFile(FileName, ProgramDirectory());
}

QByteArray ReadLocalFile(const QString& FileName, const QString& Folder)
{
    // An empty folder would be taken for the current one.
    const QString folder = Folder.isEmpty() ? QString() : QDir(Folder).canonicalPath();
    if (FileName.isEmpty() || folder.isEmpty())
        Refuse(FileName);
    const QString path = QDir::cleanPath(QDir::isAbsolutePath(FileName) ? FileName : folder + u'/' + FileName);
    if (!InsideFolder(path, folder))
        Refuse(FileName);
    // Links are followed to where they lead; a file that does not exist has no canonical
    // path and is reported by the read below.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (!target.isEmpty() && !InsideFolder(target, folder))
        Refuse(FileName);
    QFile file(target.isEmpty() ? path : target);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, file.errorString()));
    return bytes;
}
