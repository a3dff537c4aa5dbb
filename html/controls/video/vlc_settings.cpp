#include "html/controls/video/vlc_settings.h"

namespace {

QString& InstallDir()
{
    static QString dir;
    return dir;
}

QStringList& Arguments()
{
    static QStringList arguments;
    return arguments;
}

} // namespace

QString GetVLCInstallDir()
{
    return InstallDir();
}

void SetVLCInstallDir(const QString& Dir)
{
    InstallDir() = Dir;
}

QStringList GetVLCArguments()
{
    return Arguments();
}

void SetVLCArguments(const QStringList& Arguments)
{
    ::Arguments() = Arguments;
}
