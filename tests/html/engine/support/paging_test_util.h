#pragma once

#include "html/engine/document/document.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/image.h"
#include "platform/graphics/text_measurer.h"

#include <QImage>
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
