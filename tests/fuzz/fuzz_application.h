#pragma once

#include <QByteArray>
#include <QtGlobal>

// Starts, on its first call in the process, the Qt application a fuzz target needs for
// fonts, images or widgets, on the offscreen platform. Setup runs once, before the
// application is made (what must be set first) — or after it, for libraries that need
// it running, when AfterSetup is given. Later calls do nothing.
template <class TApplication>
void StartOffscreenApplication(const char* Name, void (*Setup)() = nullptr, void (*AfterSetup)() = nullptr)
{
    static const bool started = [&] {
        static QByteArray name(Name);
        static int argc = 1;
        static char* argv[] = {name.data(), nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (Setup)
            Setup();
        new TApplication(argc, argv); // lives as long as the process
        if (AfterSetup)
            AfterSetup();
        return true;
    }();
    (void)started;
}
