#pragma once

#include "html/markup/css_style_sheet.h"

// The engine's style sheet: the document's sheet, the engine-wide sheet and every
// element's own sheet for inline and presentational CSS.
class THtStyleSheet : public TCSSStyleSheet
{
public:
    THtStyleSheet();
    ~THtStyleSheet() override;
};
