// The string list as text: lines, comma text, name=value entries and files.
#include "platform/runtime/code_page.h"
#include "platform/runtime/exception.h"
#include "platform/lists/string_list.h"
#include "platform/runtime/text_compare.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

// The last entry gets its line feed too: "a", "b" become "a\nb\n", which SetText reads back as two
// entries. An entry that itself holds a line break comes back as several.
QString TStringList::Text() const
{
    QString text;
    for (const Item& item : fItems) {
        text += item.Str;
        text += u'\n';
    }
    return text;
}

void TStringList::SetText(const QString& value)
{
    // The lines are copied out before Clear, since value may refer to the text of an entry in this
    // very list.
    std::vector<Item> items;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\r' && value[i] != u'\n')
            continue;
        items.push_back({value.mid(start, i - start)});
        // CR LF is one break: in "a\r\nb" the CR at 1 moves i to 2 and start to 3. Otherwise the
        // LF would add an empty line.
        if (value[i] == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text that ends in a break has start equal to its size here, so "a\n" gives one entry, not
    // two.
    if (start < value.size())
        items.push_back({value.mid(start)});
    Clear();
    // Going through Add lets a sorted list order the lines and apply Duplicates, so dupIgnore can
    // leave fewer entries than lines. Objects of the old entries are not carried over.
    for (const Item& item : items)
        Add(item.Str);
}

QString TStringList::CommaText() const
{
    QString text;
    for (size_t k = 0; k < fItems.size(); ++k) {
        const QString& s = fItems[k].Str;
        if (k > 0)
            text += u',';
        // Quoting an empty entry keeps a list holding one empty text, written as "", distinct from
        // an empty list.
        const bool quote = s.isEmpty() || std::any_of(s.begin(), s.end(), [](QChar c) {
                               return c.unicode() <= u' ' || c == u',' || c == u'"';
                           });
        if (!quote) {
            text += s;
            continue;
        }
        text += u'"';
        // Works on a copy, as replace changes the string it is called on. The entry a"b is written
        // as "a""b".
        text += QString(s).replace(QStringLiteral("\""), QStringLiteral("\"\""));
        text += u'"';
    }
    return text;
}

void TStringList::SetCommaText(const QString& value)
{
    QStringList entries;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < value.size() && value[i].unicode() <= u' ')
            ++i;
    };
    skipBlanks();
    // Each turn starts on a non-blank character and moves i on. An unquoted entry is empty only at
    // a comma, which is skipped below, so ",a" gives an empty entry and "a".
    while (i < value.size()) {
        QString entry;
        if (value[i] == u'"') {
            // A doubled quote yields one quote and reading goes on; a single one closes the entry.
            // Without a closing quote the entry runs to the end of value.
            for (++i; i < value.size(); ++i) {
                if (value[i] == u'"') {
                    if (i + 1 < value.size() && value[i + 1] == u'"') {
                        entry += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += value[i];
            }
        } else {
            // A quote inside an unquoted entry is an ordinary character.
            while (i < value.size() && value[i] != u',' && value[i].unicode() > u' ')
                entry += value[i++];
        }
        entries << entry;
        skipBlanks();
        // Blanks around a comma belong to that one separator: "a , b" gives two entries, while
        // "a,,b" gives three, the middle one empty.
        if (i < value.size() && value[i] == u',') {
            ++i;
            skipBlanks();
            if (i >= value.size())
                entries << QString(); // a trailing comma ends in an empty entry
        }
    }
    Clear();
    for (const QString& entry : entries)
        Add(entry);
}

QString TStringList::Names(int32_t index) const
{
    const QString& s = Strings(index);
    const qsizetype eq = s.indexOf(u'=');
    return eq < 0 ? QString() : s.left(eq);
}

int32_t TStringList::IndexOfName(QStringView name) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        const QString& s = fItems[size_t(i)].Str;
        const qsizetype eq = s.indexOf(u'=');
        // An entry without "=" is never matched, even by an empty name, though Names returns an
        // empty text for it.
        if (eq >= 0 && SameText(QStringView(s).left(eq), name))
            return i;
    }
    return -1;
}

QString TStringList::Values(QStringView name) const
{
    const int32_t index = IndexOfName(name);
    if (index < 0)
        return QString();
    const QString& s = fItems[size_t(index)].Str;
    // IndexOfName returns only entries that hold "=", and the first one splits: "a=b=c" has the
    // value "b=c".
    return s.mid(s.indexOf(u'=') + 1);
}

void TStringList::SetValues(const QString& name, const QString& value)
{
    const int32_t index = IndexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
    } else if (index >= 0) {
        // The entry takes the name as spelled in this call, and Put leaves its object alone.
        Put(index, name + u'=' + value);
    } else {
        Add(name + u'=' + value);
    }
}

void TStringList::SaveToFile(const QString& FileName) const
{
    QFile file(FileName);
    const QByteArray bytes = Text().toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
}

void TStringList::LoadFromFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    QByteArray bytes = file.readAll();
    // The mark is cut off before either decoder runs, so it cannot end up in the first entry.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Stateless makes a sequence cut short at the end of the bytes count as an error rather than
    // wait for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode converts only when its result becomes a QString, so hasError must be read after this
    // assignment.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = FromAnsi(bytes);
    SetText(text);
}
