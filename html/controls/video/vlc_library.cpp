#include "html/controls/video/vlc_library.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <dlfcn.h>

namespace {

struct TVLCLibrary
{
    void* Core = nullptr;
    void* Library = nullptr;
    TVLCFunctions Functions;
};

TVLCLibrary& State()
{
    static TVLCLibrary state;
    return state;
}

// Looks one name up in Library and stores its address in Function (null when absent,
// and the name is then added to Missing).
template <class F>
void BindVLCFunction(void* Library, F& Function, const char* Name, QStringList& Missing)
{
    void* address = dlsym(Library, Name);
    Function = reinterpret_cast<F>(address);
    if (!address)
        Missing << QString::fromLatin1(Name);
}

QString LibraryPath(const QString& Dir, const char* FileName)
{
    const QString name = QString::fromLatin1(FileName);
    return Dir.isEmpty() ? name : QDir(Dir).filePath(name);
}

void* Open(const QString& Path, QString& Error)
{
    void* handle = dlopen(QFile::encodeName(Path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        Error = reason ? QString::fromLocal8Bit(reason) : QStringLiteral("it could not be opened");
    }
    return handle;
}

void Close(void*& Handle)
{
    if (Handle)
        dlclose(Handle);
    Handle = nullptr;
}

} // namespace

const TVLCFunctions& VLC()
{
    return State().Functions;
}

bool VLCLibraryLoaded()
{
    return State().Library != nullptr;
}

bool BindVLCFunctions(void* Library, QStringList& Missing)
{
    TVLCFunctions& f = State().Functions;
    const qsizetype before = Missing.size();
    BindVLCFunction(Library, f.libvlc_new, "libvlc_new", Missing);
    BindVLCFunction(Library, f.libvlc_media_new_location, "libvlc_media_new_location", Missing);
    BindVLCFunction(Library, f.libvlc_media_new_path, "libvlc_media_new_path", Missing);
    BindVLCFunction(Library, f.libvlc_media_player_new_from_media, "libvlc_media_player_new_from_media", Missing);
    BindVLCFunction(Library, f.libvlc_media_release, "libvlc_media_release", Missing);
    BindVLCFunction(Library, f.libvlc_media_player_set_xwindow, "libvlc_media_player_set_xwindow", Missing);
    BindVLCFunction(Library, f.libvlc_media_player_play, "libvlc_media_player_play", Missing);
    BindVLCFunction(Library, f.libvlc_media_player_pause, "libvlc_media_player_pause", Missing);
    BindVLCFunction(Library, f.libvlc_media_player_stop, "libvlc_media_player_stop", Missing);
    BindVLCFunction(Library, f.libvlc_media_player_release, "libvlc_media_player_release", Missing);
    BindVLCFunction(Library, f.libvlc_release, "libvlc_release", Missing);
    BindVLCFunction(Library, f.libvlc_media_player_is_playing, "libvlc_media_player_is_playing", Missing);
    BindVLCFunction(Library, f.libvlc_video_set_mouse_input, "libvlc_video_set_mouse_input", Missing);
    return Missing.size() == before;
}

void* LoadVLCLibrary(const QString& Dir)
{
    TVLCLibrary& s = State();
    const QString core = LibraryPath(Dir, VLCCoreFileName);
    const QString library = LibraryPath(Dir, VLCLibraryFileName);
    QString error;
    // The core first: the library names it as a dependency, which then resolves to the
    // copy from the same folder rather than to another one on the system's path.
    s.Core = Open(core, error);
    if (s.Core) {
        s.Library = Open(library, error);
        if (s.Library) {
            QStringList missing;
            if (BindVLCFunctions(s.Library, missing))
                return s.Library;
            error = QStringLiteral("%1 lacks %2").arg(library, missing.join(QStringLiteral(", ")));
        }
    }
    // Nothing half-loaded stays behind: the next start tries again from the beginning.
    UnloadVLCLibrary();
    const QString where = Dir.isEmpty() ? QStringLiteral("the system's library search path")
                                        : QStringLiteral("the folder \"%1\"").arg(Dir);
    const QString message = QStringLiteral("Video cannot play: the video library (%1 and %2) was not loaded from %3: %4");
    qWarning().noquote() << message.arg(QString::fromLatin1(VLCCoreFileName), QString::fromLatin1(VLCLibraryFileName),
                                        where, error);
    return nullptr;
}

void UnloadVLCLibrary()
{
    TVLCLibrary& s = State();
    s.Functions = TVLCFunctions();
    Close(s.Library);
    Close(s.Core);
}
