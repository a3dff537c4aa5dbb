// The printed text map: which text run was printed where on which page, for hosts that
// answer clicks on a preview.
#include "html/engine/document/document.h"

#include "html/engine/text/text_element.h"

void THtDocument::AddPrintedText(TTextElement* Text, const TRect& R)
{
    if (EnablePrintedTextMap)
        PrintedTextMap.push_back(THtTextRec{Page, R, Text});
}

TTextElement* THtDocument::GetPrintedTextAt(int32_t page, int32_t x, int32_t y) const
{
    for (const THtTextRec& rec : PrintedTextMap) {
        if (rec.Page != page || !PtInRect(rec.R, TPoint{x, y}))
            continue;
        // The run may have left the tree since it was printed: only one still in it is
        // answered.
        for (TElement* e = NextElement(); e; e = e->NextElement())
            if (e == rec.E)
                return dynamic_cast<TTextElement*>(e);
        return nullptr;
    }
    return nullptr;
}
