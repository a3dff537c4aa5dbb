#pragma once

#include "platform/controls/win_control.h"
#include "platform/graphics/system_colors.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QString>
#include <QStyle>
#include <cstdint>

class QEnterEvent;
class QEvent;
class QMouseEvent;
class QPaintEvent;
class QPoint;
class TCanvas;

// What the check box and the radio button share over their Qt button: a caption beside a
// glyph, a click anywhere on the control, the mouse reported in client coordinates, and
// painting in Paint on a canvas over the widget that lives for that paint only (the base
// draws the platform style's glyph and caption).
//
// The button is its own widget and its own control: Widget() is the button.
template <class QtButton>
class TCaptionButton : public QtButton, public TWinControl
{
public:
    // Glyph is the style's element for the whole button (check box or radio button).
    TCaptionButton(TComponent* AOwner, QWidget* Parent, const QString& ClassName,
                   QStyle::ControlElement Glyph, int32_t Width, int32_t Height);
    ~TCaptionButton() override;

    QString Caption() const { return this->text(); }
    void SetCaption(const QString& Value);
    bool WordWrap() const { return fWordWrap; }
    void SetWordWrap(bool Value);
    TColor Color() const { return fColor; }
    void SetColor(TColor Value);
    QString FontName() const;
    // The character height in pixels.
    int32_t FontHeight() const;

    // Whether the mouse is over the control, and whether the left button went down on it
    // and is still down.
    bool MouseInClient() const { return fMouseInClient; }
    bool Pressed() const { return this->isDown(); }
    bool Enabled() const { return this->isEnabled(); }

    // Caption and WordWrap besides the base's.
    QStringList KitProperties() const override;

protected:
    void SetKitProperty(const QString& PropName, const QString& Text) override;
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
    QStyle::ControlElement fGlyph;
    bool fWordWrap = false;
    bool fMouseInClient = false;
    TColor fColor = clBtnFace;
    TCanvas* fCanvas = nullptr;
};

extern template class TCaptionButton<QCheckBox>;
extern template class TCaptionButton<QRadioButton>;
