/*
 * Starts and ends the script parser's registries, forwarding each call unchanged.
 */
#include "Libs/services/services_library.h"

#include "Libs/services/script_registries.h"

namespace framework {

void InitializeServicesLibrary()
{
    InitParserRegistries();
}

void FinalizeServicesLibrary()
{
    FinalizeParserRegistries();
}

} // namespace framework
