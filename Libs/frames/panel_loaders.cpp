/*
 * Prepares the base first, then keeps the component as a panel, or null if it is none.
 */
#include "Libs/frames/panel_loaders.h"

#include "platform/controls/panel.h"

namespace framework {

// TPanelLoader

void TPanelLoader::PrepareComponent(TComponent* C, TXFrame* Frame)
{
    TComponentLoader::PrepareComponent(C, Frame);
    Panel = dynamic_cast<TPanel*>(C);
}

} // namespace framework
