#pragma once

#include "platform/system/local_files.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A folder of one test's own inside the program's folder, for the readers that take files
// only from there. Its name is unique ("<Prefix>-" and random letters), so tests that ctest
// runs at the same time, in one program or several, never share a file, and one test's
// clean-up never removes another's; the folder goes with the object. Anything else a test
// writes belongs in a plain QTemporaryDir.
class TProgramSubfolder
{
public:
    explicit TProgramSubfolder(const QString& Prefix)
        : fFolder(ProgramDirectory() + u'/' + Prefix + QStringLiteral("-XXXXXX"))
    {
    }

    bool IsValid() const { return fFolder.isValid(); }
    // The absolute path.
    QString Path() const { return fFolder.path(); }
    // The folder's name relative to the program's folder.
    QString Name() const { return QDir(ProgramDirectory()).relativeFilePath(fFolder.path()); }
    // A file in the folder, by its absolute path.
    QString FilePath(const QString& File) const { return fFolder.filePath(File); }
    // A file in the folder, by the name relative to the program's folder.
    QString RelativeName(const QString& File) const { return Name() + u'/' + File; }

private:
    QTemporaryDir fFolder;
};
