#pragma once

#include "html/controls/video/vlc_library.h"
#include "html/engine/dom/element.h"
#include "platform/controls/panel.h"

#include <QPointer>

class TVideoControl;

// video: a box whose first "source" child names what the video library plays, drawn
// into a native window laid over the box's content. A click on the box or on the window
// starts the video, the next click stops it; hosts call Play, Stop and Pause. The box
// itself paints as a light green placeholder, where the video plays or would play.
//
// The window is made at the first layout on the window of the document's host, hidden,
// at the size of the box's content then, and keeps that size; painting moves it with
// the box and shows it while the video plays and the box has height and is displayed.
// Without the video library, a source or a host window nothing starts, and nothing is
// raised.
class TVideoElement : public TElement
{
public:
    ~TVideoElement() override;

    static THtmlNodeClass NodeClass();

    void CalcInnerElements() override;
    void DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    void Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    // A press on the box starts or stops the video, once, in the pass of its own z-index.
    void MouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore, int32_t ZIndex) override;

    // Stops a playing video; otherwise loads the library when it is not loaded yet and
    // starts the source with a new instance and player, those of an earlier start
    // released first.
    void Play();
    // Stop and Pause act on the player of the last start; without one they do nothing.
    // Pause pauses or resumes, and leaves Playing as it is.
    void Stop();
    void Pause();

    plibvlc_instance_t vlcInstance = nullptr;
    plibvlc_media_t vlcMedia = nullptr; // released as soon as the player exists
    plibvlc_media_player_t vlcMediaPlayer = nullptr;
    TElement* Source = nullptr;         // the first "source" child, looked up at each layout and start
    bool Playing = false;
    // Freed with the element, unless its parent widget has taken it along already.
    QPointer<TVideoControl> Control;

private:
    void CreateControl();
    void ControlClick(TVideoControl* Sender);
    void ControlMouseDown(TVideoControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    // Whether the window may show: the box has height and is displayed.
    bool WindowWanted() const;
    TElement* FirstSource() const;
    // Stops and releases the player and releases the instance, when there are any.
    void ReleasePlayer();
};

// Maps the tag "video" to TVideoElement in the engine's tag registry.
void RegisterVideoElement();
