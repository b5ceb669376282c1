/*
 * Moves a new status bar to the top of the screen of the first phone shell in its group that it
 * overlaps from above, and makes it as wide as that screen.
 */
#include "model/components/kinds/devices/UDeviceBarPlacement.h"

#include "model/components/kinds/devices/UVellComExtsDeviceShells.h"
#include "model/components/kinds/mobile/UVellComExtsSwitches.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroupIntf.h"

#include <QRectF>

namespace DeviceBarPlacement {

bool PlaceNewStatusBar(TVellComponent& com)
{
    IVellGroup* group = com.ParentGroup();
    if (!group || !dynamic_cast<TVellStatusBar*>(&com))
        return false;
    const QRectF bar = com.BoundsRect();
    for (TVellComponent* item : group->Items()) {
        const auto* shell = dynamic_cast<const TVellMobileShellBase*>(item);
        if (!shell || !shell->BoundsRect().intersects(bar))
            continue;
        // The content of the screen starts under the shell's own bar.
        const QRectF screen = shell->CalcContentRect().translated(shell->Position());
        // Skips a bar that starts level with the content or lower, and one that merely touches a
        // side, such as a right edge of 100 against a screen left of 100.
        if (bar.top() >= screen.top() || bar.right() <= screen.left() || bar.left() >= screen.right())
            continue;
        com.SetPoisition(float(screen.left()), float(screen.top()));
        com.SetWidth(screen.width());
        return true;
    }
    return false;
}

} // namespace DeviceBarPlacement
