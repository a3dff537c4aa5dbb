#pragma once

#include "html/engine/cascade/ht_style_sheet.h"

#include <QString>

// The built-in style sheet every document starts from: the usual display, margins,
// fonts and alignment of the HTML elements. Parsed once per process, on first use, with
// the selectors' own weights; documents file its rules into their own sheets (the rules
// stay the default sheet's). Safe to call from any thread.
const THtStyleSheet* DefaultStyleSheet();

// The CSS text the default sheet is parsed from.
QString DefaultStyleSheetText();
