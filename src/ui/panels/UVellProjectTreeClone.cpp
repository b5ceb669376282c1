// Cloning pages and gathering pages into a new module.
#include "ui/panels/UVellProjectTree.h"

#include "base/texts/UMessageID.h"
#include "base/core/Error.h"
#include "base/web/UVellLoggers.h"
#include "ui/controls/UFormUtils.h"
#include "ui/controls/UPopInfo.h"
#include "base/utils/USysUtils.h"
#include "base/texts/UAlert.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/panels/UTreeStatusScope.h"

namespace {

// The pop-info panel of a long operation, released however it ends.
class TWaitPanel {
public:
    explicit TWaitPanel(bool show, const QString& text)
    {
        if (show)
            TPopInfo::ShowPopInfo(GetActiveOrMainForm(), text, QString());
        FShown = show;
    }
    ~TWaitPanel() { Release(); }
    // May be called early and again by the destructor; the flag is cleared, so the second call
    // does nothing.
    void Release()
    {
        if (FShown)
            TPopInfo::ReleaseSelf();
        FShown = false;
    }

private:
    bool FShown = false;
};

} // namespace

// Clones the selected items beside themselves, selects the copies and starts renaming. A failure
// removes what was made so far, tells the user and skips the renaming.
void TVellProjectTree::CloneItems(bool isCloneBranch)
{
    if (!CanClone())
        return;
    QList<TVellAbstractNode*> copies;
    QList<TVellTreeViewItem*> created;
    {
        // The inner block ends the cloning status before the page numbers are updated and
        // RenameItem runs, since renaming is refused while the tree is busy.
        TStatusScope status(*this, TProjectStatus::psCloning);
        setCursor(Qt::WaitCursor);
        TWaitPanel wait(IsBigOperation(GetSelectedPageCount()), MessageText(TVellMessageID::msgProjectCloningPageWait));
        try {
            const QList<TVellTreeViewItem*> top = DoCloneItems(isCloneBranch, copies, created);
            // The panel goes away before the copies are selected and a page is opened, rather than
            // staying up through both.
            wait.Release();
            SelectItems(top);
            if (top.size() == 1 && top.first()->ItemType() == TItemType::ItPage)
                SetOpenItem(top.first());
            SetCurrentClickItem(Selected());
        } catch (...) {
            // Newest first, so child items are deleted before the parent that would delete them
            // itself, and the items go before their nodes.
            for (auto it = created.rbegin(); it != created.rend(); ++it)
                delete *it;
            for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
                if (TVellAbstractNode* parent = (*it)->ParentNode())
                    parent->RemoveNode(*it, true);
            }
            // The empty list doubles as the sign of failure: the test at the end then starts no
            // renaming.
            copies.clear();
            // Released before the alert, so the wait panel is not still up while the user has to
            // answer it.
            wait.Release();
            TVellLogger::Submit(QStringLiteral("TVellProjectTree.CloneItems"));
            TAlert::Ok(MessageText(TVellMessageID::msgProjectCloneFailed));
        }
        unsetCursor();
    }
    UpdatePageItemIndex();
    UpdatePageIndexTile();
    setFocus();
    if (!copies.isEmpty())
        RenameItem(false);
}

// The copies stand right after the item selected last, in selection order.
QList<TVellTreeViewItem*> TVellProjectTree::DoCloneItems(bool isCloneBranch, QList<TVellAbstractNode*>& copies,
                                                         QList<TVellTreeViewItem*>& created)
{
    // Saves the open page first, as it may be among the items to clone.
    if (TProjectEventAdapter* events = ProjectManager()->Events())
        events->DoProjectPageChangeEvent(GetCurrentOpenPage(), TPageChangeMode::PmOnlySave);
    SnapshotSelection();
    const QList<TVellTreeViewItem*> snapshot = InternalMultiSelected();
    // Last in selection order, not lowest in the tree: with the item at 4 selected first and the
    // one at 1 second, the copies start at index 2.
    int insertIndex = snapshot.last()->Index() + 1;
    TVellTreeViewItem* parentItem = snapshot.first()->ParentItem();
    TVellAbstractNode* parentNode = parentItem->DataSource();
    CloneNodesInto(parentNode, snapshot, isCloneBranch, copies);
    return CreateCopyItems(copies, parentItem, insertIndex, created);
}

// Creates the tree items for nodes that are already in the document, for cloning and pasting
// alike. Returns the top items, while created collects the items reported during creation for the
// caller to undo.
QList<TVellTreeViewItem*> TVellProjectTree::CreateCopyItems(const QList<TVellAbstractNode*>& copies,
                                                            TVellTreeViewItem* parentItem, int index,
                                                            QList<TVellTreeViewItem*>& created)
{
    QList<TVellTreeViewItem*> top;
    // Items are recorded as they are made, not after CreatePageItem returns, so those of a branch
    // that fails halfway can still be deleted.
    const auto record = [&created](TVellTreeViewItem* item) { created << item; };
    for (TVellAbstractNode* copy : copies) {
        TVellTreeViewItem* item = CreatePageItem(copy, parentItem, index, record, true, false);
        // Two copies from index 3 take places 3 and 4; -1 is passed on unchanged.
        if (index >= 0)
            ++index;
        item->setExpanded(false);
        item->CalcShowText();
        top << item;
    }
    return top;
}

// Gathers the selected pages into a new module, first in the document and then in the tree, and
// leaves the module selected with its name open for editing.
void TVellProjectTree::CreateClassifyNewModule()
{
    TVellTreeViewItem* click = CurrentClickItem();
    if (!click || !CanClassifyToNewModule())
        return;
    TVellTreeViewItem* moduleItem = nullptr;
    {
        TStatusScope status(*this, TProjectStatus::psClassifing);
        // The selected pages are brought up to date before GetSelectedPages and the snapshot are
        // read; the first gives the nodes to move, the second their items.
        RefreshSelectedPages();
        SnapshotSelection();
        const QList<TVellTreeViewItem*> snapshot = InternalMultiSelected();
        setCursor(Qt::WaitCursor);
        TVellTreeViewItem* parentItem = click->ParentItem();
        // Each item with the place it was taken from, to put the items back after a failure.
        QList<QPair<TVellTreeViewItem*, int>> moved;
        try {
            const TVellNodeList nodes = GetSelectedPages();
            TVellModule* module = Document()->AddModule(nodes.first()->ParentNode(), QString());
            for (TVellAbstractNode* node : nodes) {
                // RemoveNode hands over ownership of the page, and AddNode passes it on to the
                // module. The raw pointer in nodes stays valid because the page itself is moved,
                // not copied.
                std::unique_ptr<TVellAbstractNode> owned = node->ParentNode()->RemoveNode(node, false);
                module->AddNode(std::move(owned), true, true);
            }
            moduleItem = CreatePageItem(module, parentItem, true, false);
            for (TVellTreeViewItem* item : snapshot) {
                // The index is read just before the item is taken out, so it allows for those
                // already gone. Neighbours at 1 and 2 are both recorded with index 1.
                moved << qMakePair(item, item->Index());
                item->SetIsSelected(false);
                parentItem->TakeItem(item);
                moduleItem->AddItem(item);
            }
        } catch (...) {
            // These indexes fit in reverse order only. For the neighbours recorded at 1 and 1, the
            // second goes back to 1 first, then the first pushes it down to 2.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                if (TVellTreeViewItem* owner = it->first->ParentItem())
                    owner->TakeItem(it->first);
                parentItem->InsertItem(it->second, it->first);
            }
            // A null module item tells the code after the block that nothing is left to select or
            // rename.
            moduleItem = nullptr;
            unsetCursor();
            TAlert::Ok(MessageText(TVellMessageID::msgProjectClassifyFailed));
        }
        unsetCursor();
    }
    if (!moduleItem)
        return;
    UpdatePageItemIndex();
    UpdatePageIndexTile();
    // Multiple selection is switched off first, so the new module is selected on its own.
    SetMultiSelectMode(false);
    SetSelected(moduleItem);
    // Renaming asks the guards, which refuse while the status is busy.
    moduleItem->SetIsEditStatus(true);
}

// Clones the open page without its sub-pages and puts the copy right behind it. Returns false when
// cloning is refused or no page with a parent is open; a failed Clone throws to the caller.
bool TVellProjectTree::CloneCurrentPage(const TPageProc& proc, TCreateNewPageAfterOpenType openType, const QString& title)
{
    TVellTreeViewItem* openItem = OpenItem();
    TVellPage* open = GetCurrentOpenPage();
    if (!CanClone() || !openItem || !open || !open->ParentNode())
        return false;
    TVellTreeViewItem* item = nullptr;
    {
        TStatusScope status(*this, TProjectStatus::psCloning);
        if (TProjectEventAdapter* events = ProjectManager()->Events())
            events->DoProjectPageChangeEvent(open, TPageChangeMode::PmOnlySave);
        std::unique_ptr<TVellAbstractNode> copy = open->Clone(false, true);
        if (!copy)
            throw EPlainError(QStringLiteral("Page Item is nil"));
        copy->SetLockInfoIsMine();
        // A title of nothing but spaces counts as none, and the copy keeps the title it was cloned
        // with.
        if (!title.trimmed().isEmpty())
            copy->SetTitle(title);
        // The pointer is taken before AddNode receives ownership, because copy is empty after the
        // move. The cast holds as the source is a page.
        auto* page = static_cast<TVellPage*>(copy.get());
        open->ParentNode()->AddNode(std::move(copy), true, true);
        item = CreatePageItem(page, openItem->ParentItem(), openItem->Index() + 1, {}, true, false);
        item->CalcShowText();
        // Called when the copy is already in the document and the tree, but before the page
        // numbers are updated and while the cloning status lasts.
        if (proc)
            proc(page);
    }
    UpdatePageItemIndex();
    UpdatePageIndexTile();
    // Placed after the status block, because editing the title is refused while the tree is busy.
    if (openType == TCreateNewPageAfterOpenType::cnpOpenNewPage) {
        SetOpenItem(item);
        SelectItems({item});
        item->SetIsEditStatus(true);
    }
    return true;
}

// Copies of the items' nodes appended to parentNode in the items' order (with
// their sub-pages when isDeep), as the local user's; copies lists them. The
// document's clone hubs see the whole set as one clone, so links inside it
// are re-pointed to the copies.
void TVellProjectTree::CloneNodesInto(TVellAbstractNode* parentNode, const QList<TVellTreeViewItem*>& items,
                                      bool isDeep, QList<TVellAbstractNode*>& copies)
{
    TVellCloneNodeHubs& hubs = Document()->CloneHubs();
    // One BeforeClone and one AfterClone enclose the whole loop. Calling them for each item would
    // split the set, and links from one copied page to another could not be matched.
    hubs.BeforeClone();
    try {
        for (TVellTreeViewItem* item : items) {
            std::unique_ptr<TVellAbstractNode> copy = item->DataSource()->Clone(isDeep, true);
            if (!copy)
                throw EPlainError(QStringLiteral("Page Item is nil"));
            copy->SetLockInfoIsMine();
            copies << copy.get();
            parentNode->AddNode(std::move(copy), true, true);
        }
    } catch (...) {
        // The hubs are closed on failure too, then the error goes on to the caller, which removes
        // the copies listed so far.
        hubs.AfterClone();
        throw;
    }
    hubs.AfterClone();
}
