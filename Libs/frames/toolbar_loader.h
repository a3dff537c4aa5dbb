#pragma once

#include "Libs/frames/component_loader.h"

namespace framework {

// The loader of a grid's tool bar: one button per user action of the frame's data
// class. The grid's loader makes it.
class TToolbarLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;
};

} // namespace framework
