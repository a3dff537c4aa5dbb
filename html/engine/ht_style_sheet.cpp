/*
 * Constructor and destructor of the style sheet, adding nothing to TCSSStyleSheet's.
 */
#include "html/engine/ht_style_sheet.h"

THtStyleSheet::THtStyleSheet() = default;

THtStyleSheet::~THtStyleSheet() = default;
