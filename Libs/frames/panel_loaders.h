#pragma once

#include "Libs/frames/component_loader.h"

class TPanel;

namespace framework {

// The loader of a panel; the frame stores its size as settings when it saves outside
// design mode.
class TPanelLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;
    // Keeps the panel besides the base's.
    void PrepareComponent(TComponent* C, TXFrame* Frame) override;
    TComponentRef<TPanel> Panel;
};

// The loader of an HTML template panel.
class THtPanelLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;
};

} // namespace framework
