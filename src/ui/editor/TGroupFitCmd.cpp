#include "ui/editor/TGroupFitCmd.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupWorkerIntf.h"

#include <algorithm>

namespace {

// Moving the group's box must leave its children where they are: its own
// layout would place them by their old ratios.
void SetGroupBounds(TVellGroup& group, const QRectF& bounds)
{
    const bool layout = group.IsAllowChildChangeByResize();
    group.SetIsAllowChildChangeByResize(false);
    group.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    group.SetIsAllowChildChangeByResize(layout);
}

} // namespace

TGroupFitCmd::TPlace TGroupFitCmd::PlaceOf(const TVellComponent& com)
{
    TPlace place;
    place.Key = ComKey(com);
    place.Before = com.BoundsRect();
    place.RatiosBefore = com.RectRatiosInGroup();
    return place;
}

void TGroupFitCmd::TakeAfter(TPlace& place, const TVellComponent& com)
{
    place.After = com.BoundsRect();
    place.RatiosAfter = com.RectRatiosInGroup();
}

std::unique_ptr<TGroupFitCmd> TGroupFitCmd::Fit(TVellGroup& group)
{
    const QList<TVellComponent*> children = group.Items();
    if (!group.IsChildrenLayoutAutoSize() || children.isEmpty() || group.RotateAngle() != 0)
        return nullptr;
    const QRectF around = group.GetAvailableComsRect(children);
    const QSizeF minimum = group.ComMinSize();
    const QSizeF size(std::max(qreal(minimum.width()), around.width()),
                      std::max(qreal(minimum.height()), around.height()));
    if (around.topLeft() == QPointF() && size == group.BoundsRect().size())
        return nullptr;
    auto command = std::unique_ptr<TGroupFitCmd>(new TGroupFitCmd);
    command->FPlaces << PlaceOf(group);
    for (TVellComponent* child : children)
        command->FPlaces << PlaceOf(*child);
    SetGroupBounds(group, QRectF(group.BoundsRect().topLeft() + around.topLeft(), size));
    for (TVellComponent* child : children)
        child->SetBounds(child->X() - around.left(), child->Y() - around.top(), child->Width(), child->Height());
    group.ConfirmSizeModeAndMinSize();
    if (IVellGroupPageWorker* worker = group.GroupWorker()) {
        for (TVellComponent* child : children)
            worker->RecordComLayoutRatios(child, &group);
        worker->RecordComLayoutRatios(&group, dynamic_cast<TVellGroup*>(group.ParentGroup()));
    }
    TakeAfter(command->FPlaces.first(), group);
    for (int i = 0; i < children.size(); ++i)
        TakeAfter(command->FPlaces[i + 1], *children.at(i));
    return command;
}

void TGroupFitCmd::Apply(bool before)
{
    for (const TPlace& place : FPlaces) {
        TVellComponent* com = FindComByKey(place.Key);
        if (!com)
            continue;
        const QRectF& bounds = before ? place.Before : place.After;
        if (auto* group = dynamic_cast<TVellGroup*>(com); group && &place == &FPlaces.first())
            SetGroupBounds(*group, bounds);
        else
            com->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        com->SetRectRatiosInGroup(before ? place.RatiosBefore : place.RatiosAfter);
    }
}
