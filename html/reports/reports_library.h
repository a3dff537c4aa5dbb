#pragma once

// Starts the templates and reports library: registers the standard template functions,
// the "directory" adapter and the special tags of reports, and sets the default report
// style sheet. Safe to call more than once.
void InitializeReportsLibrary();
// Its end, once no report is in use: frees the report tag registry and empties the
// default report style and the default adapter (which the host still owns).
void FinalizeReportsLibrary();
