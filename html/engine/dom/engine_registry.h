#pragma once

#include "html/markup/nodes/element_classes.h"

#include <QString>

// The engine's tag registry: lower-cased tag to element class. Built with the engine's
// own classes on first use (or by InitializeEngine); extensions add their tags with
// RegisterElementClass.

// The registry, built when it does not exist yet.
TElementClasses& ElementClasses();
// Builds the registry with the engine's own classes when it does not exist yet.
void RegisterElementClasses();
// Maps the lower-cased tag to the class (replacing an earlier mapping); "*" also becomes
// the class of every tag not registered.
void RegisterElementClass(const QString& Tag, THtmlNodeClass ElementClass);
// The class for a tag: its own entry, else the "*" class, else TElement.
THtmlNodeClass ElementClassByTag(const QString& Tag);

// Prepares the engine's process-wide tables; programs and test mains call it once at start.
void InitializeEngine();
