#pragma once
// The invisible group that holds a page's top-level components and stands
// for the page in the component tree. Its ID is always RootGroupID.
#include "model/components/core/UVellGroup.h"

class TVellRootGroup : public TVellGroup {
public:
    // The page worker must offer IPageWorkerLayer, else EPlainError
    // "UnKnown Error." is raised. The root group is editing from the start
    // and the caller places it.
    static std::unique_ptr<TVellRootGroup> CreateRoot(IPageWorkerLayer* pageWorker);
    // The same, owned by a visual parent.
    static TVellRootGroup& CreateRootIn(Fmx::TControl& parent, IPageWorkerLayer* pageWorker);
    TVellRootGroup(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    bool IsRootGroup() const override { return true; }
    int BaseID() const { return FBaseID; }
    QPointF CenterPoint() const { return QPointF(Width() / 2, Height() / 2); }
    // Unlocks every editable locked component of the page as one undo step.
    void UnLockAllComs();

protected:
    QString GetDisplayName() const override;

private:
    int FBaseID = 0;
};
