/*
 * Lists a folder, or the entries matching a mask, and writes them as one XML text. Names come from
 * QDir, are filtered with fnmatch, described through statx, sorted, and only then added to the
 * tree, so the output order is that of the sorted list. An empty path skips all this and reports
 * just the root file system.
 */
#include "Libs/services/files/directory_xml.h"

#include "Libs/services/xml/xml_node.h"
#include "html/markup/strings/fast_string.h"
#include "platform/runtime/text_compare.h"

#include <QDir>

#include <algorithm>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <ctime>
#include <vector>

namespace framework {

namespace {

// The flags are added together: a read-only folder is 16 + 1 = 17, and a read-only file whose name
// starts with a dot is 32 + 1 + 2 = 35.
constexpr int AttrReadOnly = 1;
constexpr int AttrHidden = 2;
constexpr int AttrFolder = 16;
constexpr int AttrFile = 32;
constexpr int FixedDrive = 3;

// Seconds since 1970 as local time to the even second, "dd.mm.yyyy hh:nn:ss".
QString LocalTimeText(time_t seconds)
{
    tm local{};
    localtime_r(&seconds, &local);
    // Clearing the lowest bit rounds odd seconds down, so 59 becomes 58. Months count from 0 and
    // years from 1900 in tm, hence the additions.
    return QString::asprintf("%02d.%02d.%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                             local.tm_hour, local.tm_min, local.tm_sec & ~1);
}

struct TEntry
{
    QString Name;
    int Attributes = 0;
    int64_t Size = 0;
    time_t Written = 0;
    time_t Created = 0;
};

bool ReadEntry(const QString& folder, const QString& name, TEntry& entry)
{
    const QByteArray path = QFile::encodeName(folder + u'/' + name);
    struct statx st{};
    // The first call follows a symbolic link; if its target is missing, the second describes the
    // link itself, so a broken link is still listed. Both fail when, for example, the entry was
    // removed after the folder was read.
    if (statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0 &&
        statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return false;
    const bool folderEntry = S_ISDIR(st.stx_mode);
    entry.Name = name;
    entry.Attributes = folderEntry ? AttrFolder : AttrFile;
    // Read-only means that nobody has a write bit: mode 0444 counts, 0644 does not. Whether this
    // process could write is not asked.
    if ((st.stx_mode & 0222) == 0)
        entry.Attributes += AttrReadOnly;
    if (name.startsWith(u'.'))
        entry.Attributes += AttrHidden;
    entry.Size = folderEntry ? 0 : int64_t(st.stx_size);
    entry.Written = time_t(st.stx_mtime.tv_sec);
    // The mask tells whether the file system supplied a birth time; without that bit the field
    // holds nothing usable.
    entry.Created = time_t((st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_ctime.tv_sec);
    return true;
}

} // namespace

QString DirectoryToXML(const QString& Path)
{
    auto dir = TXMLNode::CreateFromName(QStringLiteral("dir"), QString(), ntNode, nullptr);
    // Returns the new node so that the folder branch can append its two times after n, t and s;
    // the root entry stays without them.
    const auto add = [&dir](const QString& n, int t, int64_t s) {
        TXMLNode* f = dir->Nodes().AddNode(QStringLiteral("f"), QString());
        f->Attributes().AddNode(QStringLiteral("n"), n, ntAttr);
        f->Attributes().AddNode(QStringLiteral("t"), QString::number(t), ntAttr);
        f->Attributes().AddNode(QStringLiteral("s"), QString::number(s), ntAttr);
        return f;
    };

    if (Path.isEmpty()) {
        struct statvfs fs{};
        // Total size is the block count times the fragment size: 1000 blocks of 4096 bytes give
        // 4096000. If the call fails, the size is -1.
        const int64_t size = statvfs("/", &fs) == 0 ? int64_t(fs.f_blocks) * int64_t(fs.f_frsize) : -1;
        add(QStringLiteral("/"), FixedDrive, size);
    } else {
        QString folder = Path;
        QString mask = QStringLiteral("*");
        if (Path.contains(u'*')) {
            const qsizetype slash = Path.lastIndexOf(u'/');
            folder = slash < 0 ? QStringLiteral(".") : Path.left(slash);
            if (folder.isEmpty())
                folder = QStringLiteral("/");
            mask = Path.mid(slash + 1);
            // fnmatch would demand a dot in the name for "*.*" and so leave out a file such as
            // "README".
            if (mask == QLatin1String("*.*"))
                mask = QStringLiteral("*");
        }
        const QByteArray maskBytes = QFile::encodeName(mask);
        std::vector<TEntry> entries;
        // QDir needs the System flag to report broken links, which ReadEntry can describe.
        const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            // Without flags, "*" also matches a leading dot, so hidden names pass the mask; letter
            // case counts.
            if (fnmatch(maskBytes.constData(), QFile::encodeName(name).constData(), 0) != 0)
                continue;
            TEntry entry;
            if (ReadEntry(folder, name, entry))
                entries.push_back(std::move(entry));
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const TEntry& a, const TEntry& b) { return AnsiCompareText(a.Name, b.Name) < 0; });
        for (const TEntry& entry : entries) {
            TXMLNode* f = add(entry.Name, entry.Attributes, entry.Size);
            f->Attributes().AddNode(QStringLiteral("d"), LocalTimeText(entry.Written), ntAttr);
            f->Attributes().AddNode(QStringLiteral("c"), LocalTimeText(entry.Created), ntAttr);
        }
    }
    TFastString text(4096);
    dir->FastCode(text);
    return text.ToString();
}

} // namespace framework
