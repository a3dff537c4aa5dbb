#pragma once

#include <QString>
#include <QStringList>

// The family that text of a font-family list is drawn in: the first family of the list
// that the machine has (through the current text measurer), the first of the list when
// it has none of them. "monospace" stands for "Courier New"; the other generic families
// (serif, sans-serif, cursive, fantasy) are always had and are left to the font
// configuration. Answers are kept per list, so a list costs its look-ups once.
QString ResolveFontFamilies(const QStringList& Families);
