#include "platform/system/local_files.h"

#include "platform/runtime/exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int64_t> MaxReadSize{int64_t(256) * 1024 * 1024};

bool InsideFolder(const QString& path, const QString& folder)
{
    if (folder == u"/")
        return path.startsWith(u'/');
    return path.startsWith(folder + u'/');
}

bool InsideAny(const QString& path, const QStringList& folders)
{
    for (const QString& folder : folders)
        if (InsideFolder(path, folder))
            return true;
    return false;
}

[[noreturn]] void Refuse(const QString& FileName)
{
    throw EFileError(QStringLiteral("Access denied: ") + FileName);
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A descriptor that closes itself.
class TFileHandle
{
public:
    explicit TFileHandle(int fd) : fFd(fd) {}
    ~TFileHandle()
    {
        if (fFd >= 0)
            ::close(fFd);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int Fd() const { return fFd; }

private:
    int fFd;
};

// Opens Path for reading without waiting: a FIFO without a writer would otherwise block
// the open itself, before the check below can refuse it.
int OpenForReading(const QString& Path, const QString& FileName)
{
    if (Path.isEmpty())
        throw EFileError(QStringLiteral("Cannot open file \"\". The file name is empty"));
    const int fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, ErrorText(errno)));
    return fd;
}

// Where the open file really lies, links followed: the kernel's name of the handle.
QString OpenFilePath(int fd)
{
    char buffer[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
    if (n <= 0 || n >= ssize_t(sizeof buffer))
        return {};
    return QFile::decodeName(QByteArray(buffer, n));
}

// The whole content of the open file, which must be a regular file within the limit. The
// size is checked before reading and the read stops one byte past the limit, so a file
// that grows meanwhile is refused as well.
QByteArray ReadHandle(int fd, const QString& FileName)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, ErrorText(errno)));
    if (!S_ISREG(st.st_mode))
        throw EFileError(QStringLiteral("Cannot read file \"%1\". It is not a regular file").arg(FileName));
    const int64_t limit = MaxFileReadSize();
    const auto tooLarge = [&] {
        return EFileError(
            QStringLiteral("Cannot read file \"%1\". It is larger than %2 bytes").arg(FileName).arg(limit));
    };
    if (st.st_size > limit)
        throw tooLarge();
    // Regular files never block; the flag only served the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, ErrorText(errno)));
        }
        if (n == 0)
            break;
        if (bytes.size() + n > limit)
            throw tooLarge();
        bytes.append(buffer, n);
    }
    return bytes;
}

} // namespace

QString ProgramDirectory()
{
    return QCoreApplication::applicationDirPath();
}

int64_t MaxFileReadSize()
{
    return MaxReadSize.load();
}

void SetMaxFileReadSize(int64_t Bytes)
{
    MaxReadSize.store(Bytes < 0 ? 0 : Bytes);
}

QByteArray ReadRegularFile(const QString& FileName)
{
    const TFileHandle file(OpenForReading(FileName, FileName));
    return ReadHandle(file.Fd(), FileName);
}

QByteArray ReadLocalFile(const QString& FileName)
{
    return ReadLocalFile(FileName, ProgramDirectory());
}

QByteArray ReadLocalFile(const QString& FileName, const QString& Folder)
{
    return ReadLocalFile(FileName, QStringList{Folder});
}

QByteArray ReadLocalFile(const QString& FileName, const QStringList& Folders)
{
    // Folders are compared by where they really are; an empty one would be taken for the
    // current folder and one that does not exist holds nothing.
    QStringList folders;
    for (const QString& folder : Folders) {
        const QString canonical = folder.isEmpty() ? QString() : QDir(folder).canonicalPath();
        if (!canonical.isEmpty())
            folders << canonical;
    }
    if (FileName.isEmpty() || folders.isEmpty())
        Refuse(FileName);
    const QString path = QDir::cleanPath(QDir::isAbsolutePath(FileName) ? FileName : folders.front() + u'/' + FileName);
    if (!InsideAny(path, folders))
        Refuse(FileName);
    // The place is checked on the handle that is read, so a link swapped in between the
    // check and the read cannot lead anywhere else.
    const TFileHandle file(OpenForReading(path, FileName));
    if (!InsideAny(OpenFilePath(file.Fd()), folders))
        Refuse(FileName);
    return ReadHandle(file.Fd(), FileName);
}
