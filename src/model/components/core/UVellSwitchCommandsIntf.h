#pragma once
// Kinds that switch their own layers (stack panel, content panel, image
// slider and carousel) play a switch as ordinary interaction commands in
// their first entry's "atFire" event. The interactions subsystem writes
// those commands; the kind only says what moves where.
#include "model/components/core/UVellTypes.h"

class TVellComponent;

struct TVellSwitchPlan {
    TVellComponent* Incoming = nullptr;
    // Null, or the same as Incoming, when nothing leaves.
    TVellComponent* Outgoing = nullptr;
    TStackPanelAniType AniType = TStackPanelAniType::spaNone;
    // Push and slide: where the incoming layer starts; the outgoing one
    // ends at minus that.
    float IncomingFromX = 0;
    // Milliseconds; 0 keeps the command table's default duration.
    int Duration = 0;
};

class IVellSwitchCommandBuilder {
public:
    virtual ~IVellSwitchCommandBuilder() = default;
    // Clears owner's first entry and fills its "atFire" event with the
    // switch; false when the owner keeps no entries.
    virtual bool BuildSwitchCommands(TVellComponent& owner, const TVellSwitchPlan& plan) = 0;
};
void SetSwitchCommandBuilder(IVellSwitchCommandBuilder* builder);
IVellSwitchCommandBuilder* SwitchCommandBuilder();
