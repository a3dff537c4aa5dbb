#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class TStringList;

// Whole-file reading and writing, file sizes and folder listings for the framework and
// its scripts. Failures raise EFileError naming the file.
namespace framework {

// The whole file, byte for byte.
QByteArray FileToAnsiString(const QString& FileName);
// Creates or truncates FileName and writes s as UTF-16LE, two bytes a character, without
// a byte-order mark.
void StrToFile(const QString& s, const QString& FileName);
// The same with s in the configured 8-bit code page, one byte a character.
void StrToFileA(const QString& s, const QString& FileName);
// The size in bytes; -1 when there is no such file or the name is a folder.
int64_t FileSize64(const QString& FileName);

// Dir names a file or folder, or, ending with "/", a folder to look into. Raises EFileError
// with the system's reason when there is no such thing.
void CheckDirectory(const QString& Dir);
// Clears L and adds the names of the files found, in name order: for a Dir ending with
// "/" every file in that folder, otherwise the files whose names match Dir's last part
// ("*" and "?" as wildcards) in the folder before it. Names beginning with "." are left
// out; a folder that does not exist gives an empty list.
void DirectorytoStringList(const QString& Dir, TStringList& L);
// The same for folders.
void SubdirstoStringList(const QString& Dir, TStringList& L);

} // namespace framework
