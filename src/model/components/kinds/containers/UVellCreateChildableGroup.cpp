#include "components/UVellCreateChildableGroup.h"

#include "components/UVellComKindRegistry.h"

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
