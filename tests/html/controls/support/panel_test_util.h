#pragma once

#include "html/controls/panel/ht_panel.h"
#include "platform/graphics/text_measurer.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>

// A panel of 300 x 200 shown offscreen, with text measured by the fixed-metric measurer
// (a 16 px font: every character 8 px wide, lines 20 px high).
struct TShownPanel
{
    explicit TShownPanel(THtScrollbar Vertical = hsbAuto, THtScrollbar Horizontal = hsbNone)
    {
        Panel.resize(300, 200);
        Panel.SetVerticalScrollBar(Vertical);
        Panel.SetHorizontalScrollBar(Horizontal);
        Panel.show();
    }

    // Builds the document from Html and paints it once.
    void Show(const QString& Html)
    {
        Panel.HTML().SetText(Html);
        Grab();
    }
    QImage Grab() { return Panel.Viewport()->grab().toImage(); }
    QRgb PixelAt(int X, int Y) { return Grab().pixel(X, Y) & 0xFFFFFF; }

    TScrollInfo VInfo() const { return Panel.GetScrollInfo(true); }
    TScrollInfo HInfo() const { return Panel.GetScrollInfo(false); }

    // A wheel turn over the client area.
    void Wheel(int Delta)
    {
        const QPoint local(50, 50);
        QWheelEvent event(QPointF(local), QPointF(Panel.Viewport()->mapToGlobal(local)), QPoint(), QPoint(0, Delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Panel.Viewport(), &event);
    }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    THtPanel Panel;
};

// A block of the given height in document pixels.
inline QString TallPage(int Height, int Width = 0)
{
    const QString width = Width ? QStringLiteral("width:%1px;").arg(Width) : QString();
    return QStringLiteral("<div id=tall style=\"%1height:%2px;background:#00ff00\"></div>").arg(width).arg(Height);
}
