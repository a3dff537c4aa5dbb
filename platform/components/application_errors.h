#pragma once

#include <QString>
#include <functional>

// The application-wide handler of errors that reach an event boundary: a control's event
// handler catches whatever its work raises and hands it here, so that no exception crosses
// Qt's event loop. By default the message goes to the warning log; an application (or a
// test) installs its own handler to show or record it.
using TApplicationErrorHandler = std::function<void(const QString& Message)>;

// Installs Handler (an empty one restores the default); returns the previous one.
TApplicationErrorHandler SetApplicationErrorHandler(TApplicationErrorHandler Handler);

// Hands the exception being handled to the handler. Call it only inside a catch block.
void HandleApplicationException();

// Runs Work and hands anything it raises to the handler.
template <class F>
void RunGuarded(F&& Work)
{
    try {
        Work();
    } catch (...) {
        HandleApplicationException();
    }
}
