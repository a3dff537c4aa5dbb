#pragma once

#include <QByteArray>
#include <QString>

// Byte strings. Where the system moves bytes in a string "one character per byte", the
// string holds Latin-1 characters, which map every byte to one UTF-16 unit and back.
QString BytesToLatin1String(const QByteArray& bytes);
QByteArray Latin1StringToBytes(const QString& text); // units above 0xFF keep their low byte

// The system 8-bit code page: one setting (default "WINDOWS-1251"), converted with iconv.
// Characters the code page lacks become "?".
QString AnsiCodePage();
void SetAnsiCodePage(const QString& name);
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);
// ToAnsi for one code page with the conversion kept open from one call to the next, for
// many short texts in a row (the text fields of records). An unknown code page raises
// "Unknown code page <name>". One object serves one thread at a time.
class TAnsiConverter
{
public:
    explicit TAnsiConverter(const QString& CodePage);
    ~TAnsiConverter();
    TAnsiConverter(const TAnsiConverter&) = delete;
    TAnsiConverter& operator=(const TAnsiConverter&) = delete;

    const QString& CodePage() const { return fCodePage; }
    QByteArray ToAnsi(const QString& text);

private:
    QString fCodePage;
    void* fToAnsi; // iconv_t
};

// Bytes of one 8-bit code page in another (iconv names, "CP866"); bytes the target lacks
// become "?". An unknown code page raises.
QByteArray ConvertCodePage(const QByteArray& bytes, const QString& from, const QString& to);
