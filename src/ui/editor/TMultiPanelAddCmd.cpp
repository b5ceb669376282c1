/*
 * Deletes recorded panels from a container or builds them again from their stored XML, with the
 * container found by ID each time. AddComponent stores the ID of a panel's direct parent in place
 * of the group path, and CreatePanels uses it to choose where the panel goes. Both directions end
 * by refreshing the container and selecting it in its parent.
 */
#include "ui/editor/TMultiPanelAddCmd.h"

#include "base/core/Error.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellMultiPanelIntf.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/history/UUndoWorkerIntf.h"

#include <vector>

namespace {

void RefreshPanels(TVellGroup& container)
{
    if (auto* panels = dynamic_cast<IVellMultiPanelContainer*>(&container))
        panels->Refresh();
}

} // namespace

void TMultiPanelAddCmd::AddComponent(TVellComponent* com, const QString& content)
{
    if (!com)
        return;
    // The base class may leave the list as it was; the path is rewritten only when an entry was
    // really added.
    const qsizetype before = FList.size();
    TComponentCommandBase::AddComponent(com, content);
    const QString parentID = com->ParentGroup() ? com->ParentGroup()->GroupCom().ID() : QString();
    // The entry may have been sorted in anywhere: find it by ID.
    if (FList.size() > before)
        for (TComEntry& entry : FList)
            if (entry.ControlID == com->ID() && entry.GroupPath == com->GetGroupPathToRootGroup())
                entry.GroupPath = parentID;
}

TVellGroup* TMultiPanelAddCmd::FindContainer() const
{
    return AsVellGroup(FindComAnywhere(FParentGroupID));
}

void TMultiPanelAddCmd::SelectContainer(TVellGroup& container, bool updateWorker)
{
    // A container whose parent is no TVellGroup is left unselected, and the page worker is not
    // told either.
    auto* parent = dynamic_cast<TVellGroup*>(container.ParentGroup());
    if (!parent)
        return;
    parent->SelOneItem(&container);
    if (updateWorker)
        FPageWorker->UpdateSelection();
}

void TMultiPanelAddCmd::RemovePanels()
{
    TVellGroup* container = FindContainer();
    if (!container)
        return;
    for (const TComEntry& entry : FList) {
        TVellComponent* com = container->GetComByID(entry.ControlID, true);
        if (auto* parent = com ? dynamic_cast<TVellGroup*>(com->ParentGroup()) : nullptr) {
            // Editing has to end while the panel still exists, so this comes before the deletion.
            LeaveEditingOf(*com);
            parent->DeleteCom2(com, false, false, false);
        }
    }
    RefreshPanels(*container);
    SelectContainer(*container, true);
}

void TMultiPanelAddCmd::CreatePanels()
{
    TVellGroup* container = FindContainer();
    if (!container)
        throw EPlainError(QStringLiteral("The container \"%1\" of the panels no longer exists.").arg(FParentGroupID));
    // Parents are resolved for the whole list first, in the order of FList. If the second of three
    // parents is gone, the throw comes before even the first panel is made.
    std::vector<TVellGroup*> targets;
    for (const TComEntry& entry : FList) {
        // A panel lying directly in the container carries the container's own ID and needs no
        // search.
        TVellGroup* target = entry.GroupPath == FParentGroupID
                                 ? container
                                 : AsVellGroup(container->GetComByID(entry.GroupPath, true));
        if (!target)
            throw EPlainError(QStringLiteral("The group \"%1\" that held the panel \"%2\" no longer exists.")
                                  .arg(entry.GroupPath, entry.ControlID));
        targets.push_back(target);
    }
    for (qsizetype i = 0; i < FList.size(); ++i) {
        QList<TVellComponent*> created;
        targets[size_t(i)]->CreateComItemsByXMLStr(EntryControlsXml(FList[i]), created, QPointF(0, 0),
                                                   TCreateComFromXMLZOrderMode::zmForceEqual, false);
    }
    RefreshPanels(*container);
    SelectContainer(*container, false);
}
