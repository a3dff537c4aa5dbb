#pragma once

// Starts the templates and reports library: registers the standard template functions
// and the "directory" adapter.
// Safe to call more than once.
void InitializeReportsLibrary();
