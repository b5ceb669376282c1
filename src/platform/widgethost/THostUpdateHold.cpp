/*
 * Holds updates on the host widget behind a control and releases them at most once, since Release
 * clears the pointer the destructor tests again.
 */
#include "platform/widgethost/THostUpdateHold.h"

#include "platform/widgethost/TControlHost.h"
#include "platform/fmx/TControl.h"

namespace Fmx {

THostUpdateHold::THostUpdateHold(const TControl& control) : FHost(dynamic_cast<TControlHost*>(control.Host()))
{
    if (FHost)
        FHost->HoldUpdates();
}

THostUpdateHold::~THostUpdateHold()
{
    Release();
}

void THostUpdateHold::Release()
{
    if (FHost)
        FHost->ReleaseUpdates();
    FHost = nullptr;
}

} // namespace Fmx
