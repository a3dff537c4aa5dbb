// The video element's player: starting, stopping, pausing and releasing it through the
// video library.
#include "html/controls/video/video_element.h"

#include "html/controls/video/video_control.h"
#include "html/controls/video/vlc_settings.h"

#include <QByteArray>
#include <QDebug>
#include <vector>

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether the address begins with a URL scheme and "://" ("http://", "RTSP://"): such
// a location goes to the library as it is, every other text is a file path.
bool IsNetworkLocation(const QString& Address)
{
    if (Address.isEmpty() || !IsAsciiLetter(Address[0]))
        return false;
    for (qsizetype i = 1; i < Address.size(); ++i) {
        const QChar c = Address[i];
        if (c == u':')
            return Address.mid(i, 3) == u"://";
        if (!IsAsciiLetter(c) && !c.isDigit() && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return false;
}

plibvlc_instance_t NewInstance()
{
    std::vector<QByteArray> arguments;
    for (const QString& a : GetVLCArguments())
        arguments.push_back(a.toUtf8());
    std::vector<const char*> argv;
    for (const QByteArray& a : arguments)
        argv.push_back(a.constData());
    return VLC().libvlc_new(int(argv.size()), argv.empty() ? nullptr : argv.data());
}

void WarnNotStarted(const QString& Address, const char* Step)
{
    qWarning().noquote() << QStringLiteral("Video cannot play \"%1\": the video library made no %2")
                                .arg(Address, QString::fromLatin1(Step));
}

} // namespace

TVideoElement::~TVideoElement()
{
    ReleasePlayer();
    delete Control.data();
}

void TVideoElement::ReleasePlayer()
{
    const TVLCFunctions& vlc = VLC();
    if (vlcMediaPlayer && vlc.libvlc_media_player_release) {
        if (Playing) // a paused player too
            vlc.libvlc_media_player_stop(vlcMediaPlayer);
        vlc.libvlc_media_player_release(vlcMediaPlayer);
    }
    if (vlcInstance && vlc.libvlc_release)
        vlc.libvlc_release(vlcInstance);
    vlcMediaPlayer = nullptr;
    vlcInstance = nullptr;
    Playing = false;
}

void TVideoElement::Play()
{
    if (Playing) {
        Stop();
        return;
    }
    if (!VLCLibraryLoaded())
        LoadVLCLibrary(GetVLCInstallDir());
    Source = FirstSource();
    if (!VLCLibraryLoaded() || !Source || !Control)
        return;
    ReleasePlayer();
    const TVLCFunctions& vlc = VLC();
    const QString address = Source->GetAttr(u"src");
    // A step that makes nothing ends the start: the library is never handed a null.
    vlcInstance = NewInstance();
    if (!vlcInstance) {
        WarnNotStarted(address, "instance");
        return;
    }
    // The library takes text as UTF-8.
    const QByteArray utf8 = address.toUtf8();
    vlcMedia = IsNetworkLocation(address) ? vlc.libvlc_media_new_location(vlcInstance, utf8.constData())
                                          : vlc.libvlc_media_new_path(vlcInstance, utf8.constData());
    if (!vlcMedia) {
        WarnNotStarted(address, "media");
        ReleasePlayer();
        return;
    }
    vlcMediaPlayer = vlc.libvlc_media_player_new_from_media(vlcMedia);
    vlc.libvlc_media_release(vlcMedia);
    vlcMedia = nullptr;
    if (!vlcMediaPlayer) {
        WarnNotStarted(address, "player");
        ReleasePlayer();
        return;
    }
    vlc.libvlc_media_player_set_xwindow(vlcMediaPlayer, uint32_t(Control->winId()));
    vlc.libvlc_media_player_play(vlcMediaPlayer);
    Control->setVisible(WindowWanted());
    Playing = true;
}

void TVideoElement::Stop()
{
    if (!vlcMediaPlayer || !VLC().libvlc_media_player_stop)
        return;
    Playing = false;
    VLC().libvlc_media_player_stop(vlcMediaPlayer);
}

void TVideoElement::Pause()
{
    if (vlcMediaPlayer && VLC().libvlc_media_player_pause)
        VLC().libvlc_media_player_pause(vlcMediaPlayer);
}
