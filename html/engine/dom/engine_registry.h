#pragma once

#include "html/markup/nodes/element_classes.h"

#include <QString>

#include <chrono>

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
// The engine's end, called by programs and test mains on the window thread before they
// return, with no document left: stops the animation thread and waits for it, then asks
// the image loader to stop and waits for it at most LoaderTimeout, then frees the
// settings object and the tag registry. False, and the settings kept, when the loader
// is still inside a host's handler after the wait.
bool FinalizeEngine(std::chrono::milliseconds LoaderTimeout = std::chrono::seconds(5));
