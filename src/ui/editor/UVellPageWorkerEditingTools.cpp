// What the editing tools laid over the canvas (the in-place text editor, the
// format painter) need of the worker beyond its public editing operations.
#include "ui/editor/UVellPageWorker.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellStaticComs.h"
#include "ui/editor/UVellPageWorkerContent.h"

void TVellPageWorker::ClearInPlaceTextEditor()
{
    if (!FTextInputer)
        return;
    // The components may already be gone: nothing typed may reach them.
    FTextInputer->Close(2);
    FTextInputer->Clear();
}

namespace {

// The deepest component of group hit at point (group coordinates); the group
// itself when no child is.
TVellComponent* TopMostIn(TVellGroup& group, const QPointF& point, bool ignoreHitTest, bool ignoreVisible,
                          bool ignoreIShow)
{
    // Called on every mouse move of a run: the bounds test goes first, so the
    // casts are paid for the few children under the point only. Nothing here
    // changes the tree, so the children are walked in place.
    for (int i = group.ChildrenCount() - 1; i >= 0; --i) {
        Fmx::TControl* child = group.Child(i);
        if (!child->BoundsRect().contains(point))
            continue;
        auto* com = dynamic_cast<TVellComponent*>(child);
        if (!com || dynamic_cast<TVellBorder*>(com))
            continue;
        if ((ignoreHitTest && !com->HitTest()) || (ignoreVisible && !com->Visible()) ||
            (ignoreIShow && !com->IsShowInParent()))
            continue;
        if (auto* inner = AsVellGroup(com))
            return TopMostIn(*inner, point - com->Position(), ignoreHitTest, ignoreVisible, ignoreIShow);
        return com;
    }
    return &group;
}

} // namespace

TVellComponent* TVellPageWorker::GetTopMostCom(const QPointF& contentPoint, bool isIgnoreHitTest,
                                               bool isIgnoreVisible, bool isIgnoreIShow) const
{
    if (!FRootGroup)
        return nullptr;
    const QPointF rootPoint = FRootGroup->AbsoluteToLocal(FContent->LocalToAbsolute(contentPoint));
    return TopMostIn(*FRootGroup, rootPoint, isIgnoreHitTest, isIgnoreVisible, isIgnoreIShow);
}
