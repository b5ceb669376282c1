// Team page locks from the tree: the lock and unlock commands, the click on
// an item's lock mark, and the locks asked for the nodes the user creates.
// Every service call goes through the project's team service; its answers
// may come after the tree or the node is gone, so they carry IDs and a
// guarded tree, never raw pointers.
#include "ui/panels/UVellProjectTree.h"

#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocumentParams.h"
#include "model/document/UVellModules.h"
#include "ui/controls/UToast.h"

namespace {

constexpr int ChildBusyToastMs = 2000;

// On the tree's own window: another window may be the active one.
void ShowOnTreeWindow(QWidget& tree, const QString& text, int duration = 0)
{
    auto* toast = new TToast(tree.window(), text, true, duration);
    toast->show();
    toast->raise();
}

void TreeLockToast(QWidget& tree, TVellMessageID id, int duration = 0)
{
    ShowOnTreeWindow(tree, MessageText(id), duration);
}

// Held by the user who is logged in (a record with nobody is nobody's).
bool IsHeldByMe(const TVellAbstractNode* node)
{
    return node && node->LockEidtorInfo().UserID != 0 && node->IsLockedEditor();
}

QString JoinIDs(const QStringList& parts)
{
    QStringList ids;
    for (const QString& part : parts)
        ids << part.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return ids.join(QLatin1Char(','));
}

// The node's ID after the IDs below it: children first, each after its own subtree.
void CollectSubtreeIDs(const TVellAbstractNode* node, QStringList& ids)
{
    for (TVellAbstractNode* child : node->NodeItems()) {
        CollectSubtreeIDs(child, ids);
        ids << child->ID();
    }
}

} // namespace

QString TVellProjectTree::SyncID() const
{
    TVellAbstractDocument* document = Document();
    return document && IsTeamProject() ? document->EnterpriseParams().SyncID() : QString();
}

bool TVellProjectTree::HasUnsyncedChanges() const
{
    TVellAbstractDocument* document = Document();
    return document && document->EnterpriseParams().IsModified();
}

bool TVellProjectTree::CanLockPage()
{
    ITreeTeamLocks* locks = TeamLocks();
    TVellTreeViewItem* click = CurrentClickItem();
    if (!locks || SyncID().isEmpty() || IsRunningWorker() || locks->IsSyncRunning() || !click || MultiSelected().isEmpty()
        || IsMainItem(click) || !click->DataSource())
        return false;
    for (TVellTreeViewItem* item : MultiSelected())
        if (!item->DataSource() || item->DataSource()->LockEidtorInfo().UserID != 0)
            return false;
    return click->DataSource()->CanLockCurrentPage();
}

bool TVellProjectTree::CanUnLockPage()
{
    ITreeTeamLocks* locks = TeamLocks();
    TVellTreeViewItem* click = CurrentClickItem();
    if (!locks || SyncID().isEmpty() || IsRunningWorker() || locks->IsSyncRunning() || !click || MultiSelected().isEmpty())
        return false;
    return IsHeldByMe(click->DataSource());
}

bool TVellProjectTree::CanUnlockAllPages()
{
    TVellAbstractDocument* document = Document();
    if (!TeamLocks() || !document || !IsTeamProject())
        return false;
    for (TVellAbstractNode* node : document->MainModule()->GetAllVisibleNodes(false))
        if (IsHeldByMe(node))
            return true;
    return false;
}

// Asks the service in three steps, each from the previous one's answer: is
// there a newer version (then the user syncs first), the current locks, then
// the lock itself.
void TVellProjectTree::LockPage(TVellAbstractNode* node)
{
    ITreeTeamLocks* locks = TeamLocks();
    if (!locks || SyncID().isEmpty())
        return;
    const QString nodeID = node ? node->ID() : QString();
    QPointer<TVellProjectTree> self(this);
    locks->CheckNewVersion([self, nodeID](const QString& failure, bool hasNewer) {
        if (!self)
            return;
        if (!failure.isEmpty())
            ShowOnTreeWindow(*self, failure);
        else if (hasNewer)
            TreeLockToast(*self, TVellMessageID::msgTeamLockNewerVersionHint);
        else
            self->LockAfterChecks(nodeID);
    });
}

void TVellProjectTree::LockNamedPage(const QString& nodeID)
{
    TVellAbstractNode* node = nodeID.isEmpty() || !Document() ? nullptr : Document()->FindNodeByID(nodeID);
    TVellTreeViewItem* item = node ? FindTreeViewItem(node) : nullptr;
    if (!item) {
        LockPage(nullptr);
        return;
    }
    ClearSelection();
    SelectItems({item});
    SetCurrentClickItem(item);
    LockPage(node);
}

void TVellProjectTree::LockAfterChecks(const QString& nodeID)
{
    ITreeTeamLocks* locks = TeamLocks();
    if (!locks)
        return;
    QPointer<TVellProjectTree> self(this);
    locks->RefreshLocks([self, nodeID](bool ok) {
        if (self && ok)
            self->LockChecked(nodeID);
    });
}

void TVellProjectTree::LockChecked(const QString& nodeID)
{
    ITreeTeamLocks* locks = TeamLocks();
    TVellAbstractNode* node = nodeID.isEmpty() || !Document() ? nullptr : Document()->FindNodeByID(nodeID);
    if (!locks || (!nodeID.isEmpty() && !node))
        return;
    if (!CanLockPage()) {
        RefuseLock(node);
        return;
    }
    TVellNodeList targets;
    if (node)
        targets << node;
    else
        for (TVellTreeViewItem* item : MultiSelected())
            targets << item->DataSource();
    if (!targets.first()->CanLockCurrentPage()) {
        TreeLockToast(*this, TVellMessageID::msgTeamLockHeldByOthersHint);
        return;
    }
    QStringList parts;
    for (TVellAbstractNode* target : targets) {
        // A request for one of them is on its way: its answer decides.
        if (target->IsLockRequest())
            return;
        parts << target->GetAllVisibleNoLockNodesID(true);
    }
    const QString ids = JoinIDs(parts);
    if (!ids.isEmpty())
        locks->LockPagesAsked(ids);
}

void TVellProjectTree::RefuseLock(const TVellAbstractNode* node)
{
    if (!node || node->LockEidtorInfo().UserID != 0) {
        if (!IsHeldByMe(node))
            TreeLockToast(*this, TVellMessageID::msgTeamLockHeldByOthersHint);
        return;
    }
    // Nobody holds the node itself: a page below it is held by someone else.
    const bool isFolder = node->NodeDataType() == TNodeDataType::ndtModuleData;
    TreeLockToast(*this, isFolder ? TVellMessageID::msgTeamLockFolderChildBusyHint : TVellMessageID::msgTeamLockPageChildBusyHint,
                  ChildBusyToastMs);
}

void TVellProjectTree::UnLockPage(TVellAbstractNode* node)
{
    ITreeTeamLocks* locks = TeamLocks();
    if (!locks || !CanUnLockPage())
        return;
    if (HasUnsyncedChanges()) {
        TreeLockToast(*this, TVellMessageID::msgEnterpriseProjectTreeCannotLockBySyncHint);
        return;
    }
    const QString ids = UnlockList(node);
    if (!ids.isEmpty())
        locks->UnLockPages(ids);
}

// The pages the user holds at and below the node (or the selection), then
// the folders above it up to the top, nearest first: giving a page back
// gives its folders back too.
QString TVellProjectTree::UnlockList(TVellAbstractNode* node) const
{
    QStringList parts;
    TVellAbstractNode* first = node;
    if (node) {
        if (node->IsLockRequest())
            return {};
        parts << node->GetAllVisibleMyLockNodesID(true);
    } else {
        for (TVellTreeViewItem* item : MultiSelected()) {
            TVellAbstractNode* selected = item->DataSource();
            if (!selected || selected->IsLockRequest())
                return {};
            if (!first)
                first = selected;
            if (IsHeldByMe(selected))
                parts << selected->GetAllVisibleMyLockNodesID(true);
        }
    }
    for (TVellAbstractNode* up = first ? first->ParentNode() : nullptr;
         up && up->NodeDataType() != TNodeDataType::ndtMainModuleData && !up->IsRootNode(); up = up->ParentNode())
        parts << up->ID();
    return JoinIDs(parts);
}

void TVellProjectTree::UnlockAllPages()
{
    ITreeTeamLocks* locks = TeamLocks();
    if (!locks || !CanUnlockAllPages())
        return;
    if (HasUnsyncedChanges() || SyncID().isEmpty()) {
        TreeLockToast(*this, TVellMessageID::msgEnterpriseProjectTreeCannotLockBySyncHint);
        return;
    }
    QStringList ids;
    for (TVellAbstractNode* node : Document()->MainModule()->GetAllVisibleNodes(false))
        if (IsHeldByMe(node))
            ids << node->ID();
    if (!ids.isEmpty())
        locks->UnLockPages(ids.join(QLatin1Char(',')));
}

void TVellProjectTree::DoLockImageClick(TVellTreeViewItem* item)
{
    TVellAbstractNode* node = item ? item->DataSource() : nullptr;
    if (!node)
        return;
    ClearSelection();
    SelectItems({item});
    SetCurrentClickItem(item);
    if (SyncID().isEmpty()) {
        TreeLockToast(*this, TVellMessageID::msgEnterpriseProjectTreeCannotLockBySyncHint);
        return;
    }
    // The lock goes with the saved file the service compares.
    if (ProjectManager() && ProjectManager()->CanSave())
        ProjectManager()->Save();
    if (node->IsLockRequest())
        return;
    if (IsHeldByMe(node))
        UnLockPage(node);
    else
        LockPage(node);
}

// One request for a new node and everything below it; the nodes below are
// already marked as asked for when their own items are made, so they send
// nothing of their own.
void TVellProjectTree::RequestLocksOfNew(TVellAbstractNode* node)
{
    ITreeTeamLocks* locks = TeamLocks();
    if (!locks || SyncID().isEmpty() || node->IsLockRequest())
        return;
    QStringList ids{node->ID()};
    CollectSubtreeIDs(node, ids);
    locks->LockPages(ids.join(QLatin1Char(',')));
}
