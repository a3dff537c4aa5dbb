#include "html/controls/notification/show_notification.h"

#include "html/controls/notification/notify_window.h"

void ShowHtmlNotification(const QString& HTML, int32_t ShowTime, int32_t Width, int32_t Height, int32_t, int32_t)
{
    // Nobody owns it: it frees itself at the end of its fade-out.
    auto* window = new THtNotifyWindow(nullptr);
    window->SetBounds(window->Left(), window->Top(), Width, Height);
    window->HTML = HTML;
    window->ShowTime = ShowTime;
    window->FreeAfterHide = true;
    window->AnimatedShow(-1, -1);
}
