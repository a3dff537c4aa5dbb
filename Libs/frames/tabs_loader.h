#pragma once

#include "Libs/frames/component_loader.h"

namespace framework {

// The loader of a smart tab strip.
class TTabsLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;
};

} // namespace framework
