/*
 * Lists a folder by reading its entries one by one and keeping those whose names fit a wildcard
 * mask. GetXML splits the mask into folder and pattern, asks MatchesFileMask about each entry and
 * writes a row for each match. Rows come in the order readdir gives them, unsorted, and subfolders
 * are not entered.
 */
#include "html/reports/adapters/directory_adapter.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

bool MatchesFileMask(const QString& Name, const QString& Pattern)
{
    if (Pattern == u"*.*")
        return true;
    // Greedy matching that returns to the last "*" on a mismatch: linear in practice and
    // never exponential, however many "*" the pattern holds.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    // For "abab" and "*ab" the star first takes nothing and "ab" matches, but two characters
    // remain. The star then grows to "a" and to "ab", after which the rest matches.
    while (n < Name.size()) {
        if (p < Pattern.size() && (Pattern[p] == u'?' || Pattern[p] == Name[n])) {
            ++n;
            ++p;
        } else if (p < Pattern.size() && Pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            // The last star takes one more character and the pattern resumes just behind it.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a".
    while (p < Pattern.size() && Pattern[p] == u'*')
        ++p;
    return p == Pattern.size();
}

std::unique_ptr<THtXMLNode> THtDirectoryAdapter::GetXML(const QString& Mask, const QList<QVariant>&)
{
    auto packet = std::make_unique<THtXMLNode>(QStringLiteral(
        "<DATAPACKET><METADATA><FIELDS><FIELD name=\"NAME\" type=\"string\"/>"
        "<FIELD name=\"SIZE\" type=\"integer\"/></FIELDS></METADATA></DATAPACKET>"));
    THtXMLNode* rowData = packet->Add(QStringLiteral("ROWDATA"));

    QString mask = Mask.trimmed();
    mask.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    const qsizetype slash = mask.lastIndexOf(u'/');
    const QString path = mask.left(slash + 1);
    const QString pattern = mask.mid(slash + 1);

    // opendir fails on an empty name, so the current folder is opened as "."; the PATH attribute
    // still stays empty.
    const QByteArray folder = path.isEmpty() ? QByteArray(".") : QFile::encodeName(path);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.constData()), closedir);
    if (!dir)
        return packet;
    while (const dirent* entry = readdir(dir.get())) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!MatchesFileMask(name, pattern))
            continue;
        struct stat info {};
        // Flag 0 follows symbolic links, so a link reports its target's size. If the call fails,
        // as for a dangling link, the entry is still listed with size 0.
        const bool known = fstatat(dirfd(dir.get()), entry->d_name, &info, 0) == 0;
        const int64_t size = known && !S_ISDIR(info.st_mode) ? int64_t(info.st_size) : 0;
        // The extension keeps its dot and starts at the last one: "a.tar.gz" gives ".gz".
        const qsizetype dot = name.lastIndexOf(u'.');
        THtXMLNode* r = rowData->Add(QStringLiteral("R"));
        r->SetAttr(QStringLiteral("NAME"), name);
        r->SetAttr(QStringLiteral("PATH"), path);
        r->SetAttr(QStringLiteral("SIZE"), QString::number(size));
        r->SetAttr(QStringLiteral("EXT"), dot >= 0 ? name.mid(dot) : QString());
    }
    return packet;
}
