/*
 * Checks the helpers that write and read whole files, measure them, verify folders and list their
 * contents. The tests work in a temporary folder and compare raw bytes, error texts and sorted
 * names.
 */
#include "Libs/services/files/file_routines.h"
#include "platform/runtime/exception.h"
#include "platform/lists/string_list.h"

#include "support/qstring_print.h"
#include "support/error_text.h"
#include "support/string_list_texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace framework;

namespace {

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder, which
// is removed afterwards.
class FileRoutines : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FileRoutines, WritersGiveUtf16WithoutMarkAndCodePageBytes)
{
    const QString text = u"Яa\r\n"_qs;
    StrToFile(text, Path(u"wide.txt"_qs));
    // Four UTF-16 units, low byte first, make 8 bytes: Я is U+042F and becomes 2F 04. The length
    // is passed because the data holds zero bytes, and the literal is split so that the "a" is not
    // read as part of the hex escape.
    EXPECT_EQ(Bytes(Path(u"wide.txt"_qs)), QByteArray("\x2F\x04" "a\0\r\0\n\0", 8));

    // The added character does not exist in the code page and is written as "?".
    StrToFileA(text + u"日"_qs, Path(u"ansi.txt"_qs));
    EXPECT_EQ(Bytes(Path(u"ansi.txt"_qs)), QByteArray("\xDF" "a\r\n?"));

    // Writing again truncates.
    StrToFileA(u"b"_qs, Path(u"ansi.txt"_qs));
    EXPECT_EQ(FileToAnsiString(Path(u"ansi.txt"_qs)), QByteArray("b"));
    EXPECT_EQ(FileSize64(Path(u"wide.txt"_qs)), 8);
    // A missing file and a folder both give -1, which keeps them apart from an empty file.
    EXPECT_EQ(FileSize64(Path(u"missing"_qs)), -1);
    EXPECT_EQ(FileSize64(dir.path()), -1);
}

TEST_F(FileRoutines, FailuresNameTheFile)
{
    const QString missing = Path(u"missing.txt"_qs);
    EXPECT_TRUE(ErrorText([&] { FileToAnsiString(missing); }).contains(missing));
    const QString unwritable = Path(u"no/such/folder/out.txt"_qs);
    EXPECT_TRUE(ErrorText([&] { StrToFile(u"x"_qs, unwritable); }).contains(unwritable));
    EXPECT_TRUE(ErrorText([&] { StrToFileA(u"x"_qs, unwritable); }).contains(unwritable));

    EXPECT_EQ(ErrorText([&] { CheckDirectory(dir.path() + u'/'); }), u"(no error)"_qs);
    EXPECT_EQ(ErrorText([&] { CheckDirectory(dir.path()); }), u"(no error)"_qs);
    EXPECT_TRUE(ErrorText([&] { CheckDirectory(missing); }).contains(missing));
    StrToFile(u"x"_qs, Path(u"file"_qs));
    // Without the slash an existing plain file passes as well, so this form does not prove that
    // the path is a folder.
    EXPECT_EQ(ErrorText([&] { CheckDirectory(Path(u"file"_qs)); }), u"(no error)"_qs);
    // With "/" behind it the name must be a folder.
    EXPECT_NE(ErrorText([&] { CheckDirectory(Path(u"file/"_qs)); }), u"(no error)"_qs);
}

TEST_F(FileRoutines, ListingsSkipDotNamesAndKeepFilesAndFoldersApart)
{
    for (const char* name : {"b.txt", "a.txt", ".hidden", "c.log"})
        StrToFile(u"x"_qs, Path(QString::fromLatin1(name)));
    for (const char* name : {"sub", ".git", "Zeta"})
        QDir(dir.path()).mkdir(QString::fromLatin1(name));

    TStringList list;
    // Must be gone after the call: the listing replaces what the list held.
    list.Add(u"stale"_qs);
    DirectorytoStringList(dir.path() + u'/', list);
    EXPECT_EQ(Texts(list), (QStringList{u"a.txt"_qs, u"b.txt"_qs, u"c.log"_qs}));
    SubdirstoStringList(dir.path() + u'/', list);
    // Upper case sorts before lower case here, so "Zeta" precedes "sub".
    EXPECT_EQ(Texts(list), (QStringList{u"Zeta"_qs, u"sub"_qs}));

    // Without "/" behind it the last part is a mask.
    DirectorytoStringList(Path(u"*.txt"_qs), list);
    EXPECT_EQ(Texts(list), (QStringList{u"a.txt"_qs, u"b.txt"_qs}));
    // A folder that does not exist clears the list and raises nothing.
    DirectorytoStringList(Path(u"nowhere/"_qs), list);
    EXPECT_EQ(list.Count(), 0);
}
