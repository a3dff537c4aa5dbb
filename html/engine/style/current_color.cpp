/*
 * Reads a border or shadow colour and keeps a written transparent black apart from a colour left
 * out.
 */
#include "html/engine/style/current_color.h"

#include "html/markup/css/css_value.h"

bool ReadDecorationColor(TCSSTokenSequence& TS, uint32_t& Color)
{
    if (!TS.T)
        return false;
    const bool word = TS.T->CType == ctIdent;
    uint32_t c = 0;
    if (!TS.ReadColor(c))
        return false;
    Color = c == clCurrentColor && !word ? clNone : c;
    return true;
}
