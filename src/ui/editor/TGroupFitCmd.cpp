#include "ui/editor/TGroupFitCmd.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/kinds/containers/UVellRepeater.h"

#include "model/components/core/UVellComMessages.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

namespace {

// Moving the group's box must leave its children where they are: its own
// layout would place them by their old ratios.
void SetGroupBounds(TVellGroup& group, const QRectF& bounds)
{
    const bool layout = group.IsAllowChildChangeByResize();
    group.SetIsAllowChildChangeByResize(false);
    group.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    group.SetIsAllowChildChangeByResize(layout);
    group.DispatchEvent(std::make_unique<TVellComBoundsChangeMessage>());
}

// Told as a move by hand is told: a repeater repeats the place in its
// other cells.
void Place(TVellComponent& com, const QRectF& bounds)
{
    com.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    com.DispatchEvent(std::make_unique<TVellComBoundsChangeMessage>());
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

// A cell keeps its place in the grid: its content goes back to the cell's
// corner and the repeater moves by as much, so the content stays where the
// user put it on the page. The repeater repeats each child's new place in
// the other attached cells, also when the step is taken back.
std::unique_ptr<TGroupFitCmd> TGroupFitCmd::FitCell(TVellRepeaterItem& cell)
{
    const QList<TVellComponent*> children = cell.Items();
    TVellRepeater* repeater = cell.Repeater();
    if (!repeater || children.isEmpty())
        return nullptr;
    const QPointF corner = cell.GetAvailableComsRect(children).topLeft();
    if (corner == QPointF())
        return nullptr;
    auto command = std::unique_ptr<TGroupFitCmd>(new TGroupFitCmd);
    command->FPlaces << PlaceOf(*repeater);
    for (TVellComponent* child : children)
        command->FPlaces << PlaceOf(*child);
    SetGroupBounds(*repeater, repeater->BoundsRect().translated(corner));
    for (TVellComponent* child : children)
        Place(*child, child->BoundsRect().translated(-corner));
    if (IVellGroupPageWorker* worker = repeater->GroupWorker())
        worker->RecordComLayoutRatios(repeater, dynamic_cast<TVellGroup*>(repeater->ParentGroup()));
    TakeAfter(command->FPlaces.first(), *repeater);
    for (int i = 0; i < children.size(); ++i)
        TakeAfter(command->FPlaces[i + 1], *children.at(i));
    return command;
}

std::unique_ptr<TGroupFitCmd> TGroupFitCmd::Fit(TVellGroup& group)
{
    if (auto* cell = dynamic_cast<TVellRepeaterItem*>(&group))
        return FitCell(*cell);
    // Only a group the user made follows its children: a container's own
    // content (a pop-up's, a panel's) keeps the box its container gives it.
    if (typeid(group) != typeid(TVellGroup))
        return nullptr;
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
        Place(*child, child->BoundsRect().translated(-around.topLeft()));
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
            Place(*com, bounds);
        com->SetRectRatiosInGroup(before ? place.RatiosBefore : place.RatiosAfter);
    }
}
