/*
 * Decides which edits the project tree allows and routes menu entries, keys and calls from outside
 * to them. CanExecuteAction picks the guard for an action and the context menu enables its entries
 * by the answer; ExecuteAction picks the work. The guards read the click item, the selected items
 * and the project status, and in a team project also the locks on the nodes. Imports and saves
 * come as Before and After pairs that change the status, so guards asking IsRunningWorker refuse
 * in between. Clearing FIsFunctionEnabled stops ExecuteAction and the editing keys, but not
 * Alt+Left and Alt+Right.
 */
#include "ui/panels/UVellProjectTree.h"

#include "base/core/Error.h"
#include "base/core/SystemUtils.h"
#include "base/utils/UGlobalTypes.h"
#include "model/document/UProjectFragment.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/panels/UPageClipboard.h"
#include "ui/panels/UPageZoomer.h"
#include "ui/panels/UTreeIcons.h"

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace {

// An ID that is not a whole number gives 0, which CanRename treats as no user.
int CurrentUserNumber()
{
    bool ok = false;
    const int id = TVellNodeEnvironment::CurrentUser().ID.toInt(&ok);
    return ok ? id : 0;
}

QVariant NodeResult(TVellAbstractNode* node)
{
    // The cast to void* fixes the address as that of a TVellAbstractNode, so a reader must cast
    // back to exactly that type. A null node gives an invalid QVariant, so isValid() tells whether
    // anything was created.
    return node ? QVariant::fromValue(static_cast<void*>(node)) : QVariant();
}

} // namespace

TVellProjectTree::TVellProjectTree(QWidget* owner, TProjectManager* manager)
    : TVellSimpleProjectTree(owner, manager), FClipboardSerial(TPageClipboard::NewOwnerSerial())
{
    SetIsDragAllowed(true);
    SetIsUseRepeatClickRename(true);
    SetRenameMaxLength(MaxTitleLength);
    RegisterTreeLockIcons(*this);
    // Items leave and titles change without the pointer moving (a key, a
    // menu, a dialog): the thumbnail pop-up checks its page each time.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { FollowZoomerPage(); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { FollowZoomerPage(); });
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { FollowZoomerPage(); });
}

TVellProjectTree::~TVellProjectTree()
{
    // The items go after this part of the tree: their removal must not reach it.
    disconnect(model(), nullptr, this, nullptr);
    delete FPageZoomer.data();
}

// ---- Shared rules.

// Busy with an operation of its own, or run mode or an export holds the
// project: the tree's edits show themselves off.
bool TVellProjectTree::IsRunningWorker()
{
    return GetProjectStatus() != TProjectStatus::psNormal || TVellAbstractDocument::IsHeld();
}

bool TVellProjectTree::IsMainItem(const TVellTreeViewItem* item) const
{
    return item && item->DataSource() && item->DataSource()->NodeDataType() == TNodeDataType::ndtMainModuleData;
}

bool TVellProjectTree::IsEditableNode(const TVellAbstractNode* node) const
{
    // A lock is what grants editing here: true from IsLockedEditor() means the node may be
    // changed, not that it is closed.
    return node && node->IsLockedEditor();
}

bool TVellProjectTree::HasEditableParent(const TVellAbstractNode* node) const
{
    const TVellAbstractNode* parent = node ? node->ParentNode() : nullptr;
    // A node right under the main item needs no lock on its parent. A null node also passes, as if
    // it had no parent, so callers that need a node must test for it themselves.
    return !parent || parent->NodeDataType() == TNodeDataType::ndtMainModuleData || IsEditableNode(parent);
}

bool TVellProjectTree::AllSelectedEditable() const
{
    // Player mode refuses outright, even with nothing selected. Otherwise an empty selection
    // passes, so guards that need one check that separately.
    if (TVellNodeEnvironment::IsPlayerMode())
        return false;
    for (TVellTreeViewItem* item : MultiSelected()) {
        // Deleted nodes, and nodes under a deleted parent, are passed over: their missing lock
        // does not block an edit of the rest.
        const TVellAbstractNode* node = item->DataSource();
        if (node && !node->IsDeleted() && !node->IsParentDeleted() && !IsEditableNode(node))
            return false;
    }
    return true;
}

bool TVellProjectTree::AllSelectedShareParent(const QTreeWidgetItem* parent) const
{
    // An empty selection passes. For items at the top level the parent is null, which compares
    // like any other value.
    for (TVellTreeViewItem* item : MultiSelected()) {
        if (item->parent() != parent)
            return false;
    }
    return true;
}

bool TVellProjectTree::AnySelectedIsModule() const
{
    for (TVellTreeViewItem* item : MultiSelected()) {
        if (item->ItemType() == TItemType::ItModule)
            return true;
    }
    return false;
}

bool TVellProjectTree::AnySelectedHasChildren() const
{
    for (TVellTreeViewItem* item : MultiSelected()) {
        if (item->DataSource() && item->DataSource()->ChildCount() > 0)
            return true;
    }
    return false;
}

bool TVellProjectTree::AnySelectedIsMain() const
{
    for (TVellTreeViewItem* item : MultiSelected()) {
        if (IsMainItem(item))
            return true;
    }
    return false;
}

bool TVellProjectTree::NodePassesNewPageRule(const TVellAbstractNode* node) const
{
    if (!node)
        return false;
    // The choice turns on whose lock counts: a module needs its own, while a page needs its
    // parent's, as the new page becomes its sibling. A page without a lock inside an editable
    // module therefore passes; the module itself without a lock does not.
    switch (node->NodeDataType()) {
    case TNodeDataType::ndtMainModuleData:
        return true;
    case TNodeDataType::ndtModuleData:
        return IsEditableNode(node);
    default:
        return HasEditableParent(node);
    }
}

// ---- Guards.

bool TVellProjectTree::CanNewPage()
{
    if (IsRunningWorker())
        return false;
    // Outside a team project neither a selection nor a click item is needed.
    if (!IsTeamProject())
        return true;
    // With nothing selected the click item decides, and without one the answer is no. With several
    // items selected only the first is asked.
    if (MultiSelected().isEmpty())
        return CurrentClickItem() && NodePassesNewPageRule(CurrentClickItem()->DataSource());
    return NodePassesNewPageRule(MultiSelected().first()->DataSource());
}

bool TVellProjectTree::CanNewChildPage()
{
    if (IsRunningWorker() || MultiSelected().size() > 1)
        return false;
    // The child goes into the selected item, so that item's own lock counts, not its parent's. The
    // main item and an empty selection need none.
    if (IsTeamProject() && MultiSelected().size() == 1 && !IsMainItem(MultiSelected().first()))
        return IsEditableNode(MultiSelected().first()->DataSource());
    return true;
}

bool TVellProjectTree::CanNewChildModule()
{
    return CanNewChildPage();
}

bool TVellProjectTree::CanNewModule()
{
    if (IsRunningWorker())
        return false;
    if (!IsTeamProject() || MultiSelected().isEmpty())
        return true;
    TVellTreeViewItem* first = MultiSelected().first();
    // The main item and the items right under it pass without any lock. Deeper down both the item
    // and its parent must be editable, which is stricter than the rule for a new page beside a
    // page.
    if (IsMainItem(first) || IsMainItem(first->ParentItem()))
        return true;
    return IsEditableNode(first->DataSource()) && HasEditableParent(first->DataSource());
}

bool TVellProjectTree::CanClassifyToNewModule()
{
    TVellTreeViewItem* click = CurrentClickItem();
    // The click item has to be one of at least two selected items, so a click outside the
    // selection refuses although enough pages are selected.
    if (IsRunningWorker() || !click || !click->IsSelected() || MultiSelected().size() < 2)
        return false;
    const TVellAbstractNode* first = MultiSelected().first()->DataSource();
    if (!first || dynamic_cast<const TVellModule*>(first))
        return false;
    // The items must be siblings: two pages under module A pass, one under A and one under B do
    // not.
    for (TVellTreeViewItem* item : MultiSelected()) {
        if (!item->DataSource() || item->DataSource()->ParentNode() != first->ParentNode())
            return false;
    }
    if (!IsTeamProject())
        return true;
    if (!HasEditableParent(first))
        return false;
    // Stricter than AllSelectedEditable, which passes over deleted nodes: here every item must be
    // editable.
    for (TVellTreeViewItem* item : MultiSelected()) {
        if (!IsEditableNode(item->DataSource()))
            return false;
    }
    return true;
}

bool TVellProjectTree::CanClone()
{
    TVellTreeViewItem* click = CurrentClickItem();
    // The test that the click item is selected also protects the calls of first() further down,
    // which need a selection that is not empty.
    if (IsRunningWorker() || !click || IsMainItem(click) || !click->IsSelected())
        return false;
    if (!AllSelectedShareParent(click->parent()))
        return false;
    if (!IsTeamProject())
        return true;
    TVellTreeViewItem* first = MultiSelected().first();
    if (IsMainItem(first))
        return false;
    // Items right under the main item can be cloned without locks. Deeper ones need an editable
    // parent, which receives the clones, and locks on the whole selection.
    return IsMainItem(first->ParentItem()) ||
           (HasEditableParent(first->DataSource()) && AllSelectedEditable());
}

bool TVellProjectTree::CanSingleClone()
{
    // CanClone has to stay in front: when it refuses, && stops before first() is called on a
    // selection that may be empty.
    return CanClone() && AllSelectedShareParent(MultiSelected().first()->parent()) && !AnySelectedIsModule() &&
           AnySelectedHasChildren();
}

bool TVellProjectTree::CanRename()
{
    TVellTreeViewItem* click = CurrentClickItem();
    if (IsRunningWorker() || MultiSelected().size() != 1 || !click)
        return false;
    // The main item is treated in opposite ways: outside a team project it cannot be renamed here,
    // in a team project it always can.
    if (!IsTeamProject())
        return !IsMainItem(click);
    // Other items need a lock held by this very user: with user 7, a lock of user 7 passes and one
    // of user 8 does not. The test against 0 stops a user without a numeric ID from matching a
    // lock record whose UserID is 0.
    return IsMainItem(click) || TVellNodeEnvironment::IsPlayerMode() ||
           (click->DataSource() && click->DataSource()->LockEidtorInfo().UserID == CurrentUserNumber() &&
            CurrentUserNumber() != 0);
}

bool TVellProjectTree::CanDelete()
{
    TVellTreeViewItem* click = CurrentClickItem();
    // One main item among the selected ones refuses the whole deletion, not just its own part.
    if (IsRunningWorker() || !click || !click->IsSelected() || AnySelectedIsMain())
        return false;
    if (!IsTeamProject())
        return true;
    // Removing a child changes the parent too, so the parent has to be editable besides the items.
    // Only the first item's parent is asked.
    return HasEditableParent(MultiSelected().first()->DataSource()) && AllSelectedEditable();
}

bool TVellProjectTree::CanMovePrevious()
{
    return CurrentClickItem() && CanMoveNodeUp();
}

bool TVellProjectTree::CanMoveNext()
{
    return CurrentClickItem() && CanMoveNodeDown();
}

bool TVellProjectTree::CanCopy()
{
    // No lock is asked for, since copying leaves the source as it is. CanCopyTo and CanCut build
    // on this answer and add the team project's rules.
    if (IsRunningWorker() || !CurrentClickItem() || MultiSelected().isEmpty())
        return false;
    return AllSelectedShareParent(MultiSelected().first()->parent()) && !AnySelectedIsMain();
}

bool TVellProjectTree::CanCopyTo()
{
    return CanCopy() && (!IsTeamProject() || AllSelectedEditable());
}

bool TVellProjectTree::CanSingleCopy()
{
    if (IsRunningWorker() || !CurrentClickItem() || MultiSelected().isEmpty())
        return false;
    return AllSelectedShareParent(MultiSelected().first()->parent()) && !AnySelectedIsModule() &&
           AnySelectedHasChildren();
}

bool TVellProjectTree::CanCut()
{
    if (!CanCopy())
        return false;
    // Cutting also takes the items out of their parent, hence the extra test of the parent that
    // CanCopyTo does without.
    return !IsTeamProject() || (HasEditableParent(MultiSelected().first()->DataSource()) && AllSelectedEditable());
}

bool TVellProjectTree::CanChangePageStatus()
{
    if (IsRunningWorker() || MultiSelected().isEmpty() || IsMainItem(MultiSelected().first()))
        return false;
    return !IsTeamProject() || AllSelectedEditable();
}

bool TVellProjectTree::CanImportFragment()
{
    if (IsRunningWorker() || MultiSelected().size() != 1)
        return false;
    if (!IsTeamProject())
        return true;
    TVellTreeViewItem* item = MultiSelected().first();
    return IsMainItem(item) || IsEditableNode(item->DataSource());
}

bool TVellProjectTree::CanShowNode()
{
    // The click item goes before the selection; Selected() steps in only when nothing was clicked.
    // The locks, however, are tested on the whole selection.
    TVellTreeViewItem* item = CurrentClickItem() ? CurrentClickItem() : Selected();
    if (!item || IsMainItem(item))
        return false;
    return !IsTeamProject() || AllSelectedEditable();
}

bool TVellProjectTree::IsShowNode()
{
    TVellTreeViewItem* click = CurrentClickItem();
    // With no node to ask, or while an operation runs, the answer is that the node is shown.
    if (IsRunningWorker() || !click || !click->DataSource())
        return true;
    return click->DataSource()->IsShowNode();
}

bool TVellProjectTree::IsBigOperation(int pageCount)
{
    const int all = Document() ? Document()->GetAllPageCount() : 0;
    // The larger the project, the fewer pages make an operation big: from 20 pages on it takes 10,
    // from 40 on it takes 5. In a project of 25 pages, 10 count as big and 9 do not; in one of 45,
    // 5 are enough. Without a document the total is 0 and the answer is no.
    return (all > 19 && pageCount > 9) || (all > 39 && pageCount > 4);
}

bool TVellProjectTree::IsSavePropAlert()
{
    TVellAbstractDocument* document = Document();
    if (!document)
        return false;
    const int pages = document->GetAllPageCount();
    const auto platform = document->ProjectParam().Params.VellPlatform;
    const bool isWide = platform == decltype(platform)::MtWeb || platform == decltype(platform)::MtBlank;
    // The limit is 100 pages, or 60 on the two platforms tested above: a project of 75 pages
    // answers yes only on those.
    return pages > 99 || (pages > 59 && isWide);
}

// ---- Actions.

bool TVellProjectTree::CanExecuteAction(TProjectAction action)
{
    // There is no default here, so a compiler that checks switches can point out an action added
    // without a guard.
    switch (action) {
    case TProjectAction::paNewPage:
    case TProjectAction::paInsertPage:
    case TProjectAction::paNewPageFromTemplate:
        return CanNewPage();
    case TProjectAction::paNewChildPage:
        return CanNewChildPage();
    case TProjectAction::paNewModule:
        return CanNewModule();
    case TProjectAction::paNewChildModule:
        return CanNewChildModule();
    case TProjectAction::paMoveNext:
        return CanMoveNext();
    case TProjectAction::paMovePrivious:
        return CanMovePrevious();
    case TProjectAction::paCloneSingle:
        return CanSingleClone();
    case TProjectAction::paCopySingle:
        return CanSingleCopy();
    case TProjectAction::paNewClassfiyModule:
        return CanClassifyToNewModule();
    case TProjectAction::paDelete:
        return CanDelete();
    case TProjectAction::paClone:
    case TProjectAction::paAddTemplate:
        return CanClone();
    case TProjectAction::paRename:
        return CanRename();
    case TProjectAction::paCopy:
        return CanCopy();
    case TProjectAction::paPaste:
        return CanPaste();
    case TProjectAction::paCut:
    case TProjectAction::paMoveTo:
        return CanCut();
    case TProjectAction::paCopyTo:
        return CanCopyTo();
    case TProjectAction::paChangePageStatus:
        return CanChangePageStatus();
    case TProjectAction::paImportFragment:
        return CanImportFragment();
    case TProjectAction::paLockPage:
        return CanLockPage();
    case TProjectAction::paUnLockPage:
        return CanUnLockPage();
    case TProjectAction::paUnlockAllPages:
        return CanUnlockAllPages();
    case TProjectAction::paCreateSpecialPage:
        return true;
    case TProjectAction::paImportTemplate:
        return CanImportFragment();
    case TProjectAction::paShowNode:
        return IsShowNode();
    }
    // Reached by a number that is no listed action, which can happen because contextMenuEvent
    // casts an int property. The call must not return, as no value follows it.
    RaiseUnknownError();
}

QVariant TVellProjectTree::ExecuteAction(TProjectAction action, const QVariant& data)
{
    // A disabled tree answers with an invalid QVariant, just as a creation that made no node does.
    if (!FIsFunctionEnabled)
        return {};
    switch (action) {
    case TProjectAction::paNewPage:
    case TProjectAction::paNewPageFromTemplate:
        return NodeResult(CreateNewPage(TCreatePositionType::cpAfter, TCreateNewPageAfterOpenType::cnpOpenNewPage));
    case TProjectAction::paInsertPage:
        return NodeResult(CreateNewPage(TCreatePositionType::cpInsert, TCreateNewPageAfterOpenType::cnpOpenNewPage));
    case TProjectAction::paNewChildPage:
        return NodeResult(
            CreateNewChildPage(TCreatePositionType::cpEnter, TCreateNewPageAfterOpenType::cnpOpenNewPage));
    case TProjectAction::paNewModule:
        return NodeResult(CreateNewModule(TCreatePositionType::cpAfter));
    case TProjectAction::paNewChildModule:
        return NodeResult(CreateNewChildModule(TCreatePositionType::cpEnter));
    case TProjectAction::paMoveNext:
        // The guard is asked on the spot, because a caller may run the action without having asked
        // CanExecuteAction first.
        if (CanMoveNext())
            MoveNodeDown();
        return {};
    case TProjectAction::paMovePrivious:
        if (CanMovePrevious())
            MoveNodeUp();
        return {};
    case TProjectAction::paDelete:
        DeleteItem();
        return {};
    case TProjectAction::paClone:
        CloneItems(true);
        return {};
    case TProjectAction::paCloneSingle:
        CloneItems(false);
        return {};
    case TProjectAction::paNewClassfiyModule:
        CreateClassifyNewModule();
        return {};
    case TProjectAction::paRename:
        RenameItem(false);
        return {};
    case TProjectAction::paAddTemplate:
        // This must not return: control would fall into the next case and change the page status.
        RaiseUnknownError();
    case TProjectAction::paChangePageStatus:
        // Data without a value cannot convert to int, so it leaves the pages alone instead of
        // setting status 0.
        if (data.canConvert<int>())
            ChangePageStatus(TVellPageStatus(data.toInt()));
        return {};
    case TProjectAction::paCreateSpecialPage:
        CreateSpecialNewPage();
        return {};
    case TProjectAction::paShowNode:
        ShowNode(data.toBool());
        return {};
    case TProjectAction::paImportFragment:
        if (CanImportFragment())
            ProjectManager()->Fragment().ImportFragment();
        return {};
    // Answers with a bool, which is false when the guard refuses. The result is thus always valid,
    // and isValid() does not tell success as it does for the creating actions.
    case TProjectAction::paImportTemplate:
        // data: the path of the template file to import.
        return CanImportFragment() && ProjectManager()->Fragment().ImportFragment(data.toString());
    case TProjectAction::paCopy:
        Copy(true);
        return {};
    case TProjectAction::paCopySingle:
        if (CanSingleCopy())
            Copy(false);
        return {};
    case TProjectAction::paCut:
        Cut();
        return {};
    case TProjectAction::paPaste:
        Paste();
        return {};
    case TProjectAction::paCopyTo:
        CopyTo();
        return {};
    case TProjectAction::paMoveTo:
        MoveTo();
        return {};
    case TProjectAction::paLockPage:
        // data: the ID of the page to lock (the canvas asks for its page);
        // none: the selection.
        LockNamedPage(data.toString());
        return {};
    case TProjectAction::paUnLockPage:
        UnLockPage(nullptr);
        return {};
    case TProjectAction::paUnlockAllPages:
        UnlockAllPages();
        return {};
    default:
        return {};
    }
}

// ---- Display hooks.

void TVellProjectTree::UpdatePageModified(TVellAbstractNode* pageItem)
{
    // A node may have no item yet, as during an import; this update and the two below then do
    // nothing.
    if (TVellTreeViewItem* item = FindTreeViewItem(pageItem))
        item->SetIsModified(pageItem->IsModified());
}

void TVellProjectTree::UpdatePageItemTitle(TVellAbstractNode* pageItem)
{
    if (TVellTreeViewItem* item = FindTreeViewItem(pageItem))
        item->CalcShowText();
}

void TVellProjectTree::UpdateItemLockInfo(TVellAbstractNode* node)
{
    if (TVellTreeViewItem* item = FindTreeViewItem(node))
        item->ChangeItemLockInfo();
}

// The fragment's nodes reach the document without items; the tree makes
// them here, after the whole import succeeded.
void TVellProjectTree::BeforeImportFragment()
{
    // Has to be followed by AfterImportFragment, also after a failure: otherwise the wait cursor
    // stays and the guards go on refusing.
    setCursor(Qt::WaitCursor);
    SetProjectStatus(TProjectStatus::psPasting);
}

void TVellProjectTree::AfterImportFragment(TVellAbstractNode* parentItem, const TVellNodeList& sourceList)
{
    // Status and cursor are put back before the early return, so a call with a null parent still
    // ends the operation cleanly for the user.
    SetProjectStatus(TProjectStatus::psNormal);
    unsetCursor();
    TVellTreeViewItem* parent = parentItem ? FindTreeViewItem(parentItem) : nullptr;
    if (!parent)
        return;
    QList<TVellTreeViewItem*> created;
    for (TVellAbstractNode* node : sourceList) {
        TVellTreeViewItem* item = CreatePageItem(node, parent, -1, {}, true, false);
        // New items start folded and only the parent opens, so a large import shows its top level
        // rather than every page.
        item->setExpanded(false);
        item->CalcShowText();
        created << item;
    }
    parent->setExpanded(true);
    UpdatePageItemIndex();
    UpdatePageIndexTile();
    // What was just brought in is what the user wants to look at: its first
    // page opens, while the new items stay the selection.
    if (TVellTreeViewItem* first = FirstImportedPageItem(sourceList))
        SetOpenItem(first);
    // Selecting comes after opening, so whatever opening the page did to the selection is replaced
    // by the imported items.
    SelectItems(created);
    // The guards read the click item as well as the selection. Left on an older item, it would
    // make CanDelete or CanClone answer for the wrong place.
    SetCurrentClickItem(Selected());
}

TVellTreeViewItem* TVellProjectTree::FirstImportedPageItem(const TVellNodeList& sourceList) const
{
    for (TVellAbstractNode* node : sourceList) {
        // A node that is no page stands for the first page found below it. For an empty module
        // followed by a module with page P, the first gives nothing and the loop goes on to P. If
        // no node leads to a page, the caller opens none.
        TVellAbstractNode* page =
            node->NodeDataType() == TNodeDataType::ndtPageData ? node : node->GetFirstNode(TNodeDataType::ndtPageData);
        if (TVellTreeViewItem* item = page ? FindTreeViewItem(page) : nullptr)
            return item;
    }
    return nullptr;
}

void TVellProjectTree::BeforeSave()
{
    setCursor(Qt::WaitCursor);
    // Guards that ask IsRunningWorker refuse from here until AfterSave puts the status back, so
    // the two calls must come in pairs.
    SetProjectStatus(TProjectStatus::psSaving);
    UpdatePageItemIndex();
}

void TVellProjectTree::AfterSave()
{
    unsetCursor();
    SetProjectStatus(TProjectStatus::psNormal);
}

// ---- Items.

TVellTreeViewItem* TVellProjectTree::CreatePageItem(TVellAbstractNode* node, TVellTreeViewItem* parent,
                                                    bool isLockNew, bool isDeferCaption)
{
    TVellTreeViewItem* item = TVellSimpleProjectTree::CreatePageItem(node, parent, isLockNew, isDeferCaption);
    item->SetOnItemRename([this](TVellTreeViewItem* sender, const QString& title) { OnItemRename(sender, title); });
    // The guard is asked when a rename begins, not when the item is made, so it judges the lock
    // and the selection of that moment. Both callbacks hold this tree and must not run after it is
    // gone.
    item->SetOnItemBeforeRename([this](TVellTreeViewItem*, bool& canRename) { canRename = CanRename(); });
    item->SetIsModified(node->IsModified());
    if (isLockNew && IsTeamProject()) {
        // The node is marked as the user's own before the locks are requested, so the new page
        // need not wait for an answer to count as held.
        node->SetLockInfoIsMine();
        RequestLocksOfNew(node);
    }
    return item;
}

void TVellProjectTree::ItemDoubleClick(TVellTreeViewItem* item)
{
    if (item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
}

// ---- Input.

void TVellProjectTree::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::AltModifier) {
        // Without an entry in that direction the key is not taken and goes on to the handlers
        // below.
        const bool back = event->key() == Qt::Key_Left && PageNavigation().CanPrevious();
        const bool forward = event->key() == Qt::Key_Right && PageNavigation().CanNext();
        if (back || forward) {
            back ? OpenPreviousPage() : OpenNextPage();
            // Opening a page can move the focus elsewhere; taking it back lets the next Alt+Left
            // or Alt+Right arrive here again.
            setFocus();
            event->accept();
            return;
        }
    }
    // A key that is no shortcut, or any key while the functions are off, goes to the base class.
    if (FIsFunctionEnabled && HandleShortcut(event)) {
        event->accept();
        return;
    }
    TVellSimpleProjectTree::keyPressEvent(event);
}

bool TVellProjectTree::HandleShortcut(QKeyEvent* event)
{
    // On macOS Qt reports Command as ControlModifier and the Control key as MetaModifier, so both
    // work there. The return value says that the key was a shortcut, not that the action did
    // anything: callers see true even if no page was made.
    const bool ctrl = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (ctrl && isEnter) {
        if (event->modifiers() & Qt::ShiftModifier)
            CreateNewModule(TCreatePositionType::cpAfter);
        else
            CreateNewPage(TCreatePositionType::cpAfter, TCreateNewPageAfterOpenType::cnpOpenNewPage);
        return true;
    }
    if (ctrl && event->key() == Qt::Key_D) {
        CloneItems(true);
        return true;
    }
    if (ctrl && event->key() == Qt::Key_C) {
        Copy(true);
        return true;
    }
    if (ctrl && event->key() == Qt::Key_X) {
        Cut();
        return true;
    }
    if (ctrl && event->key() == Qt::Key_V) {
        Paste();
        return true;
    }
    if (!ctrl && event->key() == Qt::Key_Escape) {
        ClearClipboard();
        return true;
    }
    if (!ctrl && event->key() == Qt::Key_F2) {
        RenameItem(false);
        return true;
    }
    return false;
}

void TVellProjectTree::keyReleaseEvent(QKeyEvent* event)
{
    TVellSimpleProjectTree::keyReleaseEvent(event);
    // Delete acts on release. HandleShortcut does not take it, so the press goes to the base class
    // first.
    if (event->key() == Qt::Key_Delete && FIsFunctionEnabled)
        DeleteItem();
}

// The item under the pointer becomes the click item and, unless it is one of
// the selected items, the only selected one; the owner's actions then show
// with their guards' answers for that item.
void TVellProjectTree::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu takes the pointer away from the rows, and the window system
    // need not tell the tree (an X server sends no Leave for a pop-up menu):
    // the thumbnail would stay over the canvas through the entry chosen.
    CloseZoomer();
    TVellTreeViewItem* item = ItemAtPoint(event->pos());
    // Set before the guards are asked, since they read it. Over empty space it becomes null, and
    // guards that need a click item then refuse.
    SetCurrentClickItem(item);
    if (item && !item->IsSelected()) {
        SetMultiSelectMode(false);
        SetSelected(item);
    }
    if (actions().isEmpty())
        return;
    // Runs before the loop, so for entries with a projectAction the guard has the last word on
    // whether they are enabled.
    if (FMenuPreparer)
        FMenuPreparer();
    // The menu lives on the stack but does not own the actions added to it, so they outlast it and
    // can be used for the next menu.
    QMenu menu(this);
    for (QAction* action : actions()) {
        const QVariant kind = action->property("projectAction");
        // An action without the property keeps the enabled state it already has.
        if (kind.isValid())
            action->setEnabled(CanExecuteAction(TProjectAction(kind.toInt())));
        menu.addAction(action);
    }
    SetPopupMenuHasShow(true);
    menu.exec(event->globalPos());
    // The entry ran, its questions included: a hover the tree heard on the
    // way shows a row the pointer may have left long since.
    CloseZoomer();
}

// The project's parties learn of the pages picked (the panel's Hide/Show
// button follows them).
void TVellProjectTree::UserSelectionChanged()
{
    // Both the manager and its event adapter may be null; then nobody is told.
    if (TProjectEventAdapter* events = ProjectManager() ? ProjectManager()->Events() : nullptr)
        events->DoPageSelectedChange(MultiSelectedDataSource());
}

void TVellProjectTree::enterEvent(QEnterEvent* event)
{
    TVellSimpleProjectTree::enterEvent(event);
    unsetCursor();
    CloseZoomer();
    // Sent each time the pointer enters, so receivers must cope with repeated calls.
    if (TProjectEventAdapter* events = ProjectManager()->Events())
        events->DoProjectBuildPageThumbEvent();
}
