#pragma once

#include "Libs/frames/frame/component_loader.h"
#include "Libs/frames/loaders/loader_menus.h"

class THtListBox;

namespace framework {

// The loader of an HTML list box used as a log: its popup's one item opens the
// designer, and a change the designer reports saves the frame.
class TLogLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;

    // Keeps the list box; an empty popup gets the item "Дизайнер лога" (translated).
    void PrepareComponent(TComponent* C, TXFrame* Frame) override;
    // The log keeps nothing of its own in the description: the frame is saved.
    void SaveComponent() override;

    TComponentRef<THtListBox> Log;

private:
    TLoaderLife fLife = NewLoaderLife();
};

} // namespace framework
