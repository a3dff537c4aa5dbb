#include "Libs/services/files/ini_scramble.h"
#include "Libs/services/files/ini_text.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ini_test {

using namespace framework;

namespace {

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Longer than 57 bytes, so its Base64 form is longer than one 76-character line.
const QString kLongValue = u"Пароль для базы данных: очень длинный, с пробелами и знаками ;=[]"_qs;

} // namespace

TEST(IniFiles, EncodedFileReadsBackThroughReadIniAndDecodeIniFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"app.ini"_qs);
    const QString plain = u"[Database]\nServer=db.local\r\nPassword="_qs + kLongValue +
                          u"\nEmpty=\n; comment\n\n[Other]\nname = value \n"_qs;
    const QString encoded = EncodeIniFile(plain);
    WriteBytes(path, ToAnsi(encoded));

    // One line per line of the input, each value behind "$%", nothing readable left.
    const QStringList lines = encoded.split(u"\r\n"_qs);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines.last().isEmpty()); // every line ends with CR LF
    EXPECT_TRUE(lines[2].startsWith(u"Password=$%"_qs));
    EXPECT_FALSE(lines[2].contains(u'\n'));
    EXPECT_FALSE(encoded.contains(u"db.local"_qs));
    EXPECT_EQ(lines[3], u"Empty="_qs);
    EXPECT_EQ(lines[4], u"; comment"_qs);

    EXPECT_EQ(ReadIni(path, u"Database"_qs, u"Password"_qs), kLongValue);
    EXPECT_EQ(ReadIni(path, u"DATABASE"_qs, u"server"_qs), u"db.local"_qs); // names ignore case
    EXPECT_EQ(ReadIni(path, u"Other"_qs, u"name"_qs), u" value "_qs); // scrambled with its blanks
    EXPECT_EQ(ReadIni(path, u"Other"_qs, u"Password"_qs), QString());
    EXPECT_EQ(DecodeIniFile(encoded), JoinIniLines(SplitIniLines(plain)));

    // Encoding twice scrambles the scrambled text again; decoding twice gives it back.
    const QString twice = EncodeIniFile(encoded);
    EXPECT_NE(twice, encoded);
    EXPECT_EQ(DecodeIniFile(DecodeIniFile(twice)), DecodeIniFile(encoded));
}

TEST(IniFiles, ScrambledValuesReadWithLineBreaksInsideAndBrokenOnesDoNotRaise)
{
    const QByteArray bytes = ToAnsi(kLongValue);
    const QByteArray scrambled = ScrambleIniValue(bytes, true);
    EXPECT_GT(scrambled.size(), 76);
    EXPECT_FALSE(scrambled.contains('\n'));
    EXPECT_NE(scrambled, bytes.toBase64());
    EXPECT_EQ(ScrambleIniValue(scrambled, false), bytes);
    // The wrapped form other writers produce reads too.
    const QByteArray wrapped = scrambled.left(76) + "\r\n " + scrambled.mid(76);
    EXPECT_EQ(ScrambleIniValue(wrapped, false), bytes);

    EXPECT_NO_THROW(DecodeIniFile(u"[s]\na=$%не base64!\nb=$%\nno equals sign\n"_qs));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"broken.ini"_qs);
    WriteBytes(path, "x=$%%%%\nbefore any section=1\n[s\ny=$%@@\n");
    EXPECT_NO_THROW(ReadIni(path, u"s"_qs, u"y"_qs));
    EXPECT_EQ(ReadIni(path, QString(), u"x"_qs), QString());
    EXPECT_EQ(ReadIni(dir.filePath(u"missing.ini"_qs), u"s"_qs, u"y"_qs), QString());
}

TEST(IniFiles, WriteIniStoresPlainTextAndKeepsOtherLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"app.ini"_qs);
    WriteBytes(path, "; settings\r\n[Main]\r\nUser=ivan\r\n\r\n[Window]\r\n Width = 800 \r\n");

    WriteIni(path, u"main"_qs, u"USER"_qs, u"Пётр"_qs);       // replaced where it stands
    WriteIni(path, u"Main"_qs, u"Password"_qs, u"secret"_qs); // added to its section
    WriteIni(path, u"New"_qs, u"Key"_qs, u"a=b"_qs);          // a new section at the end
    EXPECT_EQ(Bytes(path), ToAnsi(u"; settings\r\n[Main]\r\nUSER=Пётр\r\nPassword=secret\r\n\r\n"
                                  u"[Window]\r\n Width = 800 \r\n[New]\r\nKey=a=b\r\n"_qs));
    EXPECT_EQ(ReadIni(path, u"Main"_qs, u"user"_qs), u"Пётр"_qs);
    EXPECT_EQ(ReadIni(path, u"New"_qs, u"Key"_qs), u"a=b"_qs);
    EXPECT_EQ(ReadIni(path, u"Window"_qs, u"width"_qs), u"800"_qs); // blanks around go

    const QString fresh = dir.filePath(u"fresh.ini"_qs);
    WriteIni(fresh, u"S"_qs, u"K"_qs, u"V"_qs);
    EXPECT_EQ(Bytes(fresh), QByteArray("[S]\r\nK=V\r\n"));
}

TEST(IniFiles, WriteIniValuesReadBackAsTheyWereWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"app.ini"_qs);
    const QString values[] = {
        u"a=b=c"_qs, u"  leading"_qs, u"trailing  "_qs, u" both "_qs, u"\tTab"_qs,
        u"\"quoted\""_qs,  // quotes of its own stay
        u"\""_qs, u"$%not scrambled"_qs, u"x \"y\" z"_qs, QString(),
    };
    for (const QString& value : values) {
        WriteIni(path, u"S"_qs, u"K"_qs, value);
        EXPECT_EQ(ReadIni(path, u"S"_qs, u"K"_qs), value) << Bytes(path).toStdString();
    }
    WriteIni(path, u"S"_qs, u"K"_qs, u" both "_qs);
    EXPECT_EQ(Bytes(path), QByteArray("[S]\r\nK=\" both \"\r\n"));

    // A line break cannot stand in an ini line: refused with the file left as it was,
    // never written as a second line (which would add an entry or a section).
    const QString valueError = u"Cannot write the ini value of \"K\": it holds a line break"_qs;
    const struct
    {
        QString section, name, value, error;
    } refused[] = {
        {u"S"_qs, u"K"_qs, u"one\r\n[Admin]\r\nRole=root"_qs, valueError},
        {u"S"_qs, u"K"_qs, u"one\rtwo"_qs, valueError},
        {u"S"_qs, u"K"_qs, u"one\ntwo"_qs, valueError},
        {u"S"_qs, u"K\nX"_qs, u"v"_qs, u"Cannot write the ini name \"K\nX\": it holds a line break"_qs},
        {u"S]\r\n[T"_qs, u"K"_qs, u"v"_qs, u"Cannot write the ini section \"S]\r\n[T\": it holds a line break"_qs},
        {u"S"_qs, u"K=X"_qs, u"v"_qs, u"Cannot write the ini name \"K=X\": it holds \"=\""_qs},
    };
    for (const auto& c : refused) {
        try {
            WriteIni(path, c.section, c.name, c.value);
            ADD_FAILURE() << "written: " << c.value.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.error);
        }
        EXPECT_EQ(Bytes(path), QByteArray("[S]\r\nK=\" both \"\r\n"));
    }
}

} // namespace ini_test
