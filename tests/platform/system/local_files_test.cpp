/*
 * Checks which files may be read: regular ones, up to a size limit, and for ReadLocalFile also
 * only those below the allowed folders. A fixture builds a fresh tree with files, links that stay
 * inside or lead out, and a named pipe. The tests then compare either the content read or the
 * message of the error raised. The limit is global to the process, so a scoped object puts the old
 * one back after each test that changes it.
 */
#include "support/error_text.h"

#include "platform/system/local_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A failed assertion leaves only this function, so the test goes on and fails later for want of
// the file. The data reaches the disk when the QFile closes at the end of the scope.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Restores the read limit a test changes.
class ScopedReadLimit
{
public:
    // The old limit is read in the initialiser, before the body replaces it.
    explicit ScopedReadLimit(int64_t limit) : fSaved(MaxFileReadSize()) { SetMaxFileReadSize(limit); }
    ~ScopedReadLimit() { SetMaxFileReadSize(fSaved); }

private:
    int64_t fSaved;
};

// A folder the reader may read ("root", with a sub-folder and links) beside one it may
// not ("outside"), and a second allowed folder.
class LocalFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        root = dir.filePath(QStringLiteral("root"));
        outside = dir.filePath(QStringLiteral("outside"));
        extra = dir.filePath(QStringLiteral("extra"));
        // Folders come first, as opening a file for writing does not create them. Making root/sub
        // makes root as well.
        for (const QString& folder : {root + QStringLiteral("/sub"), outside, extra})
            QDir().mkpath(folder);
        Write(root + QStringLiteral("/a.txt"), "inside");
        Write(root + QStringLiteral("/sub/b.txt"), "deeper");
        Write(outside + QStringLiteral("/secret.txt"), "secret");
        Write(extra + QStringLiteral("/c.txt"), "extra");
        // The size of 100 bytes is what the limits of 64, 99 and 100 in the tests are measured
        // against.
        Write(root + QStringLiteral("/big.txt"), QByteArray(100, 'x'));
        // Two links lead out of root, one to a file and one to a folder, so a check of the path's
        // text alone would let both through. The third link has its target inside root and must
        // stay readable.
        QFile::link(outside + QStringLiteral("/secret.txt"), root + QStringLiteral("/out.txt"));
        QFile::link(outside, root + QStringLiteral("/outdir"));
        QFile::link(root + QStringLiteral("/sub/b.txt"), root + QStringLiteral("/in.txt"));
        // Opening a pipe for reading normally waits for a writer, and there is none here. A reader
        // that did not allow for this would hang the test instead of failing it.
        ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/fifo")).constData(), 0600), 0);
    }

    // Removes the whole tree when the fixture is destroyed, which happens after every test.
    QTemporaryDir dir;
    QString root, outside, extra;
};

TEST_F(LocalFiles, ReadsOnlyRegularFilesBelowTheAllowedFolders)
{
    const ScopedReadLimit limit(64);
    // Relative names are found below root, while the file in the second folder is asked for by its
    // full path.
    const QStringList folders{root, extra};
    const QString denied = QStringLiteral("Access denied: ");
    const struct
    {
        QString name;
        QString expected; // the content, or the start of the error
    } cases[] = {
        {QStringLiteral("a.txt"), QStringLiteral("inside")},
        {QStringLiteral("sub/b.txt"), QStringLiteral("deeper")},
        {QStringLiteral("sub/../a.txt"), QStringLiteral("inside")},
        {root + QStringLiteral("/a.txt"), QStringLiteral("inside")},
        {extra + QStringLiteral("/c.txt"), QStringLiteral("extra")},
        {QStringLiteral("in.txt"), QStringLiteral("deeper")}, // a link that stays inside
        {QStringLiteral("../outside/secret.txt"), denied},
        {QStringLiteral("sub/../../outside/secret.txt"), denied},
        {outside + QStringLiteral("/secret.txt"), denied},
        {QStringLiteral("/etc/passwd"), denied},
        {QStringLiteral("out.txt"), denied},
        {QStringLiteral("outdir/secret.txt"), denied},
        {QStringLiteral("fifo"), QStringLiteral("Cannot read file \"fifo\". It is not a regular file")},
        {QStringLiteral("sub"), QStringLiteral("Cannot read file \"sub\". It is not a regular file")},
        {QStringLiteral("big.txt"), QStringLiteral("Cannot read file \"big.txt\". It is larger than 64 bytes")},
        {QStringLiteral("missing.txt"), QStringLiteral("Cannot open file \"missing.txt\".")},
        {QString(), denied},
    };
    for (const auto& c : cases) {
        QString got;
        try {
            // Content and error text land in the same variable, so a file that is read against the
            // rules shows its content in the failure message.
            got = QString::fromLatin1(ReadLocalFile(c.name, folders));
        } catch (const Exception& e) {
            got = e.Message();
        }
        EXPECT_TRUE(got.startsWith(c.expected)) << c.name.toStdString() << ": " << got.toStdString();
        // The prefix check alone would accept extra text. A refusal must repeat just the name
        // asked for, without telling where a link leads.
        if (c.expected == denied) {
            EXPECT_EQ(got, denied + c.name);
        }
    }
    // Without an allowed folder nothing is read.
    EXPECT_EQ(ErrorText([&] { ReadLocalFile(QStringLiteral("a.txt"), QStringList{QString()}); }),
              denied + QStringLiteral("a.txt"));
}

TEST_F(LocalFiles, ReadRegularFileRefusesDevicesAndFilesPastTheLimit)
{
    // Runs under the default limit, which shows that the 100-byte file is refused below for its
    // size and nothing else.
    EXPECT_EQ(ReadRegularFile(root + QStringLiteral("/big.txt")).size(), 100);
    // This device never reports an end, so it has to be refused by its kind before any attempt to
    // read it whole.
    EXPECT_EQ(ErrorText([] { ReadRegularFile(QStringLiteral("/dev/zero")); }),
              QStringLiteral("Cannot read file \"/dev/zero\". It is not a regular file"));
    EXPECT_EQ(ErrorText([&] { ReadRegularFile(root + QStringLiteral("/fifo")); }),
              QStringLiteral("Cannot read file \"%1/fifo\". It is not a regular file").arg(root));
    // One byte below the file's size refuses it, while exactly 100 lets it through: the limit
    // itself is still allowed. The later direct change does no harm, as the scoped object already
    // holds the original value.
    const ScopedReadLimit limit(99);
    EXPECT_EQ(ErrorText([&] { ReadRegularFile(root + QStringLiteral("/big.txt")); }),
              QStringLiteral("Cannot read file \"%1/big.txt\". It is larger than 99 bytes").arg(root));
    SetMaxFileReadSize(100);
    EXPECT_EQ(ReadRegularFile(root + QStringLiteral("/big.txt")).size(), 100);
}

} // namespace
