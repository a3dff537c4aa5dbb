#pragma once

#include <QFile>
#include <QString>

// Reads a UTF-8 file into text; false when it cannot be read.
inline bool ReadTextFile(const QString& name, QString& text)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}
