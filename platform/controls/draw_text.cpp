/*
 * Draws or measures text by translating the DT_ flags into Qt's alignment and text flags.
 * DrawTextRect then either measures with the painter's font and writes the extent to R, or draws
 * and leaves R unchanged.
 */
#include "platform/controls/draw_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

int QtFlags(uint32_t Format)
{
    int flags = Qt::TextSingleLine;
    if (Format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (Format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical placement applies to single lines only, as the platform's call has it.
    if ((Format & DT_SINGLELINE) && (Format & DT_VCENTER))
        flags |= Qt::AlignVCenter;
    else if ((Format & DT_SINGLELINE) && (Format & DT_BOTTOM))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    // Word wrapping needs the single-line flag gone, so DT_WORDBREAK has no effect together with
    // DT_SINGLELINE.
    if (!(Format & DT_SINGLELINE)) {
        flags &= ~Qt::TextSingleLine;
        if (Format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    // Qt then hides a single ampersand and underlines the character after it.
    if (!(Format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

} // namespace

int32_t DrawTextRect(QPainter& Painter, const QString& Text, TRect& R, uint32_t Format)
{
    if (!Painter.isActive())
        return 0;
    const int flags = QtFlags(Format);
    // A reversed rectangle becomes an empty one: Left 10 and Right 4 give width 0.
    const QRect box(R.Left, R.Top, std::max(0, R.Right - R.Left), std::max(0, R.Bottom - R.Top));
    if (Format & DT_CALCRECT) {
        const QFontMetrics metrics(Painter.font());
        // A text without lines still takes the height of one, as the platform measures it.
        const QRect need = metrics.boundingRect(QRect(box.left(), box.top(), box.width(), 0),
                                                flags & ~(Qt::AlignVCenter | Qt::AlignBottom), Text);
        const int32_t height = std::max(need.height(), metrics.height());
        // Word-broken text keeps R's right edge; other text sets it from its own width, so Left 10
        // and a width of 50 give Right 60.
        R.Right = (Format & DT_WORDBREAK) ? R.Right : R.Left + need.width();
        R.Bottom = R.Top + height;
        return height;
    }
    QRect drawn;
    Painter.drawText(box, flags, Text, &drawn);
    return drawn.height();
}
