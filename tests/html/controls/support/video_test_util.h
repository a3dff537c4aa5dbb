#pragma once

#include "html/controls/support/panel_test_util.h"
#include "html/controls/video/video_control.h"
#include "html/controls/video/video_element.h"
#include "html/controls/video/vlc_library.h"
#include "html/controls/video/vlc_settings.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <gtest/gtest.h>

// The warnings written while the object lives.
class TCapturedWarnings
{
public:
    TCapturedWarnings() : fPrevious(qInstallMessageHandler(&Capture)) { Texts().clear(); }
    ~TCapturedWarnings() { qInstallMessageHandler(fPrevious); }

    static QStringList& Texts()
    {
        static QStringList texts;
        return texts;
    }

private:
    static void Capture(QtMsgType Type, const QMessageLogContext&, const QString& Message)
    {
        if (Type == QtWarningMsg)
            Texts() << Message;
    }
    QtMessageHandler fPrevious;
};

// A folder the video element loads its library from, empty until Install puts the
// stand-ins there under the library's file names. The library is unloaded and the
// settings restored at the end.
class TVLCFolder
{
public:
    TVLCFolder()
    {
        UnloadVLCLibrary();
        SetVLCInstallDir(fDir.path());
    }
    ~TVLCFolder()
    {
        UnloadVLCLibrary();
        SetVLCInstallDir({});
        SetVLCArguments({});
    }

    // The core and the library: the one recording every call, or Library.
    void Install(const char* Library = VLC_FIXTURE)
    {
        QFile::remove(CorePath());
        QFile::remove(LibraryPath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VLC_CORE_FIXTURE), CorePath()));
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(Library), LibraryPath()));
    }
    QString Path() const { return fDir.path(); }
    QString CorePath() const { return fDir.filePath(QString::fromLatin1(VLCCoreFileName)); }
    QString LibraryPath() const { return fDir.filePath(QString::fromLatin1(VLCLibraryFileName)); }

    // Whether the file is loaded in the process.
    static bool IsOpen(const QString& Path)
    {
        void* handle = dlopen(QFile::encodeName(Path).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    }

    // The calls the loaded library has recorded, one a line ("libvlc_new", then the
    // arguments); none while it is not loaded.
    QStringList Calls() const
    {
        void* handle = dlopen(QFile::encodeName(LibraryPath()).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            return {};
        auto calls = reinterpret_cast<const char* (*)()>(dlsym(handle, "fixture_calls"));
        const QStringList result = QString::fromUtf8(calls()).split(u'\n', Qt::SkipEmptyParts);
        dlclose(handle);
        return result;
    }

private:
    QTemporaryDir fDir;
};

// The folder and the warnings of a video panel, made before the panel and freed after
// it: the panel's videos release their players while the library is still loaded.
struct TVideoPanelSetting
{
    TVLCFolder Folder;
    TCapturedWarnings Warnings;
};

// A shown panel of 300 x 200 with a page, over a folder for the video library.
struct TVideoPanel : TVideoPanelSetting, TShownPanel
{

    TVideoElement* Video(const char* Id = "v")
    {
        return dynamic_cast<TVideoElement*>(Panel.Doc()->GetElementbyId(QString::fromUtf8(Id)));
    }
    TVideoControl* Window(const char* Id = "v") { return Video(Id) ? Video(Id)->Control.data() : nullptr; }
    // A left-button press and release on the client area.
    void Click(QPoint P) { QTest::mouseClick(Panel.Viewport(), Qt::LeftButton, {}, P); }
    void ClickWindow(Qt::MouseButton Button = Qt::LeftButton, QPoint P = QPoint(5, 5))
    {
        QTest::mouseClick(Window(), Button, {}, P);
    }
    // The line the player's window is bound with.
    QString BindLine(const char* Player)
    {
        return QStringLiteral("libvlc_media_player_set_xwindow %1 %2")
            .arg(QString::fromLatin1(Player))
            .arg(uint32_t(Window()->winId()));
    }
};

// A page with one video of 160 x 90 at (20, 10) on the client area, playing Src.
inline QString VideoPage(const QString& Src = QStringLiteral("clip.mp4"), const QString& Style = {})
{
    return QStringLiteral("<body style=\"margin:0\"><div style=\"height:10px\"></div>"
                          "<video id=v style=\"margin-left:20px;width:160px;height:90px;%2\">"
                          "<source src=\"%1\"></source></video></body>")
        .arg(Src, Style);
}
