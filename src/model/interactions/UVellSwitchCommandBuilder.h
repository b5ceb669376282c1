#pragma once
// The commands a layered kind plays on its own "atFire" event to show one
// layer in place of another: a push moves both layers sideways, a slide
// only the incoming one, a fade cross-fades and no animation swaps them.
#include "model/components/core/UVellSwitchCommandsIntf.h"

class TVellSwitchCommandBuilder : public IVellSwitchCommandBuilder {
public:
    bool BuildSwitchCommands(TVellComponent& owner, const TVellSwitchPlan& plan) override;
};
