#pragma once

#include "html/engine/dom/engine_globals.h"
#include "platform/geometry.h"

#include <QString>

// A hint whose Description is HTML, shown at a screen point. This is its shell: what a
// control sets and asks (Description, the URL callback, showing and hiding and whether it
// shows); the window that draws the description as a document comes with the label's
// family of controls.
class THtBalloonHint
{
public:
    THtBalloonHint() = default;
    virtual ~THtBalloonHint() = default;
    THtBalloonHint(const THtBalloonHint&) = delete;
    THtBalloonHint& operator=(const THtBalloonHint&) = delete;

    const QString& Description() const { return fDescription; }
    void SetDescription(const QString& Value) { fDescription = Value; }

    virtual void ShowHint(TPoint Point);
    virtual void HideHint();
    bool ShowingHint() const { return fShowing; }
    // Where the hint was last shown, in screen coordinates.
    TPoint HintPoint() const { return fPoint; }

    // Resolves the URLs of the description's images and style sheets.
    TGetUrlEvent OnGetURL;

private:
    QString fDescription;
    TPoint fPoint;
    bool fShowing = false;
};
