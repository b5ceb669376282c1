/*
 * Builds the tree's items from the document's nodes, opens the page the user picks and writes the
 * order of the rows back into the document. LoadProject marks the remembered page in the document,
 * builds the items, selecting that page on the way, and then opens the selected page or falls back
 * to the first one. FProjectStatus is shared by these paths: while it is suspended, clicks open
 * nothing. UpdateLastOpenPage closes the circle by storing the open page in the options, where the
 * next load looks for it.
 */
#include "ui/panels/UVellSimpleProjectTree.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/web/UVellLoggers.h"
#include "base/utils/UGlobalTypes.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "base/texts/UMessageID.h"
#include "ui/controls/UPopInfo.h"
#include "ui/panels/UTreeIcons.h"

#include <QScopeGuard>

#include <cassert>

namespace {

// Runs a step and turns its failure into the one message the caller reports.
template <class TStep>
void RunStep(const char* failureText, TStep step)
{
    // Whatever the step throws is replaced by an EKarvexError with failureText, so the caller sees
    // which step failed but not the first cause.
    try {
        step();
    } catch (...) {
        throw EKarvexError(QString::fromLatin1(failureText));
    }
}

// Suspends the document's notifications for a scope; restarted in any case.
class TSuspendedNotifications {
public:
    explicit TSuspendedNotifications(TVellAbstractDocument* document) : FDocument(document)
    {
        if (FDocument)
            FDocument->SuspendNotification();
    }
    ~TSuspendedNotifications()
    {
        if (FDocument)
            FDocument->RestartNotification();
    }
    // A copy would restart the same document's notifications a second time.
    TSuspendedNotifications(const TSuspendedNotifications&) = delete;
    TSuspendedNotifications& operator=(const TSuspendedNotifications&) = delete;

private:
    TVellAbstractDocument* FDocument;
};

// Whether the page is big enough to tell the user to wait. A page whose
// stored content cannot be read counts as small: reading it belongs to the
// page worker, which tells the user what is wrong with it.
bool IsSlowPage(TVellPage& page)
{
    try {
        const TVellPageDocument* content = page.PageDocument();
        return content && content->ComponentCount() > TVellSimpleProjectTree::SlowPageComponentCount;
    } catch (const EPlainError& e) {
        // Only an EPlainError makes the page count as small; other exceptions pass on to the
        // caller.
        TLogger::GetInstance()->Warn("Page " + page.ID() + " not read for its size: " + e.Message());
        return false;
    }
}

// Counts pages at all depths. A deleted node is skipped with everything below it: a module holding
// page A with one sub-page and a deleted page B with one sub-page counts 2, as the module itself
// is no page.
int CountPages(const TVellNodeList& nodes)
{
    int count = 0;
    for (TVellAbstractNode* node : nodes) {
        if (node->IsDeleted())
            continue;
        if (node->NodeDataType() == TNodeDataType::ndtPageData)
            ++count;
        count += CountPages(node->AllNodeItems());
    }
    return count;
}

} // namespace

TVellSimpleProjectTree::TVellSimpleProjectTree(QWidget* owner, TProjectManager* manager)
    : TVellTreeView(owner), FProjectManager(manager)
{
    assert(manager && "the project tree needs its project manager");
    setObjectName(QStringLiteral("treeviewprojectstyle"));
    SetMultiSelectMode(false);
    SetIsDragAllowed(false);
    SetIsUseRepeatClickRename(false);
    SetDragFlagColor(0xFF41C7D6);
    SetDisableDragPromptColor(IsTeamProject() ? 0xFFFF461F : 0xFF41C7D6);
    RegisterTreeIcons(*this);
}

TVellSimpleProjectTree::~TVellSimpleProjectTree() = default;

TVellAbstractDocument* TVellSimpleProjectTree::Document() const
{
    return FProjectManager ? FProjectManager->Document() : nullptr;
}

bool TVellSimpleProjectTree::IsTeamProject() const
{
    return CurrentProjectType() == TVellProjectType::ptTeamProject;
}

// ---- Items.

TVellTreeViewItem* TVellSimpleProjectTree::CreatePageItem(TVellAbstractNode* node, TVellTreeViewItem* parent,
                                                          bool isLockNew, bool isDeferCaption)
{
    auto* item = new TVellTreeViewItem(this);
    // The item is not in the tree yet, so a failure here deletes it before passing on.
    try {
        item->SetDataSource(node);
    } catch (...) {
        delete item;
        throw;
    }
    if (parent)
        parent->AddItem(item);
    else
        AddRootItem(item);
    item->setExpanded(false);
    // The bulk load in AddChildItems defers captions, so no text is worked out here for its rows.
    if (isDeferCaption)
        item->DeferCaption();
    else
        item->CalcShowText();
    item->SetIsModified(false);
    item->SetItemType(dynamic_cast<TVellModule*>(node) ? TItemType::ItModule : TItemType::ItPage);
    if (IsTeamProject())
        item->SetOnLockImageClick([this](TVellTreeViewItem* clicked) { DoLockImageClick(clicked); });
    return item;
}

// Makes the item for a node and, by recursion, for everything below it. proc runs for each item
// before its children exist and before the top item is moved to its index.
TVellTreeViewItem* TVellSimpleProjectTree::CreatePageItem(TVellAbstractNode* node, TVellTreeViewItem* parent,
                                                          int index, const TItemProc& proc, bool isLockNew,
                                                          bool isDeferCaption)
{
    TVellTreeViewItem* item = CreatePageItem(node, parent, isLockNew, isDeferCaption);
    if (proc)
        proc(item);
    // The overload above has appended the item, so it is taken out and put in again. The index
    // therefore counts the rows without it: with rows A, B and the new N, index 1 gives A, N, B.
    // An index of -1 leaves it last.
    if (index != -1 && parent) {
        parent->TakeItem(item);
        parent->InsertItem(index, item);
    }
    // The index applies to the top item only; children are appended in the document's order.
    for (TVellAbstractNode* child : node->AllNodeItems())
        CreatePageItem(child, item, -1, proc, isLockNew, false);
    return item;
}

// ---- Loading.

void TVellSimpleProjectTree::LoadProject(bool isShowAllNode)
{
    SetProjectStatus(TProjectStatus::psOpening);
    try {
        // The steps depend on this order: the first marks the last open page, the second selects
        // the item of a marked page, and the third opens what is selected.
        RunStep("SetlastOpenPage Error!", [&] { RestoreLastOpenPage(isShowAllNode); });
        RunStep("InitTreeView Error!", [&] { InitTreeView(isShowAllNode); });
        RunStep("SetSelectedAndOpenStatus Error!", [&] { SetSelectedAndOpenStatus(); });
    } catch (...) {
        // The status leaves psOpening on failure too, and the failure still reaches the caller.
        SetProjectStatus(TProjectStatus::psNormal);
        throw;
    }
    SetProjectStatus(TProjectStatus::psNormal);
}

// The result points into the options' list and is valid only until that list changes, as it does
// in RecordLastOpenPage. IDs are compared without outer spaces or case, so " AB1 " matches "ab1".
TProjectLastOpenPageBean* TVellSimpleProjectTree::FindLastOpenPageEntry(const QString& projectID)
{
    const QString key = projectID.trimmed().toLower();
    for (TProjectLastOpenPageBean& entry : AppOption()->Project()->LastOpenPages) {
        if (entry.ProjectID.trimmed().toLower() == key)
            return &entry;
    }
    return nullptr;
}

void TVellSimpleProjectTree::RestoreLastOpenPage(bool isShowAllNode)
{
    const TProjectLastOpenPageBean* entry = FindLastOpenPageEntry(FProjectManager->ID());
    TVellPage* page = entry ? Document()->FindPageByID(entry->PageID) : nullptr;
    // With no page marked, SetSelectedAndOpenStatus falls back to the first page.
    if (!page)
        return;
    bool canOpen = isShowAllNode || page->IsShowNode();
    // In a team project a page can still be found by ID although it or a parent is deleted, and
    // such a page must not be reopened.
    if (IsTeamProject())
        canOpen = canOpen && !page->IsDeleted() && !page->IsParentDeleted();
    if (canOpen)
        page->SetIsLastOpen(true);
}

void TVellSimpleProjectTree::InitTreeView(bool isShowAllNode)
{
    // Painting is off while the items are rebuilt, and both ways out have to turn it on again, or
    // the tree would stay frozen.
    setUpdatesEnabled(false);
    try {
        ClearItems();
        TVellMainModule* main = Document()->MainModule();
        TVellTreeViewItem* root = CreatePageItem(main, nullptr, false, false);
        root->SetIsShowAllNode(isShowAllNode);
        AddChildItems(main, root, isShowAllNode);
        root->setExpanded(main->IsExpanded());
    } catch (...) {
        setUpdatesEnabled(true);
        throw;
    }
    setUpdatesEnabled(true);
}

void TVellSimpleProjectTree::AddChildItems(TVellAbstractNode* node, TVellTreeViewItem* item, bool isShowAllNode)
{
    const bool isTeam = IsTeamProject();
    // While a team project has no sync ID, SetLockInfoIsMine is called on each child node as its
    // item is made.
    const bool neverSynced = isTeam && Document()->EnterpriseParams().SyncID().isEmpty();
    for (TVellAbstractNode* child : node->AllNodeItems()) {
        TVellTreeViewItem* childItem = CreatePageItem(child, item, false, true);
        childItem->SetIsShowAllNode(isShowAllNode);
        auto* page = dynamic_cast<TVellPage*>(child);
        if (page && page->IsLastOpen() && (!isTeam || (!page->IsDeleted() && !page->IsParentDeleted())))
            SetSelected(childItem);
        if (neverSynced)
            child->SetLockInfoIsMine();
        child->SetTitleIndex();
        AddChildItems(child, childItem, isShowAllNode);
        childItem->setExpanded(child->IsExpanded());
        // These nodes keep a row and are only hidden, so WriteItemOrder still finds them in their
        // places. Deleted nodes of a team project are hidden even when all nodes are to be shown;
        // otherwise isShowAllNode overrides IsShowNodeInTree. The row is collapsed again because
        // the line above may have expanded it.
        if ((isTeam && child->IsDeleted()) || (!isShowAllNode && !child->IsShowNodeInTree())) {
            childItem->setHidden(true);
            childItem->setExpanded(false);
        }
    }
}

// Keeps a selection made while the items were built, else selects the first page, and if there is
// none creates one. If that yields no page either, the main module stays selected and nothing is
// opened.
void TVellSimpleProjectTree::SetSelectedAndOpenStatus()
{
    TVellAbstractDocument* document = Document();
    // In a team project the first page in the document may be a hidden one, so the first visible
    // page is asked for.
    const auto firstPage = [&] { return IsTeamProject() ? document->GetFirstVisiblePage() : document->GetFirstPage(); };
    if (!Selected()) {
        if (TVellTreeViewItem* item = FindTreeViewItem(firstPage()))
            SetSelected(item);
    }
    if (!Selected()) {
        // The main module is selected before the action runs, so that the page is created with a
        // selection in place.
        SetSelected(MainModuleItem());
        ExecuteAction(TProjectAction::paCreateSpecialPage, {});
        if (TVellTreeViewItem* item = FindTreeViewItem(firstPage()))
            SetSelected(item);
    }
    if (Selected() && Selected()->ItemType() == TItemType::ItPage)
        OpenPage(static_cast<TVellPage*>(Selected()->DataSource()));
}

// ---- Opening.

void TVellSimpleProjectTree::OpenPage(TVellPage* page)
{
    TVellTreeViewItem* item = page ? FindTreeViewItem(page) : nullptr;
    if (!item)
        return;
    // The page is already open and selected, so it is not opened again; selecting it anew serves
    // only to bring a row outside the visual area back into view.
    if (item == OpenItem() && item == Selected()) {
        if (!IsItemInVisualArea(item)) {
            ClearSelection();
            SetSelected(item);
        }
        return;
    }
    SetMultiSelectMode(false);
    SetSelected(item);
    if (OpenItem() != item)
        SetOpenItem(item);
    // Leaves the opened page as the only selected item, whatever was selected before or during the
    // opening.
    ClearSelection();
    SetSelected(item);
}

void TVellSimpleProjectTree::OpenPage(const QString& pageID)
{
    if (TVellAbstractDocument* document = Document())
        OpenPage(document->FindPageByID(pageID));
}

void TVellSimpleProjectTree::EnsurePageVisualArea(TVellPage* page)
{
    // A null page stands for the open one. If the open item is not a page either, OpenPage gets
    // null and does nothing.
    if (!page && OpenItem() && OpenItem()->ItemType() == TItemType::ItPage)
        page = static_cast<TVellPage*>(OpenItem()->DataSource());
    OpenPage(page);
}

void TVellSimpleProjectTree::DoOpenPage()
{
    TVellTreeView::DoOpenPage();
    TVellTreeViewItem* open = OpenItem();
    if (!open || open->ItemType() != TItemType::ItPage)
        return;
    auto* page = static_cast<TVellPage*>(open->DataSource());
    // A big page takes a moment to reach the canvas: the user is told.
    const bool tellWait = FIsAssociationManagerStatus && page && FProjectStatus != TProjectStatus::psSuspended &&
                          FProjectManager->WorkerStatus() == TWorkerStatus::psNormal && IsSlowPage(*page);
    // IsSlowPage stands last in the condition because it may have to read the page's content; the
    // cheaper tests rule that out first.
    if (tellWait)
        TPopInfo::ShowPopInfo(window(), MessageText(TVellMessageID::msgProjectOpeningPageWait), QString());
    // The guard takes the message down on every way out, also when a page change handler throws,
    // and only if this call put it up.
    const auto release = qScopeGuard([tellWait] {
        if (tellWait)
            TPopInfo::ReleaseSelf();
    });
    // A tree not tied to the manager's status changes its open item without announcing a page
    // change or marking the page as last open.
    if (FIsAssociationManagerStatus && page) {
        if (TProjectEventAdapter* events = FProjectManager->Events())
            events->DoProjectPageChangeEvent(page, TPageChangeMode::PmNone);
        page->SetIsLastOpen(true);
    }
    // Testing first avoids selecting an item that is selected already.
    if (Selected() != open)
        SetSelected(open);
}

// FClickTypes decides whether a single click, a double click or both open a page; both end in
// DoItemClick.
void TVellSimpleProjectTree::ItemClick(TVellTreeViewItem* item)
{
    if (FClickTypes.Contains(TTreeClickType::tctClick))
        DoItemClick(item);
}

void TVellSimpleProjectTree::ItemDoubleClick(TVellTreeViewItem* item)
{
    if (FClickTypes.Contains(TTreeClickType::tctDoubleClick))
        DoItemClick(item);
}

void TVellSimpleProjectTree::DoItemClick(TVellTreeViewItem* item)
{
    if (FProjectStatus == TProjectStatus::psSuspended)
        return;
    // What opens is the selected page, not the clicked item, which is passed only to the user's
    // handler. A selected module opens nothing.
    TVellTreeViewItem* selected = Selected();
    if (!selected || selected->ItemType() != TItemType::ItPage)
        return;
    // Here the handler takes the place of opening; without a handler the click has no effect.
    if (FIsUserControlClick) {
        if (FOnItemClick)
            FOnItemClick(item);
        return;
    }
    SetOpenItem(selected);
    setFocus();
}

// Gives null when nothing is open and also when the open item is a module.
TVellPage* TVellSimpleProjectTree::GetCurrentOpenPage()
{
    TVellTreeViewItem* open = OpenItem();
    return open ? dynamic_cast<TVellPage*>(open->DataSource()) : nullptr;
}

// ---- Selection counts.

void TVellSimpleProjectTree::RefreshSelectedPages()
{
    // The list is a snapshot of the selection, so both counting methods renew it before they use
    // it.
    FSelectedPageItems = MultiSelectedDataSource();
}

int TVellSimpleProjectTree::GetSelectedPageCount()
{
    RefreshSelectedPages();
    return CountPages(FSelectedPageItems);
}

// Counts the selected modules themselves; modules inside them are not looked at, unlike the pages
// in GetSelectedPageCount.
int TVellSimpleProjectTree::GetSelectedModuleWithoutChildCount()
{
    RefreshSelectedPages();
    int count = 0;
    for (TVellAbstractNode* node : FSelectedPageItems) {
        if (dynamic_cast<TVellModule*>(node))
            ++count;
    }
    return count;
}

// Read-only is final: once set, no later status replaces it, so the changes LoadProject makes have
// no effect then.
void TVellSimpleProjectTree::SetProjectStatus(TProjectStatus projectStatus)
{
    if (FProjectStatus != TProjectStatus::psReadonly)
        FProjectStatus = projectStatus;
}

// ---- Order and captions.

// The tree's order is what the user sees: it goes into the document. Nodes
// the tree does not show keep their places after the shown ones.
void TVellSimpleProjectTree::UpdatePageItemIndex()
{
    TVellTreeViewItem* root = MainModuleItem();
    if (!root || !root->DataSource())
        return;
    // Each node's order and expanded state are written in turn, so the document stays silent until
    // the whole tree is done.
    TSuspendedNotifications suspended(Document());
    WriteItemOrder(root);
}

// Writes one level and then goes down. Rows without a node are left out of the order and not
// entered.
void TVellSimpleProjectTree::WriteItemOrder(TVellTreeViewItem* item)
{
    TVellAbstractNode* node = item->DataSource();
    node->SetIsExpanded(item->isExpanded());
    // The children are listed again in the rows' order, in a team project
    // too: re-inserting a team child one by one would keep its old place.
    TVellNodeList order;
    // Rows C, A, B give the order C, A, B in one call to ArrangeChildren, whatever the document's
    // order was.
    for (int i = 0; i < item->childCount(); ++i) {
        if (TVellAbstractNode* child = item->ChildItem(i)->DataSource())
            order << child;
    }
    node->ArrangeChildren(order);
    node->SetTitleIndex();
    for (int i = 0; i < item->childCount(); ++i) {
        if (item->ChildItem(i)->DataSource())
            WriteItemOrder(item->ChildItem(i));
    }
}

// Works out the captions of all rows except the main module's, with painting off so that the tree
// is redrawn once at the end.
void TVellSimpleProjectTree::UpdatePageIndexTile()
{
    TSuspendedNotifications suspended(Document());
    setUpdatesEnabled(false);
    const QList<TVellTreeViewItem*> items = ItemsInDisplayOrder();
    for (TVellTreeViewItem* item : items) {
        if (item != MainModuleItem())
            item->CalcShowText();
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

// ---- Last open page.

void TVellSimpleProjectTree::UpdateLastOpenPage()
{
    // The order is written outside the try block, so its failure reaches the caller, while a
    // failure to record the page is only logged.
    UpdatePageItemIndex();
    try {
        RecordLastOpenPage();
    } catch (...) {
        TVellLogger::Submit(QStringLiteral("TVellSimpleProjectTree.UpdateLastOpenPage"));
    }
}

void TVellSimpleProjectTree::RecordLastOpenPage()
{
    TVellTreeViewItem* open = OpenItem();
    if (!FProjectManager || !open || !open->DataSource())
        return;
    QList<TProjectLastOpenPageBean>& list = AppOption()->Project()->LastOpenPages;
    const QString key = FProjectManager->ID().trimmed().toLower();
    // Any earlier entry of this project is removed before the new one is appended, which keeps one
    // entry per project and the latest at the end: A, B, C becomes B, C, A when A is recorded.
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].ProjectID.trimmed().toLower() == key) {
            list.removeAt(i);
            break;
        }
    }
    TProjectLastOpenPageBean entry;
    entry.ProjectID = FProjectManager->ID();
    entry.PageID = open->DataSource()->ID();
    list.append(entry);
    // A call adds at most one entry, so dropping one is enough. The first is the project recorded
    // longest ago: with a limit of 3, adding D to B, C, A leaves C, A, D.
    if (list.size() > MaxLastOpenPages)
        list.removeFirst();
}
