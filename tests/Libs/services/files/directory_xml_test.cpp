/*
 * Checks the XML listing of a folder: one element per entry with name, kind, size and times in
 * short attributes. The first test builds a temporary folder with known contents and runs paths
 * with and without masks against it. The second covers the empty path.
 */
#include "Libs/services/files/directory_xml.h"
#include "Libs/services/xml/xml_node.h"

#include "support/qstring_print.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

using framework::DirectoryToXML;

namespace {

// Sets both the access and the modification time, after closing the file, since a later write
// would move the time again. A failed ASSERT here ends only this helper, not the calling test.
void Touch(const QString& path, const QByteArray& data, time_t written)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    utimbuf times{written, written};
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
}

// "n t s" of each entry, in order.
QStringList Entries(const QString& xml)
{
    const auto dir = TXMLNode::CreateDoc(xml);
    QStringList entries;
    for (const auto& f : dir->Nodes())
        entries << f->GetAttr(QStringLiteral("n")) + u' ' + f->GetAttr(QStringLiteral("t")) + u' ' +
                       f->GetAttr(QStringLiteral("s"));
    return entries;
}

} // namespace

TEST(DirectoryToXML, ListsEntriesSortedWithTheirKindsSizesAndTimes)
{
    QTemporaryDir folder;
    const QString root = folder.path();
    const time_t odd = 1600000001; // an odd second, written to the even one below
    Touch(root + QStringLiteral("/b.txt"), "12345", odd);
    Touch(root + QStringLiteral("/A.dat"), "1", odd);
    Touch(root + QStringLiteral("/.hidden"), "", odd);
    Touch(root + QStringLiteral("/ro.txt"), "abc", odd);
    // Done after Touch, which needs to open the file for writing.
    ASSERT_EQ(chmod(QFile::encodeName(root + QStringLiteral("/ro.txt")).constData(), 0444), 0);
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("Sub")));

    struct Case
    {
        QString Path;
        QStringList Entries;
    };
    // The order ignores case and mixes the folder with the files. The kind is 32 for a plain file,
    // 33 for the read-only one, 34 for the dot name and 16 for the folder, whose size is given as
    // 0.
    const QStringList all{".hidden 34 0", "A.dat 32 1", "b.txt 32 5", "ro.txt 33 3", "Sub 16 0"};
    // A bare folder path lists its contents, and "*.*" also matches "Sub", which has no dot. A
    // mask without matches and a missing name both give an empty list, not an error.
    const Case cases[] = {
        {root, all},
        {root + QStringLiteral("/*.*"), all},
        {root + QStringLiteral("/*.txt"), {"b.txt 32 5", "ro.txt 33 3"}},
        {root + QStringLiteral("/none*"), {}},
        {root + QStringLiteral("/missing"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entries(DirectoryToXML(c.Path)), c.Entries) << c.Path.toStdString();

    const auto dir = TXMLNode::CreateDoc(DirectoryToXML(root + QStringLiteral("/b.txt*")));
    ASSERT_EQ(dir->Count(), 1);
    // Times are in local time and rounded down to an even second: 1600000001 becomes 1600000000.
    const QString expected =
        QDateTime::fromSecsSinceEpoch(odd - 1).toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    EXPECT_EQ(dir->GetNodebyIndex(0)->GetAttr(QStringLiteral("d")), expected);
    // The birth time (or the last status change) is now, to the even second.
    const QString created = dir->GetNodebyIndex(0)->GetAttr(QStringLiteral("c"));
    // "dd.MM.yyyy hh:mm:ss" is 10 + 1 + 8 = 19 characters, and the last one is the final digit of
    // the seconds.
    EXPECT_EQ(created.size(), 19);
    EXPECT_EQ(created.right(1).toInt() % 2, 0);
    EXPECT_EQ(DirectoryToXML(root + QStringLiteral("/none*")), QStringLiteral("<dir/>"));
}

TEST(DirectoryToXML, AnEmptyPathListsTheRoot)
{
    const auto dir = TXMLNode::CreateDoc(DirectoryToXML(QString()));
    // One entry for "/" itself, not a listing of what it contains.
    ASSERT_EQ(dir->Count(), 1);
    const TXMLNode* root = dir->GetNodebyIndex(0);
    EXPECT_EQ(root->GetAttr(QStringLiteral("n")), QStringLiteral("/"));
    EXPECT_EQ(root->GetAttr(QStringLiteral("t")), QStringLiteral("3"));
    EXPECT_GT(root->GetAttr(QStringLiteral("s")).toLongLong(), 0);
}
