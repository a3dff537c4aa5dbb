#pragma once

#include "Libs/frames/component_loader.h"

namespace framework {

// The loader of the data grid (TVXMLTree): its SQL, header, options, colour and
// format rules, script and toolbar.
class TTreeLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;
};

} // namespace framework
