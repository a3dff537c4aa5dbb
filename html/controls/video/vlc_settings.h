#pragma once

#include <QString>
#include <QStringList>

// Where the video library is found and how its instances start. Change them at start-up
// or in tests, on the window thread.

// The folder that holds the video library's two files; empty (the default) leaves the
// search to the system loader's path.
QString GetVLCInstallDir();
void SetVLCInstallDir(const QString& Dir);

// The start-up arguments of each new instance of the library (such as "--aout=dummy");
// none by default.
QStringList GetVLCArguments();
void SetVLCArguments(const QStringList& Arguments);
