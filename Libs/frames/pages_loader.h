#pragma once

#include "Libs/frames/component_loader.h"

namespace framework {

// The loader of a page control: one page per frame of the description.
class TPagesLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;
};

} // namespace framework
