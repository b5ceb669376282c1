/*
 * Tracks which group holds the page's selection, as a stack of entered groups. Enter pushes and
 * LeaveInnermost pops, each moving the active pointer along with it. Neither raises an event, so
 * followers learn of a change only through Announce.
 */
#include "ui/editor/UPageSelection.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/TPageEvents.h"

void TPageSelection::Reset(TVellGroup* root)
{
    FEntered.clear();
    FRoot = root;
    FActive = root;
}

bool TPageSelection::IsEntered(const TVellGroup* group) const
{
    for (const TVellGroup* entered : FEntered)
        if (entered == group)
            return true;
    return false;
}

bool TPageSelection::IsInsideGroup() const
{
    return FActive && FActive != FRoot && FActive->IsEditing();
}

void TPageSelection::Enter(TVellGroup& group)
{
    FEntered.append(&group);
    FActive = &group;
}

TVellGroup* TPageSelection::LeaveInnermost()
{
    if (FEntered.isEmpty())
        return nullptr;
    TVellGroup* left = FEntered.takeLast();
    FActive = FEntered.isEmpty() ? FRoot : FEntered.last();
    return left;
}

const QList<TVellComponent*>& TPageSelection::Items() const
{
    // One shared empty list, so that a reference can be returned even before Reset has given a
    // root and no group is active.
    static const QList<TVellComponent*> none;
    return FActive ? FActive->SelItems() : none;
}

// Followers get no list for an empty selection: they show the page then.
void TPageSelection::Announce()
{
    const QList<TVellComponent*>& selection = Items();
    FEvents.SelectionChanged.Raise(selection.isEmpty() ? nullptr : &selection);
}
