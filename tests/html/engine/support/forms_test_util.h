#pragma once

#include "html/engine/support/layout_test_util.h"
#include "html/engine/support/paint_test_util.h"
#include "support/document_host.h"

#include "html/engine/document/document.h"
#include "platform/graphics/text_measurer.h"

#include <QImage>
#include <QString>
#include <memory>
#include <stdexcept>
#include <string>

// A page shown by the test host, a widget of W x H whose children are the page's
// native controls: parsed, then laid out and painted by a grab of the widget. Text has
// fixed metrics.
class THostedPage
{
public:
    explicit THostedPage(const QString& html, int32_t W = 400, int32_t H = 300) : Host(Doc)
    {
        Host.resize(W, H);
        Doc.Parse(html);
        Paint();
    }

    // Lays out when needed and paints the widget with its controls.
    QImage Paint() { return Host.grab().toImage(); }

    TElement* operator[](const char* Id) const
    {
        TElement* e = Doc.GetElementbyId(QString::fromUtf8(Id));
        if (!e)
            throw std::runtime_error(std::string("no element ") + Id);
        return e;
    }
    template <class T>
    T* As(const char* Id) const
    {
        return dynamic_cast<T*>((*this)[Id]);
    }

    // The content box in document coordinates.
    TRect ContentBox(const char* Id) const
    {
        const TElement* e = (*this)[Id];
        TRect R = e->InnerRect;
        R.Offset(e->RealLeft(), e->RealTop());
        return R;
    }
    // The middle of the border box (of the first line for inline content) in document
    // coordinates.
    QPoint Center(const char* Id) const
    {
        const TElement* e = (*this)[Id];
        TRect R = e->SelfRects.empty() ? e->BorderRect : e->Rects(0);
        R.Offset(e->RealLeft(), e->RealTop());
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    mutable THtDocument Doc;
    TDocumentHost Host;
};
