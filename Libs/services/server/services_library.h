#pragma once

namespace framework {

// The framework library's start: fills its module-wide registries (the script parser's
// handler lists and standard list), registers the validators by key into the validation
// service, then the script function handlers of the company-name forms and of the data sets. Programs and test
// mains call it once, after the libraries below it; a second call replaces the
// validators with new ones.
void InitializeServicesLibrary();
// Its end, once nothing uses the library any more.
void FinalizeServicesLibrary();

} // namespace framework
