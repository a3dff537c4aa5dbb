#pragma once

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/layout/flow.h"
#include "html/engine/support/style_test_util.h" // PrintTo for QString
#include "html/markup/support/markup_dump.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

// The document's children in the compact form of the markup tests: tag(children),
// 'text', tag[attr=value].
inline std::string Tree(THtDocument& doc)
{
    QStringList children;
    for (int32_t i = 0; i < doc.Count(); ++i)
        children << DumpNode(doc.Element(i));
    return children.join(u' ').toStdString();
}

inline std::string ParsedTree(const QString& html)
{
    THtDocument doc;
    doc.Parse(html);
    return Tree(doc);
}

// A line box at y, height high, with the float offset at the left, alignment and content width.
inline TLineInfo Line(int32_t y, int32_t height, int32_t leftOffset = 0, THAlign align = thLeftJustify,
                      int32_t width = 0)
{
    TLineInfo L;
    L.Y = y;
    L.Height = height;
    L.LeftOffset = leftOffset;
    L.Align = align;
    L.Width = width;
    return L;
}

// The declarations of the element's own sheet, in order ("color: red;" ...).
inline QString SelfCSS(const TElement& e)
{
    QStringList declarations;
    if (e.Rare().SelfStyleSheet)
        for (const TCSSSection* section : e.Rare().SelfStyleSheet->Sections())
            for (const TCSSValue& v : section->Values)
                declarations << v.AsString();
    return declarations.join(u' ');
}

// The first element of the document's tree with the tag (depth first).
inline TElement* Find(THtDocument& doc, QStringView tag)
{
    return dynamic_cast<TElement*>(doc.FindNode(tag));
}

// An element kind that shares its parent's style, as text runs do.
class TSharedStyleElement : public TElement
{
public:
    TSharedStyleElement() : TElement(TDeferStyle{}) {}
    static THtmlNodeClass NodeClass() { return NodeClassOf<TSharedStyleElement>("TSharedStyleElement"); }
    TElementStyleClass ElementStyleClass() const override { return nullptr; }
};

// A child of class C (TElement by default) with the tag.
inline TElement* AddTagged(TElement& parent, const char* tag, THtmlNodeClass C = TElement::NodeClass())
{
    auto* e = static_cast<TElement*>(parent.AddChild(C));
    e->SetTag(QString::fromUtf8(tag));
    return e;
}
