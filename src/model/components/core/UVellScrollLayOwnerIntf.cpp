/*
 * Finds a control's scroll layer by name among its direct children; the first match wins.
 */
#include "model/components/core/UVellScrollLayOwnerIntf.h"

#include "platform/fmx/TControl.h"

Fmx::TControl* FindScrollLayer(const Fmx::TControl& owner)
{
    for (Fmx::TControl* child : owner.Children())
        if (child->Name() == QLatin1String("ScrollLay"))
            return child;
    return nullptr;
}
