#pragma once

// Starts the controls library: registers the element classes its controls bring to the
// engine's tag registry and installs the page-script bridge. Calls InitializeEngine first, so a program calls only this one.
// Safe to call more than once.
void InitializeControlsLibrary();
