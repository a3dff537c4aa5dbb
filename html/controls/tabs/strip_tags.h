#pragma once

#include <QString>

// The text with its tags removed: each "<" up to the next ">" goes, brackets included.
// A "<" with no ">" after it is dropped alone and the rest kept; a ">" with no "<"
// before it stays.
QString StripTags(const QString& Text);
