#pragma once

namespace framework {

// The pipeline library's start: registers the core, the processor list and the selector
// among the processor classes and the core's editor among the editor classes. Programs
// and test mains call it once, after the libraries below it; calling it again adds
// nothing twice.
void InitializePipelineLibrary();
// Its end: takes those classes out of the registries again and forgets the current user's
// profile.
void FinalizePipelineLibrary();

} // namespace framework
