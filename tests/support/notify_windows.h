/*
 * Collects the application's live top-level widgets that are THtNotifyWindow, visible or not; the
 * pointers stay valid only until those windows are deleted.
 */
#pragma once

#include "html/controls/notification/notify_window.h"

#include <QApplication>
#include <QWidget>
#include <vector>

// The notification windows shown and not freed yet.
inline std::vector<THtNotifyWindow*> ShownNotifyWindows()
{
    std::vector<THtNotifyWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<THtNotifyWindow*>(widget))
            windows.push_back(window);
    return windows;
}
