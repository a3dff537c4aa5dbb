#pragma once

#include <QString>
#include <cstdint>

class TStatusBar;

// How a status panel is drawn: its text, or by the bar's DrawPanel.
enum TStatusPanelStyle : uint8_t { psText, psOwnerDraw };

// One panel of a status bar: a width and a text, drawn in its slot of the bar. A change
// of either repaints the bar.
class TStatusPanel
{
public:
    explicit TStatusPanel(TStatusBar& Owner) : fOwner(Owner) {}
    virtual ~TStatusPanel() = default;
    TStatusPanel(const TStatusPanel&) = delete;
    TStatusPanel& operator=(const TStatusPanel&) = delete;

    // The status bar that owns the panel.
    TStatusBar& StatusBar() const { return fOwner; }

    int32_t Width() const { return fWidth; }
    void SetWidth(int32_t Value);
    const QString& Text() const { return fText; }
    void SetText(const QString& Value);
    TStatusPanelStyle Style() const { return fStyle; }
    void SetStyle(TStatusPanelStyle Value);

private:
    TStatusBar& fOwner;
    int32_t fWidth = 50;
    QString fText;
    TStatusPanelStyle fStyle = psText;
};
