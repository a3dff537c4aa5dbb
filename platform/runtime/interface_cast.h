#pragma once

#include "platform/runtime/exception.h"

#include <QString>

// An object asked for an interface it does not implement.
class EIntfCastError : public Exception
{
public:
    using Exception::Exception;
};

// Obj seen through the interface I. An object that lacks it (or no object) raises
// EIntfCastError "Interface not supported", so a caller never calls through nothing.
template <class I, class T>
I& InterfaceCast(T* Obj)
{
    if (I* found = dynamic_cast<I*>(Obj))
        return *found;
    throw EIntfCastError(QStringLiteral("Interface not supported"));
}

// Whether Obj implements the interface I.
template <class I, class T>
bool Supports(T* Obj)
{
    return dynamic_cast<I*>(Obj) != nullptr;
}
