/*
 * Imports a page template into the open project and makes the result one history step that can be
 * undone and redone. Run compares node IDs before and after the import to learn what came, then
 * hands the step the topmost new nodes and the new masters. The step keeps IDs, not node pointers,
 * and looks the nodes up again on each undo. Undo saves the pages as a fragment before taking them
 * away; Redo imports that fragment and records the IDs anew, which readies the step for the next
 * Undo.
 */
#include "app/UPageTemplateAddition.h"

#include "base/core/Logger.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectFragment.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/history/TPageHistories.h"

#include <QSet>

namespace {

const TNodeDataTypes PagesAndFolders{TNodeDataType::ndtPageData, TNodeDataType::ndtModuleData};

QSet<QString> IDsOf(const TVellNodeList& nodes)
{
    QSet<QString> ids;
    for (TVellAbstractNode* node : nodes)
        ids.insert(node->ID());
    return ids;
}

TVellNodeList NewOnes(const TVellNodeList& nodes, const QSet<QString>& before)
{
    TVellNodeList found;
    for (TVellAbstractNode* node : nodes)
        if (!before.contains(node->ID()))
            found << node;
    return found;
}

// Starts at the node itself, so a root counts as inside its own list; a null node gives false. The
// const_cast only lets the pointer be compared with the list's entries.
bool IsInside(const TVellAbstractNode* node, const TVellNodeList& roots)
{
    for (; node; node = node->ParentNode())
        if (roots.contains(const_cast<TVellAbstractNode*>(node)))
            return true;
    return false;
}

// The page the canvas shows once the added pages are gone: the page they
// were added under, else the first page that stays.
TVellPage* PageThatStays(TVellAbstractDocument& document, TVellAbstractNode& target, const TVellNodeList& leaving)
{
    // A target page can be shown without checking it against the leaving nodes: FindAdded has made
    // sure that they are its direct children.
    if (target.NodeDataType() == TNodeDataType::ndtPageData)
        return static_cast<TVellPage*>(&target);
    for (TVellPage* page : document.GetAllPages())
        if (!IsInside(page, leaving))
            return page;
    return nullptr;
}

} // namespace

bool TPageTemplateAddition::Run(TProjectManager& manager, const QString& file)
{
    TVellDocument* document = manager.VellDocument();
    IProjectDisplay* display = manager.Display();
    if (!document || !display)
        return false;
    // The project's root is a target too (its folder type is none of
    // PagesAndFolders): pages added under it have it as their parent.
    QSet<QString> nodesBefore = IDsOf(document->MainModule()->GetAllNodes(false, PagesAndFolders));
    nodesBefore.insert(document->MainModule()->ID());
    const QSet<QString> mastersBefore = IDsOf(document->MasterModule()->NodeItems());
    if (!display->ExecuteAction(TProjectAction::paImportTemplate, file).toBool())
        return false;
    // The top of what came: new nodes whose parent was there before.
    TVellNodeList added;
    // A new folder F under an old page T is kept, since T's ID was there before; a new page inside
    // F is dropped here, since its parent F is new, and travels with F.
    for (TVellAbstractNode* node : NewOnes(document->MainModule()->GetAllNodes(false, PagesAndFolders), nodesBefore))
        if (node->ParentNode() && nodesBefore.contains(node->ParentNode()->ID()))
            added << node;
    if (added.isEmpty())
        return false;
    const TVellNodeList masters = NewOnes(document->MasterModule()->NodeItems(), mastersBefore);
    // The first node's parent stands as the target for all of them; FindAdded later refuses the
    // undo if a recorded node has another parent.
    TPageHistories::Of(*document).SetProjectStep(
        std::make_unique<TPageTemplateAddition>(manager, *added.first()->ParentNode(), added, masters));
    return true;
}

TPageTemplateAddition::TPageTemplateAddition(TProjectManager& manager, TVellAbstractNode& target,
                                             const TVellNodeList& added, const TVellNodeList& masters)
    : FManager(manager), FTargetID(target.ID())
{
    Remember(added, masters);
}

// Clears the old IDs first because Redo calls this again on a step that already holds some.
void TPageTemplateAddition::Remember(const TVellNodeList& added, const TVellNodeList& masters)
{
    FNodeIDs.clear();
    FMasterIDs.clear();
    for (TVellAbstractNode* node : added)
        FNodeIDs << node->ID();
    for (TVellAbstractNode* master : masters)
        FMasterIDs << master->ID();
}

// The main module is compared directly; another target must still hang under it and not be
// deleted. Null makes both Undo and Redo refuse.
TVellAbstractNode* TPageTemplateAddition::Target(TVellAbstractDocument& document) const
{
    TVellAbstractNode* main = document.MainModule();
    if (main && main->ID() == FTargetID)
        return main;
    TVellAbstractNode* found = document.FindNodeByID(FTargetID);
    return found && found->RootNode() == main && !found->IsDeleted() ? found : nullptr;
}

// Fills the lists while it checks, so after false they may hold only part of the nodes and must
// not be used. A step with no recorded nodes also gives false.
bool TPageTemplateAddition::FindAdded(TVellAbstractDocument& document, TVellAbstractNode& target,
                                      TVellNodeList& nodes, TVellNodeList& masters) const
{
    for (const QString& id : FNodeIDs) {
        TVellAbstractNode* node = document.FindNodeByID(id);
        if (!node || node->ParentNode() != &target || node->IsDeleted())
            return false;
        nodes << node;
    }
    for (const QString& id : FMasterIDs) {
        TVellAbstractNode* master = document.FindMasterByID(id);
        if (!master)
            return false;
        masters << master;
    }
    return !nodes.isEmpty();
}

bool TPageTemplateAddition::Undo()
{
    TVellDocument* document = FManager.VellDocument();
    IProjectDisplay* display = FManager.Display();
    if (!document || !display || TVellAbstractDocument::IsHeld())
        return false;
    TVellAbstractNode* target = Target(*document);
    TVellNodeList nodes;
    TVellNodeList masters;
    if (!target || !FindAdded(*document, *target, nodes, masters))
        return false;
    TVellPage* stays = PageThatStays(*document, *target, nodes);
    if (!stays)
        return false;
    // The copy is taken before the canvas is moved or a page removed, so a failed export ends the
    // undo with neither done.
    try {
        FFragment = FManager.Fragment().ExportNodes(nodes, true);
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error("Undo of a page template: " + QString::fromUtf8(e.what()));
        return false;
    }
    // The canvas leaves a page before it goes; otherwise it stays where it is.
    TVellPage* open = display->GetCurrentOpenPage();
    if (!open || IsInside(open, nodes)) {
        display->OpenPage(stays);
        open = stays;
    }
    // The open page is carried across the removal by its ID, because the callback loads the
    // project display again; the page is then opened from that ID.
    const QString openID = open->ID();
    if (!document->TakeBackAddedPages(nodes, masters, [display] { display->LoadProject(true); }))
        return false;
    display->OpenPage(openID);
    if (IMasterDisplay* masterList = FManager.Masters(); masterList && !masters.isEmpty())
        masterList->RefreshMasters();
    return true;
}

bool TPageTemplateAddition::Redo()
{
    TVellDocument* document = FManager.VellDocument();
    IProjectDisplay* display = FManager.Display();
    // An empty fragment means that no undo has exported the pages yet, so there is nothing to add
    // again.
    if (!document || !display || FFragment.isEmpty() || TVellAbstractDocument::IsHeld())
        return false;
    TVellAbstractNode* target = Target(*document);
    if (!target)
        return false;
    // Taken before the import, so that the comparison afterwards finds just the masters it brings.
    const QSet<QString> mastersBefore = IDsOf(document->MasterModule()->NodeItems());
    TVellNodeList added;
    try {
        added = FManager.Fragment().ImportNodes(FFragment, target);
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error("Redo of a page template: " + QString::fromUtf8(e.what()));
        return false;
    }
    display->BeforeImportFragment();
    display->AfterImportFragment(target, added);
    const TVellNodeList masters = NewOnes(document->MasterModule()->NodeItems(), mastersBefore);
    // The next Undo must find the nodes that are in the document now, whatever IDs the import gave
    // them. A master that was already present is not recorded, so that Undo leaves it alone.
    Remember(added, masters);
    if (IMasterDisplay* masterList = FManager.Masters(); masterList && !masters.isEmpty())
        masterList->RefreshMasters();
    return true;
}
