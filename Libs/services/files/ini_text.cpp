#include "Libs/services/files/ini_text.h"

#include "Libs/services/files/ini_scramble.h"
#include "html/markup/strings/text_routines.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

#include <QFileInfo>

namespace framework {

QStringList SplitIniLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString JoinIniLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

namespace {

// The section named by a "[name]" line; false for any other line.
bool SectionName(const QString& line, QString& name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.indexOf(u']');
    name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
    return true;
}

// Name and value of a "name=value" line; false for comments and lines without "=".
bool Entry(const QString& line, QString& name, QString& value)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0 || line.trimmed().startsWith(u';'))
        return false;
    name = line.left(equals).trimmed();
    value = line.mid(equals + 1).trimmed();
    return true;
}

// A value written between double quotes reads without them, its blanks kept.
QString Unquoted(const QString& value, bool& quoted)
{
    quoted = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    return quoted ? value.mid(1, value.size() - 2) : value;
}

bool IsBlank(QChar c)
{
    return c.unicode() <= u' ';
}

// The value as it is written into its line: between double quotes when reading would
// otherwise change it (blanks at either end, quotes around it) or take it for a scrambled
// value ("$%" in front).
QString Quoted(const QString& value)
{
    bool quoted = false;
    Unquoted(value, quoted);
    const bool needed = quoted || value.startsWith(QLatin1StringView("$%")) ||
                        (!value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back())));
    return needed ? u'"' + value + u'"' : value;
}

// An ini line cannot hold a line break, and a name cannot hold "=": writing either would
// break the entry into other lines or another name, so it is refused.
void CheckWritable(const QString& Section, const QString& Name, const QString& Value)
{
    const auto refuse = [](const QString& what, const QString& text) {
        throw Exception(QStringLiteral("Cannot write the ini %1 \"%2\": it holds a line break").arg(what, text));
    };
    const auto hasBreak = [](const QString& text) { return text.contains(u'\r') || text.contains(u'\n'); };
    if (hasBreak(Section))
        refuse(QStringLiteral("section"), Section);
    if (hasBreak(Name))
        refuse(QStringLiteral("name"), Name);
    if (Name.contains(u'='))
        throw Exception(QStringLiteral("Cannot write the ini name \"%1\": it holds \"=\"").arg(Name));
    if (hasBreak(Value))
        throw Exception(QStringLiteral("Cannot write the ini value of \"%1\": it holds a line break").arg(Name));
}

} // namespace

void TIniText::LoadFromFile(const QString& FileName)
{
    Lines.clear();
    if (!QFileInfo::exists(FileName))
        return;
    Lines = SplitIniLines(FromAnsi(LoadFileToAnsi(FileName)));
}

void TIniText::SaveToFile(const QString& FileName) const
{
    SaveAnsiToFile(ToAnsi(JoinIniLines(Lines)), FileName);
}

qsizetype TIniText::FindSection(const QString& Section, qsizetype& end) const
{
    QString name;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (!SectionName(Lines[i], name) || !AnsiSameText(name, Section.trimmed()))
            continue;
        end = i + 1;
        while (end < Lines.size() && !SectionName(Lines[end], name))
            ++end;
        return i;
    }
    return -1;
}

qsizetype TIniText::FindEntry(qsizetype begin, qsizetype end, const QString& Name) const
{
    QString name;
    QString value;
    for (qsizetype i = begin; i < end; ++i)
        if (Entry(Lines[i], name, value) && AnsiSameText(name, Name.trimmed()))
            return i;
    return -1;
}

QString TIniText::ReadString(const QString& Section, const QString& Name, bool* Quoted) const
{
    qsizetype end = 0;
    const qsizetype header = FindSection(Section, end);
    const qsizetype line = header < 0 ? -1 : FindEntry(header + 1, end, Name);
    QString name;
    QString value;
    if (line >= 0)
        Entry(Lines[line], name, value);
    bool quoted = false;
    value = Unquoted(value, quoted);
    if (Quoted)
        *Quoted = quoted;
    return value;
}

void TIniText::WriteString(const QString& Section, const QString& Name, const QString& Value)
{
    CheckWritable(Section, Name, Value);
    const QString entry = Name.trimmed() + u'=' + Quoted(Value);
    qsizetype end = 0;
    const qsizetype header = FindSection(Section, end);
    if (header < 0) {
        Lines << u'[' + Section.trimmed() + u']' << entry;
        return;
    }
    const qsizetype line = FindEntry(header + 1, end, Name);
    if (line >= 0) {
        Lines[line] = entry;
        return;
    }
    // After the section's last line that is not blank, so that a blank line that parts
    // it from the next section stays where it is.
    qsizetype at = end;
    while (at > header + 1 && Lines[at - 1].trimmed().isEmpty())
        --at;
    Lines.insert(at, entry);
}

QString ReadIni(const QString& IniFile, const QString& Section, const QString& Param)
{
    TIniText ini;
    ini.LoadFromFile(IniFile);
    bool quoted = false;
    const QString value = ini.ReadString(Section, Param, &quoted);
    return !quoted && value.startsWith(QLatin1StringView("$%")) ? UnscrambledValue(value.mid(2)) : value;
}

void WriteIni(const QString& IniFile, const QString& Section, const QString& Param, const QString& Value)
{
    TIniText ini;
    ini.LoadFromFile(IniFile);
    ini.WriteString(Section, Param, Value);
    ini.SaveToFile(IniFile);
}

} // namespace framework
