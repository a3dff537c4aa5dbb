#pragma once

#include "platform/controls/win_control.h"
#include "platform/graphics/system_colors.h"
#include "platform/runtime/geometry.h"

#include <QString>
#include <QWidget>
#include <cstdint>

// The kit's hint window: a small frameless window above the others that shows a text,
// word-wrapped, on the info background (clInfoBk) at a rectangle of the screen. It is
// hidden until ActivateHint and again after ReleaseHandle.
//
// The window is its own widget and its own control: Widget() is the window. A Parent
// window frees it with itself.
class THintWindow : public QWidget, public TWinControl
{
public:
    explicit THintWindow(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THintWindow() override;

    QString Caption() const { return fCaption; }
    TColor Color() const { return fColor; }
    void SetColor(TColor Value);
    // The rectangle (from 0, 0) the text needs, wrapped at MaxWidth pixels, with the
    // window's margins.
    TRect CalcHintRect(int32_t MaxWidth, const QString& Text) const;
    // Shows Text in Rect (screen coordinates).
    void ActivateHint(const TRect& Rect, const QString& Text);
    // Hides the window.
    void ReleaseHandle();

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QString fCaption;
    TColor fColor = clInfoBk;
};
