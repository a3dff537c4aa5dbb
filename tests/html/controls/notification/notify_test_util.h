#pragma once

#include "html/controls/notification/notify_window.h"
#include "html/engine/support/thread_test_util.h"

#include <QApplication>
#include <QPointer>
#include <memory>
#include <mutex>
#include <vector>

// What a fade step asked of the window, in the order it asked.
enum TNotifyOp { noAlpha, noStartTimer, noHide, noRepaint, noRelease };

struct TNotifyRecord
{
    TNotifyOp Op;
    int32_t Alpha = 0; // for noAlpha
};

// A notification window whose step requests are recorded instead of reaching the window.
// The record may outlive the window, and the animation thread may write it.
class TRecordingNotifyWindow : public THtNotifyWindow
{
public:
    struct TLog
    {
        std::mutex Lock;
        std::vector<TNotifyRecord> Records;
        void Add(TNotifyOp Op, int32_t Alpha = 0)
        {
            std::lock_guard lock(Lock);
            Records.push_back({Op, Alpha});
        }
        std::vector<TNotifyRecord> Take()
        {
            std::lock_guard lock(Lock);
            return std::exchange(Records, {});
        }
    };

    TRecordingNotifyWindow() = default;
    ~TRecordingNotifyWindow() override { LeaveAnimation(); }

    std::shared_ptr<TLog> Log = std::make_shared<TLog>();

protected:
    void QueueAlpha(uint8_t Alpha) override { Log->Add(noAlpha, Alpha); }
    void QueueStartShowTimer() override { Log->Add(noStartTimer); }
    void QueueHide() override { Log->Add(noHide); }
    void QueueRepaint() override { Log->Add(noRepaint); }
    void QueueRelease() override { Log->Add(noRelease); }
};

// The notification windows that exist now.
inline std::vector<THtNotifyWindow*> NotifyWindows()
{
    std::vector<THtNotifyWindow*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<THtNotifyWindow*>(w))
            windows.push_back(window);
    return windows;
}
