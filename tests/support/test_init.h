#pragma once

// Calls the explicit initialize function of each library a test executable links, in
// dependency order. Libraries that have no initializer yet are simply not listed.
void InitializeLibrariesForTests();
