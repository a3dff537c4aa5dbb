/*
 * Reads and writes whole files, reports sizes, checks that a path exists and fills string lists
 * with names from a folder. Loading and saving are passed on to shared text routines, with a
 * conversion to ANSI bytes where the caller asks for it. Both listing functions share one helper
 * and differ only in the kind of entry they request.
 */
#include "Libs/services/files/file_routines.h"

#include "html/markup/strings/text_routines.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/exception.h"
#include "platform/lists/string_list.h"
#include "platform/runtime/text_compare.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace framework {

QByteArray FileToAnsiString(const QString& FileName)
{
    return LoadFileToAnsi(FileName);
}

void StrToFile(const QString& s, const QString& FileName)
{
    SaveTextToFile(s, FileName);
}

void StrToFileA(const QString& s, const QString& FileName)
{
    SaveAnsiToFile(ToAnsi(s), FileName);
}

int64_t FileSize64(const QString& FileName)
{
    const QFileInfo info(FileName);
    // An empty file gives 0, so -1 is left to mean a missing file or a folder.
    return info.exists() && !info.isDir() ? info.size() : -1;
}

void CheckDirectory(const QString& Dir)
{
    // stat follows the system's own rule: a name with a "/" behind it must be a folder.
    struct stat st;
    // An existing plain file passes too, unless the name ends in "/". For an empty name stat is
    // not called and errno would be stale, so the missing-file code is supplied instead.
    if (Dir.isEmpty() || ::stat(QFile::encodeName(Dir).constData(), &st) != 0) {
        const int error = Dir.isEmpty() ? ENOENT : errno;
        throw EFileError(QStringLiteral("Cannot find \"%1\". %2").arg(Dir, QString::fromLocal8Bit(std::strerror(error))));
    }
}

namespace {

void ListEntries(const QString& Dir, TStringList& L, QDir::Filters kind)
{
    L.Clear();
    QString folder = Dir;
    QString pattern = QStringLiteral("*");
    if (!Dir.endsWith(u'/')) {
        const qsizetype slash = Dir.lastIndexOf(u'/');
        folder = slash < 0 ? QStringLiteral(".") : Dir.left(slash + 1);
        pattern = Dir.mid(slash + 1);
    }
    // Only an empty Dir gets here without a pattern; the list has already been cleared and stays
    // empty.
    if (pattern.isEmpty())
        return;
    QStringList names =
        QDir(folder).entryList(QStringList{pattern}, kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Unsorted);
    // Ordered by code units, not by the machine's collation.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return CompareStr(a, b) < 0; });
    // Names starting with a dot are dropped here, even when the pattern matches them.
    for (const QString& name : names)
        if (!name.startsWith(u'.'))
            L.Add(name);
}

} // namespace

void DirectorytoStringList(const QString& Dir, TStringList& L)
{
    ListEntries(Dir, L, QDir::Files);
}

void SubdirstoStringList(const QString& Dir, TStringList& L)
{
    ListEntries(Dir, L, QDir::Dirs);
}

} // namespace framework
