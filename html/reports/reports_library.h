#pragma once

// Starts the templates and reports library: registers the standard template functions.
// Safe to call more than once.
void InitializeReportsLibrary();
