/*
 * Answers the screen height from a replaceable function, or from Qt's primary screen while that
 * function is empty; with no screen it gives 0.
 */
#include "platform/controls/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <utility>

namespace {

std::function<int32_t()>& Source()
{
    // Built at first use, whatever the start-up order.
    static std::function<int32_t()> source;
    return source;
}

} // namespace

int32_t ScreenHeight()
{
    if (Source())
        return Source()();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

std::function<int32_t()> SetScreenHeightSource(std::function<int32_t()> Source_)
{
    return std::exchange(Source(), std::move(Source_));
}
