/*
 * Reports the primary screen's whole area, taskbars included, in Qt's device-independent pixels.
 */
#include "html/controls/notification/screen_size.h"

#include <QGuiApplication>
#include <QScreen>

TSize PrimaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return TSize{0, 0};
    const QSize size = screen->size();
    return TSize{size.width(), size.height()};
}
