// The installed video library, where there is one: a short tone plays with dummy outputs
// (no display, no sound card) and everything is released again.
#include "html/controls/support/video_test_util.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>

#if defined(__SANITIZE_ADDRESS__)
#define HT_LEAK_CHECKED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HT_LEAK_CHECKED
#endif
#endif

namespace {

// A minute of a 440 Hz tone: a mono 16-bit WAV file of 8000 samples a second. It lasts
// longer than the wait for the player below, so that a loaded machine, slow to look, still
// finds it playing rather than already finished.
QByteArray ToneWav()
{
    const int rate = 8000;
    QByteArray samples;
    QDataStream s(&samples, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < 60 * rate; ++i)
        s << qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    QByteArray wav;
    QDataStream w(&wav, QIODevice::WriteOnly);
    w.setByteOrder(QDataStream::LittleEndian);
    w.writeRawData("RIFF", 4);
    w << quint32(36 + samples.size());
    w.writeRawData("WAVEfmt ", 8);
    w << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    w.writeRawData("data", 4);
    w << quint32(samples.size());
    w.writeRawData(samples.constData(), int(samples.size()));
    return wav;
}

} // namespace

TEST(VideoRealLibrary, AToneFilePlaysWithDummyOutputsAndIsReleased)
{
#ifdef HT_LEAK_CHECKED
    // The library's plugins leave blocks behind when they are unloaded, which the leak
    // checker reports at exit; the element's own releases are checked with the stand-in.
    GTEST_SKIP() << "the installed video library is not run under the leak checker";
#endif
    void* probe = dlopen(VLCLibraryFileName, RTLD_NOW | RTLD_LOCAL);
    if (!probe)
        GTEST_SKIP() << "the video library (" << VLCLibraryFileName << ") is not installed";
    dlclose(probe);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"tone ü.wav"_qs); // a name that is not ASCII
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(ToneWav());
    }
    UnloadVLCLibrary();
    SetVLCInstallDir({});
    SetVLCArguments({u"--aout=dummy"_qs, u"--vout=dummy"_qs, u"--no-video-title-show"_qs});
    TShownPanel t;
    t.Show(VideoPage(file));
    auto* v = dynamic_cast<TVideoElement*>(t.Panel.Doc()->GetElementbyId(u"v"_qs));
    ASSERT_NE(v, nullptr);
    v->Play();
    ASSERT_TRUE(v->Playing);
    ASSERT_NE(v->vlcMediaPlayer, nullptr);

    // The player starts on threads of its own; it is given ten seconds.
    QElapsedTimer waited;
    waited.start();
    bool playing = false;
    while (!playing && waited.elapsed() < 10000) {
        playing = VLC().libvlc_media_player_is_playing(v->vlcMediaPlayer) != 0;
        if (!playing)
            QThread::msleep(20);
    }
    EXPECT_TRUE(playing);

    v->Stop();
    EXPECT_FALSE(v->Playing);
    t.Panel.HTML().SetText(u"<p>done</p>"_qs); // the element and its player go
    SetVLCArguments({});
    UnloadVLCLibrary();
}
