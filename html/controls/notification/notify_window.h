#pragma once

#include "html/engine/document/animation_thread.h"
#include "html/engine/document/document.h"
#include "platform/components/strings_property.h"
#include "platform/controls/win_control.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class QTimer;

// A frameless, topmost tool window that never takes the focus and shows an HTML text in a
// rounded box: it fades in, stays for ShowTime milliseconds, fades out and may then free
// itself. The fade is driven by the engine's animation thread.
//
// Transparency works in two layers, as a layered window's would: the whole window's
// opacity is the low byte of Alfa over 255, and pixels of the key colour in the painted
// surface are fully transparent, so the rounded box stands alone on the screen.
//
// Threads: AnimationStep runs on the animation thread. Whatever it does to the window
// (opacity, hiding, the show-time timer, the repaint, the release) is queued to the window
// thread and never waited for, since the animation thread holds its subscriber lock while
// it calls the step and the window thread takes that lock to subscribe and unsubscribe.
// Alfa and Showing are atomics, so any thread reads them whole; their joint changes, and
// whether the window is subscribed, are made under one lock. The destructor unsubscribes:
// once it has run, the thread calls the step no more, and nothing queued reaches the
// window.
class THtNotifyWindow : public QWidget, public TWinControl
{
    Q_OBJECT
    // Published, so that a form's description sets it by name from text.
    Q_PROPERTY(QString Styles READ StylesText WRITE SetStylesText)

public:
    // 600 x 150, ShowTime 2000, AnimationTime 400, the built-in style line; hidden.
    explicit THtNotifyWindow(TComponent* AOwner = nullptr);
    ~THtNotifyWindow() override;

    // The colour that turns transparent in the window: red 0xFE, green and blue 0xFF (a
    // colour value 0xFFFFFE), a shade off white so that white text and borders stay.
    static constexpr QRgb KeyColor = 0xFFFEFFFF;
    // The alpha of a window at full strength.
    static constexpr int32_t FullAlfa = 230;

    TStrings& Styles() { return fStyles; }
    void SetStyles(const TStrings& Value) { fStyles.Assign(Value); }
    QString StylesText() const { return fStyles.Text(); }
    void SetStylesText(const QString& Value) { fStyles.SetText(Value); }

    // Places the window at (ALeft, ATop), -1 centring it on the screen in that direction,
    // shows it without activating it at a faint alpha and starts the fade-in.
    void AnimatedShow(int32_t ALeft, int32_t ATop);
    // Starts the fade-out from full alpha.
    void AnimatedHide();
    // The animation thread's call, Step milliseconds after its previous one: one step of
    // the fade.
    void AnimationStep(int32_t Step);

    // The current alpha, 0 to 230.
    std::atomic<int32_t> Alfa{0};
    // From AnimatedShow until AnimatedHide: fading in or shown at full alpha.
    std::atomic<bool> Showing{false};
    // The id of the running show-time timer; 0 when none runs.
    uint32_t HTimer = 0;
    // Built at the first paint while Showing, and never again.
    THtDocumentPtr Doc;
    // Milliseconds at full alpha, and of one fade; negative values count as 0.
    int32_t ShowTime = 2000;
    std::atomic<int32_t> AnimationTime{400};
    // Read once, when the document is built.
    QString HTML;
    // The window frees itself once its fade-out ends, and when the application quits.
    std::atomic<bool> FreeAfterHide{false};

    // The painted surface, before the key colour turns transparent.
    const QImage& Surface() const { return fSurface; }

protected:
    // Builds the document at the first paint while Showing and draws it on Canvas, the
    // surface's canvas during a paint.
    virtual void Paint();
    TCanvas* Canvas() const { return fCanvas; }

    // What a step asks of the window, each queued to the window thread. A subclass that
    // takes them over leaves the animation thread in its own destructor (LeaveAnimation).
    virtual void QueueAlpha(uint8_t Alpha);
    virtual void QueueStartShowTimer();
    virtual void QueueHide();
    virtual void QueueRepaint();
    virtual void QueueRelease();
    // Ends the subscription, if any; after it the animation thread calls no step.
    void LeaveAnimation();

    void paintEvent(QPaintEvent* E) override;

private:
    // Subscribes the step unless it is subscribed already; the window thread's call,
    // made without holding fLock.
    void EnsureSubscribed(bool Subscribe);
    void ShowTimerFired();
    // Frees the document, then the window.
    void Release();
    THtAnimationProc StepProc();

    TStrings fStyles;
    std::mutex fLock;         // the joint changes of Alfa, Showing and fSubscribed
    bool fSubscribed = false; // under fLock
    QTimer* fShowTimer;       // a child of the window
    QImage fSurface;          // what Paint draws on, kept between paints
    TCanvas* fCanvas = nullptr; // during a paint
};
