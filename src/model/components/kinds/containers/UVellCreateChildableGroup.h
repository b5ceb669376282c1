#pragma once
// Groups that build their default children when the user creates them, and
// the plain group that may stay empty.
#include "model/components/core/UVellGroup.h"

class TVellCreateChildableGroup : public TVellGroup {
public:
    TVellCreateChildableGroup(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                              int AZOrder);
    void CreateDefaultChildren() override;
    // Each kind creates its default children here.
    virtual void doCreateNewComChildren() {}
};

class TVellCanEmptyGroup : public TVellCreateChildableGroup {
public:
    TVellCanEmptyGroup(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);
};

class TVellComKindRegistry;
// Registers the kinds of this unit with the component factory.
void RegisterCreateChildableGroupKinds(TVellComKindRegistry& registry);
