#pragma once
// One row of the page tree, bound to a document node (a page or a module).
// The row keeps the marks the tree paints (modified, cut, open, hidden,
// lock) and the in-place rename editor; the node stays the document's.
#include "ui/panels/UVellTreeViewTypes.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTreeWidgetItem>

#include <functional>


class TVellAbstractNode;
class TVellTreeView;

class TVellTreeViewItem : public QTreeWidgetItem {
public:
    using TItemRenameEvent = std::function<void(TVellTreeViewItem* sender, const QString& title)>;
    using TItemBeforeRenameEvent = std::function<void(TVellTreeViewItem* sender, bool& canRename)>;
    using TLockImageClick = std::function<void(TVellTreeViewItem* item)>;

    // The item belongs to tree for its whole life, even while it has no parent.
    explicit TVellTreeViewItem(TVellTreeView* tree);
    ~TVellTreeViewItem() override;

    TVellTreeView* Tree() const { return FTree; }
    TVellTreeViewItem* ParentItem() const { return static_cast<TVellTreeViewItem*>(parent()); }
    TVellTreeViewItem* ChildItem(int index) const { return static_cast<TVellTreeViewItem*>(child(index)); }
    // The index among the siblings (top-level items count as siblings).
    int Index() const;

    // Adding and removing children keeps the expanded state in step: an item
    // is expanded exactly when it has children.
    void AddItem(TVellTreeViewItem* item);
    void InsertItem(int index, TVellTreeViewItem* item);
    void TakeItem(TVellTreeViewItem* item);

    // ---- Look.
    void CalcShowText();
    // The caption is computed when it is first needed (painted or read).
    void DeferCaption() { FCaptionPending = true; }
    QString Caption();
    void ChangeItemLockInfo();
    void ChangeItemShowInfo();
    void ChangeItemStatus();
    TTreeIconType IconType() const;
    bool IsHiddenMarkShown() const;
    // The lock mark to paint; false when none shows.
    bool LockMark(TItemLockType& lockType, QString& hint) const;
    bool IsBold() const { return FIsBoldStatus; }
    double Opacity() const { return FIsCutStatus ? 0.5 : 1.0; }
    bool IsModifiedMarkShown() const { return FIsModified && !FIsEditStatus; }

    // ---- State.
    TVellAbstractNode* DataSource() const { return FDataSource; }
    // A page gives ItPage, a module ItModule; any other node is refused.
    void SetDataSource(TVellAbstractNode* node);
    TItemType ItemType() const { return FItemType; }
    void SetItemType(TItemType value);
    bool IsModified() const { return FIsModified; }
    void SetIsModified(bool value);
    bool IsCutStatus() const { return FIsCutStatus; }
    void SetIsCutStatus(bool value);
    bool IsOpenItem() const { return FIsOpenItem; }
    void SetIsOpenItem(bool value);
    bool IsEditStatus() const { return FIsEditStatus; }
    void SetIsEditStatus(bool value);
    bool IsShowAllNode() const { return FIsShowAllNode; }
    void SetIsShowAllNode(bool value) { FIsShowAllNode = value; }
    bool IsSelected() const { return FIsSelected; }
    // Adds the item to the tree's selection list or takes it out.
    void SetIsSelected(bool value);
    bool IsDragEnter() const { return FDragEnter; }
    void SetIsDragEnter(bool value) { FDragEnter = value; }
    // Hidden in the tree and every ancestor expanded and shown.
    bool IsVisibleInTree() const;

    TItemRenameEvent OnItemRename() const { return FOnItemRename; }
    void SetOnItemRename(TItemRenameEvent value) { FOnItemRename = std::move(value); }
    TItemBeforeRenameEvent OnItemBeforeRename() const { return FOnItemBeforeRename; }
    void SetOnItemBeforeRename(TItemBeforeRenameEvent value) { FOnItemBeforeRename = std::move(value); }
    TLockImageClick OnLockImageClick() const { return FOnLockImageClick; }
    void SetOnLockImageClick(TLockImageClick value) { FOnLockImageClick = std::move(value); }

    // The in-place editor while renaming; null otherwise.
    QLineEdit* Editor() const { return FEdit.data(); }
    // The editor's answers to Enter, Escape and the loss of focus.
    void EditorEnter();
    void EditorEscape();
    void EditorExit();

private:
    void FollowChildren();
    void EnsureEditor();
    void PlaceEditor();
    void CloseEditorQuietly();
    void Repaint();

    TVellTreeView* FTree;
    QPointer<QLineEdit> FEdit;
    TItemType FItemType = TItemType::ItPage;
    bool FIsModified = false;
    bool FIsEditStatus = false;
    bool FIsCutStatus = false;
    bool FIsBoldStatus = false;
    bool FIsOpenItem = false;
    bool FIsSelected = false;
    bool FCaptionPending = false;
    TVellAbstractNode* FDataSource = nullptr;
    bool FDragEnter = false;
    bool FOldSelected = false;
    TItemRenameEvent FOnItemRename;
    TItemBeforeRenameEvent FOnItemBeforeRename;
    TLockImageClick FOnLockImageClick;
    bool FIsShowAllNode = false;

    friend class TVellTreeView;
};
