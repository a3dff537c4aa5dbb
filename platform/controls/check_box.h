#pragma once

#include "platform/controls/win_control.h"
#include "platform/system_colors.h"

#include <QCheckBox>
#include <QString>
#include <cstdint>

class QPaintEvent;
class TCanvas;

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

// The kit's check box over Qt's: a caption beside a glyph, checked, unchecked or grayed.
// A click anywhere on the control toggles it (Toggle). The control paints itself in Paint
// on a canvas over the widget that lives for that paint only; the base draws the
// platform style's check box.
//
// The check box is its own widget and its own control: Widget() is the check box.
class TCheckBox : public QCheckBox, public TWinControl
{
public:
    explicit TCheckBox(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TCheckBox() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value);
    bool WordWrap() const { return fWordWrap; }
    void SetWordWrap(bool Value);
    TColor Color() const { return fColor; }
    void SetColor(TColor Value);
    QString FontName() const;
    // The character height in pixels.
    int32_t FontHeight() const;

    TCheckBoxState State() const;
    // Sets the state, then AfterSetState.
    void SetState(TCheckBoxState Value);
    bool Checked() const { return State() == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }

    // Whether the mouse is over the control, and whether the left button went down on it
    // and is still down.
    bool MouseInClient() const { return fMouseInClient; }
    bool Pressed() const { return isDown(); }
    bool Enabled() const { return isEnabled(); }

protected:
    // A click's change of state: checked becomes unchecked, anything else checked.
    virtual void Toggle();
    // After the state was set from outside (not by a click).
    virtual void AfterSetState() {}
    virtual void Paint();
    // The canvas of the current paint; null outside a paint.
    TCanvas* Canvas() const { return fCanvas; }

    // Client coordinates throughout.
    virtual void MouseMove(int32_t X, int32_t Y) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}

    void nextCheckState() override;
    bool hitButton(const QPoint& Pos) const override;
    void paintEvent(QPaintEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void enterEvent(QEnterEvent* E) override;
    void leaveEvent(QEvent* E) override;

private:
    bool fWordWrap = false;
    bool fMouseInClient = false;
    TColor fColor = clBtnFace;
    TCanvas* fCanvas = nullptr;
};
