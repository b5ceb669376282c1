/*
 * Forwards a page's component queries and its building of components from XML to the root group.
 * The results are whatever the group returns, and no copy of the component list is cached here.
 */
#include "model/document/UVellRootGroupPageComponents.h"

#include "model/components/core/UVellRootGroup.h"

QList<TVellComponent*> TVellRootGroupPageComponents::PageComs() const
{
    return FRoot.Items();
}

int TVellRootGroupPageComponents::AllComsCount() const
{
    return FRoot.GetComCount();
}

void TVellRootGroupPageComponents::CreateComsFromControls(pugi::xml_node controls)
{
    FRoot.CreateComItemsByXMLNode(controls, nullptr, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
}

void TVellRootGroupPageComponents::CreateComsFromCountedControls(pugi::xml_node controls, int groupLevels)
{
    FRoot.CreateCountedItemsByXMLNode(controls, groupLevels);
}
