#pragma once

class TSteppedThreadClock;

// Calls the explicit initialize function of each library a test executable links, in
// dependency order. Libraries that have no initializer yet are simply not listed.
void InitializeLibrariesForTests();
// Their end, in reverse order, once every test has run.
void FinalizeLibrariesForTests();

// The clock of the engine's worker threads in tests: its time moves only when a test
// advances it, so the animation thread steps no document unless a test asks for it.
TSteppedThreadClock& TestThreadClock();
