#pragma once

#include "platform/controls/win_control.h"
#include "platform/system_colors.h"

#include <QRadioButton>
#include <QString>
#include <cstdint>

class QPaintEvent;
class TCanvas;

// The kit's radio button over Qt's: a caption beside a round glyph; checking one unchecks
// the other radio buttons of the same parent. A click anywhere on the control checks it.
// Every change of Checked, by a click, by the program or by a sibling being checked, runs
// AfterSetChecked. The control paints itself in Paint on a canvas over the widget that
// lives for that paint only; the base draws the platform style's radio button.
//
// The radio button is its own widget and its own control: Widget() is the radio button.
class TRadioButton : public QRadioButton, public TWinControl
{
public:
    explicit TRadioButton(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TRadioButton() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value);
    bool WordWrap() const { return fWordWrap; }
    void SetWordWrap(bool Value);
    TColor Color() const { return fColor; }
    void SetColor(TColor Value);
    QString FontName() const;
    // The character height in pixels.
    int32_t FontHeight() const;

    bool Checked() const { return isChecked(); }
    void SetChecked(bool Value) { setChecked(Value); }

    // Whether the mouse is over the control, and whether the left button went down on it
    // and is still down.
    bool MouseInClient() const { return fMouseInClient; }
    bool Pressed() const { return isDown(); }
    bool Enabled() const { return isEnabled(); }

protected:
    virtual void AfterSetChecked() {}
    virtual void Paint();
    // The canvas of the current paint; null outside a paint.
    TCanvas* Canvas() const { return fCanvas; }

    // Client coordinates throughout.
    virtual void MouseMove(int32_t X, int32_t Y) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}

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
