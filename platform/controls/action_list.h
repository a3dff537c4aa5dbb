#pragma once

#include "platform/controls/component.h"

#include <cstdint>

// Whether an action list's actions answer their shortcuts and updates: normal, or
// suspended while their page is not shown.
enum TActionListState : uint8_t { asNormal, asSuspended };

// The kit's action list: a component that holds a window's actions. So far it only
// carries its state, which frames switch as their page comes and goes.
class TActionList : public TComponent
{
public:
    explicit TActionList(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    TActionListState State() const { return fState; }
    void SetState(TActionListState Value) { fState = Value; }

private:
    TActionListState fState = asNormal;
};
