/*
 * Draws shapes, images and text through a QPainter that belongs either to a canvas or, for an
 * image or a recording, to the object itself. Setters record transform, clip and modes in TState;
 * a drawing call then gets its painter from Begin, which brings it up to date or returns null when
 * there is none. Clip, modes and hints are sent again after a change or when another object last
 * set up the canvas's painter, while the transform is set each time. Clips are stored in device
 * coordinates, so the setters for the transform need not touch them.
 */
#include "platform/graphics/graphics.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_convert.h"
#include "platform/graphics/text_measurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPicture>
#include <cmath>

namespace {

// Qt puts pixel centres at half coordinates, the layer at whole ones: shapes move by
// half a pixel on the device. Without anti-aliasing the offset is a little short of a
// half, so that an edge that falls exactly on a pixel centre leaves that pixel to the
// lower side (anti-aliased edges cover pixels by area and need no such rule).
constexpr double kPixelOffset = 0.5;
// A one-pixel line along y = 3.5 spans 3 to 4 and moves to 3.484375 to 4.484375: it holds the
// centre of row 3 (3.5) but not that of row 4 (4.5).
constexpr double kAliasedPixelOffset = 0.5 - 1.0 / 64;

// The pixels whose centres lie in a device rectangle (half-open).
QRect PixelRect(const QRectF& r)
{
    // Index of the first pixel whose centre is at or after the edge. Edges 2.5 and 5.5 give 2 and
    // 5, so the rectangle covers pixels 2, 3 and 4: a centre on the left edge counts, one on the
    // right edge does not.
    auto first = [](double edge) { return int(std::ceil(edge - 0.5)); };
    int left = first(r.left()), top = first(r.top());
    return QRect(left, top, std::max(first(r.right()) - left, 0), std::max(first(r.bottom()) - top, 0));
}

QPainterPath RectPath(const QRectF& r)
{
    QPainterPath path;
    path.addRect(r);
    return path;
}

QRectF Deflate(const QRectF& r, double by)
{
    // Taking more than half the width from both sides would turn the rectangle inside out; it
    // collapses to zero size instead.
    QRectF result = r.adjusted(by, by, -by, -by);
    if (result.width() < 0)
        result.setWidth(0);
    if (result.height() < 0)
        result.setHeight(0);
    return result;
}

bool IsInset(const TGPPen& pen)
{
    // A pen of width 0 has nothing to move inward and is stroked like a centred one.
    return pen.GetAlignment() == PenAlignmentInset && pen.GetWidth() > 0;
}

} // namespace

struct TGPGraphics::TState
{
    TCanvas* canvas = nullptr;
    // The same canvas, read as null once it is freed: a graphics object may outlive the
    // paint whose canvas it was made on, and must then not touch it.
    TWeakCanvas canvasAlive;
    // Set for images and metafiles; stays null for a canvas, whose painter is borrowed, and for a
    // null image.
    std::unique_ptr<QPainter> own;
    TGPMetafile* metafile = nullptr;

    QTransform world;
    // While this is false, clipIsRect, clipRect and clipPath may hold leftovers of an earlier clip
    // and mean nothing.
    bool hasClip = false;
    bool clipIsRect = false;
    QRectF clipRect;       // device coordinates, when clipIsRect
    QPainterPath clipPath; // device coordinates, otherwise
    TSmoothingMode smoothing = SmoothingModeDefault;
    TCompositingMode compositing = CompositingModeSourceOver;
    bool dirty = true; // the painter's clip and modes need setting

    enum class TPlacement { Geometry, Grid };

    QPainter* Painter() const
    {
        // Asked for afresh on each call rather than stored, so the answer follows the canvas's
        // current painter.
        if (canvas)
            return canvas->ActivePainter();
        return own && own->isActive() ? own.get() : nullptr;
    }

    double Offset() const { return AntiAlias() ? kPixelOffset : kAliasedPixelOffset; }

    // World to device for shapes.
    QTransform DeviceTransform() const
    {
        // In Qt's products the left factor applies first, so the offset is added in device pixels
        // and is not scaled: under a scale of 2 with anti-aliasing, x = 3 lands on 6.5, not 7.
        return world * QTransform::fromTranslate(Offset(), Offset());
    }

    // World to device for clip areas, which cover the pixels whose centres they hold.
    QTransform ClipTransform() const
    {
        // The offset is a full half whatever the smoothing mode, so a stored clip stays valid when
        // that mode changes. A clip from x = 3 to 6 becomes 3.5 to 6.5, and PixelRect picks pixels
        // 3, 4 and 5.
        return world * QTransform::fromTranslate(kPixelOffset, kPixelOffset);
    }

    bool AntiAlias() const
    {
        return smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeHighQuality;
    }

    QPainterPath ClipAsPath() const
    {
        if (!hasClip)
            return RectPath(InfiniteRect());
        return clipIsRect ? RectPath(clipRect) : clipPath;
    }

    void CombineClip(const QPainterPath& area, TCombineMode mode)
    {
        // No clip stands for the whole plane, and a union with the plane is still the plane.
        if (!hasClip && mode == CombineModeUnion)
            return;
        // Both operands are in device coordinates. The result is kept as a path even if it happens
        // to be a rectangle, so later rectangle intersections take this way too until a replace or
        // a reset.
        clipPath = CombinePaths(ClipAsPath(), area, mode);
        hasClip = true;
        clipIsRect = false;
        dirty = true;
    }

    void CombineClip(const QRectF& area, TCombineMode mode)
    {
        // Intersecting the whole plane with the area gives the area itself. Testing hasClip here,
        // before clipIsRect is looked at, matters because ResetClip leaves clipIsRect as it was.
        if (mode == CombineModeReplace || (mode == CombineModeIntersect && !hasClip)) {
            clipRect = area;
        } else if (mode == CombineModeIntersect && clipIsRect) {
            // Rectangles that do not overlap leave an empty clipRect with hasClip still true,
            // which is a clip that admits nothing, not the absence of a clip.
            clipRect = clipRect.intersected(area);
        } else {
            // The path overload sets the flags itself, or leaves them alone for a union without a
            // clip, hence the return.
            CombineClip(RectPath(area), mode);
            return;
        }
        hasClip = true;
        clipIsRect = true;
        dirty = true;
    }

    // The painter with this object's state, its transform set for shapes (Geometry)
    // or for images and text (Grid). Null when there is nothing to draw on.
    QPainter* Begin(const void* self, TPlacement placement)
    {
        QPainter* p = Painter();
        if (!p)
            return nullptr;
        // Several graphics objects may share one canvas painter. The owner mark tells whether this
        // object was the last to set it up; the object's own painter is shared with no other
        // graphics object.
        bool kept = canvas ? canvas->fStateOwner == self : true;
        if (dirty || !kept) {
            // Qt reads clip areas in the painter's current coordinates, so the transform must be
            // the identity while the device-space clip is set.
            p->resetTransform();
            if (!hasClip)
                p->setClipping(false);
            else if (clipIsRect)
                p->setClipRect(PixelRect(clipRect));
            else
                p->setClipPath(clipPath);
            p->setRenderHint(QPainter::Antialiasing, AntiAlias());
            p->setRenderHint(QPainter::SmoothPixmapTransform, true);
            p->setRenderHint(QPainter::TextAntialiasing, true);
            p->setCompositionMode(compositing == CompositingModeSourceCopy ? QPainter::CompositionMode_Source
                                                                           : QPainter::CompositionMode_SourceOver);
            p->setOpacity(1);
            p->setLayoutDirection(Qt::LeftToRight);
            dirty = false;
            if (canvas)
                canvas->fStateOwner = self;
        }
        // Done on every call: the transform setters do not raise dirty, and consecutive calls may
        // need different placements.
        p->setWorldTransform(placement == TPlacement::Geometry ? DeviceTransform() : world);
        return p;
    }

    // The painter for a fill with the brush; null (and the status) when it cannot be done.
    QPainter* BeginFill(const void* self, const TGPBrush& brush, TGPStatus& status)
    {
        // Checked before Begin, so a bad brush is reported as InvalidParameter even when there is
        // no painter either.
        if (brush.GetLastStatus() != TGPStatus::Ok) {
            status = TGPStatus::InvalidParameter;
            return nullptr;
        }
        QPainter* p = Begin(self, TPlacement::Geometry);
        status = p ? TGPStatus::Ok : TGPStatus::WrongState;
        return p;
    }

    TGPStatus FillArea(const void* self, const TGPBrush& brush, const QPainterPath& area)
    {
        TGPStatus status = TGPStatus::Ok;
        if (QPainter* p = BeginFill(self, brush, status))
            p->fillPath(area, PatternBrush(brush));
        return status;
    }

    // The outline of a rectangle or an ellipse; an inset pen strokes it inside.
    TGPStatus StrokeBox(const void* self, const TGPPen& pen, const TGPRectF& box, bool ellipse)
    {
        // Only negative sizes are refused; a box of zero width or height is still stroked.
        if (box.Width < 0 || box.Height < 0)
            return TGPStatus::InvalidParameter;
        QPainter* p = Begin(self, TPlacement::Geometry);
        if (!p)
            return TGPStatus::WrongState;
        QRectF r = QtRect(box);
        // A 4-pixel pen on a box from 0 to 10 is drawn along 2 to 8, so its stroke covers exactly
        // 0 to 10.
        if (IsInset(pen))
            r = Deflate(r, pen.GetWidth() / 2.0);
        p->setPen(QtPen(pen));
        p->setBrush(Qt::NoBrush);
        if (ellipse)
            p->drawEllipse(r);
        else
            p->drawRect(r);
        return TGPStatus::Ok;
    }

    // Texture and gradient patterns are placed on the pixel grid, not moved with shapes.
    QBrush PatternBrush(const TGPBrush& brush) const
    {
        QBrush q = QtBrush(brush);
        if (brush.GetType() != BrushTypeSolidColor) {
            bool invertible = false;
            QTransform inverse = world.inverted(&invertible);
            // The painter will apply world and then the offset to the brush as well. Going through
            // world, stepping back by the offset and undoing world cancels just that offset: with
            // a translation of 10 and offset 0.5, the texture's origin goes 10, 9.5, back through
            // the inverse to -0.5, and is painted at 10. A world without an inverse leaves the
            // brush as it is.
            if (invertible)
                q.setTransform(q.transform() * world * QTransform::fromTranslate(-Offset(), -Offset()) *
                               inverse);
        }
        return q;
    }
};

TGPGraphics::TGPGraphics(TCanvas& canvas) : d(std::make_unique<TState>())
{
    d->canvas = &canvas;
    d->canvasAlive = &canvas;
}

TGPGraphics::TGPGraphics(QImage& image) : d(std::make_unique<TState>())
{
    // With no painter, drawing calls with valid arguments return WrongState. The image must
    // outlive this object, whose painter stays open on it until destruction.
    if (!image.isNull())
        d->own = std::make_unique<QPainter>(&image);
}

TGPGraphics::TGPGraphics(TGPBitmap& bitmap) : TGPGraphics(bitmap.Pixels())
{
}

TGPGraphics::TGPGraphics(TGPMetafile& metafile) : d(std::make_unique<TState>())
{
    d->metafile = &metafile;
    // The recording has to begin before the painter is opened on fPicture. The metafile must
    // outlive this object, because the destructor calls it again.
    metafile.BeginRecording();
    d->own = std::make_unique<QPainter>(metafile.fPicture.get());
}

TGPGraphics::~TGPGraphics()
{
    // The painter must finish writing the picture before the metafile closes its recording.
    if (d->own)
        d->own->end();
    if (d->metafile)
        d->metafile->EndRecording();
    // Clearing the mark keeps a later object created at the same address from passing for the
    // owner and skipping its own setup.
    if (TCanvas* canvas = d->canvasAlive.get(); canvas && canvas->fStateOwner == this)
        canvas->fStateOwner = nullptr;
}

TGPStatus TGPGraphics::GetLastStatus() const
{
    // Tells whether there is a painter at this moment; failures of earlier drawing calls are not
    // remembered.
    return d->Painter() ? TGPStatus::Ok : TGPStatus::WrongState;
}

void TGPGraphics::SetSmoothingMode(TSmoothingMode mode)
{
    if (mode != d->smoothing) {
        // The mode decides both the render hint, which needs dirty, and the offset, which Begin
        // reads afresh on each call.
        d->smoothing = mode;
        d->dirty = true;
    }
}

TSmoothingMode TGPGraphics::GetSmoothingMode() const
{
    return d->smoothing;
}

void TGPGraphics::SetCompositingMode(TCompositingMode mode)
{
    if (mode != d->compositing) {
        d->compositing = mode;
        d->dirty = true;
    }
}

TCompositingMode TGPGraphics::GetCompositingMode() const
{
    return d->compositing;
}

void TGPGraphics::ResetTransform()
{
    // No dirty flag is needed, since Begin sends the transform every time.
    d->world.reset();
}

void TGPGraphics::SetTransform(const TGPMatrix& matrix)
{
    d->world = QtTransform(matrix);
}

TGPMatrix TGPGraphics::GetTransform() const
{
    return FromQtTransform(d->world);
}

void TGPGraphics::TranslateTransform(float dx, float dy, TMatrixOrder order)
{
    TGPMatrix m;
    m.Translate(dx, dy);
    MultiplyTransform(m, order);
}

void TGPGraphics::ScaleTransform(float sx, float sy, TMatrixOrder order)
{
    TGPMatrix m;
    m.Scale(sx, sy);
    MultiplyTransform(m, order);
}

void TGPGraphics::RotateTransform(float angle, TMatrixOrder order)
{
    TGPMatrix m;
    m.Rotate(angle);
    MultiplyTransform(m, order);
}

void TGPGraphics::MultiplyTransform(const TGPMatrix& matrix, TMatrixOrder order)
{
    QTransform t = QtTransform(matrix);
    // With world a scale of 2 and a translation of 10, x = 1 becomes (1 + 10) x 2 = 22 when
    // prepended and 1 x 2 + 10 = 12 when appended.
    d->world = order == MatrixOrderPrepend ? t * d->world : d->world * t;
}

void TGPGraphics::SetClip(const TGPRectF& rect, TCombineMode mode)
{
    QTransform t = d->ClipTransform();
    // Up to scaling, a rectangle maps to a rectangle and can use the cheaper rectangle clip; under
    // rotation or shear it has to become a path. Normalizing turns negative sizes into positive
    // ones, which PixelRect would otherwise take as empty.
    if (t.type() <= QTransform::TxScale)
        d->CombineClip(t.mapRect(QtRect(rect)).normalized(), mode);
    else
        d->CombineClip(t.map(RectPath(QtRect(rect))), mode);
}

void TGPGraphics::SetClip(const TGPGraphicsPath& path, TCombineMode mode)
{
    d->CombineClip(d->ClipTransform().map(path.QtPath()), mode);
}

void TGPGraphics::SetClip(const TGPRegion& region, TCombineMode mode)
{
    if (region.IsInfinite()) {
        // An infinite region replaces or joins any clip to give no clip at all, and intersecting
        // with it changes nothing. The remaining modes, xor and exclude, need a real area, and the
        // plane is used without mapping.
        if (mode == CombineModeReplace || mode == CombineModeUnion)
            ResetClip();
        else if (mode != CombineModeIntersect)
            d->CombineClip(RectPath(InfiniteRect()), mode);
        return;
    }
    d->CombineClip(d->ClipTransform().map(region.QtPath()), mode);
}

void TGPGraphics::ResetClip()
{
    if (d->hasClip) {
        // The old clip data stays behind; readers must check hasClip first.
        d->hasClip = false;
        d->dirty = true;
    }
}

TGPRegion TGPGraphics::GetClip() const
{
    if (!d->hasClip)
        return TGPRegion();
    // The device-space clip is returned in the world coordinates of the transform in force now,
    // which need not be the one it was set under.
    return TGPRegion::FromQtPath(d->ClipTransform().inverted().map(d->ClipAsPath()));
}

TGPRectF TGPGraphics::GetClipBounds() const
{
    if (!d->hasClip)
        return FromQtRect(InfiniteRect());
    QRectF bounds = d->clipIsRect ? d->clipRect : d->clipPath.boundingRect();
    // Under a rotation this is the box around a turned box, so it can be larger than the clip.
    return FromQtRect(d->ClipTransform().inverted().mapRect(bounds));
}

bool TGPGraphics::IsClipEmpty() const
{
    if (!d->hasClip)
        return false;
    // A rectangle counts as empty when it holds no pixel centre: device edges 3.6 and 4.4 both
    // give pixel 4, hence width 0. A path is judged by its bounding box alone.
    return d->clipIsRect ? PixelRect(d->clipRect).isEmpty() : d->clipPath.boundingRect().isEmpty();
}

TGPStatus TGPGraphics::Clear(TGPColor color)
{
    QPainter* p = d->Begin(this, TState::TPlacement::Grid);
    if (!p)
        return TGPStatus::WrongState;
    // Begin has already set the clip in device space, so dropping the transform lets the fill
    // address the surface's own pixels without moving the clip.
    p->resetTransform();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(0, 0, p->device()->width(), p->device()->height()), QtColor(color));
    // Put back by hand because Begin would not resend the mode while dirty is false. The transform
    // needs no such care.
    p->setCompositionMode(d->compositing == CompositingModeSourceCopy ? QPainter::CompositionMode_Source
                                                                      : QPainter::CompositionMode_SourceOver);
    return TGPStatus::Ok;
}

TGPStatus TGPGraphics::DrawLine(const TGPPen& pen, float x1, float y1, float x2, float y2)
{
    QPainter* p = d->Begin(this, TState::TPlacement::Geometry);
    if (!p)
        return TGPStatus::WrongState;
    p->setPen(QtPen(pen));
    p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    return TGPStatus::Ok;
}

TGPStatus TGPGraphics::DrawRectangle(const TGPPen& pen, const TGPRectF& rect)
{
    return d->StrokeBox(this, pen, rect, false);
}

TGPStatus TGPGraphics::FillRectangle(const TGPBrush& brush, const TGPRectF& rect)
{
    TGPStatus status = TGPStatus::Ok;
    if (QPainter* p = d->BeginFill(this, brush, status))
        p->fillRect(QtRect(rect), d->PatternBrush(brush));
    return status;
}

TGPStatus TGPGraphics::DrawEllipse(const TGPPen& pen, const TGPRectF& rect)
{
    return d->StrokeBox(this, pen, rect, true);
}

TGPStatus TGPGraphics::FillEllipse(const TGPBrush& brush, const TGPRectF& rect)
{
    QPainterPath ellipse;
    ellipse.addEllipse(QtRect(rect));
    return d->FillArea(this, brush, ellipse);
}

TGPStatus TGPGraphics::DrawArc(const TGPPen& pen, const TGPRectF& rect, float startAngle, float sweepAngle)
{
    if (rect.IsEmptyArea())
        return TGPStatus::InvalidParameter;
    QPainter* p = d->Begin(this, TState::TPlacement::Geometry);
    if (!p)
        return TGPStatus::WrongState;
    // An empty sweep succeeds without drawing, but only after the rectangle and the painter have
    // been checked.
    if (sweepAngle == 0)
        return TGPStatus::Ok;
    QPainterPath arc;
    AddClockwiseArc(arc, QtRect(rect), startAngle, sweepAngle, false);
    p->strokePath(arc, QtPen(pen));
    return TGPStatus::Ok;
}

TGPStatus TGPGraphics::DrawPath(const TGPPen& pen, const TGPGraphicsPath& path)
{
    QPainter* p = d->Begin(this, TState::TPlacement::Geometry);
    if (!p)
        return TGPStatus::WrongState;
    const QPainterPath& outline = path.QtPath();
    QPen q = QtPen(pen);
    // An open figure has no inside to keep the stroke in, so one open figure makes the whole path
    // stroke centred.
    if (!IsInset(pen) || !path.AllFiguresClosed()) {
        p->strokePath(outline, q);
        return TGPStatus::Ok;
    }
    // Inside closed figures: a stroke twice as wide, cut to the figures' area.
    QPainterPathStroker stroker;
    stroker.setWidth(2.0 * pen.GetWidth());
    stroker.setCapStyle(q.capStyle());
    stroker.setJoinStyle(q.joinStyle());
    // Qt measures the miter limit and dash lengths in pen widths. As the stroker is twice as wide,
    // both are halved to keep their size in pixels: a dash of 4 with width 3 is 12 pixels, as is 2
    // with width 6.
    stroker.setMiterLimit(q.miterLimit() / 2);
    if (q.style() == Qt::CustomDashLine) {
        QList<qreal> pattern = q.dashPattern();
        for (qreal& length : pattern)
            length /= 2;
        stroker.setDashPattern(pattern);
    }
    // The wide stroke lies half outside the outline; the intersection removes that half and leaves
    // one pen width inside.
    p->fillPath(stroker.createStroke(outline).intersected(outline), q.brush());
    return TGPStatus::Ok;
}

TGPStatus TGPGraphics::FillPath(const TGPBrush& brush, const TGPGraphicsPath& path)
{
    return d->FillArea(this, brush, path.QtPath());
}

TGPStatus TGPGraphics::FillRegion(const TGPBrush& brush, const TGPRegion& region)
{
    return d->FillArea(this, brush, region.QtPath());
}

TGPStatus TGPGraphics::DrawImage(const TGPImage& image, float x, float y)
{
    return DrawImage(image, {x, y, float(image.GetWidth()), float(image.GetHeight())});
}

TGPStatus TGPGraphics::DrawImage(const TGPImage& image, const TGPRectF& dest)
{
    return DrawImage(image, dest, {0, 0, float(image.GetWidth()), float(image.GetHeight())});
}

TGPStatus TGPGraphics::DrawImage(const TGPImage& image, const TGPRectF& dest, const TGPRectF& source)
{
    if (image.GetLastStatus() != TGPStatus::Ok)
        return TGPStatus::InvalidParameter;
    QPainter* p = d->Begin(this, TState::TPlacement::Grid);
    if (!p)
        return TGPStatus::WrongState;
    p->drawImage(QtRect(dest), image.Image(), QtRect(source));
    return TGPStatus::Ok;
}

TGPStatus TGPGraphics::DrawImage(const TGPMetafile& metafile, const TGPRectF& dest)
{
    // A picture still being recorded is refused, and the size tests keep the divisions below away
    // from zero.
    if (metafile.IsRecording() || metafile.GetWidth() <= 0 || metafile.GetHeight() <= 0)
        return TGPStatus::InvalidParameter;
    QPainter* p = d->Begin(this, TState::TPlacement::Grid);
    if (!p)
        return TGPStatus::WrongState;
    // Playing a picture scales it by the device's resolution over the picture's;
    // the stretch takes that out again.
    const QPicture& picture = metafile.Picture();
    QPaintDevice* device = p->device();
    // A frame 100 wide shown at 200, from a 96 dpi picture on a 192 dpi device, gives 2 x 96 / 192
    // = 1; playing then enlarges it by 192 / 96 = 2, reaching 200.
    double sx = dest.Width / metafile.GetWidth() * picture.logicalDpiX() / device->logicalDpiX();
    double sy = dest.Height / metafile.GetHeight() * picture.logicalDpiY() / device->logicalDpiY();
    // Translating first keeps dest.X and dest.Y out of the scaling, since each painter operation
    // applies before the earlier ones.
    p->translate(dest.X, dest.Y);
    p->scale(sx, sy);
    p->drawPicture(0, 0, picture);
    d->dirty = true; // playing may leave its own state behind
    return TGPStatus::Ok;
}

TGPStatus TGPGraphics::DrawString(const QString& text, const TGPFont& font, const TGPRectF& layoutRect,
                                  const TGPStringFormat* format, const TGPBrush& brush)
{
    if (font.GetLastStatus() != TGPStatus::Ok || brush.GetLastStatus() != TGPStatus::Ok)
        return TGPStatus::InvalidParameter;
    QPainter* p = d->Begin(this, TState::TPlacement::Grid);
    if (!p)
        return TGPStatus::WrongState;
    if (text.isEmpty())
        return TGPStatus::Ok;
    int32_t flags = format ? format->GetFormatFlags() : 0;
    bool rtl = (flags & StringFormatFlagsDirectionRightToLeft) != 0;
    TStringAlignment alignment = format ? format->GetAlignment() : StringAlignmentNear;
    TStringAlignment lineAlignment = format ? format->GetLineAlignment() : StringAlignmentNear;

    QFontMetricsF fm(font.QtFont());
    // The width comes from the Qt font being drawn, whereas MeasureString asks the text measurer.
    double width = fm.horizontalAdvance(text);
    double lineHeight = fm.lineSpacing();
    const TGPRectF& r = layoutRect;
    double x = r.X;
    // Near and far swap sides for right-to-left text: near then ends at the right edge and far
    // starts at the left. In a box from 10 to 110, text 40 wide starts at 40 when centred and at
    // 70 when set to the right.
    if (alignment == StringAlignmentCenter)
        x = r.X + (r.Width - width) / 2;
    else if ((alignment == StringAlignmentFar) != rtl)
        x = r.GetRight() - width;
    double top = r.Y;
    if (lineAlignment == StringAlignmentCenter)
        top = r.Y + (r.Height - lineHeight) / 2;
    else if (lineAlignment == StringAlignmentFar)
        top = r.GetBottom() - lineHeight;

    // A layout rectangle without area serves as an anchor point; clipping to it would hide the
    // text.
    bool clip = !(flags & StringFormatFlagsNoClip) && !r.IsEmptyArea();
    if (clip) {
        // Saving lets the restore below bring back this object's own clip, which Begin would not
        // resend while dirty is false.
        p->save();
        p->setClipRect(QtRect(r), Qt::IntersectClip);
    }
    p->setFont(font.QtFont());
    p->setPen(QPen(d->PatternBrush(brush), 0));
    p->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // Qt takes the point as the start of the baseline, so the ascent is added to the top of the
    // line.
    p->drawText(QPointF(x, top + fm.ascent()), text);
    p->setLayoutDirection(Qt::LeftToRight);
    if (clip)
        p->restore();
    return TGPStatus::Ok;
}

TGPRectF TGPGraphics::MeasureString(const QString& text, const TGPFont& font, TGPPointF origin,
                                    const TGPStringFormat* format) const
{
    if (font.GetLastStatus() != TGPStatus::Ok)
        return {origin.X, origin.Y, 0, 0};
    QString measured = text;
    // Without a format trailing white space is left out too. Text made only of spaces then has
    // width 0 but keeps the height of a line.
    if (!format || !(format->GetFormatFlags() & StringFormatFlagsMeasureTrailingSpaces)) {
        qsizetype end = measured.size();
        while (end > 0 && measured.at(end - 1).isSpace())
            --end;
        measured.truncate(end);
    }
    float width = measured.isEmpty() ? 0 : TextMeasurer()->TextWidth(measured, font);
    return {origin.X, origin.Y, width, font.GetHeight()};
}
