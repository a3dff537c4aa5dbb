/*
 * Checks file-mask matching on its own, then the listings an adapter makes as XML packets from
 * real files in a temporary folder. SetUp fills a fresh folder for each test; List runs a mask
 * through an adapter, keeps the packet in fPacket and returns its rows by name. Those rows point
 * into the packet, so they last only until the next List call.
 */
#include "support/qstring_print.h"

#include "html/reports/adapters/directory_adapter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// A folder of a.txt (5 bytes), b.TXT, c.log (empty), back\slash.txt and the folder sub.
class DirectoryAdapter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        Root = fDir.path() + u'/';
        Write(QStringLiteral("a.txt"), "12345");
        Write(QStringLiteral("b.TXT"), "xy");
        Write(QStringLiteral("c.log"), "");
        Write(QStringLiteral("back\\slash.txt"), "z");
        ASSERT_TRUE(QDir(Root).mkdir(QStringLiteral("sub")));
    }

    // The bytes are flushed when file is destroyed on return, so a later listing sees the full
    // size. A failed open ends only this helper, not the SetUp that called it.
    void Write(const QString& Name, const QByteArray& Bytes)
    {
        QFile file(Root + Name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
    }

    // Each row's name with its other attributes, from a listing.
    std::map<QString, const THtXMLNode*> List(const QString& Mask)
    {
        // The adapter is a temporary that dies with this statement, so the packet has to stand on
        // its own. Assigning it frees the packet of the previous call.
        fPacket = THtDirectoryAdapter().GetXML(Mask, {});
        std::map<QString, const THtXMLNode*> rows;
        const THtXMLNode* rowData = fPacket->NodebyName(u"ROWDATA");
        for (int32_t i = 0; i < rowData->Count(); ++i)
            rows[rowData->GetNode(i)->GetAttr(u"NAME")] = rowData->GetNode(i);
        return rows;
    }

    // A set drops the order of the listing, so the tests don't depend on how the folder is read.
    static std::set<QString> Names(const std::map<QString, const THtXMLNode*>& Rows)
    {
        std::set<QString> names;
        for (const auto& row : Rows)
            names.insert(row.first);
        return names;
    }

    // Ends in a slash, so a test appends a pattern directly to get a full mask.
    QString Root;
    std::unique_ptr<THtXMLNode> fPacket;

private:
    QTemporaryDir fDir;
};

} // namespace

TEST(FileMask, Wildcards)
{
    // Matching respects case and must reach the end of the name: "*.b" fails on "a.b.c". A
    // question mark takes exactly one character, a star takes none or more. For "abcabd" and
    // "*abd" the first try fails at c, so the star has to give way and take "abc".
    const struct
    {
        const char* Name;
        const char* Pattern;
        bool Matches;
    } cases[] = {
        {"abc", "abc", true},     {"abc", "ABC", false},   {"abc", "a?c", true},   {"ac", "a?c", false},
        {"abc", "a*", true},      {"abc", "*c", true},     {"abc", "*", true},     {"", "*", true},
        {"abc", "*.*", true},     {"a.b.c", "*.c", true},  {"a.b.c", "*.b", false}, {"aXbXc", "*X*c", true},
        {"abcabd", "*abd", true}, {"abc", "", false},      {"abc", "abcd", false},  {"abc", "ab", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFileMask(QString::fromUtf8(c.Name), QString::fromUtf8(c.Pattern)), c.Matches)
            << c.Name << " " << c.Pattern;
}

TEST_F(DirectoryAdapter, ListsTheMatchingEntriesWithPathSizeAndExtension)
{
    // Spaces around the mask are ignored. The pattern respects case, so b.TXT is left out.
    const auto rows = List(QStringLiteral("  ") + Root + QStringLiteral("*.txt "));
    EXPECT_EQ(Names(rows), (std::set<QString>{QStringLiteral("a.txt"), QStringLiteral("back\\slash.txt")}));
    const THtXMLNode* a = rows.at(QStringLiteral("a.txt"));
    EXPECT_EQ(a->GetAttr(u"PATH"), Root);
    EXPECT_EQ(a->GetAttr(u"SIZE"), u"5");
    EXPECT_EQ(a->GetAttr(u"EXT"), u".txt");
    EXPECT_FALSE(a->HasAttribute(u"ROW"));

    const auto fields = fPacket->NodebyName(u"METADATA/FIELDS");
    ASSERT_EQ(fields->Count(), 2);
    EXPECT_EQ(fields->GetNode(1)->GetAttr(u"name"), u"SIZE");
    EXPECT_EQ(fields->GetNode(1)->GetAttr(u"type"), u"integer");

    // This call replaces fPacket, so rows, a and fields must not be used below this line.
    const auto sub = List(Root + QStringLiteral("s?b"));
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(sub.begin()->second->GetAttr(u"SIZE"), u"0");
    EXPECT_EQ(sub.begin()->second->GetAttr(u"EXT"), QString());
}

TEST_F(DirectoryAdapter, MasksAndWhatTheyList)
{
    const std::set<QString> all = {QStringLiteral("."),     QStringLiteral(".."),    QStringLiteral("a.txt"),
                                   QStringLiteral("b.TXT"), QStringLiteral("c.log"), QStringLiteral("back\\slash.txt"),
                                   QStringLiteral("sub")};
    EXPECT_EQ(Names(List(Root + u'*')), all);
    // "*.*" also takes names without a dot, such as sub.
    EXPECT_EQ(Names(List(Root + QStringLiteral("*.*"))), all);
    EXPECT_EQ(Names(List(Root + QStringLiteral("*.TXT"))), std::set<QString>{QStringLiteral("b.TXT")});
    // The literal holds two backslashes, and this doubled form in the mask finds the single one in
    // the file name.
    EXPECT_EQ(Names(List(Root + QStringLiteral("back\\\\slash.txt"))),
              std::set<QString>{QStringLiteral("back\\slash.txt")});
    // The extension runs from the last dot to the end, which for ".." leaves one dot.
    EXPECT_EQ(List(Root + QStringLiteral("..")).at(QStringLiteral(".."))->GetAttr(u"EXT"), u".");
}

TEST_F(DirectoryAdapter, ABarePatternListsTheCurrentFolder)
{
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Root));
    const auto rows = List(QStringLiteral("c.*"));
    // The current folder belongs to the whole process, so it is put back before the checks, as a
    // failing ASSERT would return early.
    QDir::setCurrent(saved);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->second->GetAttr(u"PATH"), QString());
    EXPECT_EQ(rows.begin()->second->GetAttr(u"SIZE"), u"0");
}

TEST_F(DirectoryAdapter, MasksThatListNothingGiveTheEmptyPacket)
{
    // Covers no match, a missing folder, a file used as a folder, overlong names and paths, and an
    // empty mask. The 5000 stars would keep a matcher that retries every star busy for very long.
    const QString masks[] = {
        Root + QStringLiteral("*.none"),
        Root + QStringLiteral("missing/*"),
        Root + QStringLiteral("a.txt/*"),
        Root + QString(10000, u'x'),
        QString(10000, u'/') + u'*',
        Root + QString(5000, u'*') + u'q',
        QString(),
    };
    for (const QString& mask : masks) {
        EXPECT_TRUE(List(mask).empty()) << mask.left(80).toStdString();
        EXPECT_EQ(fPacket->NodebyName(u"ROWDATA")->Count(), 0);
        // An empty result still describes its two fields, so a reader of the packet needs no
        // special case.
        EXPECT_EQ(fPacket->NodebyName(u"METADATA/FIELDS")->Count(), 2);
    }
}
