#pragma once
// A panel-like group whose children are fixed parts made from a child map of
// (type id, alias) pairs. The parts cannot be edited, moved or hit on their
// own, and the composite draws nothing of its own.
//
// The class is a group: the group operations come from the panel group base
// it sits on.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellPanelGroupBase.h"

#include <vector>

struct TChildMap {
    QString TypeID;
    QString Alias;
};

class TVellCompositeComBase : public TVellPanelGroupBase, public ICompositeCom {
public:
    TVellCompositeComBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                          int AZOrder);

    // Appends one entry per (type id, alias) pair; an odd number of texts
    // raises EPlainError before anything is added.
    void SetChildComMap(const QStringList& values);
    const std::vector<TChildMap>& ChildMapList() const { return FChildMapList; }
    TVellComponent* CreateMappedChild(const QString& typeID, const QString& alias);
    TVellComponent* ChildByAlias(const QString& alias) const { return GetComByAlias(alias); }
    // True when every alias of the map has a child (also for an empty map).
    bool HasAllMappedChildren() const;

    bool IsCanEditChildren() const override { return false; }
    bool IsCanTransToPopup() const override { return true; }
    bool IsCanTransToMaster() const override { return true; }

    // Steps of a group that the user makes: its default children are made,
    // then it is finished.
    void doCreateNewComChildren() override;
    void doAfterNewComCreated() override;

protected:
    void AfterConstruction() override;
    void DrawContent(Fmx::TCanvas& canvas) override {}

private:
    std::vector<TChildMap> FChildMapList;
};
