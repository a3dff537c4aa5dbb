/*
 * Lets style code reach its element through the header alone, where TElement is only declared; the
 * full classes are included here. Surface, drawing rectangle and page are read in two steps, from
 * element to document to field, and either pointer may be null. Nothing is stored between calls.
 */
#include "html/engine/style_element_access.h"

#include "html/engine/document.h"
#include "html/engine/element.h"

namespace style_access {

TElement* Parent(const TElement* E)
{
    return E ? E->Parent() : nullptr;
}

TElementStyle* StyleOf(const TElement* E)
{
    return E ? E->Style() : nullptr;
}

TElement* Container(const TElement* E)
{
    return E ? E->Container : nullptr;
}

TElement* PositionedAncestor(const TElement* E)
{
    return E ? E->PositionedAncestor() : nullptr;
}

TElement* Document(const TElement* E)
{
    return E ? E->Document() : nullptr;
}

int32_t InnerWidth(const TElement* E)
{
    return E ? E->InnerWidth : 0;
}

int32_t InnerHeight(const TElement* E)
{
    return E ? E->InnerHeight : 0;
}

TSurface* Surface(const TElement* E)
{
    const THtDocument* doc = E ? E->Document() : nullptr;
    // The caller gets a borrowed pointer; the document's member goes on holding the surface.
    return doc ? doc->Surface.get() : nullptr;
}

TRect DrawRect(const TElement* E)
{
    const THtDocument* doc = E ? E->Document() : nullptr;
    return doc ? doc->DrawRect : TRect();
}

int32_t Page(const TElement* E)
{
    const THtDocument* doc = E ? E->Document() : nullptr;
    return doc ? doc->Page : 0;
}

QString Attribute(const TElement* E, const QString& Name)
{
    return E ? E->GetAttr(Name) : QString();
}

void SetContent(TElement* E, const QString& Value)
{
    if (E)
        E->SetContent(Value);
}

void ForEachChild(const TElement* E, const std::function<void(TElement*)>& f)
{
    if (!E)
        return;
    // Count() is asked again before each step, so the bound follows children that f adds or
    // removes.
    for (int32_t i = 0; i < E->Count(); ++i)
        f(E->Element(i));
}

} // namespace style_access
