#pragma once

#include "platform/controls/bounds_hint.h"
#include "platform/controls/scroll_info.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/geometry.h"
#include "platform/system/shift_state.h"
#include "platform/graphics/system_colors.h"

#include <QRect>
#include <QString>
#include <QWidget>
#include <bitset>
#include <cstdint>

class QPaintEvent;
class QScrollBar;
class TCanvas;

// What a component is busy with: being loaded from a form resource, or being destroyed.
enum TComponentStateItem : uint8_t { csLoading, csDestroying };
using TComponentState = std::bitset<csDestroying + 1>;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// The kit's panel: a widget with a caption, a colour and a font, whose client area is a
// viewport beside two window scroll bars. The bars exist only with the window's bar
// style (SetWindowScrollBars) and then show while their range exceeds their page. A
// descendant paints the client area in Paint (the canvas lives for that paint only),
// takes the mouse through the virtual handlers in client coordinates, and handles the
// bars' actions as scroll messages.
//
// The panel is its own widget and its own control: Widget() is the panel.
class TPanel : public QWidget, public TWinControl
{
    Q_OBJECT
    // Published, so that a description docks the panel by name ("alClient").
    Q_PROPERTY(AlignTypes::TAlign Align READ Align WRITE SetAlign)

public:
    explicit TPanel(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TPanel() override;
    // A layout gives the panel its bounds when its host set them, and otherwise lets it
    // grow as Qt's scrolling views do from the size they ask for (its size policy
    // expands both ways).
    QSize sizeHint() const override { return fBoundsHint.SizeHint(*this, QSize(256, 192)); }
    // However crowded a layout is, room for its two scroll bars at their least, as Qt's
    // scrolling views keep: the content itself scrolls.
    QSize minimumSizeHint() const override;

    const TComponentState& ComponentState() const { return fComponentState; }

    QString Caption() const { return fCaption; }
    void SetCaption(const QString& Value);
    TColor Color() const { return fColor; }
    void SetColor(TColor Value);
    QString FontName() const;
    // The character height in pixels.
    int32_t FontHeight() const;

    // The client area: the viewport, in its own coordinates.
    QWidget* Viewport() const { return fViewport; }
    TRect ClientRect() const;
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;

    // The window's scroll-bar styles; a change lays the window out anew.
    void SetWindowScrollBars(bool Vertical, bool Horizontal);
    bool HasVScrollStyle() const { return fVStyle; }
    bool HasHScrollStyle() const { return fHStyle; }
    // The window bars (null without the bar style of that direction).
    QScrollBar* VScrollBar() const;
    QScrollBar* HScrollBar() const;
    TScrollInfo GetScrollInfo(bool Vertical) const;
    // Without the bar style of that direction nothing is written.
    void SetScrollInfo(bool Vertical, const TScrollInfo& Info);
    void SetScrollPos(bool Vertical, int32_t Pos);

    // Invalidates the client area: it is painted at the next paint event.
    void Invalidate();
    // Paints the client area at once.
    virtual void Repaint();
    // Moves the client area's pixels and child widgets by (DX, DY) and invalidates what
    // the move uncovers.
    void ScrollWindow(int32_t DX, int32_t DY);

    // Ends the loading that started with the component (csLoading).
    virtual void Loaded();

    // Caption besides the base's.
    QStringList KitProperties() const override;

protected:
    // Paints the client area: by default the colour and the caption, centred.
    virtual void Paint();
    // The canvas of the current paint (null outside a paint) and the area it must cover.
    TCanvas* Canvas() const { return fCanvas; }
    const QRect& PaintClipRect() const { return fPaintClip; }

    // Client coordinates throughout.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseLeave() {}
    // MousePos in screen coordinates; true when handled.
    virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) { return false; }
    // After the client area changed its size.
    virtual void Resize() {}
    virtual void ColorChanged() {}
    // Before the panel is shown or hidden.
    virtual void VisibleChanging() {}
    // An action on a window bar, as a scroll message with its code and the thumb's
    // position.
    virtual void WMVScroll(TScrollCode Code, int32_t Pos) {}
    virtual void WMHScroll(TScrollCode Code, int32_t Pos) {}

    void SetKitProperty(const QString& PropName, const QString& Text) override;
    void MarkDestroying() { fComponentState.set(csDestroying); }
    void setVisible(bool Visible) override;
    void resizeEvent(QResizeEvent* E) override;

private:
    friend class TPanelViewport;
    void LayoutClient();
    void PaintClient(QPaintEvent* E);
    void BarAction(QScrollBar* Bar, int Action);

    TComponentState fComponentState;
    QString fCaption;
    TColor fColor = clBtnFace;
    QWidget* fViewport;
    QScrollBar* fVBar;
    QScrollBar* fHBar;
    bool fVStyle = false;
    bool fHStyle = false;
    bool fVShown = false;
    bool fHShown = false;
    TCanvas* fCanvas = nullptr;
    QRect fPaintClip;
    TBoundsHint fBoundsHint;
};
