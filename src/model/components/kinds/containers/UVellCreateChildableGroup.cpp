/*
 * Runs default-child creation in two steps: CreateDefaultChildren lets the base group do its part
 * first, then calls the virtual doCreateNewComChildren, where derived kinds add their own
 * children. That hook is empty by default, so "CanEmptyGroup" adds nothing in the second step.
 */
#include "model/components/kinds/containers/UVellCreateChildableGroup.h"

#include "model/components/core/UVellComKindRegistry.h"

TVellCreateChildableGroup::TVellCreateChildableGroup(IVellGroup* AParentGroup, const QString& AComTypeID,
                                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellGroup(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetIsAllowEmpty(true);
}

void TVellCreateChildableGroup::CreateDefaultChildren()
{
    TVellGroup::CreateDefaultChildren();
    doCreateNewComChildren();
}

TVellCanEmptyGroup::TVellCanEmptyGroup(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellCreateChildableGroup(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetIsAllowEmpty(true);
}

void RegisterCreateChildableGroupKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "CanEmptyGroup", TVellCanEmptyGroup);
}
