#pragma once

#include "Libs/frames/component_loader.h"

namespace framework {

// The loader of the XML inspector.
class TNodescopeLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;
};

} // namespace framework
