#pragma once

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/dom/element.h"

#include <QString>

// Makes Css the element's whole inline style, read at the next style pass. The pages'
// handlers change a value on every mouse move or wheel step: replacing the style keeps
// one declaration, where adding declarations would pile them up.
inline void SetInlineStyle(TElement* E, const QString& Css)
{
    E->SetSelfStyle(Css);
    if (E->Rare().SelfStyleSheet)
        E->NeedRare().SelfStyleSheet.reset();
    E->SetFlag(efSelfStyleProcessed, false);
    E->SetStyleCalculated(false);
}
