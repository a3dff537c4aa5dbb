#pragma once

#include <QByteArray>
#include <QString>

// The folder of the program file (without a trailing separator).
QString ProgramDirectory();

// Reads a file that markup names: a relative name counts from Folder, an absolute one
// must lie inside it. A name that leads out of the folder (through "..", an absolute path
// elsewhere or a symbolic link) raises EFileError "Access denied: <name>"; a missing or
// unreadable file raises EFileError as well.
QByteArray ReadLocalFile(const QString& FileName, const QString& Folder);

// The same, inside the program's folder.
QByteArray ReadLocalFile(const QString& FileName);
