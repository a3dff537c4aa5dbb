// The inspector's picture: rows, captions, grid lines, expand boxes, the border, and the
// hint of a value that does not fit its cell.
#include "Libs/inspector/nodescope.h"

#include "Libs/inspector/inplace_edit.h"
#include "html/engine/document/document.h"
#include "html/engine/style/element_style.h"
#include "platform/controls/hint_window.h"
#include "platform/graphics/canvas.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace framework {

namespace {

QColor QColorOf(uint32_t BGR)
{
    // Red is in the low byte, so 0x800000 becomes (0, 0, 128), a dark blue.
    return QColor(int(BGR & 0xFF), int((BGR >> 8) & 0xFF), int((BGR >> 16) & 0xFF));
}

// Each component moved Percent per cent of the way towards white.
uint32_t Lighten(uint32_t BGR, int32_t Percent)
{
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t c = int32_t((BGR >> shift) & 0xFF);
        // A component of 128 lightened by 50 per cent becomes 128 + 127 * 50 / 100 = 191; 255
        // stays as it is, so no component can spill into the next one.
        result |= uint32_t(c + (255 - c) * Percent / 100) << shift;
    }
    return result;
}

// Each component reduced by Percent per cent.
uint32_t Darken(uint32_t BGR, int32_t Percent)
{
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t c = int32_t((BGR >> shift) & 0xFF);
        result |= uint32_t(c - c * Percent / 100) << shift;
    }
    return result;
}

// The grid's tone: each component reduced by up to 6.
uint32_t GridTone(uint32_t BGR)
{
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t c = int32_t((BGR >> shift) & 0xFF);
        // Taking at most c keeps dark components from wrapping below zero: 240 becomes 234, but 3
        // becomes 0.
        result |= uint32_t(c - std::min(c, 6)) << shift;
    }
    return result;
}

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kExpandBox = 0xFA9090;
// What GetPropColor returns for a row without a colour of its own; PaintName then uses the window
// text colour.
constexpr TColor kNoColor = 0x1FFFFFFF;

// A line from (X1, Y1) to (X2, Y2), the end point left out as the platform draws lines.
void Line(QPainter& P, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    if (X1 == X2 && Y1 == Y2)
        return;
    // QPainter::drawLine paints both end points, so the end is pulled back by one pixel in the
    // direction of the line: from 0 to 10 paints 0 to 9, and from 10 to 0 paints 10 to 1.
    const int32_t ex = X2 == X1 ? X2 : X2 - (X2 > X1 ? 1 : -1);
    const int32_t ey = Y2 == Y1 ? Y2 : Y2 - (Y2 > Y1 ? 1 : -1);
    P.drawLine(X1, Y1, ex, ey);
}

QRect QRectOf(const TRect& R)
{
    return QRect(R.Left, R.Top, R.Width(), R.Height());
}

} // namespace

void TNodescope::Paint()
{
    TCanvas* canvas = Canvas();
    QPainter* painter = canvas ? canvas->Painter() : nullptr;
    if (!painter)
        return;
    QPainter& p = *painter;
    // Keeps the one-pixel grid lines sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    const uint32_t background = RGBOf(Color());
    const QColor grid = QColorOf(GridTone(background));
    const int32_t width = ClientWidth();
    const QRect clip = PaintClipRect();
    const bool enabled = isEnabled();

    // Stays -1 when there are no rows; the fill below the rows then starts at the top.
    int32_t last = -1;
    if (FRowHeight > 0 && FPropCount > 0) {
        // Only rows the clip touches are painted: with rows of 22 and TopRow 3, a clip starting at
        // 45 begins with row 5.
        const int32_t first = std::max(FTopRow + std::max(clip.top(), 0) / FRowHeight, 0);
        last = std::min(FTopRow + std::max(clip.bottom(), 0) / FRowHeight, FPropCount - 1);
        // The current row right below the painted ones comes along (its band reaches
        // above it).
        if (FCurrent == last + 1 && FCurrent < FPropCount)
            last = FCurrent;
        for (int32_t i = first; i <= last; ++i) {
            const PZEditor row = FEditors.GetEditor(i);
            if (!row)
                continue;
            const int32_t top = (i - FTopRow) * FRowHeight;
            const bool current = i == FCurrent && enabled;
            // A disabled inspector shows no selection colour. The colour, including what
            // OnDrawProperty makes of it, reaches only the caption cell; the value cell keeps the
            // background, while the font applies to both.
            TColor rowColor = current ? TColor(Lighten(RGBOf(FSelColor), 20)) : TColor(background);
            QFont rowFont = font();
            if (OnDrawProperty)
                OnDrawProperty(this, i, row->peEditor.get(), rowFont, rowColor);
            const bool group = IsGroup(i);
            p.fillRect(QRect(0, top, width, FRowHeight), QColorOf(background));
            PaintName(i, Rect(0, top, FVertLine, top + FRowHeight - 1), 2, rowColor, rowFont);
            // The current row's value is left to the editor lying over the cell. When the
            // inspector is disabled the editor is hidden, current is false and the value is drawn
            // here like any other.
            if (!group && !current) {
                // The row's editor may change the painter's state as it likes; since exceptions
                // are swallowed, the restore after the catch runs in either case.
                p.save();
                p.setFont(rowFont);
                p.setPen(QColorOf(RGBOf(FPropColor)));
                p.setBrush(QColorOf(background));
                // A row that fails to draw its value leaves the cell empty.
                try {
                    row->peEditor->PropDrawValue(*canvas, Rect(FVertLine + 2, top, width, top + FRowHeight - 1), false);
                } catch (...) {
                }
                p.restore();
            }
            p.setPen(grid);
            // A group caption runs across both columns, so it gets no divider. The white line
            // beside the grey one is why values start at FVertLine + 2.
            if (!group) {
                Line(p, FVertLine, top, FVertLine, top + FRowHeight);
                p.setPen(QColorOf(kWhite));
                Line(p, FVertLine + 1, top, FVertLine + 1, top + FRowHeight);
                p.setPen(grid);
            }
            // With groups the line starts at 10, leaving the caption gutter unbroken.
            Line(p, HasGroup ? 10 : 0, top + FRowHeight - 1, width, top + FRowHeight - 1);
        }
    }
    // Counts the rows from the top row to the last one painted: last 7 with TopRow 3 gives 5 rows,
    // 110 pixels at a height of 22. The max turns a last of -1 into 0 pixels.
    const int32_t below = FRowHeight > 0 ? (std::max(last, FTopRow - 1) - FTopRow + 1) * FRowHeight : 0;
    if (below < ClientHeight())
        p.fillRect(QRect(0, below, width, ClientHeight() - below), QColorOf(background));
    if (FCurrent >= 0 && !IsGroup(FCurrent))
        PlaceEditor(false);
    // Drawn last, since the row fills would cover it. drawRect paints one pixel more than the
    // given size, hence the - 1.
    if (FBorderStyle == bsSingle) {
        p.setPen(palette().color(QPalette::Dark));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, width - 1, ClientHeight() - 1);
    }
}

void TNodescope::PaintName(int32_t Index, const TRect& R, int32_t Indent, TColor RowColor, const QFont& Font)
{
    const PZEditor row = FEditors.GetEditor(Index);
    QPainter* painter = Canvas() ? Canvas()->Painter() : nullptr;
    if (!row || !painter)
        return;
    QPainter& p = *painter;
    const QString caption = row->peEditor->GetName();
    uint32_t textColor = RGBOf(clWindowText);
    // A colour from the row's editor takes precedence over the window text colour.
    if (const TColor own = row->peEditor->GetPropColor(); own != kNoColor)
        textColor = RGBOf(own);
    const int32_t gutter = HasGroup ? 10 : 0;
    const uint32_t selection = RGBOf(FSelColor);
    const uint32_t tone = Lighten(selection, 30);
    TRect rect = R;
    if (HasGroup) {
        // R ends above the grid line; the extra pixel carries the white gutter over it, so that it
        // joins up with the next row's.
        p.fillRect(QRect(R.Left, R.Top, 10, R.Height() + 1), QColorOf(kWhite));
        rect.Left += 10;
    }
    const int32_t rowBottom = R.Top + FRowHeight;
    // A caption takes the whole row including the value column, ignores RowColor and returns
    // early, without indentation or expand box.
    if (IsGroup(Index)) {
        p.fillRect(QRect(0, R.Top, ClientWidth(), FRowHeight), QColorOf(kWhite));
        QFont bold = Font;
        bold.setBold(true);
        p.save();
        p.setFont(bold);
        p.setPen(QColorOf(Darken(selection, 30)));
        p.drawText(QRect(10, R.Top + 2, ClientWidth() - 10, FRowHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   caption);
        p.setPen(QColorOf(tone));
        Line(p, 9, rowBottom - 1, ClientWidth(), rowBottom - 1);
        // The first row has nothing above it to be set off from, so it goes without the upper
        // line.
        if (Index > 0)
            Line(p, 9, R.Top, ClientWidth(), R.Top);
        p.restore();
        return;
    }
    const uint32_t rowColor = RGBOf(RowColor);
    if (Index == FCurrent) {
        // Runs from a tone halfway to white at the top to the row colour itself at the bottom.
        QLinearGradient gradient(0, rect.Top, 0, rect.Bottom);
        gradient.setColorAt(0, QColorOf(Lighten(rowColor, 50)));
        gradient.setColorAt(1, QColorOf(rowColor));
        p.fillRect(QRectOf(rect), gradient);
    } else {
        p.fillRect(QRectOf(rect), QColorOf(rowColor));
    }
    if (HasGroup) {
        p.setPen(QColorOf(tone));
        Line(p, 9, R.Top, 9, rowBottom);
    }
    // The 15 pixels leave room for the expand sign, also on rows without one, so captions of one
    // level line up. Level 2 with groups and Indent 2 gives 2 + 20 + 15 + 10 = 47.
    const int32_t textX = R.Left + Indent + row->peIdent * 10 + 15 + gutter;
    if (caption.contains(QLatin1Char('<'))) {
        DrawHtmlCaption(caption, Rect(textX, R.Top + 2, R.Right, R.Bottom), Font, textColor);
    } else {
        p.save();
        // Without the clip a long caption would run into the value column, as its text rectangle
        // is practically unlimited. Intersecting keeps any clip already set.
        p.setClipRect(QRectOf(rect), Qt::IntersectClip);
        p.setFont(Font);
        p.setPen(QColorOf(textColor));
        p.drawText(QRect(textX, R.Top + 2, 1 << 20, FRowHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   caption);
        p.restore();
    }
    if (row->peNode) {
        // Must agree with the hit test in MouseDown. At level 2 with groups x is 32 and the
        // horizontal stroke covers 33 to 41; a collapsed row gets the vertical stroke too, which
        // turns the minus into a plus.
        const int32_t x = Indent + row->peIdent * 10 + gutter;
        const int32_t boxTop = R.Top + (FRowHeight - 10) / 2;
        p.setPen(QColorOf(kExpandBox));
        Line(p, x + 1, boxTop + 5, x + 10, boxTop + 5);
        if (!row->peExpanded)
            Line(p, x + 5, boxTop + 1, x + 5, boxTop + 10);
    }
}

void TNodescope::DrawHtmlCaption(const QString& Caption, const TRect& R, const QFont& Font, uint32_t TextColor)
{
    TCanvas* canvas = Canvas();
    QPainter* painter = canvas ? canvas->Painter() : nullptr;
    if (!painter || R.IsEmpty())
        return;
    painter->save();
    painter->setClipRect(QRectOf(R), Qt::IntersectClip);
    // A caption that is no valid HTML draws what the engine makes of it, or nothing.
    try {
        THtDocument doc;
        doc.DoubleBuffered = false;
        // The document lives only for this call, so its repaint requests are dropped.
        doc.OnRepaint = [](TElement*) {};
        doc.Style()->FontName = Font.family();
        // QFontInfo gives the size in pixels even for a font set in points, for which
        // QFont::pixelSize is -1.
        doc.Style()->FontSize.SetMeasurePixels(QFontInfo(Font).pixelSize());
        doc.Style()->WhiteSpace = wsNowrap;
        // Red and blue change places and the alpha is set to opaque: 0x800000 becomes 0xFF000080.
        const uint32_t argb = 0xFF000000u | ((TextColor & 0xFF) << 16) | (TextColor & 0xFF00) | ((TextColor >> 16) & 0xFF);
        doc.Style()->SetTextColor(argb);
        doc.Parse(Caption);
        doc.Draw(canvas, R);
        doc.DestCanvas = nullptr;
    } catch (...) {
    }
    // Outside the try, so the painter's clip is undone even when parsing or drawing throws.
    painter->restore();
}

bool TNodescope::ShowValueHint(TPoint Pos)
{
    // Only the value column has these hints; false lets eventFilter hide a shown one and pass the
    // tooltip event on.
    if (FRowHeight <= 0 || Pos.X <= FVertLine)
        return false;
    const int32_t index = Pos.Y / FRowHeight + FTopRow;
    const PZEditor row = FEditors.GetEditor(index);
    if (!row || IsGroup(index))
        return false;
    const QString value = row->peEditor->GetValue();
    const TRect cell = ValueRect(index);
    const QFontMetrics metrics(font());
    // The cap keeps the addition of 4 within 32 bits for an enormous value.
    int32_t textWidth = int32_t(std::min<qsizetype>(metrics.horizontalAdvance(value), 1 << 30)) + 4;
    {
        // Measuring needs a canvas but no visible one, so a one-pixel image serves.
        // ListMeasureWidth may change textWidth, for rows whose display takes more or less room
        // than the plain text.
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        TCanvas measure(&scratch);
        if (QPainter* p = measure.Painter())
            p->setFont(font());
        row->peEditor->ListMeasureWidth(value, measure, textWidth);
        // The painter has to finish before the image it works on goes out of scope.
        measure.EndPaint();
    }
    const bool lineBreak = value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    // In a cell 115 pixels wide, text measuring up to 113 fits and gets no hint. A value with a
    // line break gets one whatever its width.
    if (textWidth < cell.Width() - 1 && !lineBreak)
        return false;
    THintInfo info;
    info.HintControl = this;
    info.CursorPos = Pos;
    info.CursorRect = cell;
    // ValueRect is in client coordinates, while the hint is a window placed on the screen.
    const QPoint at = Viewport()->mapToGlobal(QPoint(cell.Left - 1, cell.Top - 2));
    info.HintPos = TPoint{at.x(), at.y()};
    info.HintMaxWidth = 600;
    info.HintStr = value;
    // Of what the handler changes, the text, the width limit, the position and CursorRect take
    // effect; an emptied text cancels the hint.
    if (OnHint)
        OnHint(this, row->peEditor.get(), info);
    if (info.HintStr.isEmpty())
        return false;
    TRect hint = fValueHint->CalcHintRect(info.HintMaxWidth, info.HintStr);
    hint.Offset(info.HintPos.X, info.HintPos.Y);
    fValueHint->ActivateHint(hint, info.HintStr);
    // Kept in client coordinates because MouseMove tests the pointer against it. Taken from info
    // after OnHint, so a handler can widen or narrow the area in which the hint stays.
    fHintRect = info.CursorRect;
    return true;
}

void TNodescope::HideValueHint()
{
    if (fValueHint && fValueHint->isVisible())
        fValueHint->ReleaseHandle();
}

} // namespace framework
