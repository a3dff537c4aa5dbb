#pragma once

#include "Libs/frames/component_loader.h"

namespace framework {

// The loader of an HTML list box used as a log.
class TLogLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;
};

} // namespace framework
