#pragma once

#include <QString>

// Whether Name is an installed scalable font family (ASCII case ignored). Controls hand
// their font name to a document only then; otherwise the document keeps its own font.
bool IsTrueTypeFont(const QString& Name);
