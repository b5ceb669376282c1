#pragma once
// The page tree in which the user builds the project: new pages and
// modules, renaming, deletion to the trash, hiding, status colours and
// moving among siblings. Menus, the command facade and the project panel
// drive it through CanExecuteAction and ExecuteAction; every action is
// refused while another one runs (the project status is not psNormal).
#include "base/texts/UMessageID.h"
#include "ui/panels/ITreeTeamLocks.h"
#include "ui/panels/UPageZoomer.h"
#include "ui/panels/UVellSimpleProjectTree.h"

#include <QPointer>
#include <QStringList>


class TVellModule;

enum class TCreatePositionType { cpAfter, cpEnter, cpInsert };
enum class TCreateNewPageAfterOpenType { cnpOpenNewPage, cnpNotOpenNewPage };

class TVellProjectTree : public TVellSimpleProjectTree {
public:
    using TPageProc = std::function<void(TVellPage*)>;
    static constexpr int MaxTitleLength = 60;

    TVellProjectTree(QWidget* owner, TProjectManager* manager);
    ~TVellProjectTree() override;

    bool IsFunctionEnabled() const { return FIsFunctionEnabled; }
    void SetIsFunctionEnabled(bool value) { FIsFunctionEnabled = value; }

    // ---- Guards.
    bool IsRunningWorker();
    bool CanNewPage();
    bool CanNewChildPage();
    bool CanNewModule();
    bool CanNewChildModule();
    bool CanClassifyToNewModule();
    bool CanClone();
    bool CanSingleClone();
    bool CanRename();
    bool CanDelete();
    bool CanMovePrevious();
    bool CanMoveNext();
    bool CanAddTemplate() { return CanClone(); }
    bool CanCopy();
    bool CanCopyTo();
    bool CanSingleCopy();
    bool CanCut();
    bool CanPaste();
    bool CanChangePageStatus();
    bool CanImportFragment();
    bool CanLockPage();
    bool CanUnLockPage();
    bool CanUnlockAllPages();
    bool CanShowNode();
    bool IsShowNode();
    bool IsSavePropAlert();
    // A count of pages that makes an operation show its wait panel.
    bool IsBigOperation(int pageCount);

    // ---- Actions.
    TVellPage* CreateNewPage(TCreatePositionType position, TCreateNewPageAfterOpenType openType,
                             const TPageProc& proc = {});
    TVellPage* CreateNewChildPage(TCreatePositionType position, TCreateNewPageAfterOpenType openType,
                                  const TPageProc& proc = {});
    TVellModule* CreateNewModule(TCreatePositionType position);
    TVellModule* CreateNewChildModule(TCreatePositionType position);
    TVellPage* CreateSpecialNewPage();
    void CloneItems(bool isCloneBranch);
    // A copy of the open page right after it, titled title when given; the
    // main window uses it for the page a new link goes to. False when the
    // guard refuses.
    bool CloneCurrentPage(const TPageProc& proc, TCreateNewPageAfterOpenType openType, const QString& title);
    void CreateClassifyNewModule();
    void RenameItem(bool isMacEnterRename);
    void DeleteItem();
    void ShowNode(bool isShow);
    void ChangePageStatus(TVellPageStatus status);
    void OpenPreviousPage();
    void OpenNextPage();

    // ---- Team page locks (null node: the selection).
    void LockPage(TVellAbstractNode* node);
    // The node of that ID selected and locked; an empty ID locks the selection.
    void LockNamedPage(const QString& nodeID);
    void UnLockPage(TVellAbstractNode* node);
    void UnlockAllPages();
    // The team service of the open project, asked anew at each use: the
    // program's synchronisation may change while the tree lives.
    using TTeamLocksProvider = std::function<ITreeTeamLocks*()>;
    void SetTeamLocks(TTeamLocksProvider provider) { FTeamLocks = std::move(provider); }
    ITreeTeamLocks* TeamLocks() const { return FTeamLocks ? FTeamLocks() : nullptr; }

    // ---- Page clipboard: the tree's own items, never the system clipboard.
    void Copy(bool isCopyBranch);
    void Cut();
    void Paste();
    void CopyTo();
    void MoveTo();
    // The node IDs of the clipboard items, in clipboard order.
    QStringList GetClipboardItemIds() const;
    void MoveItemToNext() { MoveNodeDown(); }
    void MoveItemToPrivious() { MoveNodeUp(); }
    void ClearClipboard() override;
    // Asks where copied or cut pages go: the chosen node's ID, or empty.
    // The default shows the paste-target dialog; tests put their own.
    using TPasteTargetChooser = std::function<QString(TVellProjectTree& tree, TClipboardType type)>;
    void SetPasteTargetChooser(TPasteTargetChooser chooser) { FPasteTargetChooser = std::move(chooser); }
    // Called when the pop-up menu is about to open, once the item under the
    // pointer is the click item: the owner sets its entries from there.
    using TMenuPreparer = std::function<void()>;
    void SetMenuPreparer(TMenuPreparer preparer) { FMenuPreparer = std::move(preparer); }

    // ---- Dragging and dropping.
    bool CanAutoExpandItem(TVellTreeViewItem* item) override;
    bool CanStartDrag() override;
    bool CanDropItems() override;
    void DropItems(const void* source) override;
    void DropRefused() override;
    void MoveItemsToParent(const QList<TVellTreeViewItem*>& items, TVellTreeViewItem* parent) override;
    // A page of the trash, dragged in by its ID.
    const void* NodeDragSource(const QString& id) override;

    // ---- Tree hooks.
    bool CanMoveNodeUp() override;
    bool CanMoveNodeDown() override;
    void MoveNodeUp() override;
    void MoveNodeDown() override;
    TVellTreeViewItem* CreatePageItem(TVellAbstractNode* node, TVellTreeViewItem* parent, bool isLockNew,
                                      bool isDeferCaption) override;
    using TVellSimpleProjectTree::CreatePageItem;

    // ---- IProjectDisplay.
    bool CanExecuteAction(TProjectAction action) override;
    QVariant ExecuteAction(TProjectAction action, const QVariant& data = {}) override;
    void UpdatePageModified(TVellAbstractNode* pageItem) override;
    void BeforeSave() override;
    void AfterSave() override;
    void UpdatePageItemTitle(TVellAbstractNode* pageItem) override;
    void UpdateItemLockInfo(TVellAbstractNode* item) override;
    void BeforeImportFragment() override;
    void AfterImportFragment(TVellAbstractNode* parentItem, const TVellNodeList& sourceList) override;
    // The thumbnail pop-up beside the tree; it never covers denyRect (form
    // coordinates; empty for none).
    void DisplayThumbInZoomer(TVellAbstractNode* page, const QRectF& denyRect) override;
    void CloseZoomer() override;
    TPageZoomer* PageZoomer() const { return FPageZoomer.data(); }
    // The pop-up lives on the main form, above the panels.
    void SetPageZoomerParent(QWidget* parent);
    // The pop-up keeps to the page it shows: gone with the page's item, and
    // titled anew when the page is renamed.
    void FollowZoomerPage();

protected:
    void DoLockImageClick(TVellTreeViewItem* item) override;
    void ItemDoubleClick(TVellTreeViewItem* item) override;
    void UserSelectionChanged() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Tells why a drag cannot start; always false.
    bool DragRefused(TVellMessageID reason);
    void CloneNodesInto(TVellAbstractNode* parentNode, const QList<TVellTreeViewItem*>& items, bool isDeep,
                        QList<TVellAbstractNode*>& copies);
    // Closed items for the copies under parentItem from index on (-1: at the
    // end); every item made, children included, goes to created.
    QList<TVellTreeViewItem*> CreateCopyItems(const QList<TVellAbstractNode*>& copies, TVellTreeViewItem* parentItem,
                                              int index, QList<TVellTreeViewItem*>& created);
    // The item an operation aims at: the click item, else the selected one.
    TVellTreeViewItem* TargetItem();
    bool IsMainItem(const TVellTreeViewItem* item) const;
    bool IsEditableNode(const TVellAbstractNode* node) const;
    bool HasEditableParent(const TVellAbstractNode* node) const;
    bool AllSelectedEditable() const;
    bool AllSelectedShareParent(const QTreeWidgetItem* parent) const;
    bool AnySelectedIsModule() const;
    bool AnySelectedHasChildren() const;
    bool AnySelectedIsMain() const;
    bool NodePassesNewPageRule(const TVellAbstractNode* node) const;
    TVellPage* DoCreateNewPage(TCreatePositionType position, TCreateNewPageAfterOpenType openType,
                               const TPageProc& proc);
    TVellModule* DoCreateNewModule(TCreatePositionType position);
    void OnItemRename(TVellTreeViewItem* item, const QString& title);
    void MoveSelectedBy(int step);
    TVellTreeViewItem* MovePartner(int step);
    void OpenAfterDelete(TVellTreeViewItem* parentItem, int index);
    // The first page among imported nodes (a page itself or the first below it).
    TVellTreeViewItem* FirstImportedPageItem(const TVellNodeList& sourceList) const;
    QList<TVellTreeViewItem*> DoCloneItems(bool isCloneBranch, QList<TVellAbstractNode*>& copies,
                                           QList<TVellTreeViewItem*>& created);
    bool HandleShortcut(QKeyEvent* event);
    void ShowRenameRefusal(TVellTreeViewItem* item, const QString& text);

    // Clipboard and drop helpers.
    TVellTreeViewItem* PasteTarget() const;
    void PasteCopies();
    void PasteCut();
    QList<TVellTreeViewItem*> DoPasteCopies(TVellTreeViewItem* target, QList<TVellAbstractNode*>& copies,
                                            QList<TVellTreeViewItem*>& created);
    void PasteFromOtherProject();
    void PasteToChosenTarget(TClipboardType type);
    int ClipboardPageCount() const;
    void DropDraggedItems();
    void DropTrashNode(TVellAbstractNode* node);

    // Team lock helpers.
    QString SyncID() const;
    bool HasUnsyncedChanges() const;
    // Locks after the version check and a fresh lock list; nodeID empty: the selection.
    void LockAfterChecks(const QString& nodeID);
    void LockChecked(const QString& nodeID);
    void RefuseLock(const TVellAbstractNode* node);
    QString UnlockList(TVellAbstractNode* node) const;
    void RequestLocksOfNew(TVellAbstractNode* node);

    bool FIsFunctionEnabled = true;
    TPasteTargetChooser FPasteTargetChooser;
    TMenuPreparer FMenuPreparer;
    TTeamLocksProvider FTeamLocks;
    const quint64 FClipboardSerial;
    // Owned by the tree though it sits on the form, which may go first.
    QPointer<TPageZoomer> FPageZoomer;
    QString FZoomerPageID;
};
