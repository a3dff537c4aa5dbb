#pragma once

#include "html/engine/support/paint_test_util.h"

#include "html/controls/svg/svg_base_element.h"
#include "html/engine/document/document.h"
#include "platform/graphics/text_measurer.h"

#include <QImage>
#include <QMap>
#include <QStringList>
#include <stdexcept>
#include <string>

// A page with SVG, laid out in a view of W x H and painted onto a transparent picture,
// so that a pixel's alpha is the alpha it was painted with. Image requests are answered
// from Images (address to file bytes) and recorded in Requests. Text has fixed metrics.
struct TSVGPage
{
    explicit TSVGPage(const QString& html, int32_t W = 200, int32_t H = 150) : W(W), H(H)
    {
        Doc.OnGetImage = [this](THtDocument*, const QString& Url, TElement*) {
            Requests << Url;
            return Images.value(Url);
        };
        Doc.Parse(QStringLiteral("<body style='margin:0'>") + html);
    }

    void Layout()
    {
        Doc.DrawRect = Rect(0, 0, W, H);
        Doc.CalcSize(W);
    }

    // At a scale other than 1 the picture has W x Scale by H x Scale device pixels.
    QImage Paint(float Scale = 1)
    {
        Doc.Surface->SetScaleFactor(Scale);
        QImage image = NewBitmapImage(int32_t(W * Scale), int32_t(H * Scale));
        image.fill(Qt::transparent);
        DrawOn(Doc, image, Rect(0, 0, image.width(), image.height()));
        return image.convertToFormat(QImage::Format_ARGB32); // colours read unpremultiplied
    }

    template <class T = TElement>
    T* Get(const char* Id) const
    {
        auto* e = dynamic_cast<T*>(Doc.GetElementbyId(QString::fromUtf8(Id)));
        if (!e)
            throw std::runtime_error(std::string("no element of that kind: ") + Id);
        return e;
    }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    QMap<QString, QByteArray> Images;
    QStringList Requests;
    THtDocument Doc;
    int32_t W, H;
};

inline uint32_t AlphaOf(uint32_t c)
{
    return c >> 24;
}
