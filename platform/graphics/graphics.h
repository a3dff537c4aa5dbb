#pragma once

#include "platform/graphics/brush.h"
#include "platform/graphics/font.h"
#include "platform/graphics/gp_types.h"
#include "platform/graphics/image.h"
#include "platform/graphics/matrix.h"
#include "platform/graphics/path.h"
#include "platform/graphics/pen.h"
#include "platform/graphics/region.h"
#include "platform/graphics/string_format.h"

#include <QString>
#include <memory>

class QImage;
class TCanvas;

// The graphics object: draws shapes, images and text on a canvas, a bitmap or a
// recorded picture, with its own transform, clip, smoothing and compositing mode.
//
// Conventions kept here so that callers' arithmetic holds:
// - pixel centres lie on whole coordinates: a fill of (x - 0.5, y - 0.5, w, h) with
//   whole x, y, w, h covers exactly the pixels x .. x + w - 1 and y .. y + h - 1, and a
//   one-pixel line along y = k covers row k; without anti-aliasing, an edge that
//   falls exactly on a pixel centre leaves that pixel to the lower side, so a
//   one-pixel line along y = k + 0.5 covers row k;
// - angles are degrees clockwise (the y axis points down); operations on the
//   transform prepend unless told otherwise;
// - pens have flat caps and miter joins unless set otherwise; an inset pen strokes
//   rectangles, ellipses and closed paths inside their outline;
// - images and text are placed on the pixel grid: image pixel (0, 0) drawn at a whole
//   (x, y) lands on pixel (x, y), and so does texel (0, 0) of a texture brush whose
//   origin is (x, y);
// - text is laid out on one line, never wrapped, measured with trailing spaces when
//   the format asks for it.
// A clip is kept in device space: it stays where it was set when the transform changes.
// Drawing operations return TGPStatus::InvalidParameter for degenerate input and TGPStatus::WrongState when
// there is nothing to draw on; nothing raises.
class TGPGraphics
{
public:
    explicit TGPGraphics(TCanvas& canvas);
    explicit TGPGraphics(QImage& image);
    explicit TGPGraphics(TGPBitmap& bitmap);
    // Records into the metafile (starting a new recording) until destroyed.
    explicit TGPGraphics(TGPMetafile& metafile);
    ~TGPGraphics();
    TGPGraphics(const TGPGraphics&) = delete;
    TGPGraphics& operator=(const TGPGraphics&) = delete;

    TGPStatus GetLastStatus() const;

    void SetSmoothingMode(TSmoothingMode mode);
    TSmoothingMode GetSmoothingMode() const;
    void SetCompositingMode(TCompositingMode mode);
    TCompositingMode GetCompositingMode() const;

    void ResetTransform();
    void SetTransform(const TGPMatrix& matrix);
    TGPMatrix GetTransform() const;
    void TranslateTransform(float dx, float dy, TMatrixOrder order = MatrixOrderPrepend);
    void ScaleTransform(float sx, float sy, TMatrixOrder order = MatrixOrderPrepend);
    void RotateTransform(float angle, TMatrixOrder order = MatrixOrderPrepend);
    void MultiplyTransform(const TGPMatrix& matrix, TMatrixOrder order = MatrixOrderPrepend);

    // Areas are given in world coordinates of the current transform.
    void SetClip(const TGPRectF& rect, TCombineMode mode = CombineModeReplace);
    void SetClip(const TGPGraphicsPath& path, TCombineMode mode = CombineModeReplace);
    void SetClip(const TGPRegion& region, TCombineMode mode = CombineModeReplace);
    void ResetClip();
    TGPRegion GetClip() const; // infinite when there is no clip
    TGPRectF GetClipBounds() const;
    bool IsClipEmpty() const;

    // Fills the whole surface (within the clip) with the colour, replacing what is there.
    TGPStatus Clear(TGPColor color);
    TGPStatus DrawLine(const TGPPen& pen, float x1, float y1, float x2, float y2);
    TGPStatus DrawRectangle(const TGPPen& pen, const TGPRectF& rect);
    TGPStatus FillRectangle(const TGPBrush& brush, const TGPRectF& rect);
    TGPStatus DrawEllipse(const TGPPen& pen, const TGPRectF& rect);
    TGPStatus FillEllipse(const TGPBrush& brush, const TGPRectF& rect);
    TGPStatus DrawArc(const TGPPen& pen, const TGPRectF& rect, float startAngle, float sweepAngle);
    TGPStatus DrawPath(const TGPPen& pen, const TGPGraphicsPath& path);
    TGPStatus FillPath(const TGPBrush& brush, const TGPGraphicsPath& path);
    TGPStatus FillRegion(const TGPBrush& brush, const TGPRegion& region);

    TGPStatus DrawImage(const TGPImage& image, float x, float y);
    TGPStatus DrawImage(const TGPImage& image, const TGPRectF& dest);
    TGPStatus DrawImage(const TGPImage& image, const TGPRectF& dest, const TGPRectF& source);
    // The picture's frame stretched over dest.
    TGPStatus DrawImage(const TGPMetafile& metafile, const TGPRectF& dest);

    TGPStatus DrawString(const QString& text, const TGPFont& font, const TGPRectF& layoutRect,
                         const TGPStringFormat* format, const TGPBrush& brush);
    // The box of the text placed at origin: its advance (through the current text
    // measurer) by the font's line spacing.
    TGPRectF MeasureString(const QString& text, const TGPFont& font, TGPPointF origin,
                           const TGPStringFormat* format) const;

private:
    struct TState;
    std::unique_ptr<TState> d;
};
