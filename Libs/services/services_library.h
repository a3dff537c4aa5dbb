#pragma once

// Starts the framework's services: registers the validators by key into the validation
// service, then the script function handler of the company-name forms. Safe to call
// more than once (a second call replaces the validators with new ones).
void InitializeServicesLibrary();
