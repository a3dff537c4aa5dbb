#pragma once

#include "platform/components/component.h"
#include "platform/runtime/geometry.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QPaintEvent;
class QTimer;
class TBalloonHint;
class TCanvas;
class TCustomImageList;

// How a balloon hint is shaped: a plain body, or a body with a stem towards its point.
enum TBalloonHintStyle : uint8_t { bhsStandard, bhsBalloon };

// The popup window of a balloon hint: a frameless tool tip that never takes the focus
// and whose pixels outside the shape its hint paints stay transparent. Its size and
// picture come from the hint (SetHintSize, PaintHint).
class TCustomHintWindow : public QWidget
{
public:
    explicit TCustomHintWindow(TBalloonHint& Hint);

    // Set when the hint would not fit below its point: it shows above it instead.
    bool PopAbove = false;

    // The canvas of the current paint; null outside a paint.
    TCanvas* Canvas() const { return fCanvas; }
    TRect ClientRect() const { return Rect(0, 0, width(), height()); }

protected:
    void paintEvent(QPaintEvent* E) override;

private:
    TBalloonHint& fHint;
    TCanvas* fCanvas = nullptr;
};

// The kit's balloon hint: a description, under an optional bold title, shown in a popup
// at a screen point, below the point or, when it would not fit on the screen there,
// above it; with a hide-after time it hides by itself that long after it was shown.
// Descendants size and paint the popup (SetHintSize, PaintHint); the plain hint shows
// its title and description as text.
class TBalloonHint : public TComponent
{
public:
    explicit TBalloonHint(TComponent* AOwner = nullptr);
    ~TBalloonHint() override;

    const QString& Description() const { return fDescription; }
    void SetDescription(const QString& Value) { fDescription = Value; }
    // A line in bold above the description; none while empty.
    const QString& Title() const { return fTitle; }
    void SetTitle(const QString& Value) { fTitle = Value; }
    // Milliseconds after ShowHint at which the hint hides itself; 0 (the default) or
    // less keeps it until HideHint.
    int32_t HideAfter() const { return fHideAfter; }
    void SetHideAfter(int32_t Value) { fHideAfter = Value; }

    TBalloonHintStyle Style = bhsBalloon;
    // The image shown beside the description: ImageIndex of Images (none for -1).
    TCustomImageList* Images = nullptr;
    int32_t ImageIndex = -1;

    // Shows the hint with its point at Point (screen coordinates): horizontally centred
    // on it, below it or, when it would not fit, above it.
    virtual void ShowHint(TPoint Point);
    // Shows the hint below the control's horizontal centre.
    void ShowHint(const QWidget* Control);
    virtual void HideHint();
    bool ShowingHint() const { return fShowing; }
    // Where the hint was last shown, in screen coordinates.
    TPoint HintPoint() const { return fPoint; }
    // The popup, made on first use.
    TCustomHintWindow* HintWindow();
    // The single-shot timer that hides the hint after HideAfter; running only while a
    // shown hint waits for that.
    QTimer* HideTimer() const { return fHideTimer.get(); }

protected:
    friend class TCustomHintWindow;
    // Gives the window the size the hint needs.
    virtual void SetHintSize(TCustomHintWindow* Window);
    // Paints the window on its canvas.
    virtual void PaintHint(TCustomHintWindow* Window);

private:
    QString fDescription;
    QString fTitle;
    int32_t fHideAfter = 0;
    std::unique_ptr<QTimer> fHideTimer;
    TPoint fPoint;
    bool fShowing = false;
    std::unique_ptr<TCustomHintWindow> fWindow;
};
