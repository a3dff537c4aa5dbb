#pragma once

#include "html/engine/document/document.h"
#include "html/engine/document/document_queries.h"
#include "html/engine/layout/flow.h"
#include "platform/runtime/geometry.h"
#include "platform/graphics/text_measurer.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

inline void PrintTo(const TRect& R, std::ostream* os)
{
    *os << '(' << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ')';
}

// A document parsed (styles computed) and laid out with a view of Width x Height. Text
// is measured with fixed metrics: every character is half the font size wide.
class TLaidOutDocument
{
public:
    explicit TLaidOutDocument(const QString& html, int32_t Width = 500, int32_t Height = 400)
    {
        Doc.Parse(html);
        Doc.DrawRect = Rect(0, 0, Width, Height);
        Doc.CalcSize(Width);
    }

    TElement* operator[](const char* Id) const
    {
        TElement* e = Doc.GetElementbyId(QString::fromUtf8(Id));
        if (!e)
            throw std::runtime_error(std::string("no element ") + Id);
        return e;
    }

    // The element's border box in document coordinates.
    TRect DocRect(const char* Id) const
    {
        const TElement* e = (*this)[Id];
        TRect R = e->BorderRect;
        R.Offset(e->RealLeft(), e->RealTop());
        return R;
    }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    mutable THtDocument Doc;
};

// A page and the border box, in document coordinates, that one of its elements should
// get (the numbers a browser gives the same page).
struct TBoxCase
{
    QString Html;
    const char* Id;
    TRect Box;
};

// Lays out each page at the default view and compares the element's border box.
inline void ExpectBorderBoxes(const std::vector<TBoxCase>& Cases)
{
    for (const TBoxCase& c : Cases) {
        SCOPED_TRACE(c.Html.toStdString());
        TLaidOutDocument d(c.Html);
        EXPECT_EQ(d.DocRect(c.Id), c.Box);
    }
}
