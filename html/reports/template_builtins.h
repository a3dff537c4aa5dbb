#pragma once

// Registers the seven standard text functions, in this order: upper, lower, trim,
// include, charstorects, padleft, date.
void RegisterStandardTemplateFunctions();
