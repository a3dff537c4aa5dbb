/*
 * Holds one error handler for the whole process and gives it the text of the exception being
 * handled, or logs that text when the handler is empty.
 */
#include "platform/components/application_errors.h"

#include "platform/runtime/exception.h"

#include <QtGlobal>
#include <utility>

namespace {

// The static is made on first use, so a handler can be installed even while other globals are
// being constructed.
TApplicationErrorHandler& Handler()
{
    static TApplicationErrorHandler handler;
    return handler;
}

} // namespace

TApplicationErrorHandler SetApplicationErrorHandler(TApplicationErrorHandler Handler)
{
    return std::exchange(::Handler(), std::move(Handler));
}

void HandleApplicationException()
{
    const QString message = CurrentExceptionText();
    if (const TApplicationErrorHandler& handler = Handler())
        handler(message);
    else
        qWarning("%s", qUtf8Printable(message));
}
