/*
 * Deletes, reads, writes, copies and moves files for scripts, and reports file sizes and free disk
 * space. Descriptors opened for a script sit in one table behind a mutex: creating and opening add
 * to it, writing looks up in it, and closing removes the entry. ReadFileSlice packs raw bytes into
 * a text's storage and ScriptFileWriteStr takes them out the same way, so binary data passes
 * through a script unchanged. Copying and moving report failure by EFileError, the handle routines
 * by -1.
 */
#include "Libs/services/script_library/script_files.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace framework {

namespace {

// The entries of a folder the routines touch: names starting with "." are left alone.
QFileInfoList Entries(const QString& Folder)
{
    QDir dir(Folder);
    // The list includes names starting with ".", so the callers skip those themselves. It is
    // complete before the first deletion, so removing entries does not disturb the walk.
    return dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool RemoveEntry(const QFileInfo& entry)
{
    // absoluteFilePath leaves links unresolved; a canonical path would make unlink remove the
    // target.
    return ::unlink(QFile::encodeName(entry.absoluteFilePath()).constData()) == 0;
}

// A file that cannot be removed ends the work in its folder at once, while a failed subfolder only
// marks the result and its siblings are still cleared. Delete is handed down unchanged, so without
// it emptied subfolders stay. With it, a folder that still holds a "." entry makes rmdir fail and
// the result false.
bool Clear(const QString& Folder, bool Delete)
{
    bool result = true;
    for (const QFileInfo& entry : Entries(Folder)) {
        if (entry.fileName().startsWith(u'.'))
            continue;
        // A link, to a folder or not, goes as a link: its target is never entered.
        if (entry.isDir() && !entry.isSymLink()) {
            if (!Clear(entry.absoluteFilePath(), Delete))
                result = false;
        } else if (!RemoveEntry(entry)) {
            return false;
        }
    }
    if (Delete && result && ::rmdir(QFile::encodeName(Folder).constData()) != 0)
        result = false;
    return result;
}

struct TOpenFiles
{
    std::mutex Lock;
    std::map<int32_t, int> Files; // script handle -> descriptor
    // The count only goes up, so a closed handle does not come to name a later file, as a reused
    // descriptor number could.
    int32_t Next = 1;
};

TOpenFiles& OpenFiles()
{
    static TOpenFiles files;
    return files;
}

// Takes over the descriptor, which then stays open until ScriptFileClose. A failed open comes
// through as -1.
int32_t Keep(int fd)
{
    if (fd < 0)
        return -1;
    TOpenFiles& files = OpenFiles();
    std::lock_guard lock(files.Lock);
    const int32_t handle = files.Next++;
    files.Files[handle] = fd;
    return handle;
}

int Descriptor(int32_t Handle)
{
    TOpenFiles& files = OpenFiles();
    std::lock_guard lock(files.Lock);
    const auto found = files.Files.find(Handle);
    return found == files.Files.end() ? -1 : found->second;
}

} // namespace

bool ClearDir(const QString& Path, bool Delete)
{
    if (Path.trimmed().isEmpty())
        return false;
    const QFileInfo info(Path);
    // isDir follows links, so the link test is needed beside it.
    if (info.isSymLink() || !info.isDir())
        return false;
    // The canonical path also catches roundabout spellings such as "/tmp/..".
    if (info.canonicalFilePath() == QLatin1String("/"))
        return false;
    return Clear(info.absoluteFilePath(), Delete);
}

bool DeleteFiles(const QString& FileMask)
{
    const QFileInfo mask(FileMask);
    QString pattern = mask.fileName();
    if (pattern.isEmpty())
        return false;
    // As a wildcard "*.*" would demand a dot and miss a name like "README".
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    const QRegularExpression match = QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive);
    bool found = false;
    for (const QFileInfo& entry : Entries(mask.absolutePath())) {
        // A link to a folder counts as a file here and is removed as a link.
        if (entry.fileName().startsWith(u'.') || (entry.isDir() && !entry.isSymLink())
            || !match.match(entry.fileName()).hasMatch())
            continue;
        found = true;
        if (!RemoveEntry(entry))
            return false;
    }
    return found;
}

QString ReadFileSlice(const QString& FileName, const QString& Start, uint32_t Size)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const int64_t offset = StrToInt64(Start);
    const int64_t length = file.size();
    if (offset < 0 || offset >= length || !file.seek(offset))
        return QString();
    // Only what the file holds from there on is read, however large Size is.
    const int64_t wanted = std::min<int64_t>({int64_t(Size), length - offset, std::numeric_limits<int32_t>::max()});
    const QByteArray bytes = file.read(wanted);
    // One character per byte, so the script's length is the byte count: 5 bytes fill half of 10
    // bytes of storage.
    QString text(bytes.size(), QChar(0));
    std::memcpy(text.data(), bytes.constData(), size_t(bytes.size()));
    return text;
}

int64_t FileSizeByName(const QString& FileName)
{
    const QFileInfo info(FileName);
    return info.exists() && !info.isDir() ? info.size() : -1;
}

int32_t ScriptFileCreate(const QString& FileName)
{
    // An existing file is emptied. O_CLOEXEC keeps the descriptor from programs started later.
    return Keep(::open(QFile::encodeName(FileName).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

int32_t ScriptFileOpen(const QString& FileName, int32_t Mode)
{
    // The access bits of the platform's mode: 0 read, 1 write, 2 both; the share bits
    // above them have no meaning here.
    const int access = Mode & 3;
    // Mode 66 gives 66 & 3 = 2, read and write; an access of 3 falls to reading. Without O_CREAT a
    // missing file gives -1.
    const int flags = access == 1 ? O_WRONLY : access == 2 ? O_RDWR : O_RDONLY;
    return Keep(::open(QFile::encodeName(FileName).constData(), flags | O_CLOEXEC));
}

void ScriptFileClose(int32_t Handle)
{
    TOpenFiles& files = OpenFiles();
    std::lock_guard lock(files.Lock);
    const auto found = files.Files.find(Handle);
    if (found == files.Files.end())
        return;
    ::close(found->second);
    files.Files.erase(found);
}

int32_t ScriptFileWriteStr(int32_t Handle, const QString& s, bool AtEnd)
{
    const int fd = Descriptor(Handle);
    if (fd < 0)
        return -1;
    if (AtEnd && ::lseek(fd, 0, SEEK_END) < 0)
        return -1;
    // Length(s) bytes of the text's storage: the bytes ReadFileSlice packed into it.
    const size_t count = size_t(s.size());
    // The storage has two bytes per character, so count bytes are always there.
    const char* data = reinterpret_cast<const char*>(s.utf16());
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. A failure
    // midway returns -1 although earlier bytes are already written.
    while (done < count) {
        const ssize_t n = ::write(fd, data + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += size_t(n);
    }
    return int32_t(done);
}

void CopyFileTo(const QString& FileName, const QString& DestName, bool OverwriteReadOnly)
{
    const QFileInfo dest(DestName);
    if (dest.exists()) {
        if (!dest.isWritable() && !OverwriteReadOnly)
            throw EFileError(QStringLiteral("Cannot overwrite the read-only file \"%1\"").arg(DestName));
        // The old file must go first, because QFile::copy does not overwrite.
        if (dest.isDir() || !QFile::remove(DestName))
            throw EFileError(QStringLiteral("Cannot replace \"%1\"").arg(DestName));
    }
    QFile source(FileName);
    if (!source.copy(DestName))
        throw EFileError(
            QStringLiteral("Cannot copy \"%1\" to \"%2\". %3").arg(FileName, DestName, source.errorString()));
}

void MoveFileTo(const QString& FileName, const QString& DestName)
{
    QFile source(FileName);
    // QFile::rename does not overwrite either: an existing DestName ends in the exception.
    if (!source.rename(DestName))
        throw EFileError(
            QStringLiteral("Cannot move \"%1\" to \"%2\". %3").arg(FileName, DestName, source.errorString()));
}

int32_t DiskFree(int32_t Drive)
{
    if (Drive != 0)
        return -1;
    const QStorageInfo storage(QDir::currentPath());
    if (!storage.isValid())
        return -1;
    // The division drops the remainder, and the cap keeps large disks within int32_t.
    return int32_t(std::min<int64_t>(storage.bytesAvailable() / 1048576, std::numeric_limits<int32_t>::max()));
}

} // namespace framework
