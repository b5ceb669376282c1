// Dragging pages and modules within the editing tree, and restoring pages
// dragged in from the trash.
#include "ui/panels/UVellProjectTree.h"

#include "base/texts/UMessageFormat.h"
#include "base/web/UVellLoggers.h"
#include "base/texts/UAlert.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/controls/UToast.h"
#include "ui/editor/UPageLockHint.h"

namespace {

bool ItemLiesWithin(const TVellTreeViewItem* ancestor, const QTreeWidgetItem* item)
{
    // Starts at item itself, so an item lies within itself, and a null item gives false.
    for (; item; item = item->parent()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

} // namespace

bool TVellProjectTree::CanAutoExpandItem(TVellTreeViewItem* item)
{
    // Pages and the main module are left as they are while something is dragged over them; other
    // modules may open.
    return item && item->ItemType() == TItemType::ItModule && !IsMainItem(item);
}

bool TVellProjectTree::CanStartDrag()
{
    const QList<TVellTreeViewItem*>& snapshot = InternalMultiSelected();
    if (snapshot.isEmpty() || IsMainItem(snapshot.first()) || IsRunningWorker())
        return false;
    if (snapshot.size() > MaxDragItems) {
        TAlert::Ok(MessageFormat(TVellMessageID::msgProjectDragTooManyNodes, {QString::number(MaxDragItems)}));
        return false;
    }
    // Outside team projects nobody else can hold a page, so the editing checks below do not apply.
    if (!IsTeamProject())
        return true;
    // A refused drag in a team project says which editing permission is
    // missing, rather than the page simply not moving.
    if (!HasEditableParent(snapshot.first()->DataSource()))
        return DragRefused(TVellMessageID::msgProjectDragNeedsParentEditing);
    if (!AllSelectedEditable())
        return DragRefused(TVellMessageID::msgProjectDragNeedsPageEditing);
    return true;
}

// Shows the reason and returns false, so CanStartDrag can refuse and explain in one statement.
bool TVellProjectTree::DragRefused(TVellMessageID reason)
{
    auto* toast = new TToast(window(), MessageText(reason), true, 0);
    toast->show();
    toast->raise();
    return false;
}

// Finds a trashed page by its ID and returns it as the drag source. Null means that the trash does
// not hold it, or that there is no document, trash or ID.
const void* TVellProjectTree::NodeDragSource(const QString& id)
{
    TVellAbstractDocument* document = Document();
    if (!document || !document->TrashModule() || id.isEmpty())
        return nullptr;
    for (TVellAbstractNode* node : document->TrashModule()->NodeItems()) {
        if (node->ID() == id)
            return node;
    }
    return nullptr;
}

bool TVellProjectTree::CanDropItems()
{
    const TDragData& drag = DragData();
    if (IsRunningWorker() || !drag.ParentItem || !drag.DestItem || !drag.DragSource)
        return false;
    // The source is told by address: the tree's own drag list means items moved within the tree,
    // and any other pointer is taken as a trashed node.
    if (drag.DragSource == &DragList()) {
        if (DragList().isEmpty())
            return false;
        for (TVellTreeViewItem* item : DragList()) {
            // An item cannot be dropped on itself or into its own branch, which would cut the
            // branch off from the tree.
            if (item == drag.DestItem || ItemLiesWithin(item, drag.ParentItem))
                return false;
        }
    } else if (!NodeDragSource(static_cast<const TVellAbstractNode*>(drag.DragSource)->ID())) {
        // A page dragged from the trash must still be there at the drop, looked up again by its
        // ID.
        return false;
    }
    if (!IsTeamProject())
        return true;
    if (IsMainItem(drag.DestItem) || IsMainItem(drag.ParentItem))
        return true;
    // The item that receives the pages is the one to be editable: the target itself when dropping
    // into it, otherwise its parent.
    TVellTreeViewItem* owner = drag.DragMarker == TDragMarker::DmEnter ? drag.DestItem : drag.ParentItem;
    return IsEditableNode(owner->DataSource());
}

// A drop into a team page someone else edits says who, instead of nothing.
void TVellProjectTree::DropRefused()
{
    const TDragData& drag = DragData();
    if (!IsTeamProject() || !drag.DestItem || !drag.ParentItem || IsRunningWorker())
        return;
    TVellTreeViewItem* owner = drag.DragMarker == TDragMarker::DmEnter ? drag.DestItem : drag.ParentItem;
    const TVellAbstractNode* node = owner->DataSource();
    // Leaves out the cases where editing rights are not what stopped the drop, so the notice does
    // not blame a lock for them.
    if (IsMainItem(owner) || !node || IsEditableNode(node))
        return;
    // On the tree's own window, like the tree's other lock notices.
    auto* toast = new TToast(window(), PageLockRefusalHint(node->LockEidtorInfo()), true, 0);
    toast->show();
    toast->raise();
}

// Uses the same address test as CanDropItems to tell items of this tree from a trashed node.
void TVellProjectTree::DropItems(const void* source)
{
    if (source == &DragList())
        DropDraggedItems();
    else if (source)
        DropTrashNode(const_cast<TVellAbstractNode*>(static_cast<const TVellAbstractNode*>(source)));
}

// The place is taken after the dragged items are out of the tree, so items
// dragged from above the target do not shift it.
void TVellProjectTree::DropDraggedItems()
{
    // The drag data and list are copied, so the values used below do not change while items are
    // moved.
    const TDragData drag = DragData();
    QList<TVellTreeViewItem*> items = DragList();
    SortItemsByIndex(items, true);
    TVellTreeViewItem* oldParent = items.first()->ParentItem();
    QList<int> oldIndexes;
    QList<bool> expanded;
    for (TVellTreeViewItem* item : items) {
        oldIndexes << item->Index();
        expanded << item->isExpanded();
    }
    // Read before the items are taken out, as the target may lose its children to the drag and no
    // longer count as expanded.
    const bool destWasExpanded = drag.DestItem->isExpanded() && drag.DestItem->childCount() > 0;
    setUpdatesEnabled(false);
    try {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            (*it)->ParentItem()->TakeItem(*it);
        // The default place is the end of the new parent, also used when dropping into a collapsed
        // target.
        int index = drag.ParentItem->childCount();
        // With items 0 and 1 dragged behind item 4, the target has moved up to 2 by now, so they
        // go in at 3 and 4.
        if (drag.DragMarker == TDragMarker::DmAfter && drag.DestItem != drag.ParentItem)
            index = drag.DestItem->Index() + 1;
        else if (drag.DragMarker == TDragMarker::DmEnter && destWasExpanded)
            index = 0;
        for (int i = 0; i < items.size(); ++i) {
            drag.ParentItem->InsertItem(index + i, items[i]);
            // Taking an item out of the tree loses its expanded state, so it is set again once the
            // item is back.
            items[i]->setExpanded(expanded[i]);
        }
    } catch (...) {
        // The document has not been touched at this point, so putting the items back restores
        // everything.
        ReinsertItems(oldParent, items, oldIndexes);
        setUpdatesEnabled(true);
        TVellLogger::Submit(QStringLiteral("TVellProjectTree.DropItems"));
        return;
    }
    if (oldParent->childCount() == 0)
        oldParent->setExpanded(false);
    // The nodes follow after the items have their new places, so a failed rearrangement never
    // reaches the document.
    MoveItemsToParent(items, drag.ParentItem);
    SelectItems(items);
    setUpdatesEnabled(true);
}

void TVellProjectTree::MoveItemsToParent(const QList<TVellTreeViewItem*>& items, TVellTreeViewItem* parent)
{
    TVellNodeList nodes;
    for (TVellTreeViewItem* item : items)
        nodes << item->DataSource();
    Document()->MovePages(nodes, parent->DataSource(), nullptr);
    UpdatePageItemIndex();
    UpdatePageIndexTile();
    if (MainModuleItem())
        MainModuleItem()->CalcShowText();
    // A drop ends a pending copy or cut, whose listed items may just have moved to another parent.
    ClearClipboard();
}

// The document says what comes back: the page itself, or in a team project
// a copy of it.
void TVellProjectTree::DropTrashNode(TVellAbstractNode* trashed)
{
    const TDragData drag = DragData();
    const bool destWasExpanded = drag.DestItem->isExpanded() && drag.DestItem->childCount() > 0;
    TVellAbstractNode* node = Document()->RestoreFromTrash(trashed, drag.ParentItem->DataSource());
    // Nothing was restored, so the tree stays as it is.
    if (!node)
        return;
    int index = -1;
    // Nothing leaves the tree here, so the target's index needs no correction; -1 stays for a drop
    // into a collapsed target.
    if (drag.DragMarker == TDragMarker::DmAfter && drag.DestItem != drag.ParentItem)
        index = drag.DestItem->Index() + 1;
    else if (drag.DragMarker == TDragMarker::DmEnter && destWasExpanded)
        index = 0;
    TVellTreeViewItem* item = CreatePageItem(node, drag.ParentItem, index, {}, true, false);
    item->CalcShowText();
    UpdatePageItemIndex();
    UpdatePageIndexTile();
    Document()->NotifyTrashChange();
    SelectItems({item});
    // A restored module is selected but not opened, since it is not a page.
    if (auto* page = dynamic_cast<TVellPage*>(node))
        OpenPage(page);
}
