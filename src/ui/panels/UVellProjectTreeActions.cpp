// The editing tree's operations on pages and modules.
#include "ui/panels/UVellProjectTree.h"

#include "base/core/Error.h"
#include "ui/controls/UDialogFormBase.h"
#include "ui/controls/UFormUtils.h"
#include "ui/controls/UPageRenameAlert.h"
#include "base/utils/USysUtils.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/panels/FormProjectRenameDlg.h"
#include "ui/panels/UTreeStatusScope.h"

#include <QPointer>

namespace {

// The alert is found again on the form by this object name, so a second refusal replaces the first
// alert instead of covering it.
const QString RenameAlertName = QStringLiteral("__PROJECT_RENAME_ALERT__");

// Null for a null item and for an item whose node is not a page, such as a module, so callers can
// test the result alone.
TVellPage* PageOf(TVellTreeViewItem* item)
{
    return item ? dynamic_cast<TVellPage*>(item->DataSource()) : nullptr;
}

TVellNodeList DataSourcesOf(const QList<TVellTreeViewItem*>& items)
{
    TVellNodeList nodes;
    for (TVellTreeViewItem* item : items)
        nodes << item->DataSource();
    return nodes;
}

// The node the moved block stands before once it has passed the partner:
// the partner itself going up, the one after the partner going down.
TVellAbstractNode* NodeAfterMove(TVellTreeViewItem* partner, int step)
{
    // With siblings A B C D and B moving down past C, the index is 2 + 1 = 3 and the answer is D.
    // Moving past D gives 4, the size of the list, and the answer is null: no sibling is left to
    // stand before.
    TVellAbstractNode* node = partner->DataSource();
    if (step < 0)
        return node;
    const TVellNodeList siblings = node->ParentNode()->AllNodeItems();
    const qsizetype at = siblings.indexOf(node) + 1;
    return at < siblings.size() ? siblings.at(at) : nullptr;
}

// The first visible page item below item, depth first, not looking inside
// hidden modules.
TVellTreeViewItem* FirstVisiblePageItem(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        auto* child = static_cast<TVellTreeViewItem*>(item->child(i));
        if (child->isHidden())
            continue;
        // The page test comes before the descent, so a page wins over the pages below it, and only
        // shown items that are not pages are searched further.
        if (child->ItemType() == TItemType::ItPage)
            return child;
        if (TVellTreeViewItem* found = FirstVisiblePageItem(child))
            return found;
    }
    return nullptr;
}

} // namespace

// Falls back on the selected item and also stores it as the click item, so code that reads
// CurrentClickItem later sees the same target. Null when there is neither.
TVellTreeViewItem* TVellProjectTree::TargetItem()
{
    if (!CurrentClickItem())
        SetCurrentClickItem(Selected());
    return CurrentClickItem();
}

// ---- New pages and modules.

TVellPage* TVellProjectTree::CreateNewPage(TCreatePositionType position, TCreateNewPageAfterOpenType openType,
                                           const TPageProc& proc)
{
    if (!CanNewPage())
        return nullptr;
    return DoCreateNewPage(position, openType, proc);
}

TVellPage* TVellProjectTree::CreateNewChildPage(TCreatePositionType position, TCreateNewPageAfterOpenType openType,
                                                const TPageProc& proc)
{
    if (!CanNewChildPage())
        return nullptr;
    return DoCreateNewPage(position, openType, proc);
}

// Shared by CreateNewPage and CreateNewChildPage, which differ only in the guard they ask first.
// The node is made in the document before its tree item, and null comes back when there is no
// target or the document adds no page.
TVellPage* TVellProjectTree::DoCreateNewPage(TCreatePositionType position, TCreateNewPageAfterOpenType openType,
                                             const TPageProc& proc)
{
    TVellTreeViewItem* target = TargetItem();
    if (!target)
        return nullptr;
    TVellPage* page = nullptr;
    TVellTreeViewItem* item = nullptr;
    {
        // The inner block ends this status before the page is opened and its caption edited,
        // because actions are refused while the status is not normal.
        TStatusScope status(*this, TProjectStatus::psNewing);
        const bool targetIsPage = target->ItemType() == TItemType::ItPage;
        // Only a page target with a parent gets the new page as a sibling. With cpEnter, or on a
        // module, the page goes inside the target.
        TVellTreeViewItem* parent = position != TCreatePositionType::cpEnter && targetIsPage && target->ParentItem()
                                        ? target->ParentItem()
                                        : target;
        SetMultiSelectMode(false);
        page = Document()->AddPage(parent->DataSource(), QString());
        if (!page)
            return nullptr;
        if (position == TCreatePositionType::cpInsert && targetIsPage && parent != target) {
            // Read before the new item exists, since the insertion shifts the target: a target at
            // 2 gives the new item index 2 and itself moves to 3.
            const int index = target->Index();
            item = CreatePageItem(page, parent, index, {}, true, false);
            // The document follows the tree: the page stands before the target.
            Document()->MovePages({page}, parent->DataSource(), target->DataSource());
        } else {
            // No index is passed and MovePages is not called, so the place among the children is
            // the one AddPage and CreatePageItem choose.
            item = CreatePageItem(page, parent, true, false);
        }
        // Runs while the status is still psNewing and before the page is opened, so the callback
        // can fill the page but cannot start another tree action.
        if (proc)
            proc(page);
    }
    UpdatePageItemIndex();
    UpdatePageIndexTile();
    if (openType == TCreateNewPageAfterOpenType::cnpOpenNewPage) {
        if (TProjectEventAdapter* events = ProjectManager()->Events())
            events->DoProjectPageChangeEvent(page, TPageChangeMode::PmNone);
        SetMultiSelectMode(false);
        SetSelected(item);
        SetOpenItem(item);
        item->SetIsEditStatus(true);
    }
    return page;
}

TVellModule* TVellProjectTree::CreateNewModule(TCreatePositionType position)
{
    return CanNewModule() ? DoCreateNewModule(position) : nullptr;
}

TVellModule* TVellProjectTree::CreateNewChildModule(TCreatePositionType position)
{
    return CanNewChildModule() ? DoCreateNewModule(position) : nullptr;
}

// Works like DoCreateNewPage but has no insert position and no choice about editing: the new
// module is selected and its caption is put into edit straight away.
TVellModule* TVellProjectTree::DoCreateNewModule(TCreatePositionType position)
{
    TVellTreeViewItem* target = TargetItem();
    if (!target)
        return nullptr;
    TVellModule* module = nullptr;
    TVellTreeViewItem* item = nullptr;
    {
        TStatusScope status(*this, TProjectStatus::psNewing);
        TVellTreeViewItem* parent = target;
        // The main item has no place for siblings, so a module made there goes inside it whatever
        // the position says.
        if (position != TCreatePositionType::cpEnter && !IsMainItem(target) && target->ParentItem())
            parent = target->ParentItem();
        module = Document()->AddModule(parent->DataSource(), QString());
        if (!module)
            return nullptr;
        item = CreatePageItem(module, parent, true, false);
        SetMultiSelectMode(false);
        SetSelected(item);
    }
    UpdatePageItemIndex();
    UpdatePageIndexTile();
    // The tree takes the focus before the caption edit starts; in the other order it could take
    // the focus away from the edit.
    setFocus();
    item->SetIsEditStatus(true);
    return module;
}

// Asks no guard of its own and puts the page inside the target, even when the target is a page.
// The page is neither opened nor selected, and its caption is not put into edit; the caller gets
// it to work with.
TVellPage* TVellProjectTree::CreateSpecialNewPage()
{
    TVellTreeViewItem* target = TargetItem();
    if (!target)
        return nullptr;
    TStatusScope status(*this, TProjectStatus::psNewing);
    SetMultiSelectMode(false);
    TVellPage* page = Document()->AddPage(target->DataSource(), QString());
    if (page)
        CreatePageItem(page, target, true, false);
    return page;
}

// ---- Renaming.

void TVellProjectTree::RenameItem(bool isMacEnterRename)
{
    if (!CanRename())
        return;
    TVellTreeViewItem* click = CurrentClickItem();
    if (!IsTeamProject() || !IsMainItem(click)) {
        click->SetIsEditStatus(true);
        return;
    }
    // A team project is renamed in its own dialog: its name is the
    // project's on the server, not a caption in the tree.
    if (isMacEnterRename)
        return;
    TFrm_ProjectRenameDlg dialog(MainForm() ? MainForm() : window());
    dialog.SetProjectTilte(click->DataSource()->Title());
    // The dialog's title goes through OnItemRename, so it meets the same name and length checks as
    // any other title given there.
    if (dialog.exec() == mrOk)
        OnItemRename(click, dialog.ProjectTilte());
}

void TVellProjectTree::OnItemRename(TVellTreeViewItem* item, const QString& title)
{
    // Asked again because time has passed since RenameItem asked, with the dialog or the caption
    // edit open in between.
    if (!CanRename())
        return;
    TVellAbstractNode* node = item->DataSource();
    if (!IsValidFileName(title, false)) {
        ShowRenameRefusal(item, MessageText(TVellMessageID::msgProjectPageTitleInvalid));
        // CalcShowText closes each branch, so the caption shows the node's title again whether or
        // not the new one was taken.
        item->CalcShowText();
    } else if (title.size() > MaxTitleLength || !node) {
        // Too long a title is dropped without an alert: 60 characters pass, 61 bring the old
        // caption back.
        item->CalcShowText();
    } else {
        Document()->RenameNode(node, title);
        item->CalcShowText();
    }
    setFocus();
}

void TVellProjectTree::ShowRenameRefusal(TVellTreeViewItem* item, const QString& text)
{
    QWidget* form = MainForm() ? MainForm() : window();
    if (QWidget* old = form->findChild<QWidget*>(RenameAlertName, Qt::FindDirectChildrenOnly))
        delete old;
    auto* alert = new TPageRenameAlert(form);
    alert->setObjectName(RenameAlertName);
    // Measured before the move, because the place above the row depends on the alert's height.
    alert->MeasureText(text);
    const QRect row = visualItemRect(item);
    const QPoint p = viewport()->mapTo(form, row.topLeft());
    // With rows 20 high in a viewport of 400, a row whose top is at 351 leaves 49, less than 50,
    // and the alert goes above it. At 350 it still goes below.
    const bool nearBottom = viewport()->height() - row.top() < 2.5 * row.height();
    alert->move(p.x() - 20, nearBottom ? p.y() - alert->height() : p.y() + row.height());
    alert->ShowAlert(text);
}

// ---- Deleting.

void TVellProjectTree::DeleteItem()
{
    if (!CanDelete())
        return;
    const int answer = TAlert::YesNo(MessageText(TVellMessageID::msgSureWantToDeleteSingle));
    if (answer == mrYes || answer == mrOk) {
        setFocus();
        setCursor(Qt::WaitCursor);
        TStatusScope status(*this, TProjectStatus::psDeleting);
        SnapshotSelection();
        // The loop works on a copy, since deleting items changes the live selection.
        const QList<TVellTreeViewItem*> snapshot = InternalMultiSelected();
        // Parent and index are taken while the first item still exists; OpenAfterDelete uses them
        // to find a neighbour of the gap.
        TVellTreeViewItem* parentItem = snapshot.first()->ParentItem();
        const int index = snapshot.first()->Index();
        TProjectEventAdapter* events = ProjectManager()->Events();
        for (TVellTreeViewItem* item : snapshot) {
            // The open item is cleared before the deletion so that it never points to a deleted
            // item.
            if (item == OpenItem())
                SetOpenItem(nullptr);
            TVellAbstractNode* node = item->DataSource();
            // Each page in the branch is announced as removed and taken out of the history, so
            // that going back or forward does not lead to it.
            for (TVellAbstractNode* below : node->GetAllNodes(true, {TNodeDataType::ndtPageData})) {
                auto* page = static_cast<TVellPage*>(below);
                if (events)
                    events->DoProjectPageChangeEvent(page, TPageChangeMode::PmRemove);
                PageNavigation().RemovePage(page->ID());
                // The open page may lie below the deleted item, and deleting a tree item deletes
                // its children too.
                if (OpenItem() && OpenItem()->DataSource() == page)
                    SetOpenItem(nullptr);
            }
            delete item;
            // Uses the node read earlier, because the item that led to it is already gone.
            Document()->TrashPages({node});
        }
        ClearSelection();
        OpenAfterDelete(parentItem, index);
        if (OpenItem()) {
            SetSelected(OpenItem());
        } else {
            SetCurrentClickItem(MainModuleItem());
            // The deleting status is still in force here, and CreateNewPage would be refused under
            // it. With the main module as the click item, the replacement page goes inside that
            // module.
            SetProjectStatus(TProjectStatus::psNormal);
            CreateNewPage(TCreatePositionType::cpAfter, TCreateNewPageAfterOpenType::cnpOpenNewPage);
        }
        unsetCursor();
    }
    UpdatePageItemIndex();
    UpdatePageIndexTile();
    setFocus();
}

// Chooses the page to open once the items are gone. It returns no result: DeleteItem looks at
// OpenItem afterwards and makes a new page when nothing is open.
void TVellProjectTree::OpenAfterDelete(TVellTreeViewItem* parentItem, int index)
{
    if (!parentItem)
        return;
    if (IsTeamProject()) {
        TVellTreeViewItem* found = nullptr;
        // Climbs from the parent towards the root, searching the whole branch at each level, so
        // the nearest ancestor with a shown page decides.
        for (QTreeWidgetItem* at = parentItem; at && !found; at = at->parent())
            found = FirstVisiblePageItem(at);
        if (!found && MainModuleItem())
            found = FirstVisiblePageItem(MainModuleItem());
        if (found)
            OpenPage(PageOf(found));
        return;
    }
    if (OpenItem())
        return;
    // After deleting C (index 2) from A B C D, D has moved to 2 and is chosen. After deleting D
    // (index 3) nothing is there, so index 2 gives C. An only child leaves the parent itself.
    TVellTreeViewItem* near = parentItem->ChildItem(index);
    if (!near && index > 0)
        near = parentItem->ChildItem(index - 1);
    if (!near)
        near = parentItem;
    TVellPage* page = PageOf(near);
    // The neighbour may be a module, so the search goes on to the next page after it, then the one
    // before it, and last to the document's first page.
    if (!page && near->DataSource()) {
        page = dynamic_cast<TVellPage*>(near->DataSource()->GetNextNode(TNodeDataType::ndtPageData));
        if (!page)
            page = dynamic_cast<TVellPage*>(near->DataSource()->GetPreviousNode(TNodeDataType::ndtPageData));
    }
    if (!page)
        page = Document()->GetFirstPage();
    OpenPage(page);
}

// ---- Hiding and status colours.

void TVellProjectTree::ShowNode(bool isShow)
{
    if (!CanShowNode())
        return;
    SnapshotSelection();
    for (TVellTreeViewItem* item : InternalMultiSelected()) {
        TVellAbstractNode* node = item->DataSource();
        // Nodes already in the wanted state are skipped, so a mixed selection ends up uniform
        // without touching those.
        if (!node || node->IsShowNode() == isShow)
            continue;
        node->SetIsShowNode(isShow);
        item->ChangeItemShowInfo();
    }
}

void TVellProjectTree::ChangePageStatus(TVellPageStatus status)
{
    if (!CanChangePageStatus())
        return;
    // The list read by GetSelectedPages is refreshed first, so that it matches the present
    // selection.
    RefreshSelectedPages();
    for (TVellAbstractNode* node : GetSelectedPages()) {
        node->SetPageStatus(status);
        // The status is already set on the node; a node without an item only misses the redraw.
        if (TVellTreeViewItem* item = FindTreeViewItem(node))
            item->ChangeItemStatus();
    }
}

// ---- Moving among siblings.

bool TVellProjectTree::CanMoveNodeUp()
{
    return !IsRunningWorker() && MovePartner(-1) != nullptr;
}

bool TVellProjectTree::CanMoveNodeDown()
{
    return !IsRunningWorker() && MovePartner(1) != nullptr;
}

// The item the selected block passes when it moves one step (up for a
// negative step): its neighbour among the siblings, in a team project the
// nearest one shown. Null when the selection cannot move that way.
TVellTreeViewItem* TVellProjectTree::MovePartner(int step)
{
    QList<TVellTreeViewItem*> items = MultiSelected();
    if (items.isEmpty() || AnySelectedIsMain())
        return nullptr;
    // Sorted so that first is the top of the block and last its bottom; the index arithmetic below
    // relies on it.
    SortItemsByIndex(items, true);
    TVellTreeViewItem* parent = items.first()->ParentItem();
    if (!parent || !AllSelectedShareParent(parent))
        return nullptr;
    if (IsTeamProject() && !(HasEditableParent(items.first()->DataSource()) && AllSelectedEditable()))
        return nullptr;
    // With B and C selected in A B C D, going up starts at 0 (A) and going down at 3 (D). A block
    // already at the top starts at -1, so the loop does not run and the answer is null.
    int index = step < 0 ? items.first()->Index() - 1 : items.last()->Index() + 1;
    for (; index >= 0 && index < parent->childCount(); index += step) {
        TVellTreeViewItem* candidate = parent->ChildItem(index);
        if (!IsTeamProject() || !candidate->isHidden())
            return candidate;
    }
    return nullptr;
}

void TVellProjectTree::MoveNodeUp()
{
    if (CanMoveNodeUp())
        MoveSelectedBy(-1);
}

void TVellProjectTree::MoveNodeDown()
{
    if (CanMoveNodeDown())
        MoveSelectedBy(1);
}

// The block keeps its inner order and passes one item: that item is taken
// out and put on the block's other side.
void TVellProjectTree::MoveSelectedBy(int step)
{
    TVellTreeViewItem* partner = MovePartner(step);
    QList<TVellTreeViewItem*> items = MultiSelected();
    SortItemsByIndex(items, true);
    TVellTreeViewItem* parent = items.first()->ParentItem();
    {
        TStatusScope status(*this, TProjectStatus::psMoving);
        // The document moves first; if it refuses, the tree has not been touched and the two still
        // agree.
        if (!Document()->MovePages(DataSourcesOf(items), parent->DataSource(), NodeAfterMove(partner, step)))
            return;
        // Qt forgets the expanded state of an item taken out of the tree, so it is kept here and
        // put back after the insertion.
        const bool wasExpanded = partner->isExpanded();
        parent->TakeItem(partner);
        // Read after the partner is out. In A B C D with B and C selected, going down leaves B at
        // 1, which gives A D B C; going up leaves C at 1, so A goes in at 2 and the result is B C
        // A D.
        const int index = step < 0 ? items.last()->Index() + 1 : items.first()->Index();
        parent->InsertItem(index, partner);
        partner->setExpanded(wasExpanded);
        SelectItems(items);
    }
    UpdatePageItemIndex();
    UpdatePageIndexTile();
}

// ---- History.

void TVellProjectTree::OpenPreviousPage()
{
    const QString id = PageNavigation().GetPreviousPageID();
    TVellPage* open = GetCurrentOpenPage();
    // The ID is copied now because OpenPage changes which page is open, and the history still
    // needs the page being left.
    const QString openID = open ? open->ID() : QString();
    if (id.isEmpty() || id == openID)
        return;
    // The history holds only IDs, so the page is looked up anew; an ID no longer found in the main
    // module does nothing.
    auto* page = dynamic_cast<TVellPage*>(Document()->MainModule()->FindNodeByID(id));
    if (!page)
        return;
    OpenPage(page);
    if (!openID.isEmpty()) {
        // The page just left is taken out of the backward history and becomes the next one: going
        // back from B to A lets OpenNextPage return to B.
        PageNavigation().RemovePreviousPage(openID, false);
        PageNavigation().SetNextOpenPage(openID);
    }
}

void TVellProjectTree::OpenNextPage()
{
    const QString id = PageNavigation().GetNextPageID();
    TVellPage* open = GetCurrentOpenPage();
    if (id.isEmpty() || (open && id == open->ID()))
        return;
    if (auto* page = dynamic_cast<TVellPage*>(Document()->MainModule()->FindNodeByID(id)))
        OpenPage(page);
}
