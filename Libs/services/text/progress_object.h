#pragma once

#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>

namespace framework {

// Where a long operation (a file transfer) reports its progress. The host derives its own
// display; the framework only calls it.
class TProgressObject : public TObjectBase
{
public:
    // Starts a display of AMax steps; AllowStop offers the user a way to stop.
    virtual void Show(const QString& Caption, int32_t AMax, bool AllowStop) = 0;
    // Moves the display to Position; false asks the running operation to stop.
    virtual bool Update(int32_t Position) = 0;
};

} // namespace framework
