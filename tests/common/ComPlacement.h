#pragma once
// Pages built by hand in tests: a component made through its kind's
// constructor and put into its parent group at the creation z-order (-1, or
// a place past the end, appends).
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroupIntf.h"

#include <QString>

#include <algorithm>
#include <memory>

namespace TestSupport {

inline TVellComponent* Place(std::unique_ptr<TVellComponent> com, int zOrder = -1)
{
    IVellGroup* group = com->ParentGroup();
    const int count = int(group->Items().size());
    const int index = zOrder < 0 ? count : std::min(zOrder, count);
    return &group->InsertItem(index, std::move(com));
}

template <class T>
T* CreateCom(IVellGroup* parent, const QString& typeID, IPageWorkerLayer* layer, int zOrder)
{
    return static_cast<T*>(Place(TVellComponent::Construct<T>(parent, typeID, layer, zOrder), zOrder));
}

} // namespace TestSupport
