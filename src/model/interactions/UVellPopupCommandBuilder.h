#pragma once
// The commands a pop-up container runs on its own "atFire" event to show or
// hide itself: the background fades or switches, the content appears by the
// container's animation kind (a sliding drawer always slides, in 200 ms).
#include "model/components/core/UVellRunTimeTargetsIntf.h"

class TVellPopupCommandBuilder : public IVellPopupCommandBuilder {
public:
    void BuildPopupCommands(TVellPopupPanelBase& popup, int value) override;
};
