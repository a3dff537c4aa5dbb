#pragma once

namespace framework {

// The framework library's start: fills its module-wide registries (the script parser's
// handler lists and standard list). Programs and test mains call it once, after the
// libraries below it.
void InitializeServicesLibrary();
// Its end, once nothing uses the library any more.
void FinalizeServicesLibrary();

} // namespace framework
