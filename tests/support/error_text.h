#pragma once

#include "platform/runtime/exception.h"

#include <QString>

// The message of the Exception that call raises, or "(no error)".
template <class F>
QString ErrorText(F call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}
