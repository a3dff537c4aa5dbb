// The file, process and clipboard functions of scripts, in a temporary folder.
#include "Libs/services/script_library/script_host_policy.h"
#include "Libs/services/script/script_parser.h"
#include "platform/system/clipboard.h"
#include "platform/runtime/code_page.h"
#include "platform/system/local_files.h"

#include "support/qstring_print.h"
#include "Libs/services/support/script_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace framework;
using namespace Qt::Literals::StringLiterals;

namespace {

// The ASSERT ends just this helper, so a failed open is reported while the calling test runs on.
// The file closes when the helper returns, so a script started next sees all the bytes.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives the marker "(missing)", which keeps it apart from an empty
// file.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Runs script with "dir" set to the folder; the text of x, or the error.
QString RunIn(const QString& dir, const QString& script)
{
    // Compile comes first and the variable second, because the values are set on a compiled
    // parser. Only Run stands inside the try, so an exception from the two steps before it leaves
    // the helper and fails the test.
    auto parser = Compiled(script);
    parser->SetVariable(u"dir"_s, TScriptValue(dir));
    try {
        parser->Run();
    } catch (const Exception& e) {
        // The prefix lets one string comparison tell an error from a result, and a test can match
        // the whole message.
        return u"raised: "_s + e.Message();
    }
    return ValueToText(Var(*parser, u"x"_s));
}

} // namespace

TEST(ScriptFiles, BinaryRoundTripThroughReadFileSliceAndFileWriteStr)
{
    QTemporaryDir dir;
    QByteArray bytes;
    // Every byte value from 0 to 255 goes in, so a zero byte that ended the text early, or a
    // conversion of the upper half, would change the copy.
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    bytes += char(0x41); // an odd length: 257 bytes
    Write(dir.filePath(u"in.bin"_s), bytes);
    // Asking for 100000 bytes of a 257-byte file stops at its end, and x is the count of bytes
    // written. The script closes the handle before the test reads the copy back.
    EXPECT_EQ(RunIn(dir.path(), u"s := ReadFileSlice(dir + '/in.bin', '0', 100000);"
                                "h := FileCreate(dir + '/out.bin'); x := FileWriteStr(h, s); FileClose(h);"_s),
              u"257"_s);
    EXPECT_EQ(Read(dir.filePath(u"out.bin"_s)), bytes);
    // A slice from an offset, and the rest of its text zero.
    EXPECT_EQ(RunIn(dir.path(), u"s := ReadFileSlice(dir + '/in.bin', '254', 2); x := length(s) * 1000 + ord(s[2]);"_s),
              u"2000"_s);
    // A missing file gives empty text and no exception; otherwise x would be a "raised: " text.
    EXPECT_EQ(RunIn(dir.path(), u"x := length(ReadFileSlice(dir + '/none', '0', 10));"_s), u"0"_s);
    // One number checks two answers: 257 * 10 + (-1) = 2569, so a missing file has size -1.
    EXPECT_EQ(RunIn(dir.path(), u"x := FileSizebyName(dir + '/in.bin') * 10 + FileSizebyName(dir + '/none');"_s),
              u"2569"_s);
    // A handle that no FileCreate returned gives -1 instead of raising.
    EXPECT_EQ(RunIn(dir.path(), u"x := FileWriteStr(12345, 'ab');"_s), u"-1"_s);
}

TEST(ScriptFiles, FileSizeOfALargeFileIsWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The size lies above 2^32, so a size cut to 32 bits would come out as 705032704.
        ASSERT_TRUE(file.resize(5'000'000'000LL)); // sparse
    }
    EXPECT_EQ(RunIn(dir.path(), u"x := FileSizebyName(dir + '/big');"_s), u"5000000000"_s);
}

TEST(ScriptFiles, DeleteFilesTakesOnlyMatchingFilesOfTheMasksFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"sub"_s);
    for (const char* name : {"a.txt", "b.log", "noext", ".hidden", "sub/c.txt"})
        Write(dir.filePath(QString::fromLatin1(name)), "x");
    // The result is a flag and not a count: the later mask *.* removes both b.log and noext and
    // still gives 1, while a mask that matches nothing gives 0.
    EXPECT_EQ(RunIn(dir.path(), u"x := DeleteFiles(dir + '/*.txt');"_s), u"1"_s);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"a.txt"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"sub/c.txt"_s)));
    EXPECT_EQ(RunIn(dir.path(), u"x := DeleteFiles(dir + '/*.txt');"_s), u"0"_s);
    // The mask *.* also takes a name without a dot, but leaves the hidden file and the folder
    // alone.
    EXPECT_EQ(RunIn(dir.path(), u"x := DeleteFiles(dir + '/*.*');"_s), u"1"_s);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"noext"_s)));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"b.log"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u".hidden"_s)));
    EXPECT_TRUE(QDir(dir.filePath(u"sub"_s)).exists());
}

TEST(ScriptFiles, ClearDirBothWaysAndNeverOutsideItsPath)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    Write(outside.filePath(u"keep"_s), "x");
    QDir(dir.path()).mkpath(u"t/sub"_s);
    Write(dir.filePath(u"t/f"_s), "x");
    Write(dir.filePath(u"t/sub/g"_s), "x");
    // The link points out of the folder being cleared. Following it would delete "keep", so the
    // checks below mean nothing without it, hence the ASSERT.
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(u"t/link"_s)));

    EXPECT_EQ(RunIn(dir.path(), u"x := ClearDir(dir + '/t', false);"_s), u"1"_s);
    EXPECT_TRUE(QDir(dir.filePath(u"t"_s)).exists());
    // Without Delete the folders stay, emptied; the link went as a link.
    EXPECT_EQ(QDir(dir.filePath(u"t"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{u"sub"_s});
    EXPECT_TRUE(QDir(dir.filePath(u"t/sub"_s)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
    EXPECT_TRUE(QFile::exists(outside.filePath(u"keep"_s)));

    // The first call removed the files, so one is put back to give the deleting call a file as
    // well as a folder to remove.
    Write(dir.filePath(u"t/f"_s), "x");
    EXPECT_EQ(RunIn(dir.path(), u"x := ClearDir(dir + '/t', true);"_s), u"1"_s);
    EXPECT_FALSE(QDir(dir.filePath(u"t"_s)).exists());

    // Empty, blank and root paths must answer 0. Run is called without a try here, so a raise
    // would fail the test too.
    const QString refused[] = {u""_s, u"   "_s, u"/"_s, u"//"_s};
    for (const QString& path : refused) {
        auto parser = Compiled(u"x := ClearDir(p, true);"_s);
        parser->SetVariable(u"p"_s, TScriptValue(path));
        parser->Run();
        EXPECT_EQ(ValueToText(Var(*parser, u"x"_s)), u"0"_s) << path.toStdString();
    }
    EXPECT_EQ(RunIn(dir.path(), u"x := ClearDir(dir + '/none', false);"_s), u"0"_s);
}

TEST(ScriptFiles, ExecuteAndWaitAsksThePolicyAndReportsTheExitCode)
{
    // The permission goes into a policy that outlives this test, so the last line resets it. The
    // checks in between are EXPECTs, which do not return early and skip that reset.
    ScriptHostPolicy().AllowProgram(u"sh"_s);
    EXPECT_EQ(RunIn(QString(), u"x := ExecuteAndWait('sh -c \"exit 0\"', false);"_s), u"1"_s);
    // Exit code 3 becomes 0 and exit code 0 becomes 1: the script learns of success, not the code
    // itself.
    EXPECT_EQ(RunIn(QString(), u"x := ExecuteAndWait('sh -c \"exit 3\"', true);"_s), u"0"_s);
    const QString refused = RunIn(QString(), u"x := ExecuteAndWait('rm -rf /tmp/nothing-here', false);"_s);
    EXPECT_TRUE(refused.startsWith(u"raised: "_s)) << refused.toStdString();
    // The message has to name the refused program, so that the user of a script can see what was
    // stopped.
    EXPECT_TRUE(refused.contains(u"rm"_s)) << refused.toStdString();
    SetScriptHostPolicy(nullptr);
}

TEST(ScriptFiles, ClipboardRoundTrip)
{
    EXPECT_EQ(RunIn(QString(), u"ClipboardCopy('копия'); x := clipboard();"_s), u"копия"_s);
    // Reading through the host's own function shows that the script wrote to the clipboard the
    // host uses, not to a private copy.
    EXPECT_EQ(ClipboardText(), u"копия"_s);
}

TEST(ScriptFiles, TextFilesInTheSystemCodePage)
{
    QTemporaryDir dir;
    // The bytes are written in the system code page, so FileToStr has to decode them with the same
    // one to give the word back.
    Write(dir.filePath(u"t.txt"_s), ToAnsi(u"привет"_s));
    EXPECT_EQ(RunIn(dir.path(), u"x := FileToStr(dir + '/t.txt');"_s), u"привет"_s);
}

TEST(ScriptFiles, FileToStrReadsRegularFilesWithinTheLimitOnly)
{
    // An endless device raises at once instead of filling memory.
    EXPECT_EQ(RunIn(QString(), u"x := FileToStr('/dev/zero');"_s),
              u"raised: Cannot read file \"/dev/zero\". It is not a regular file"_s);
    QTemporaryDir dir;
    Write(dir.filePath(u"big.txt"_s), QByteArray(20, 'x'));
    // The limit is shared beyond this test, so it is saved and put back right after the run. RunIn
    // turns the script's exception into text, so the restoring line is reached although the read
    // fails.
    const int64_t saved = MaxFileReadSize();
    SetMaxFileReadSize(10);
    const QString big = RunIn(dir.path(), u"x := FileToStr(dir + '/big.txt');"_s);
    SetMaxFileReadSize(saved);
    EXPECT_EQ(big, u"raised: Cannot read file \""_s + dir.filePath(u"big.txt"_s) + u"\". It is larger than 10 bytes"_s);
}
