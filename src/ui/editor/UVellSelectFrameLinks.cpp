// Link flags under the pointer while Ctrl is held: the frame covers its
// component, so it is the frame that sees the pointer over the flag in the
// component's lower-right corner of each link area.
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "ui/editor/UVellSelectFrame.h"

void TVellSelectFrame::UpdateLinkFlagHover(const QPointF& local)
{
    const TVellComponent* single = Single();
    // Links not made yet lead nowhere and show no flag.
    const IVellComLinks* links = single && single->HasLinks() ? single->Links() : nullptr;
    if (links) {
        const QPointF at = single->AbsoluteToLocal(LocalToAbsolute(local));
        for (int i = 0; i < links->Count(); ++i) {
            const QString target = links->TargetPageID(i);
            if (target.isEmpty() || !TVellComponent::GetLinkFlagRect(links->AreaRect(i)).contains(at))
                continue;
            FIsHoveredLinkFlag = true;
            FHoveredLinkTargetPageID = target;
            SetCursor(Fmx::TCursor::HandPoint);
            return;
        }
    }
    ClearLinkFlagHover();
}

void TVellSelectFrame::ClearLinkFlagHover()
{
    FIsHoveredLinkFlag = false;
    FHoveredLinkTargetPageID.clear();
    SetCursor(Fmx::TCursor::Default);
}
