/*
 * Paints a flat check box by drawing the classic glyph into a temporary image, copying its inside
 * to the canvas and framing it with a one-pixel line.
 */
#include "Libs/inspector/check_box.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/check_box_glyph.h"
#include "platform/graphics/system_colors.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPainter>
#include <algorithm>

namespace framework {

void DrawCheckBox(TCanvas& Canvas, const TRect& Rect, bool Checked, bool Pushed)
{
    constexpr int32_t kStrip = 20;
    const int32_t side = std::min(kStrip, Rect.Height());
    QPainter* painter = Canvas.Painter();
    // Below 3 pixels nothing would be left once the outer pixel is taken off each side.
    if (side < 3 || !painter)
        return;
    // A row 16 high gives side 16 and an offset of 2 from the left; a row 30 high gives side 20,
    // no left offset and 5 from the top.
    const int32_t left = Rect.Left + (kStrip - side) / 2;
    const int32_t top = Rect.Top + (Rect.Height() - side) / 2;

    // The indicator is drawn apart and copied without its outer pixel, the style's raised
    // border, which the flat look replaces by the frame.
    QImage glyph(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    glyph.fill(Qt::transparent);
    {
        TCanvas glyphCanvas(&glyph);
        TCheckBoxGlyphState state;
        state.Checked = Checked;
        state.Pressed = Pushed;
        DrawCheckBoxGlyph(glyphCanvas, Bounds(0, 0, side, side), state, TCheckBoxLook::Classic);
    }
    painter->save();
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(QPoint(left + 1, top + 1), glyph, QRect(1, 1, side - 2, side - 2));
    const uint32_t face = ColorToRGB(clBtnFace, QApplication::palette()); // 0x00BBGGRR
    painter->setPen(QPen(QColor(face & 0xFF, (face >> 8) & 0xFF, (face >> 16) & 0xFF), 1));
    painter->setBrush(Qt::NoBrush);
    // The half-pixel shift puts the pen on pixel centres, so the frame covers exactly the outer
    // pixels.
    painter->drawRect(QRectF(left + 0.5, top + 0.5, side - 1, side - 1));
    painter->restore();
}

} // namespace framework
