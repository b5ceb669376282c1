#pragma once
// Undoes what registering the interactions does, so that a test that
// registered them leaves the next one as it found the process. The program
// registers them once for its whole life and never takes them back.
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellRunTimeTargetsIntf.h"
#include "model/components/core/UVellSwitchCommandsIntf.h"
#include "model/interactions/UVellInteractionsRegistry.h"

// Components whose links and entries are not made yet get none; a factory a
// test put in place of the registered one stays.
inline void UnregisterInteractions()
{
    if (dynamic_cast<TVellInteractionsFactory*>(InteractionsFactory()))
        SetInteractionsFactory(nullptr);
    SetPopupCommandBuilder(nullptr);
    SetSwitchCommandBuilder(nullptr);
}
