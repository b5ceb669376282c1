/*
 * Ties a tree row to its document node: caption, icon and marks are worked out from the node,
 * while flags such as cut, modified and open are kept in the item. Most setters store their value
 * and repaint the viewport. Renaming runs through SetIsEditStatus: true opens a line edit over the
 * caption, and Enter, Escape and loss of focus all lead back to it with false, which passes a
 * non-empty text to FOnItemRename. Adding and removing children goes through FollowChildren, which
 * keeps the expanded state in step. A dying item reports itself to its tree unless the tree is
 * being destroyed too.
 */
#include "ui/panels/UVellTreeViewItem.h"

#include "base/texts/UMessageFormat.h"
#include "base/core/Error.h"
#include "base/core/SystemUtils.h"
#include "base/utils/UGlobalTypes.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/panels/UVellTreeItemDelegate.h"
#include "ui/panels/UVellTreeView.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The in-place editor tells its item of Enter, Escape and the loss of focus;
// the item forgets the editor before it dies.
class TRenameEdit : public QLineEdit {
public:
    TRenameEdit(QWidget* parent, TVellTreeViewItem* item) : QLineEdit(parent), Item(item) {}
    TVellTreeViewItem* Item;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (Item && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            Item->EditorEnter();
            return;
        }
        if (Item && event->key() == Qt::Key_Escape) {
            Item->EditorEscape();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        // The line edit finishes its own focus handling first, because EditorExit may hide and
        // clear it.
        QLineEdit::focusOutEvent(event);
        if (Item)
            Item->EditorExit();
    }
};

// Relies on TTreeIconType listing a plain and a selected icon for each status, in the order of
// TVellPageStatus. A status of value 3 gives titWhite + 6, or titWhite + 7 when selected.
TTreeIconType PageIcon(TVellPageStatus status, bool selected)
{
    const int base = int(TTreeIconType::titWhite) + 2 * int(status);
    return TTreeIconType(base + (selected ? 1 : 0));
}

// The same pairing as in PageIcon, counted from titFolderWhite, with closed before open.
TTreeIconType FolderIcon(TVellPageStatus status, bool open)
{
    const int base = int(TTreeIconType::titFolderWhite) + 2 * int(status);
    return TTreeIconType(base + (open ? 1 : 0));
}

bool IsKnownStatus(TVellPageStatus status)
{
    return int(status) >= int(TVellPageStatus::psWhite) && int(status) <= int(TVellPageStatus::psGray);
}

} // namespace

// Only remembers the tree; the item is not in it until it is added, so code that needs a real
// place asks treeWidget() as well.
TVellTreeViewItem::TVellTreeViewItem(TVellTreeView* tree) : QTreeWidgetItem(QTreeWidgetItem::UserType), FTree(tree) {}

TVellTreeViewItem::~TVellTreeViewItem()
{
    if (auto* edit = static_cast<TRenameEdit*>(FEdit.data())) {
        // Detached before hide(), whose loss of focus would otherwise call back into the dying
        // item. The deletion is deferred because the item may be dying inside one of the editor's
        // own events.
        edit->Item = nullptr;
        edit->hide();
        edit->deleteLater();
    }
    // Qt detaches the children of a dying item before it frees them, so
    // each item reports itself through the tree it was made for.
    if (FTree && !FTree->IsDestroying()) {
        // Each child's destructor takes it out of this item, so counting down keeps the remaining
        // indexes valid.
        for (int i = childCount() - 1; i >= 0; --i)
            delete child(i);
        FTree->ItemFreed(this);
        if (TVellTreeViewItem* owner = ParentItem()) {
            owner->removeChild(this);
            owner->FollowChildren();
        }
    }
}

// Position among the siblings or the roots; -1 for an item that is in no tree and has no parent.
int TVellTreeViewItem::Index() const
{
    if (QTreeWidgetItem* owner = parent())
        return owner->indexOfChild(const_cast<TVellTreeViewItem*>(this));
    if (QTreeWidget* view = treeWidget())
        return view->indexOfTopLevelItem(const_cast<TVellTreeViewItem*>(this));
    return -1;
}

void TVellTreeViewItem::AddItem(TVellTreeViewItem* item)
{
    addChild(item);
    FollowChildren();
}

void TVellTreeViewItem::InsertItem(int index, TVellTreeViewItem* item)
{
    // Out of range indexes are clamped: with 3 children, 99 appends and -1 inserts at the front.
    insertChild(qBound(0, index, childCount()), item);
    FollowChildren();
}

// Detaches without deleting, so the caller has to insert the item elsewhere or free it.
void TVellTreeViewItem::TakeItem(TVellTreeViewItem* item)
{
    removeChild(item);
    FollowChildren();
}

// Adding a child also opens a parent the user had collapsed; losing the last one closes it.
void TVellTreeViewItem::FollowChildren()
{
    setExpanded(childCount() > 0);
}

// ---- Look.

void TVellTreeViewItem::CalcShowText()
{
    FCaptionPending = false;
    if (!FDataSource)
        return;
    QString caption = FDataSource->TitleWithIndex();
    if (FItemType == TItemType::ItModule) {
        // Preview and player mode count just the pages that show in the tree, unless
        // FIsShowAllNode asks for all of them.
        const bool onlyShown =
            ((FTree && FTree->IsPreview()) || TVellNodeEnvironment::IsPlayerMode()) && !FIsShowAllNode;
        // Five nodes, of which one is a module and one a deleted page, give " (3)". A count of 0
        // adds nothing to the caption.
        int count = 0;
        for (TVellAbstractNode* node : FDataSource->GetAllVisibleNodes(false)) {
            if (node->IsParentDeleted() || node->IsDeleted() || node->NodeDataType() != TNodeDataType::ndtPageData)
                continue;
            if (onlyShown && !node->IsShowNodeInTree())
                continue;
            ++count;
        }
        if (count > 0)
            caption += QStringLiteral(" (%1)").arg(count);
    }
    setText(0, caption);
    Repaint();
}

QString TVellTreeViewItem::Caption()
{
    // The caption is built on first demand; CalcShowText clears the flag, so later calls return
    // the stored text.
    if (FCaptionPending)
        CalcShowText();
    return text(0);
}

void TVellTreeViewItem::ChangeItemLockInfo()
{
    Repaint();
}

void TVellTreeViewItem::ChangeItemShowInfo()
{
    Repaint();
}

void TVellTreeViewItem::ChangeItemStatus()
{
    // The icons are computed from the status by arithmetic, so a value outside the known range
    // would pick an unrelated icon.
    if (FDataSource && !IsKnownStatus(FDataSource->PageStatus()))
        RaiseUnknownError();
    Repaint();
}

TTreeIconType TVellTreeViewItem::IconType() const
{
    if (!FDataSource)
        return TTreeIconType::titWhite;
    // Module icons depend on whether the row is expanded, page icons on whether the page is the
    // open one.
    switch (FDataSource->NodeDataType()) {
    case TNodeDataType::ndtMainModuleData:
        return TTreeIconType::titMainModule;
    case TNodeDataType::ndtModuleData:
        return FolderIcon(FDataSource->PageStatus(), isExpanded());
    case TNodeDataType::ndtPageData:
        return PageIcon(FDataSource->PageStatus(), FIsOpenItem);
    default:
        return TTreeIconType::titWhite;
    }
}

bool TVellTreeViewItem::IsHiddenMarkShown() const
{
    return FTree && FDataSource && FDataSource->NodeDataType() != TNodeDataType::ndtMainModuleData &&
           !FDataSource->IsShowNode();
}

// Marks exist in team projects only, and not on the main module. When it gets as far as the bitmap
// check, lockType and hint are filled even if the result is false.
bool TVellTreeViewItem::LockMark(TItemLockType& lockType, QString& hint) const
{
    if (!FTree || !FDataSource || CurrentProjectType() != TVellProjectType::ptTeamProject ||
        FDataSource->NodeDataType() == TNodeDataType::ndtMainModuleData)
        return false;
    const TEnterprisePageLockInfo& lock = FDataSource->LockEidtorInfo();
    // User ID 0 means nobody holds the lock, so this is tested before asking whose lock it is.
    if (lock.UserID == 0) {
        lockType = TItemLockType::ltUnlock;
        hint = MessageText(TVellMessageID::msgProjectLockNobodyHint);
    } else if (FDataSource->IsLockedEditor()) {
        lockType = TItemLockType::ltLockMine;
        hint = MessageText(TVellMessageID::msgProjectLockMineHint);
    } else {
        lockType = TItemLockType::ltLockOthers;
        hint = MessageFormat(TVellMessageID::msgProjectLockOthersHint, {lock.UserName});
    }
    return FTree->GetLockBitmap(lockType) != nullptr;
}

// ---- State.

void TVellTreeViewItem::SetDataSource(TVellAbstractNode* node)
{
    // The item type follows the node's class. Null matches neither cast and ends in
    // RaiseUnknownError too. The caption is not rebuilt here.
    if (dynamic_cast<TVellPage*>(node))
        FItemType = TItemType::ItPage;
    else if (dynamic_cast<TVellModule*>(node))
        FItemType = TItemType::ItModule;
    else
        RaiseUnknownError();
    FDataSource = node;
}

void TVellTreeViewItem::SetItemType(TItemType value)
{
    FItemType = value;
    Repaint();
}

void TVellTreeViewItem::SetIsModified(bool value)
{
    FIsModified = value;
    Repaint();
}

void TVellTreeViewItem::SetIsCutStatus(bool value)
{
    FIsCutStatus = value;
    Repaint();
}

void TVellTreeViewItem::SetIsOpenItem(bool value)
{
    // Modules cannot be the open item, so the call is ignored for them; for pages the bold caption
    // goes along with the state.
    if (FItemType == TItemType::ItModule)
        return;
    FIsOpenItem = value;
    FIsBoldStatus = value;
    Repaint();
}

void TVellTreeViewItem::SetIsSelected(bool value)
{
    // The tree hears of real changes only, and after the flag is set, so it already reads the new
    // state.
    if (FIsSelected == value)
        return;
    FIsSelected = value;
    if (FTree)
        FTree->ItemSelectionChanged(this, value);
}

// Means that no ancestor hides or collapses the row; a row merely scrolled out of view still
// counts as visible.
bool TVellTreeViewItem::IsVisibleInTree() const
{
    if (isHidden())
        return false;
    for (QTreeWidgetItem* owner = parent(); owner; owner = owner->parent()) {
        if (owner->isHidden() || !owner->isExpanded())
            return false;
    }
    return treeWidget() != nullptr;
}

// ---- Renaming.

void TVellTreeViewItem::SetIsEditStatus(bool value)
{
    // The handler has to permit each call, closing included. Without a handler nothing is ever
    // renamed.
    bool canRename = false;
    if (FOnItemBeforeRename)
        FOnItemBeforeRename(this, canRename);
    if (!canRename)
        return;
    // Set before the editor is hidden: hiding takes its focus away, and EditorExit then finds the
    // status already false and does not enter here again.
    FIsEditStatus = value;
    const bool editorShown = FEdit && !FEdit->isHidden();
    if (!value && !editorShown)
        return;
    if (editorShown && !value) {
        // Read before clear(). An empty text, or an item outside the visual area, closes the
        // editor without a rename.
        const QString text = FEdit->text();
        FEdit->hide();
        FEdit->clear();
        if (!text.isEmpty() && FOnItemRename && FTree && FTree->IsItemInVisualArea(this))
            FOnItemRename(this, text);
    }
    if (value) {
        EnsureEditor();
        PlaceEditor();
        FEdit->show();
        if (FDataSource) {
            // Edits the bare title, not the shown caption with its index and page count.
            FEdit->setText(FDataSource->Title());
            FEdit->selectAll();
            FEdit->setFocus();
            if (FTree)
                FTree->ClearClipboard();
        }
    } else {
        // Runs after the rename handler, so the caption picks up a title the handler has changed.
        CalcShowText();
    }
    Repaint();
}

// Each item makes its editor at the first rename and reuses it, so a later change of
// RenameMaxLength does not reach an existing editor. As a child of the viewport it shares the
// coordinates of visualItemRect.
void TVellTreeViewItem::EnsureEditor()
{
    if (FEdit || !FTree)
        return;
    auto* edit = new TRenameEdit(FTree->viewport(), this);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setMaxLength(FTree->RenameMaxLength());
    edit->hide();
    FEdit = edit;
}

void TVellTreeViewItem::PlaceEditor()
{
    if (!FEdit || !FTree)
        return;
    const QRect row = FTree->visualItemRect(this);
    const QRect caption = TVellTreeItemDelegate::CaptionRect(*this, row);
    // A caption at (30, 40) of 100 by 20 puts the editor at (28, 42) with 102 by 16.
    FEdit->setGeometry(caption.adjusted(-2, 2, 0, -2));
}

void TVellTreeViewItem::CloseEditorQuietly()
{
    // Emptied first, so SetIsEditStatus finds no text and calls no rename handler.
    if (FEdit)
        FEdit->clear();
    SetIsEditStatus(false);
    if (FTree)
        FTree->setFocus();
}

void TVellTreeViewItem::EditorEnter()
{
    // Enter on an empty field cancels, as Escape does, instead of giving an empty title.
    if (FEdit && !FEdit->text().isEmpty())
        SetIsEditStatus(false);
    else
        CloseEditorQuietly();
}

void TVellTreeViewItem::EditorEscape()
{
    CloseEditorQuietly();
}

// Leaving the editor commits the text as Enter does. The checks skip the loss of focus that comes
// from closing the editor itself.
void TVellTreeViewItem::EditorExit()
{
    if (FIsEditStatus && FEdit && !FEdit->isHidden())
        SetIsEditStatus(false);
}

void TVellTreeViewItem::Repaint()
{
    // Updates the whole viewport rather than one row; Qt merges the requests, so several setters
    // in a row cost one repaint.
    if (FTree && !FTree->IsDestroying() && treeWidget())
        FTree->viewport()->update();
}
