#pragma once

// Whether the engine runs inside a library loaded by a foreign host rather than in a
// program of its own. Inside a library the window thread's event loop belongs to the
// host, so work that must reach a window is sent as a blocking call to the window's
// handler instead of being queued. Off by default; the host's entry sets it at start.
bool IsLibrary();
void SetIsLibrary(bool Value);
