#pragma once
// The tree control that shows a project's modules and pages, one
// TVellTreeViewItem per document node. It adds to Qt's tree: icons by
// status colour, lock, hidden, modified and cut marks, module captions with
// page counts, a selection list with selection modes, keyboard navigation,
// renaming by a slow second click, the open page with its history, and the
// hooks through which derived trees move, drop and reorder items.
#include "ui/panels/UVellProjectPageNavigation.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "ui/panels/UVellTreeViewTypes.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"
#include "model/document/UVellAbstractNode.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

class TVellTreeItemDrag;

class TVellTreeView : public QTreeWidget {
public:
    using TNotifyEvent = std::function<void(TVellTreeView* sender)>;
    static constexpr int RenameDelayMs = 400;
    static constexpr int RenameWindowMs = 2000;

    explicit TVellTreeView(QWidget* parent = nullptr);
    ~TVellTreeView() override;

    // ---- Bitmaps: owned by the tree.
    void AddIconBitmap(TTreeIconType type, const QImage& bitmap);
    const QImage* GetIconBitmap(TTreeIconType type) const;
    void AddLockBitmap(TItemLockType type, const QImage& bitmap);
    const QImage* GetLockBitmap(TItemLockType type) const;

    // ---- Items.
    TVellTreeViewItem* RootItem(int index) const;
    int RootCount() const { return topLevelItemCount(); }
    // Every item, parents before children, hidden and collapsed ones too.
    QList<TVellTreeViewItem*> ItemsInDisplayOrder() const;
    TVellTreeViewItem* FindTreeViewItem(const TVellAbstractNode* node) const;
    void AddRootItem(TVellTreeViewItem* item);
    void ClearItems();
    bool IsItemInVisualArea(TVellTreeViewItem* item) const;
    TItemInVisualAreaMode IsItemInVisualAreaDetail(TVellTreeViewItem* item) const;
    TVellTreeViewItem* ItemAtPoint(const QPoint& viewportPoint) const;

    // ---- Selection.
    // The one item the platform calls selected: the anchor of ranges and the
    // target of keyboard moves.
    TVellTreeViewItem* Selected() const { return FSelected; }
    void SetSelected(TVellTreeViewItem* item);
    void ClearSelection();
    bool IsMultiSelectMode() const { return FAllowMultiSelect; }
    void SetMultiSelectMode(bool value) { FAllowMultiSelect = value; }
    TMultiSelectionMode MultiSelectionMode() const { return FMultiSelectionMode; }
    void SetMultiSelectionMode(TMultiSelectionMode value) { FMultiSelectionMode = value; }
    const QList<TVellTreeViewItem*>& MultiSelected() const { return FMultiSelected; }
    TVellNodeList MultiSelectedDataSource() const;
    // Every item from one to the other in display order; see the rules of
    // CanAddToMultiSelection.
    void SelectRange(TVellTreeViewItem* from, TVellTreeViewItem* to);
    void SelectPreviousVisible();
    void SelectNextVisible();

    // ---- Open page and history.
    TVellTreeViewItem* OpenItem() const { return FOpenItem; }
    void SetOpenItem(TVellTreeViewItem* item);
    TPageNavigation& PageNavigation() { return FPageNavigation; }
    TNotifyEvent OnOpenPage() const { return FOnOpenPageEvent; }
    void SetOnOpenPage(TNotifyEvent value) { FOnOpenPageEvent = std::move(value); }

    // ---- Properties.
    bool IsUseRepeatClickRename() const { return FIsUseRepeatClickRename; }
    void SetIsUseRepeatClickRename(bool value) { FIsUseRepeatClickRename = value; }
    TVellTreeViewItem* CurrentClickItem() const { return FCurrentClickItem; }
    void SetCurrentClickItem(TVellTreeViewItem* item) { FCurrentClickItem = item; }
    bool PopupMenuHasShow() const { return FPopupMenuHasShow; }
    void SetPopupMenuHasShow(bool value) { FPopupMenuHasShow = value; }
    quint32 DragFlagColor() const { return FDragFlagColor; }
    void SetDragFlagColor(quint32 value) { FDragFlagColor = value; }
    quint32 DisableDragPromptColor() const { return FDisableDragPromptColor; }
    void SetDisableDragPromptColor(quint32 value) { FDisableDragPromptColor = value; }
    bool IsPreview() const { return FIsPreview; }
    void SetIsPreview(bool value) { FIsPreview = value; }
    bool IsDragAllowed() const { return FIsDragAllowed; }
    void SetIsDragAllowed(bool value) { FIsDragAllowed = value; }
    TVellTreeViewItem* MoveOverItem() const { return FMoveOverItem; }
    void SetMoveOverItem(TVellTreeViewItem* item) { FMoveOverItem = item; }
    const TDragData& DragData() const { return FDragData; }
    int RenameMaxLength() const { return FRenameMaxLength; }
    void SetRenameMaxLength(int value) { FRenameMaxLength = value; }
    // Whether the rename timer of a slow second click is running.
    bool IsRenamePending() const;

    // ---- Clipboard and helpers of derived trees.
    TClipboardType ClipboardType() const { return FClipboardType; }
    void SetClipboardType(TClipboardType value);
    QList<TVellTreeViewItem*>& ClipboardList() { return FClipboardList; }
    virtual void ClearClipboard();
    void SnapshotSelection() { FInternalMultiSelected = FMultiSelected; }
    const QList<TVellTreeViewItem*>& InternalMultiSelected() const { return FInternalMultiSelected; }
    bool CanAddToMultiSelection(TVellTreeViewItem* item) const;
    TVellTreeViewItem* FirstSelectedItem() const;
    TVellTreeViewItem* LastSelectedItem() const;
    virtual void SortItemsByIndex(QList<TVellTreeViewItem*>& list, bool ascending);
    virtual void SelectItems(const QList<TVellTreeViewItem*>& list);
    void ReinsertItems(TVellTreeViewItem* parent, const QList<TVellTreeViewItem*>& items, const QList<int>& indexes);

    // ---- Hooks.
    virtual bool CanAutoExpandItem(TVellTreeViewItem* item) { return true; }
    virtual int GetSlideStep() { return 30; }
    virtual void DoOpenPage();
    virtual bool CanStartDrag() { return FIsDragAllowed && FInternalMultiSelected.size() <= MaxDragItems; }
    virtual bool CanMoveNodeUp() { return false; }
    virtual bool CanMoveNodeDown() { return false; }
    virtual void MoveNodeUp() {}
    virtual void MoveNodeDown() {}
    virtual void MoveItemsToParent(const QList<TVellTreeViewItem*>& items, TVellTreeViewItem* parent) {}
    virtual bool CanDropItems() { return false; }
    virtual void DropItems(const void* source) {}
    // A drop CanDropItems refused, while the drag data still stands.
    virtual void DropRefused() {}

    // ---- Drag and drop.
    // The MIME type of a page dragged in from another panel (its node ID);
    // the tree's own items are dragged by the tree itself.
    static const QString NodeMimeType;
    static constexpr int MaxDragItems = 100;
    const QList<TVellTreeViewItem*>& DragList() const { return FDragList; }
    // The drag list: the selection, sorted by index.
    void BuildDragList();
    // The selected rows as they show, in one picture; null when none shows.
    // area: where the picture lies in the viewport.
    QImage CreateDragImage(QRect* area = nullptr) const;
    bool IsDraggingItems() const;
    // Where a drop at viewportPoint over item would land (left as it was
    // where no place follows from the pointer).
    void UpdateDropTarget(TVellTreeViewItem* item, const QPoint& viewportPoint);
    void SetDragData(const TDragData& data) { FDragData = data; }
    // Performs the drop when CanDropItems allows it; the drop target is
    // reset in any case. True when dropped.
    bool DropSource(const void* source);
    // The node a dragged ID stands for, as a drag source; null refuses it.
    virtual const void* NodeDragSource(const QString& id) { return nullptr; }

    // ---- Called by the items.
    void ItemSelectionChanged(TVellTreeViewItem* item, bool selected);
    void ItemFreed(TVellTreeViewItem* item);
    bool IsDestroying() const { return FDestroying; }

protected:
    // A click and a double click on an item, after the selection rules ran.
    virtual void ItemClick(TVellTreeViewItem* item) {}
    virtual void ItemDoubleClick(TVellTreeViewItem* item) {}
    // The user changed which items are selected: a press with Ctrl or
    // Shift, or a key that moves the selection.
    virtual void UserSelectionChanged() {}

    void mousePressEvent(QMouseEvent* event) override;
    // Over a page's lock mark the tip names who edits the page.
    bool viewportEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void MoveSelection(int step);
    void LeftPress(TVellTreeViewItem* item, Qt::KeyboardModifiers modifiers);
    void CheckSlowSecondClick(TVellTreeViewItem* item, bool isLeftRelease);
    void RenameTimerFired();
    void StopRenameTimer();
    bool ClickOnLockMark(TVellTreeViewItem* item, const QPoint& viewportPoint) const;
    bool HandleNavigationKey(QKeyEvent* event);
    void ExpandAncestors(TVellTreeViewItem* item);
    void TryStartDrag(const QPoint& viewportPoint);
    void DragItemsOver(const QPoint& viewportPoint);
    void DropDraggedItemsAt(const QPoint& viewportPoint);
    void EndItemDrag();
    const void* DragSourceOf(const QDropEvent* event);
    void DrawDropPrompt(QPainter& painter);
    static int ItemLevel(const QTreeWidgetItem* item);

    std::map<TItemLockType, QImage> FLockBmps;
    std::map<TTreeIconType, QImage> FIconBmps;
    TMultiSelectionMode FMultiSelectionMode = TMultiSelectionMode::MtSameParent;
    TVellTreeViewItem* FOpenItem = nullptr;
    TVellTreeViewItem* FSelected = nullptr;
    QList<TVellTreeViewItem*> FMultiSelected;
    QList<TVellTreeViewItem*> FInternalMultiSelected;
    QList<TVellTreeViewItem*> FDragList;
    TClipboardType FClipboardType = TClipboardType::CtNone;
    QList<TVellTreeViewItem*> FClipboardList;
    TVellTreeViewItem* FCurrentClickItem = nullptr;
    TNotifyEvent FOnOpenPageEvent;
    bool FStartDrag = false;
    QPointF FMouseDownPoint;
    TVellTreeViewItem* FPressItem = nullptr;
    bool FPopupMenuHasShow = false;
    quint32 FDragFlagColor = 0xFFF95555;
    quint32 FDisableDragPromptColor = 0xFFFF0000;
    TVellTreeViewItem* FMoveOverItem = nullptr;
    bool FIsMoveOverEnable = false;
    Rtl::TScheduler::TCallId FRenameTimer = 0;
    TVellTreeViewItem* FOldMouseDownItem = nullptr;
    qint64 FClickOnTheIntervalTime = 0;
    bool FIsFullOperationMouseClick = true;
    bool FIsUseRepeatClickRename = true;
    TDragData FDragData;
    bool FShowDragPropmtLine = false;
    TPageNavigation FPageNavigation;
    bool FIsPreview = false;
    bool FIsDragAllowed = false;
    bool FAllowMultiSelect = false;
    bool FKeyMultiSelected = false;
    int FRenameMaxLength = 32767;
    bool FDestroying = false;
    std::unique_ptr<TVellTreeItemDrag> FItemDrag;
    // Owner of the rename timer: the call is dropped with the tree.
    Rtl::TFreeNotifier FLifeOwner;
};
