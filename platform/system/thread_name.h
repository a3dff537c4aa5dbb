#pragma once

#include <QString>

// Names the calling thread for debuggers and system tools (at most 15 characters are
// kept), and reads the name back.
void SetCurrentThreadName(const char* Name);
QString CurrentThreadName();
