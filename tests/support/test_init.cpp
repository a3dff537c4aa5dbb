#include "support/test_init.h"

#ifdef HT_LINKS_HT_ENGINE
#include "html/engine/dom/engine_registry.h"
#endif

void InitializeLibrariesForTests()
{
#ifdef HT_LINKS_HT_ENGINE
    InitializeEngine();
#endif
}
