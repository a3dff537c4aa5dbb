#pragma once

#include <functional>
#include <memory>

namespace framework {

class TRunScenForm;

// Makes the runner form a frame starts a scenario in. Tests replace it (and put the
// previous one back) to see the address and the description the form is given.
using TRunScenFormFactory = std::function<std::unique_ptr<TRunScenForm>()>;
TRunScenFormFactory& RunScenFormFactory();

} // namespace framework
