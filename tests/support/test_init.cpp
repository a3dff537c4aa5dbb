#include "support/test_init.h"

void InitializeLibrariesForTests()
{
}
