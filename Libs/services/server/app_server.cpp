/*
 * Defines the global server pointer, null at start, and a check that raises on null.
 */
#include "Libs/services/server/app_server.h"

#include "platform/runtime/exception.h"

namespace framework {

TAppServer* AppServer = nullptr;

TAppServer& CheckedAppServer(TAppServer* Server)
{
    if (!Server)
        throw Exception(QStringLiteral("The application server is not assigned"));
    return *Server;
}

} // namespace framework
