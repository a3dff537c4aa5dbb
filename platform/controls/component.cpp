#include "platform/controls/component.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : fOwner(AOwner)
{
    if (fOwner)
        fOwner->fComponents.push_back(this);
}

TComponent::~TComponent()
{
    // Each owned component takes itself out of the list as it goes.
    while (!fComponents.empty())
        delete fComponents.back();
    if (fOwner)
        std::erase(fOwner->fComponents, this);
}
