// The notification window's picture: the document built at the first paint, drawn on a
// surface the window keeps, whose key-coloured pixels the window shows as transparent.
#include "html/controls/notification/notify_window.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/style/element_style.h"
#include "platform/components/application_errors.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"

#include <QPainter>

namespace {

// The surface as the window shows it: every opaque pixel of the key colour transparent.
QImage KeyedOut(const QImage& Surface)
{
    QImage image = Surface.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == THtNotifyWindow::KeyColor)
                line[x] = 0;
    }
    return image;
}

} // namespace

void THtNotifyWindow::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    // Like a window's own pixels, the surface starts transparent and keeps what was
    // painted until the window changes its size.
    if (fSurface.size() != size())
        fSurface = NewBitmapImage(width(), height());
    {
        TCanvas canvas(&fSurface);
        fCanvas = &canvas;
        RunGuarded([this] { Paint(); });
        fCanvas = nullptr;
        canvas.EndPaint();
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, KeyedOut(fSurface));
}

void THtNotifyWindow::Paint()
{
    if (!fCanvas || (!Doc && !Showing))
        return;
    const TRect client = Rect(0, 0, width(), height());
    if (!Doc) {
        Doc = NewHtDocument();
        Doc->DoubleBuffered = true;
        Doc->Styles->Parse(fStyles.Text(), -1, false);
        Doc->Parse(QStringLiteral("<div class=\"htnotifywindow\">") + HTML + QStringLiteral("</div>"));
        Doc->RecalcStyles();
        // Outside the rounded box the window is to be transparent. A box with a shadow
        // keeps what the surface holds, for the shadow to fall on.
        if (Doc->Count() > 0 && Doc->Element(0)->Style()->NoShadow())
            if (QPainter* p = fCanvas->Painter()) {
                p->save();
                p->resetTransform();
                p->setClipping(false);
                p->setCompositionMode(QPainter::CompositionMode_Source);
                p->fillRect(QRect(0, 0, width(), height()), QColor::fromRgba(KeyColor));
                p->restore();
            }
    }
    Doc->Draw(fCanvas, client);
}
