#pragma once

#include "html/engine/document/document.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/image.h"
#include "platform/graphics/text_measurer.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The pixels outside Band that carry ink: darker than white by more than PaperTolerance
// in any channel (a rasterized PDF page leaves a little grey at the edges of fills).
inline int32_t InkOutside(const QImage& Image, const TRect& Band, int32_t PaperTolerance = 0)
{
    const int32_t paper = 255 - PaperTolerance;
    int32_t n = 0;
    for (int32_t y = 0; y < Image.height(); ++y)
        for (int32_t x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            const bool inside = x >= Band.Left && x < Band.Right && y >= Band.Top && y < Band.Bottom;
            n += !inside && (qRed(p) < paper || qGreen(p) < paper || qBlue(p) < paper);
        }
    return n;
}

// The texts a recorded page draws, each with the point of its baseline start in the
// page's pixels, in the order drawn: what the paper shows, as the page was recorded (the
// printed text map names the runs, whose text may have changed since, as a page counter's
// does).
struct TDrawnText
{
    QString Text;
    QPointF At;
};
inline std::vector<TDrawnText> TextsDrawn(const QPicture& Picture, int32_t Width, int32_t Height)
{
    class TTextEngine final : public QPaintEngine
    {
    public:
        std::vector<TDrawnText> Texts;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& P, const QTextItem& Item) override
        {
            Texts.push_back({Item.text(), painter()->transform().map(P)});
        }
        Type type() const override { return User; }
    };
    class TTextDevice final : public QPaintDevice
    {
    public:
        TTextDevice(int32_t W, int32_t H) : fW(W), fH(H) {}
        QPaintEngine* paintEngine() const override { return &fEngine; }
        int metric(PaintDeviceMetric M) const override
        {
            switch (M) {
            case PdmWidth: return fW;
            case PdmHeight: return fH;
            case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
            default: return 0;
            }
        }
        mutable TTextEngine fEngine;

    private:
        int32_t fW, fH;
    };
    TTextDevice device(Width, Height);
    {
        QPainter painter(&device);
        painter.drawPicture(0, 0, Picture);
    }
    return std::move(device.fEngine.Texts);
}

// A document printed into pages (A4 unless told otherwise) with its printed text map on.
// Text is measured with fixed metrics: every character is half the font size wide.
struct TPrintedDocument
{
    explicit TPrintedDocument(const QString& html, int32_t WidthMM = 210, int32_t HeightMM = 297,
                              const std::function<void(THtDocument&)>& Setup = {})
    {
        Doc.EnablePrintedTextMap = true;
        if (Setup)
            Setup(Doc);
        Doc.Parse(html);
        Complete = Doc.GeneratePagesforPrint(WidthMM, HeightMM);
    }

    // Prints the document once more, into the same surface.
    void PrintAgain(int32_t WidthMM = 210, int32_t HeightMM = 297)
    {
        Complete = Doc.GeneratePagesforPrint(WidthMM, HeightMM);
    }

    const THtPages& Pages() const { return *Doc.Surface->Pages; }
    int32_t PageCount() const { return Doc.Surface->Pages ? Pages().Count() : 0; }

    // The page replayed on white.
    QImage PageImage(int32_t Index) const
    {
        const THtPage& page = *Pages().Items(Index);
        QImage image = NewBitmapImage(page.Width, page.Height);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, page.Meta->Picture());
        return image;
    }

    std::vector<TDrawnText> TextsOn(int32_t Index) const
    {
        const THtPage& page = *Pages().Items(Index);
        return TextsDrawn(page.Meta->Picture(), page.Width, page.Height);
    }

    // The pieces printed on the page, each with the text it shows, in the order drawn.
    struct TPrintedPiece
    {
        QString Text; // the whole run's text
        TRect R;
    };
    std::vector<TPrintedPiece> PiecesOn(int32_t Page) const
    {
        std::vector<TPrintedPiece> pieces;
        for (const THtTextRec& rec : Doc.PrintedTextMap)
            if (rec.Page == Page)
                pieces.push_back({static_cast<TTextElement*>(rec.E)->Text(), rec.R});
        return pieces;
    }
    // The pages on which a run of the text was printed, each once.
    std::vector<int32_t> PagesOf(const QString& Text) const
    {
        std::vector<int32_t> pages;
        for (const THtTextRec& rec : Doc.PrintedTextMap)
            if (static_cast<TTextElement*>(rec.E)->Text() == Text &&
                (pages.empty() || pages.back() != rec.Page))
                pages.push_back(rec.Page);
        return pages;
    }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    THtDocument Doc;
    bool Complete = false;
};
