#pragma once

#include <QString>
#include <cstdint>

// The file routines of the standard script functions.

namespace framework {

// Deletes what Path holds, folders recursively, and Path itself when Delete is set.
// Entries whose names start with "." are left. A symbolic link is deleted as a link and
// never followed, so nothing outside Path is touched. An empty or blank Path, the root
// folder and a Path that is itself a link are refused. False when Path is refused or
// does not exist, or a deletion failed.
bool ClearDir(const QString& Path, bool Delete);
// Deletes the files (not folders, not names starting with ".") of the mask's folder
// whose names match its last part ("*" and "?"; "*.*" is every file), stopping at the
// first failure. False when nothing matched or a deletion failed.
bool DeleteFiles(const QString& FileMask);
// Up to Size bytes of the file from the offset Start (a 64-bit integer as text), packed
// two to a character: the bytes fill the first n bytes of a text of n characters, whose
// other bytes are zero. Empty when the file cannot be opened or read.
QString ReadFileSlice(const QString& FileName, const QString& Start, uint32_t Size);
// The size of a file, -1 when there is no such file.
int64_t FileSizeByName(const QString& FileName);

// Files the scripts open, by handle. Only handles given out here are used: any other
// integer is no file, so a script can never reach a descriptor of the program.
int32_t ScriptFileCreate(const QString& FileName);
int32_t ScriptFileOpen(const QString& FileName, int32_t Mode);
void ScriptFileClose(int32_t Handle);
// Writes the first Length(s) bytes of the UTF-16 storage of s: at the end of the file
// (AtEnd) or where the file stands. The bytes written; -1 for no such handle or a
// failed write.
int32_t ScriptFileWriteStr(int32_t Handle, const QString& s, bool AtEnd);

// Copies a file over DestName (an existing one is replaced; a read-only one only when
// OverwriteReadOnly is set). Failure raises EFileError.
void CopyFileTo(const QString& FileName, const QString& DestName, bool OverwriteReadOnly);
// Moves or renames a file. Failure raises EFileError.
void MoveFileTo(const QString& FileName, const QString& DestName);
// Free space in units of 1,048,576 bytes of the current directory's file system for
// drive 0; -1 for any other drive.
int32_t DiskFree(int32_t Drive);

} // namespace framework
