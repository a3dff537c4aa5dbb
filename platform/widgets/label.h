#pragma once

#include "platform/controls/bounds_hint.h"
#include "platform/controls/panel.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/geometry.h"
#include "platform/system/shift_state.h"
#include "platform/graphics/system_colors.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class TCanvas;

// The text-drawing flags a label hands to DoDrawText.
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_CALCRECT = 0x400; // measure into the rectangle, draw nothing
inline constexpr uint32_t DT_NOPREFIX = 0x800;

// The kit's label: a caption drawn on the parent's background (Transparent) or on its
// own colour. DoDrawText draws the caption into a rectangle or, with DT_CALCRECT,
// measures it there; with AutoSize the label takes the size it measures, every time
// AdjustBounds runs (after a change of caption, font, WordWrap or AutoSize).
//
// The label is its own widget and its own control: Widget() is the label.
class TLabel : public QWidget, public TWinControl
{
public:
    explicit TLabel(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TLabel() override;
    // A layout gives the label the size AutoSize measured, else its bounds; a label that
    // wraps its words without AutoSize is as high as its caption at the width it gets.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return fWordWrap && !fAutoSize; }
    int heightForWidth(int Width) const override;

    const TComponentState& ComponentState() const { return fComponentState; }

    QString Caption() const { return fCaption; }
    void SetCaption(const QString& Value);
    bool WordWrap() const { return fWordWrap; }
    void SetWordWrap(bool Value);
    bool AutoSize() const { return fAutoSize; }
    void SetAutoSize(bool Value);
    bool Transparent() const { return fTransparent; }
    void SetTransparent(bool Value);
    TColor Color() const { return fColor; }
    void SetColor(TColor Value);
    QString FontName() const;
    // The character height in pixels.
    int32_t FontHeight() const;

    TRect ClientRect() const { return Rect(0, 0, width(), height()); }
    void Invalidate() { update(); }
    // Paints at once (nothing while a paint of the label is under way).
    void Repaint();

    // Caption, WordWrap, AutoSize, Transparent besides the base's.
    QStringList KitProperties() const override;

protected:
    // With AutoSize, measures the caption through DoDrawText and takes that size.
    virtual void AdjustBounds();
    // Draws the caption into Rect on the paint's canvas, or with DT_CALCRECT sets Rect's
    // right and bottom to what the caption needs.
    virtual void DoDrawText(TRect& Rect, uint32_t Flags);
    // The colour unless Transparent, then the caption through DoDrawText.
    virtual void Paint();
    // The canvas of the current paint; null outside a paint.
    TCanvas* Canvas() const { return fCanvas; }

    // Client coordinates throughout.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}

    void SetKitProperty(const QString& PropName, const QString& Text) override;
    void FontChanged() override;
    void MarkDestroying() { fComponentState.set(csDestroying); }

    void paintEvent(QPaintEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void enterEvent(QEnterEvent* E) override;
    void leaveEvent(QEvent* E) override;

private:
    TComponentState fComponentState;
    QString fCaption;
    TColor fColor = clBtnFace;
    bool fWordWrap = false;
    bool fAutoSize = true;
    bool fTransparent = false;
    TCanvas* fCanvas = nullptr;
    // The size AutoSize measured last; invalid before it measured.
    QSize fMeasuredSize;
    TBoundsHint fBoundsHint;
};
