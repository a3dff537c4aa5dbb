#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The folder of the program file (without a trailing separator).
QString ProgramDirectory();

// The largest file the readers below take into memory, in bytes (256 MB unless a host
// sets another limit). A value below 0 counts as 0.
int64_t MaxFileReadSize();
void SetMaxFileReadSize(int64_t Bytes);

// Reads a whole file by its name: the file is opened once and read from that handle. A
// missing or unreadable file, one that is not a regular file (a folder, a device, a FIFO,
// a socket) and one larger than MaxFileReadSize raise EFileError naming the file.
QByteArray ReadRegularFile(const QString& FileName);

// Reads a file that a document or a template names, with the rule every such reader
// keeps: a relative name counts from the first of Folders, an absolute one must lie
// inside one of them; the file is opened once and the place of that open file (links
// followed) must lie inside one of the folders too, so "..", an absolute path elsewhere
// and a symbolic link leading out raise EFileError "Access denied: <name>". Otherwise it
// reads as ReadRegularFile. Empty entries of Folders are ignored; with none left every
// name is refused.
QByteArray ReadLocalFile(const QString& FileName, const QStringList& Folders);
QByteArray ReadLocalFile(const QString& FileName, const QString& Folder);

// The same, inside the program's folder.
QByteArray ReadLocalFile(const QString& FileName);
