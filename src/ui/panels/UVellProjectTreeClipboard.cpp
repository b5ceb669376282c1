// The page clipboard of the editing tree: copy, cut and paste of pages and
// modules, and copying or moving them to a place chosen in a dialog.
#include "ui/panels/UVellProjectTree.h"

#include "base/texts/UMessageID.h"
#include "base/core/Error.h"
#include "base/web/UVellLoggers.h"
#include "ui/controls/UPopInfo.h"
#include "ui/controls/UFormUtils.h"
#include "base/texts/UAlert.h"
#include "model/document/UProjectFragment.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/panels/FormProjectPaste.h"
#include "ui/panels/UPageClipboard.h"
#include "ui/panels/UTreeStatusScope.h"

namespace {

// The pop-info panel of a long paste, released however it ends.
class TPasteWaitPanel {
public:
    // Whether the panel was shown is remembered, so a small paste that never opened it does not
    // release one at the end.
    TPasteWaitPanel(bool show, const QString& text) : FShown(show)
    {
        if (show)
            TPopInfo::ShowPopInfo(GetActiveOrMainForm(), text, QString());
    }
    ~TPasteWaitPanel()
    {
        if (FShown)
            TPopInfo::ReleaseSelf();
    }
    // Not copyable, because two objects for one panel would call ReleaseSelf twice.
    TPasteWaitPanel(const TPasteWaitPanel&) = delete;
    TPasteWaitPanel& operator=(const TPasteWaitPanel&) = delete;

private:
    bool FShown;
};

// Whether ancestor is item or lies above it.
bool ContainsItem(const TVellTreeViewItem* ancestor, const QTreeWidgetItem* item)
{
    // The walk starts at item itself, so an item counts as lying within itself; a null item gives
    // false.
    for (; item; item = item->parent()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

bool IsPageItem(const TVellTreeViewItem* item)
{
    return item && item->ItemType() == TItemType::ItPage;
}

} // namespace

// ---- Copy and cut.

void TVellProjectTree::Copy(bool isCopyBranch)
{
    if (!CanCopy())
        return;
    // Runs while ClipboardType still describes the earlier copy or cut, since ClearClipboard reads
    // it to decide whether the shared clipboard is emptied too.
    ClearClipboard();
    SnapshotSelection();
    // The list holds the tree's items, not copies of their pages. A paste in this tree therefore
    // clones the pages as they stand when pasted, while another project gets the archive made
    // below, as they stood when copied.
    ClipboardList() = InternalMultiSelected();
    SetClipboardType(isCopyBranch ? TClipboardType::CtCopyBranch : TClipboardType::CtCopySingle);
    // Another project pastes from an archive that carries the masters and
    // images of these pages; a copy that cannot be archived stays local.
    TVellNodeList nodes;
    for (TVellTreeViewItem* item : ClipboardList())
        nodes << item->DataSource();
    try {
        // The open page is saved first, so that the export below can include what is still being
        // edited.
        if (TProjectEventAdapter* events = ProjectManager()->Events())
            events->DoProjectPageChangeEvent(GetCurrentOpenPage(), TPageChangeMode::PmOnlySave);
        // The serial marks the archive as coming from this tree. HasForeignFor is asked with the
        // same serial, which is how CanPaste tells another tree's pages from its own.
        TPageClipboard::Instance().Hold(FClipboardSerial, ProjectManager()->Fragment().ExportNodes(nodes, isCopyBranch));
    } catch (...) {
        // A failed export is logged without an alert. The list and type set above stay, so pasting
        // within this tree still works, and the shared clipboard is emptied so that no older
        // archive is offered instead.
        TVellLogger::Submit(QStringLiteral("TVellProjectTree.Copy"));
        TPageClipboard::Instance().Clear();
    }
}

// Marks the selected items without moving them: they stay in the tree until PasteCut takes them
// out. No archive is made, so a cut cannot be pasted into another project.
void TVellProjectTree::Cut()
{
    if (!CanCut())
        return;
    ClearClipboard();
    SnapshotSelection();
    ClipboardList() = InternalMultiSelected();
    SetClipboardType(TClipboardType::CtCut);
}

// Emptying the tree's clipboard also ends what it offered other projects.
void TVellProjectTree::ClearClipboard()
{
    // The shared clipboard is left alone when another tree filled it. If tree A copies, then tree
    // B copies, clearing A finds B's archive to be foreign and keeps it for pasting.
    if (ClipboardType() != TClipboardType::CtNone && !TPageClipboard::Instance().HasForeignFor(FClipboardSerial))
        TPageClipboard::Instance().Clear();
    TVellSimpleProjectTree::ClearClipboard();
}

QStringList TVellProjectTree::GetClipboardItemIds() const
{
    QStringList ids;
    // The cast is there to reach ClipboardList from a const method; the list is only read.
    for (TVellTreeViewItem* item : const_cast<TVellProjectTree*>(this)->ClipboardList())
        ids << item->DataSource()->ID();
    return ids;
}

// Size of the pending paste, used to decide whether the wait panel is shown. Sub-pages count
// whatever the clipboard type, so a single copy of a page with two pages below it still gives 3.
int TVellProjectTree::ClipboardPageCount() const
{
    int count = 0;
    for (TVellTreeViewItem* item : const_cast<TVellProjectTree*>(this)->ClipboardList()) {
        TVellAbstractNode* node = item->DataSource();
        // A module adds nothing for itself, only the pages found in it; a page adds one for itself
        // and then those below it.
        count += (IsPageItem(item) ? 1 : 0) + node->GetAllNodes(false, {TNodeDataType::ndtPageData}).size();
    }
    return count;
}

// ---- Paste.

bool TVellProjectTree::CanPaste()
{
    TVellTreeViewItem* click = CurrentClickItem();
    if (IsRunningWorker() || !click)
        return false;
    if (IsTeamProject() && !NodePassesNewPageRule(click->DataSource()))
        return false;
    const QList<TVellTreeViewItem*>& list = ClipboardList();
    // With nothing on this tree's own clipboard, a paste is possible when another tree holds an
    // archive. Paste relies on this: an empty list there means the pages come from another
    // project.
    if (list.isEmpty())
        return ClipboardType() == TClipboardType::CtNone &&
               TPageClipboard::Instance().HasForeignFor(FClipboardSerial);
    for (TVellTreeViewItem* item : list) {
        // Items from different parents are refused. PasteCut depends on it, because it remembers a
        // single old parent for the whole set.
        if (item->parent() != list.first()->parent())
            return false;
        switch (ClipboardType()) {
        case TClipboardType::CtCopyBranch:
            // A branch may be pasted onto itself, never into its own pages.
            if (item != click && ContainsItem(item, click))
                return false;
            break;
        case TClipboardType::CtCut:
            // Stricter than for a branch copy: the click item may not be a cut item either, since
            // PasteCut takes the cut items out and then reads the click item's place.
            if (ContainsItem(item, click))
                return false;
            break;
        // A single copy takes no sub-pages along, so it may be pasted anywhere, even below its own
        // source.
        default:
            break;
        }
    }
    return true;
}

// Chooses one of three ways to paste. PasteCut empties the clipboard when it ends, while pasted
// copies stay on it and can be pasted again.
void TVellProjectTree::Paste()
{
    if (!CanPaste())
        return;
    TStatusScope status(*this, TProjectStatus::psPasting);
    setUpdatesEnabled(false);
    if (ClipboardList().isEmpty())
        PasteFromOtherProject();
    else if (ClipboardType() == TClipboardType::CtCut)
        PasteCut();
    else
        PasteCopies();
    setUpdatesEnabled(true);
}

// The last selected item, or the click item when nothing is selected.
TVellTreeViewItem* TVellProjectTree::PasteTarget() const
{
    return MultiSelected().isEmpty() ? CurrentClickItem() : MultiSelected().last();
}

void TVellProjectTree::PasteCopies()
{
    // Both lists are declared outside the try block and filled step by step, so the catch block
    // can undo a paste that stopped halfway.
    QList<TVellAbstractNode*> copies;
    QList<TVellTreeViewItem*> created;
    setCursor(Qt::WaitCursor);
    {
        TPasteWaitPanel wait(IsBigOperation(ClipboardPageCount()), MessageText(TVellMessageID::msgProjectCopyingPageWait));
        try {
            const QList<TVellTreeViewItem*> top = DoPasteCopies(PasteTarget(), copies, created);
            SelectItems(top);
            // A single pasted page is opened at once; several pages, or a module, are just
            // selected.
            if (top.size() == 1 && IsPageItem(top.first()))
                SetOpenItem(top.first());
            SetCurrentClickItem(Selected());
            setFocus();
        } catch (...) {
            // Items go before the nodes they show, newest first. A tree item deletes its children
            // with it, so deleting a parent first would leave pointers to its deleted children
            // further on in the list.
            for (auto it = created.rbegin(); it != created.rend(); ++it)
                delete *it;
            for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
                if (TVellAbstractNode* parent = (*it)->ParentNode())
                    parent->RemoveNode(*it, true);
            }
            TVellLogger::Submit(QStringLiteral("TVellProjectTree.DoPasteCopy"));
            TAlert::Ok(MessageText(TVellMessageID::msgProjectCloneFailed));
        }
    }
    // Reached after success and failure alike, because the catch block does not throw again; the
    // page numbers are then refreshed in both cases.
    unsetCursor();
    UpdatePageItemIndex();
    UpdatePageIndexTile();
}

// A page target takes the copies right after itself, a module inside.
QList<TVellTreeViewItem*> TVellProjectTree::DoPasteCopies(TVellTreeViewItem* target, QList<TVellAbstractNode*>& copies,
                                                          QList<TVellTreeViewItem*>& created)
{
    // For a page at index 2 the copies start at index 3 of its parent. For a module the index is
    // -1, which CreateCopyItems passes on unchanged for each copy.
    const bool isAfter = IsPageItem(target);
    TVellTreeViewItem* parentItem = isAfter ? target->ParentItem() : target;
    TVellAbstractNode* parentNode = parentItem->DataSource();
    const bool isDeep = ClipboardType() == TClipboardType::CtCopyBranch;
    // A copy of the list is sorted, so the clipboard keeps its own order. The pages are pasted in
    // tree order, whatever order they were selected in.
    QList<TVellTreeViewItem*> sources = ClipboardList();
    SortItemsByIndex(sources, true);
    // The open page is saved before cloning, so its copy can carry the latest edits.
    if (TProjectEventAdapter* events = ProjectManager()->Events())
        events->DoProjectPageChangeEvent(GetCurrentOpenPage(), TPageChangeMode::PmOnlySave);
    CloneNodesInto(parentNode, sources, isDeep, copies);
    return CreateCopyItems(copies, parentItem, isAfter ? target->Index() + 1 : -1, created);
}

// Cut items move with their nodes; a failure puts both back.
void TVellProjectTree::PasteCut()
{
    // CanPaste has checked that this item is neither cut nor inside a cut item, so it stays in the
    // tree while the others are taken out.
    TVellTreeViewItem* click = CurrentClickItem();
    const bool isAfter = IsPageItem(click);
    TVellTreeViewItem* newParent = isAfter ? click->ParentItem() : click;
    QList<TVellTreeViewItem*> items = ClipboardList();
    SortItemsByIndex(items, true);
    TVellTreeViewItem* oldParent = items.first()->ParentItem();
    TVellAbstractNode* oldParentNode = oldParent->DataSource();
    QList<int> oldIndexes;
    // A node's place among its parent's nodes is kept apart from its item's place in the tree,
    // since a failure must restore both. Both are read before anything moves.
    QList<int> oldNodeIndexes;
    for (TVellTreeViewItem* item : items) {
        oldIndexes << item->Index();
        oldNodeIndexes << int(oldParentNode->AllNodeItems().indexOf(item->DataSource()));
    }
    setCursor(Qt::WaitCursor);
    TPasteWaitPanel wait(IsBigOperation(ClipboardPageCount()), MessageText(TVellMessageID::msgProjectMovingPageWait));
    try {
        // Taken out first, so the place after the click item is counted
        // among the items that stay.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            oldParent->TakeItem(*it);
        // With A, B, C, D in the tree, cutting A and pasting after C leaves B, C, D first. C is
        // then at index 1, so A goes in at 2 and the result is B, C, A, D. Counted before the
        // removal, the index would be 3 and A would land behind D.
        int index = isAfter ? click->Index() + 1 : newParent->childCount();
        for (TVellTreeViewItem* item : items) {
            newParent->InsertItem(index++, item);
            item->DataSource()->MoveToParent(newParent->DataSource());
        }
        TVellAbstractDocument::NoteUnrecordedChange(oldParentNode);
        SelectItems(items);
    } catch (...) {
        // The failure may come at any step, so some items can be out of the tree, some back in the
        // new parent. They are all detached first, to make the old indexes valid again.
        for (TVellTreeViewItem* item : items) {
            if (TVellTreeViewItem* owner = item->ParentItem())
                owner->TakeItem(item);
        }
        // Going up through the sorted items makes each old index fit. For places 1 and 3, the item
        // put back at 1 first restores the count that 3 was taken from.
        for (int i = 0; i < items.size(); ++i) {
            oldParent->InsertItem(oldIndexes[i], items[i]);
            TVellAbstractNode* node = items[i]->DataSource();
            // The node returns to its old parent first, and InsertNode then puts it at its old
            // place there.
            node->MoveToParent(oldParentNode);
            oldParentNode->InsertNode(oldNodeIndexes[i], node, false, false);
        }
        TVellLogger::Submit(QStringLiteral("TVellProjectTree.DoPasetCut"));
        TAlert::Ok(MessageText(TVellMessageID::msgProjectPasteFailed));
    }
    unsetCursor();
    // Also done after a failure, so the pages have to be cut again before another attempt.
    ClearClipboard();
    UpdatePageItemIndex();
    UpdatePageIndexTile();
}

// Pages copied in another project arrive through their archive, which
// brings the masters they place and gives every page a new ID.
void TVellProjectTree::PasteFromOtherProject()
{
    TVellTreeViewItem* target = PasteTarget();
    const bool isAfter = IsPageItem(target);
    TVellTreeViewItem* parentItem = isAfter ? target->ParentItem() : target;
    setCursor(Qt::WaitCursor);
    TVellNodeList added;
    try {
        // No tree item has been created yet, so both catch blocks can return without removing any.
        added = ProjectManager()->Fragment().ImportNodes(TPageClipboard::Instance().Fragment(), parentItem->DataSource());
    } catch (const EKarvexError& e) {
        unsetCursor();
        // This error type carries its own message, shown as it is; any other failure is logged and
        // gets the general message.
        TAlert::Ok(e.Message());
        return;
    } catch (...) {
        unsetCursor();
        TVellLogger::Submit(QStringLiteral("TVellProjectTree.DoPasteCopy"));
        TAlert::Ok(MessageText(TVellMessageID::msgProjectCloneFailed));
        return;
    }
    int index = isAfter ? target->Index() + 1 : -1;
    QList<TVellTreeViewItem*> top;
    for (TVellAbstractNode* node : added) {
        TVellTreeViewItem* item = CreatePageItem(node, parentItem, index, {}, true, false);
        // Keeps several pages in archive order behind the target. An index of -1 has to stay -1,
        // or the second page would be given place 0.
        if (index >= 0)
            ++index;
        item->setExpanded(false);
        item->CalcShowText();
        top << item;
    }
    SelectItems(top);
    if (top.size() == 1 && IsPageItem(top.first()))
        SetOpenItem(top.first());
    SetCurrentClickItem(Selected());
    unsetCursor();
    UpdatePageItemIndex();
    UpdatePageIndexTile();
}

// ---- Copy to and move to.

void TVellProjectTree::CopyTo()
{
    if (!CanCopyTo())
        return;
    // The ordinary clipboard carries the pages, so whatever this tree held before is replaced, and
    // PasteToChosenTarget leaves it empty.
    Copy(true);
    PasteToChosenTarget(TClipboardType::CtCopyBranch);
}

void TVellProjectTree::MoveTo()
{
    if (!CanCut())
        return;
    Cut();
    PasteToChosenTarget(TClipboardType::CtCut);
}

void TVellProjectTree::PasteToChosenTarget(TClipboardType type)
{
    // A chooser set on the tree takes the place of the dialog. Either one returns the ID of the
    // target, and an empty ID means that nothing is pasted.
    const QString id = FPasteTargetChooser ? FPasteTargetChooser(*this, type) : TFrmProjectPaste::ChooseTarget(*this, type);
    TVellAbstractNode* node = id.isEmpty() ? nullptr : Document()->MainModule()->FindNodeByID(id);
    // The main module is compared by its own ID as well, so it can be chosen even when the search
    // through it does not return it.
    if (!node && !id.isEmpty() && Document()->MainModule()->ID() == id)
        node = Document()->MainModule();
    if (TVellTreeViewItem* item = node ? FindTreeViewItem(node) : nullptr) {
        // PasteTarget prefers the last selected item to the click item. Without clearing the
        // selection, the copies would go to the pages just copied instead of the chosen place; a
        // cut goes by the click item anyway.
        if (type == TClipboardType::CtCopyBranch)
            ClearSelection();
        SetCurrentClickItem(item);
        Paste();
    }
    // Done even when no target was chosen, so a cancelled move leaves no pages marked as cut.
    ClearClipboard();
}
