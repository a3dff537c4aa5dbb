#pragma once

#include "html/engine/cascade/default_style_sheet.h"
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "color_test_util.h"
#include "style_test_util.h"

#include <QString>
#include <memory>

// A parsed document whose styles were computed over the default sheet (which every
// document starts with) and the page's own style elements.
class TStyledDocument
{
public:
    explicit TStyledDocument(const QString& html) { Doc.Parse(html); }
    explicit TStyledDocument(const char* html) : TStyledDocument(QString::fromUtf8(html)) {}

    TElement* ById(const char* id)
    {
        return dynamic_cast<TElement*>(Doc.FindNodebyAttr(u"id", QString::fromUtf8(id)));
    }
    TElementStyle& Style(const char* id) { return *ById(id)->Style(); }
    // Computes what changed since the last computation.
    bool Restyle() { return Doc.CalcStyle(Doc.Styles.get()); }

    THtDocument Doc;
};

inline int32_t Px(const TMeasure& m)
{
    return m.MeasureToPixels();
}
