#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The video library, loaded at run time and never linked: the program runs without it,
// and the player's threads and codecs stay outside. Everything here runs on the window
// thread.

// The library's objects, opaque to us.
struct libvlc_instance_t;
struct libvlc_media_t;
struct libvlc_media_player_t;
using plibvlc_instance_t = libvlc_instance_t*;
using plibvlc_media_t = libvlc_media_t*;
using plibvlc_media_player_t = libvlc_media_player_t*;

// The library's entry points the element binds, each under the library's own name, with
// the C calling convention. All are null while the library is not loaded.
struct TVLCFunctions
{
    plibvlc_instance_t (*libvlc_new)(int argc, const char* const* argv) = nullptr;
    void (*libvlc_release)(plibvlc_instance_t instance) = nullptr;
    // Addresses are UTF-8: a location with its scheme, or a file path.
    plibvlc_media_t (*libvlc_media_new_location)(plibvlc_instance_t instance, const char* location) = nullptr;
    plibvlc_media_t (*libvlc_media_new_path)(plibvlc_instance_t instance, const char* path) = nullptr;
    plibvlc_media_player_t (*libvlc_media_player_new_from_media)(plibvlc_media_t media) = nullptr;
    void (*libvlc_media_release)(plibvlc_media_t media) = nullptr;
    // The X11 window the player draws into.
    void (*libvlc_media_player_set_xwindow)(plibvlc_media_player_t player, uint32_t window) = nullptr;
    int (*libvlc_media_player_play)(plibvlc_media_player_t player) = nullptr;
    // Pauses, or resumes a paused player.
    void (*libvlc_media_player_pause)(plibvlc_media_player_t player) = nullptr;
    void (*libvlc_media_player_stop)(plibvlc_media_player_t player) = nullptr;
    void (*libvlc_media_player_release)(plibvlc_media_player_t player) = nullptr;
    int (*libvlc_media_player_is_playing)(plibvlc_media_player_t player) = nullptr;
    void (*libvlc_video_set_mouse_input)(plibvlc_media_player_t player, unsigned on) = nullptr;
};

// The file names of the library's core, loaded first so that the library finds it, and
// of the library whose entry points are bound.
inline constexpr const char* VLCCoreFileName = "libvlccore.so.9";
inline constexpr const char* VLCLibraryFileName = "libvlc.so.5";

// The bound entry points.
const TVLCFunctions& VLC();
// Whether the library is loaded with every entry point bound.
bool VLCLibraryLoaded();

// Loads the core and then the library from Dir (by file name alone through the system
// loader's path when Dir is empty) and binds the entry points; the library's handle, or
// null when a file does not load or an entry point is missing. A failure closes what it
// opened, leaves the library unloaded and writes one warning that names the files, the
// folder and the reason. Call it only while the library is not loaded.
void* LoadVLCLibrary(const QString& Dir);

// Binds every entry point from Library into the table; true when all are found. The
// names not found are added to Missing, and their entries are null.
bool BindVLCFunctions(void* Library, QStringList& Missing);

// Closes the library and its core and clears the entry points, so that the next start
// loads it anew. Only while no element holds an instance or player of it (tests do this
// between cases).
void UnloadVLCLibrary();
