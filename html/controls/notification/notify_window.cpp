// The notification window's life: creation, the fade driven by the animation thread,
// the show-time timer, and the release at the end of the fade.
#include "html/controls/notification/notify_window.h"

#include "html/controls/notification/screen_size.h"
#include "html/engine/document/animation_thread.h"
#include "platform/components/application_errors.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace {

// The alpha a fade-in starts from.
constexpr int32_t StartAlfa = 10;

const QString BuiltInStyle = QStringLiteral(
    ".htnotifywindow {height: 70%; width: 95%; font-family: 'Segoe UI'; background-color: #888; "
    "border: solid white 1px; border-radius: 20px; text-align: center; color: #fefefe; font-size: 20px; "
    "padding: 26% 10 0 0;}");

} // namespace

THtNotifyWindow::THtNotifyWindow(TComponent* AOwner)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      TWinControl(this, AOwner, false), fShowTimer(new QTimer(this))
{
    SetClassName(QStringLiteral("THtNotifyWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    fStyles.Add(BuiltInStyle);
    resize(600, 150);
    fShowTimer->setSingleShot(true);
    connect(fShowTimer, &QTimer::timeout, this, [this] { RunGuarded([this] { ShowTimerFired(); }); });
    // A window that frees itself has nobody else to free it: when the application quits
    // in the middle of its fade, it goes then.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (FreeAfterHide)
                Release();
        });
}

THtNotifyWindow::~THtNotifyWindow()
{
    // First of all: a step under way ends before the window's parts go.
    LeaveAnimation();
    Doc.reset();
}

THtAnimationProc THtNotifyWindow::StepProc()
{
    return THtAnimationProc(this, &THtNotifyWindow::AnimationStep);
}

void THtNotifyWindow::AnimatedShow(int32_t ALeft, int32_t ATop)
{
    const TSize screen = PrimaryScreenSize();
    if (ALeft == -1)
        ALeft = (screen.cx - Width()) / 2;
    if (ATop == -1)
        ATop = (screen.cy - Height()) / 2;
    SetBounds(ALeft, ATop, Width(), Height());
    setWindowOpacity(StartAlfa / 255.0);
    // Topmost by its window flags.
    show();
    bool subscribe;
    {
        std::lock_guard lock(fLock);
        Showing = true;
        Alfa = StartAlfa;
        subscribe = !fSubscribed;
        fSubscribed = true;
    }
    EnsureSubscribed(subscribe);
}

void THtNotifyWindow::AnimatedHide()
{
    bool subscribe;
    {
        std::lock_guard lock(fLock);
        Showing = false;
        Alfa = FullAlfa;
        subscribe = !fSubscribed;
        fSubscribed = true;
    }
    EnsureSubscribed(subscribe);
}

// A second subscription would step the fade twice as fast and end it twice; a window is
// subscribed once. The thread's lock is taken without holding fLock, which the step
// takes while the thread holds its lock.
void THtNotifyWindow::EnsureSubscribed(bool Subscribe)
{
    if (Subscribe)
        AnimationThread().Subscribe(StepProc());
}

void THtNotifyWindow::LeaveAnimation()
{
    {
        std::lock_guard lock(fLock);
        fSubscribed = false;
    }
    // Also when no longer marked subscribed: a last step may still be under way, and
    // Unsubscribe returns only once the thread's walk over its subscribers has ended.
    if (AnimationThreadStarted())
        AnimationThread().Unsubscribe(StepProc());
}

void THtNotifyWindow::AnimationStep(int32_t Step)
{
    // Negative times count as 0, so the increment is never negative and a fade ends.
    const int32_t time = std::max<int32_t>(AnimationTime, 0);
    int32_t n = Step > 0 ? time / Step : 10;
    if (n <= 0)
        n = 10;
    bool ended = false;
    bool shown = false;
    int32_t alfa;
    bool release;
    {
        std::lock_guard lock(fLock);
        if (Showing) {
            Alfa += FullAlfa / n;
            if (Alfa > FullAlfa) {
                Alfa = FullAlfa;
                ended = shown = true;
            }
        } else {
            Alfa -= FullAlfa / n;
            if (Alfa <= 0) {
                Alfa = 0;
                ended = true;
            }
        }
        if (ended)
            fSubscribed = false;
        alfa = Alfa;
        release = alfa == 0 && !Showing && FreeAfterHide;
    }
    if (ended && AnimationThreadStarted())
        AnimationThread().Unsubscribe(StepProc());
    if (shown)
        QueueStartShowTimer();
    else if (ended)
        QueueHide();
    QueueRepaint();
    QueueAlpha(uint8_t(alfa & 0xFF));
    if (release)
        QueueRelease();
}

// Queued calls name the window as their context: Qt drops those still waiting when the
// window goes.
void THtNotifyWindow::QueueAlpha(uint8_t Alpha)
{
    QMetaObject::invokeMethod(this, [this, Alpha] { setWindowOpacity(Alpha / 255.0); }, Qt::QueuedConnection);
}

void THtNotifyWindow::QueueStartShowTimer()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            fShowTimer->start(std::max<int32_t>(ShowTime, 0));
            HTimer = uint32_t(fShowTimer->timerId());
        },
        Qt::QueuedConnection);
}

// The window may have been shown again between the step and this call.
void THtNotifyWindow::QueueHide()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!Showing)
                hide();
        },
        Qt::QueuedConnection);
}

void THtNotifyWindow::QueueRepaint()
{
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

void THtNotifyWindow::QueueRelease()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!Showing)
                Release();
        },
        Qt::QueuedConnection);
}

void THtNotifyWindow::ShowTimerFired()
{
    fShowTimer->stop();
    HTimer = 0;
    AnimatedHide();
}

void THtNotifyWindow::Release()
{
    Doc.reset();
    deleteLater();
}
