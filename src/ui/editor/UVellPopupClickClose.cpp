#include "ui/editor/UVellPopupClickClose.h"

#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "model/interactions/UVellInteractiveManager.h"

#include <vector>

namespace {

const QString AtClick = QStringLiteral("atClick");

// The deepest shown component of the group under the point (group
// coordinates), skipping one component and what it holds.
TVellComponent* TopMostShownIn(TVellGroup& group, const QPointF& point, const TVellComponent* skip)
{
    const std::vector<Fmx::TControl*> children = group.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* com = dynamic_cast<TVellComponent*>(*it);
        if (!com || com == skip || !com->Visible() || !com->IsShowInParent())
            continue;
        if (!com->BoundsRect().contains(point))
            continue;
        if (auto* inner = AsVellGroup(com)) {
            if (TVellComponent* found = TopMostShownIn(*inner, point - com->Position(), skip); found != inner)
                return found;
            // A pop-up opened over the page holds nothing under the point:
            // what lies beneath it is what the user sees there.
            if (dynamic_cast<TVellPopupPanelBase*>(com))
                continue;
            return com;
        }
        return com;
    }
    return &group;
}

// Every component of the group at any depth.
void CollectComponents(TVellGroup& group, std::vector<TVellComponent*>& out)
{
    for (TVellComponent* com : group.Items()) {
        out.push_back(com);
        if (TVellGroup* inner = AsVellGroup(com))
            CollectComponents(*inner, out);
    }
}

} // namespace

void TVellPopupClickClose::MouseDown(const QPointF& contentPoint)
{
    TVellRootGroup* root = FWorker.RootGroup();
    if (!root || !FWorker.GetIsPreview() || GetInteractiveManager().IsBusy())
        return;
    std::vector<TVellPopupPanelBase*> shown;
    for (TVellComponent* com : root->Items())
        if (auto* popup = dynamic_cast<TVellPopupPanelBase*>(com); popup && popup->IsWatchingClicks())
            shown.push_back(popup);
    // Each pop-up decides on its own, so one click may close several; one
    // closing starts the run time, which the others then wait for.
    for (TVellPopupPanelBase* popup : shown)
        if (!GetInteractiveManager().IsBusy())
            MouseDownFor(*popup, contentPoint);
}

void TVellPopupClickClose::MouseDownFor(TVellPopupPanelBase& popup, const QPointF& contentPoint)
{
    if (!popup.Content() || !popup.Background())
        return;
    FDownCom = TComRef();
    const QRectF area = CloseArea(popup);
    const bool inArea = area.contains(contentPoint);
    TVellComponent* hit = ComponentAt(contentPoint, popup);
    if (hit && inArea && FollowLinkAt(*hit, contentPoint))
        return;
    if (IsOverItsOpener(popup, contentPoint))
        return; // the opener's own click shows or hides the pop-up
    switch (popup.CloseByClickMode()) {
    case TPopupPanelCloseByClickMode::cmNone:
        return;
    case TPopupPanelCloseByClickMode::cmClickOutSizeArea:
        if (inArea)
            return;
        break;
    case TPopupPanelCloseByClickMode::cmClickAllArea:
        if (!inArea)
            return;
        if (hit) {
            FDownCom = TComRef(hit);
            FDownPoint = ToLocal(*hit, contentPoint);
        }
        break;
    }
    popup.CloseByClick();
}

void TVellPopupClickClose::MouseUp()
{
    TVellComponent* com = FDownCom.get();
    FDownCom = TComRef();
    if (!com || !FWorker.GetIsPreview())
        return;
    const TTriggerRecord trigger = com->FillTrigger(FDownPoint);
    if (com->HasValidEntry(trigger))
        com->StartInteraction(AtClick, trigger.EntryIndex, nullptr);
}

QRectF TVellPopupClickClose::CloseArea(const TVellPopupPanelBase& popup) const
{
    switch (popup.CloseByClickMode()) {
    case TPopupPanelCloseByClickMode::cmClickAllArea:
        return AreaOf(popup);
    case TPopupPanelCloseByClickMode::cmClickOutSizeArea:
        return popup.Content() ? AreaOf(*popup.Content()).intersected(FWorker.Content()->LocalRect()) : QRectF();
    case TPopupPanelCloseByClickMode::cmNone:
        break;
    }
    return {};
}

TVellComponent* TVellPopupClickClose::ComponentAt(const QPointF& contentPoint, const TVellPopupPanelBase& popup) const
{
    TVellRootGroup* root = FWorker.RootGroup();
    if (!root)
        return nullptr;
    const QPointF rootPoint = root->AbsoluteToLocal(FWorker.Content()->LocalToAbsolute(contentPoint));
    TVellComponent* com = TopMostShownIn(*root, rootPoint, popup.Background());
    return com == root ? nullptr : com;
}

// A component with a page link under the click, inside the close area, that
// the dimming background keeps from getting the click itself: the click is
// passed on to its link and the pop-up is left as it is.
bool TVellPopupClickClose::FollowLinkAt(TVellComponent& com, const QPointF& contentPoint)
{
    if (!com.IsSupportSetAsSource() || dynamic_cast<const IIncludePage*>(&com))
        return false;
    const QPointF local = ToLocal(com, contentPoint);
    if (com.GetLinkIndexAtPoint(local) < 0)
        return false;
    if (FWorker.GetTopMostCom(contentPoint, true, true, true) == &com)
        return false; // it gets the click itself and follows its link then
    com.TriggerInteraction(AtClick, com.FillTrigger(local));
    return true;
}

bool TVellPopupClickClose::IsOverItsOpener(const TVellPopupPanelBase& popup, const QPointF& contentPoint) const
{
    std::vector<TVellComponent*> all;
    CollectComponents(*FWorker.RootGroup(), all);
    for (TVellComponent* com : all) {
        IVellInteractiveEntries* entries = com->InteractiveEntries();
        if (!entries || !AreaOf(*com).contains(contentPoint))
            continue;
        for (int i = 0; i < entries->Count(); ++i)
            if (entries->HasTarget(i, AtClick, popup.ID()))
                return true;
    }
    return false;
}

QRectF TVellPopupClickClose::AreaOf(const TVellComponent& com) const
{
    return FWorker.Content()->AbsoluteToLocal(com.LocalToAbsolute(com.LocalRect()));
}

QPointF TVellPopupClickClose::ToLocal(const TVellComponent& com, const QPointF& contentPoint) const
{
    return com.AbsoluteToLocal(FWorker.Content()->LocalToAbsolute(contentPoint));
}
