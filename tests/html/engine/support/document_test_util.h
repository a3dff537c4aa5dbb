#pragma once

#include "html/engine/document/document.h"
#include "html/engine/document/document_queries.h"
#include "html/engine/support/element_test_util.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"

#include <QBuffer>
#include <QImage>
#include <functional>
#include <map>

// A box that paints its rectangle (attributes x, y, w, h in document pixels) in the
// colour of its "color" attribute (#rrggbb), in the pass of its "z" attribute only;
// OnDraw runs at every pass it paints in.
class TPaintedBox : public TElement
{
public:
    static THtmlNodeClass NodeClass() { return NodeClassOf<TPaintedBox>("TPaintedBox"); }

    int32_t Z() const { return GetAttr(u"z").toInt(); }

    void Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override
    {
        if (ZIndex != Z())
            return;
        if (OnDraw)
            OnDraw();
        TSurface& S = *Document()->Surface;
        const uint32_t color = 0xFF000000u | GetAttr(u"color").mid(1).toUInt(nullptr, 16);
        const float x = float(GetSurfaceLeft() + GetAttr(u"x").toInt());
        const float y = float(GetSurfaceTop() + GetAttr(u"y").toInt());
        S.G->FillRectangle(*S.GetBrush(color), TGPRectF{x - 0.5f, y - 0.5f, GetAttr(u"w").toFloat(),
                                                         GetAttr(u"h").toFloat()});
    }

    std::function<void()> OnDraw;
};

// An input whose value is its "value" attribute.
class TValueInput : public TElement, public IFormValueSource
{
public:
    static THtmlNodeClass NodeClass() { return NodeClassOf<TValueInput>("TValueInput"); }
    QString Value() const override { return GetAttr(u"value"); }
};

// A text run that reports its whole content as selected when the selection covers it.
class TSelectableRun : public TSharedStyleElement
{
public:
    static THtmlNodeClass NodeClass() { return NodeClassOf<TSelectableRun>("TSelectableRun"); }
    QString SelectedText() const override
    {
        const THtDocument* doc = Document();
        return doc && doc->Selection.InSelection(this) ? Content() : QString();
    }
};

// A document whose tree uses the test kinds: "box" is a painted box, "input" a value
// input and text a selectable run. Its root paints its children in every pass and
// records the passes.
class TTestDocument : public THtDocument
{
public:
    using THtDocument::Draw;

    THtmlNodeClass GetElementClass(const QString& Tag) override
    {
        if (Tag == u"box")
            return TPaintedBox::NodeClass();
        if (Tag == u"input")
            return TValueInput::NodeClass();
        if (Tag.isEmpty())
            return TSelectableRun::NodeClass();
        return THtDocument::GetElementClass(Tag);
    }

    void Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override
    {
        Passes.push_back(ZIndex);
        for (int32_t i = 0; i < Count(); ++i)
            Element(i)->Draw(Canvas, Flow, ZIndex);
    }

    // Files the z-indexes of the boxes, as the cascade does.
    void FileZIndexes()
    {
        for (TElement* e = NextElement(); e; e = e->NextElement())
            if (auto* box = dynamic_cast<TPaintedBox*>(e))
                fZList.Add(box->Z());
    }

    std::vector<int32_t> Passes;
};

// A white 32-bit picture.
inline QImage WhiteImage(int32_t w, int32_t h)
{
    QImage image = NewBitmapImage(w, h);
    image.fill(Qt::white);
    return image;
}

// Draws the document on the image at R.
inline void DrawOn(THtDocument& doc, QImage& image, const TRect& R)
{
    TCanvas canvas(&image);
    doc.Draw(&canvas, R);
}

// The colour of a pixel as 0xAARRGGBB.
inline uint32_t PixelAt(const QImage& image, int32_t x, int32_t y)
{
    return image.pixel(x, y);
}

// The bytes of a PNG file of a w x h picture in one colour.
inline QByteArray PngBytes(uint32_t color, int32_t w = 3, int32_t h = 2)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(color));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
