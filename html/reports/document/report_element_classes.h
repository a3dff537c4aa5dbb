#pragma once

#include "html/markup/nodes/element_classes.h"

#include <QString>

// The tag registry of report documents, apart from the engine's: the tags a report
// builds specially (such as "barcode") and the node class of text ("").

// The registry; nil before the first registration and after FreeReportElementClasses.
TElementClasses* ReportElementClasses();

// Stores AClass under Tag (ASCII letters lower-cased), adding or replacing; "*" makes it
// the class of every tag not registered. The first call makes the registry and registers
// THTMLNode for text and comment nodes (the empty tag). Each call forgets the last
// lookup, so a tag registered again is found with its new class at once.
void RegisterReportElementClass(const QString& Tag, THtmlNodeClass AClass);

// Frees the registry, at the library's end.
void FreeReportElementClasses();
