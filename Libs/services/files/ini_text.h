#pragma once

#include <QString>
#include <QStringList>

// The framework's ini files: 8-bit text in the configured code page, "[section]" lines
// and raw "name=value" lines. Section and value names match ignoring case; names and
// values are read without the blanks around them, and a value between double quotes
// without the quotes (so blanks inside them stay). Lines that are neither (comments,
// text without "="), and entries before the first section, are kept but never match.
namespace framework {

// Lines of a text broken at CR LF, LF or CR; a break at the very end starts no line.
QStringList SplitIniLines(const QString& text);
// The lines, each ended by CR LF.
QString JoinIniLines(const QStringList& lines);

class TIniText
{
public:
    // A missing file reads as an empty one; a file that exists but cannot be read raises
    // EFileError.
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName) const;

    // The value of Name in Section as it stands in the file, quotes around it removed
    // (Quoted, when given, tells whether there were); empty when either is missing.
    QString ReadString(const QString& Section, const QString& Name, bool* Quoted = nullptr) const;
    // Replaces the value of the entry, or adds the entry at the end of its section, or
    // the section with the entry at the end of the text. Other lines stay as they were.
    // A value that reading would change (blanks at its ends, quotes around it, "$%" in
    // front) is written between double quotes, so that ReadString gives it back as it
    // was. A line break in the section, the name or the value, and "=" in the name,
    // raise Exception and change nothing: no line can keep them.
    void WriteString(const QString& Section, const QString& Name, const QString& Value);

    QStringList Lines;

private:
    // Index of the section's header line, or -1; and the end of its lines.
    qsizetype FindSection(const QString& Section, qsizetype& end) const;
    qsizetype FindEntry(qsizetype begin, qsizetype end, const QString& Name) const;
};

// The value of Param in Section of IniFile, unscrambled when it begins with "$%"; empty
// when the file, the section or the entry is missing.
QString ReadIni(const QString& IniFile, const QString& Section, const QString& Param);
// Stores Value (never scrambled) so that ReadIni gives it back as it was, between quotes
// where TIniText::WriteString says; a value with a line break raises Exception.
void WriteIni(const QString& IniFile, const QString& Section, const QString& Param, const QString& Value);

} // namespace framework
