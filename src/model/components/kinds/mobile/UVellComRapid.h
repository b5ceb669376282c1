#pragma once
// Ready-made composite kinds.
#include "model/components/core/UVellCompositeComBase.h"
#include "model/components/kinds/containers/UVellCreateChildableGroup.h"

// "IconBar": four icon buttons spread evenly over the bar.
class TVellIconbar : public TVellCompositeComBase {
public:
    TVellIconbar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    void doCreateNewComChildren() override;
    void doAfterNewComCreated() override;

    // Each child centred in its slot of Width / count, the positions
    // rounded to whole numbers, halves to even.
    void LayoutButtons();

protected:
    void Resize() override;
};

// Containers aligned to an edge of the page; they differ from a group that
// may be empty only by class and type ID.
class TVellAlignContainerGroup : public TVellCanEmptyGroup {
public:
    using TVellCanEmptyGroup::TVellCanEmptyGroup;
};

// "TopField".
class TVellTopField : public TVellAlignContainerGroup {
public:
    using TVellAlignContainerGroup::TVellAlignContainerGroup;
};

// "BottomField".
class TVellBottomField : public TVellAlignContainerGroup {
public:
    using TVellAlignContainerGroup::TVellAlignContainerGroup;
};

class TVellComKindRegistry;
// Registers the kinds of this unit with the component factory.
void RegisterRapidComKinds(TVellComKindRegistry& registry);
