#pragma once
// Panels added to (TMultiPanelAddCmd) or removed from (TMultiPanelDelCmd) a
// container that holds several panels. Entries name the panel's direct
// parent by ID: the container itself or a group inside it.
#include "ui/editor/TComponentCommandBase.h"

class TMultiPanelAddCmd : public TComponentCommandBase {
public:
    explicit TMultiPanelAddCmd(const QString& containerID) : FParentGroupID(containerID) {}

    const QString& ParentGroupID() const { return FParentGroupID; }
    void AddComponent(TVellComponent* com, const QString& content) override;
    void Execute() override { RemovePanels(); }
    void UnExecute() override { CreatePanels(); }

protected:
    void RemovePanels();
    // Raises when the container or a panel's parent is gone, before making
    // anything: panels are not dropped without the user knowing.
    void CreatePanels();

private:
    TVellGroup* FindContainer() const;
    void SelectContainer(TVellGroup& container, bool updateWorker);

    QString FParentGroupID;
};

class TMultiPanelDelCmd : public TMultiPanelAddCmd {
public:
    using TMultiPanelAddCmd::TMultiPanelAddCmd;
    void Execute() override { CreatePanels(); }
    void UnExecute() override { RemovePanels(); }
};
