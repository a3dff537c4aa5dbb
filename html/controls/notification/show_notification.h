#pragma once

#include <QString>
#include <cstdint>

// Shows HTML in a notification window of Width x Height centred on the screen, at full
// strength for ShowTime milliseconds between its fades; the window frees itself once it
// has faded out. The last two arguments are not read (callers pass -1).
void ShowHtmlNotification(const QString& HTML, int32_t ShowTime, int32_t Width, int32_t Height, int32_t, int32_t);
