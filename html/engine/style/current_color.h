#pragma once

// Borders and shadows written without a colour are painted in the element's text
// colour. Their colour field then holds clCurrentColor, and the painters resolve it
// through TElementStyle::UsedColor while painting, so that the colour the element ends
// up with counts (a later `color` declaration, an inherited one, a colour transition),
// not the one in force when the border was declared.

#include "html/markup/css/colors.h"

#include <cstdint>

class TCSSTokenSequence;

// The colour of a border side or shadow for which none was written. It is 0, the
// colour a record that never read one holds.
inline constexpr uint32_t clCurrentColor = 0;

// The colour at TS's current token, for a border side or a shadow; false (Color kept)
// when the token is no colour. A written colour that shows nothing but would read as
// clCurrentColor (transparent black: rgba(0,0,0,0), #00000000) becomes clNone, so that
// it stays invisible. A word that names no colour gives clCurrentColor, as
// "currentColor" itself does.
bool ReadDecorationColor(TCSSTokenSequence& TS, uint32_t& Color);
