/*
 * Forwards a mouse release on a label to its target before the label handles it as a plain
 * element.
 */
#include "html/engine/events/label_element.h"

#include "html/engine/document/document.h"

THtmlNodeClass THtLabelElement::NodeClass()
{
    return NodeClassOf<THtLabelElement>("THtLabelElement");
}

TElement* THtLabelElement::Target() const
{
    const QString id = GetAttr(u"for");
    if (!id.isEmpty()) {
        const THtDocument* doc = Document();
        // An id that matches nothing gives null, without trying the inputs inside.
        return doc ? doc->GetElementbyId(id) : nullptr;
    }
    // The walk ends at the first element outside the label.
    for (TElement* e = NextElement(); e && e->HasAsParent(this); e = e->NextElement())
        if (e->Tag() == u"input")
            return e;
    return nullptr;
}

void THtLabelElement::MouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore, int32_t ZIndex)
{
    // Passes for other z-indexes skip this, so they don't click the target again.
    if (!Down && fStyle && ZIndex == fStyle->ZIndex && !Ignore && HitTest(X, Y, false))
        if (TElement* target = Target()) {
            // The target is clicked at the top-left of its first line box.
            const TRect box = target->Rects(0);
            target->DoMouseDown(target->RealLeft() + box.Left, target->RealTop() + box.Top, false, Ignore);
        }
    TElement::MouseDown(X, Y, Down, Ignore, ZIndex);
}
