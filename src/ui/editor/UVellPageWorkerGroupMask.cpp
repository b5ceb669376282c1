// The page worker around an edited group: the rest of the page is inert and
// dimmed, and the mask layer darkens the canvas outside the group.
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UPageScrollViewEditing.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellEditGroupMaskLayer.h"
#include "ui/editor/UVellPageWorkerContent.h"

namespace {

using TFreezeState = UPlotvaneOptionsTypes::TFreezeState;

} // namespace

// The result replaces the component's own opacity and is not multiplied with it: an own opacity of
// 0.8 becomes 0, 0.5 or stays 0.8, depending on the freeze state.
float TVellPageWorker::FrozenOpacity(float ownOpacity) const
{
    switch (FWorkerParams.FreezeState()) {
    case TFreezeState::FsInvisible:
        return 0;
    case TFreezeState::FsLightVisible:
        return 0.5f;
    default:
        return ownOpacity;
    }
}

// Everything beside each edited group, at every level of the chain.
QList<TVellComponent*> TVellPageWorker::FrozenComponents() const
{
    QList<TVellComponent*> frozen;
    // If the root holds A and X, and A holds B and Y, then entering A and B yields X and Y: each
    // entered group is skipped among its parent's items.
    for (TVellGroup* group : FSelection.EnteredGroups()) {
        auto* parent = dynamic_cast<TVellGroup*>(group->ParentGroup());
        if (!parent)
            continue;
        for (TVellComponent* com : parent->Items())
            if (com != group)
                frozen.append(com);
    }
    return frozen;
}

void TVellPageWorker::FreezeAround(TVellGroup& group)
{
    auto* parent = dynamic_cast<TVellGroup*>(group.ParentGroup());
    if (!parent)
        return;
    for (TVellComponent* com : parent->Items()) {
        if (com == &group)
            continue;
        com->SetHitTest(false);
        // Computed from Alpha() and not from the current opacity, so freezing twice does not dim
        // twice, and UnfreezeSiblings can restore the opacity from the same value.
        com->SetOpacity(FrozenOpacity(com->Alpha().Value()));
    }
    Repaint();
}

void TVellPageWorker::UnfreezeSiblings(TVellGroup& group)
{
    auto* parent = dynamic_cast<TVellGroup*>(group.ParentGroup());
    if (!parent)
        return;
    for (TVellComponent* com : parent->Items()) {
        if (com == &group)
            continue;
        // Locked components stay inert after the group is left; the others take hits again.
        com->SetHitTest(!com->Locked());
        com->SetOpacity(com->Alpha().Value());
    }
    Repaint();
}

void TVellPageWorker::ApplyFreezeState()
{
    // Only the opacity is set again here, for a freeze state that changes while groups are
    // entered; FreezeAround has already switched off hit testing.
    for (TVellComponent* com : FrozenComponents())
        com->SetOpacity(FrozenOpacity(com->Alpha().Value()));
    Repaint();
}

void TVellPageWorker::RefreshEditGroupMaskLayer(bool isUpdateOnly)
{
    const bool editing = FSelection.ActiveGroup() && FSelection.ActiveGroup() != FRootGroup && FSelection.ActiveGroup()->IsEditing();
    if (!editing) {
        if (FEditGroupMaskLayer) {
            // The layer is hidden and kept, so the next edited group uses it again.
            FEditGroupMaskLayer->SetVisible(false);
            FEditGroupMaskLayer->SetHollowRect(QRectF());
        }
        FScrollViewEditing->RefreshScrollViewController();
        return;
    }
    // An update only follows a mask that is already showing; it neither creates the layer nor
    // brings a hidden one back.
    if (isUpdateOnly && (!FEditGroupMaskLayer || !FEditGroupMaskLayer->Visible()))
        return;
    if (!FEditGroupMaskLayer)
        FEditGroupMaskLayer = &Add<TVellEditGroupMaskLayer>(this);
    TVellEditGroupMaskLayer& mask = *FEditGroupMaskLayer;
    // Above the page, below the rubber band's layer.
    mask.SetIndex(IndexOf(FContent) + 1);
    mask.SetBounds(0, 0, Width(), Height());
    mask.SetVisible(true);
    mask.SetMaskRect(mask.LocalRect());
    // The group's bounds are absolute, while the hollow is in the mask's own coordinates, so they
    // are converted after the mask has its new bounds.
    const QRectF group = mask.AbsoluteToLocal(FSelection.ActiveGroup()->GetContentAbsoluteBounds());
    // The hollow is one unit smaller on each side: a group at (20, 30) sized 100 by 50 leaves a
    // hollow at (21, 31) sized 98 by 48, so the mask still covers the group's outermost edge.
    mask.SetHollowRect(group.adjusted(1, 1, -1, -1));
    FScrollViewEditing->RefreshScrollViewController();
}
