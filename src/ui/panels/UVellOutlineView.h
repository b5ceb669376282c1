#pragma once
// The component outline: the components of the page being edited as a tree
// that mirrors the page's groups, the topmost component of each level first.
// It follows the page's groups through their listeners (additions, removals,
// z-order, selection, group editing, caption, visibility and lock changes)
// and drives them back through the groups' and the page worker's own
// operations, so that every change made here is the same undo step the
// canvas makes. One outline exists at a time; link dragging asks it for the
// interaction target under the pointer.
#include "platform/rtl/TFreeNotifier.h"
#include "base/core/TEvent.h"
#include "base/utils/UGlobalTypes.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellTypes.h"
#include "ui/panels/UVellOutlineItem.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TOutlineTreeScrollBox;
class TVellComponent;
class TVellGroup;
class TVellPage;
class TVellPageWorker;

enum class TOutlineState { otsWorking, otsSuppend };
enum class TOutlineTreeState { tsLoaded, tsNormal, tsClear, tsAddNode };

class TOutlineTreeView : public QWidget {
    Q_OBJECT
public:
    // The canvas actions the row menu shows (text, shortcut and enabled state
    // come from them); any may be null, its item is then hidden.
    struct TRowActions {
        QAction* CopyAction = nullptr;
        QAction* CopyImgAction = nullptr;
        QAction* CutAction = nullptr;
        QAction* PasteAction = nullptr;
        QAction* DelAction = nullptr;
        QAction* LockAction = nullptr;
    };

    explicit TOutlineTreeView(QWidget* parent = nullptr);
    ~TOutlineTreeView() override;

    // ---- The page.
    void SetPageWorker(TVellPageWorker* worker);
    TVellPageWorker* PageWorker() const { return FPageWorker; }
    TOutlineState OutlineState() const { return FOutlineState; }
    void SetOutlineState(TOutlineState value) { FOutlineState = value; }
    // Shows the components of a page's root group once the current event has
    // been handled. A load still pending when the outline is cleared or
    // loaded again, or whose group has gone, does nothing.
    void Load(TVellGroup* rootGroup);
    // Empties the outline; components added before the next Load get no rows.
    void Clear();
    TOutlineTreeState TreeState() const { return FTreeState; }
    void SetTreeState(TOutlineTreeState value) { FTreeState = value; }
    bool StopCreate() const { return FStopCreate; }

    // ---- Options.
    bool IsMultiSelect() const { return FIsMultiSelect; }
    void SetIsMultiSelect(bool value) { FIsMultiSelect = value; }
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool value) { FAllowDrag = value; }
    bool DelayLoad() const { return FDelayLoad; }
    bool AutoExpand() const { return FAutoExpand; }
    bool ShowLeaveLine() const { return FShowLeaveLine; }
    bool ShowVisibleIcon() const { return FShowVisibleIcon; }
    int ItemHeight() const { return FItemHeight; }
    TLibsExpandState ExpandState() const { return FExpandState; }
    void SetExpandState(TLibsExpandState value);
    std::function<void(TLibsExpandState)> OnExpandChanged;
    bool IsLocked() const { return FIsLocked; }

    // ---- Actions of the host.
    void BindAction(const TRowActions& actions);
    // Its text is the padlock's hint.
    void SetUnLockAction(QAction* action) { FUnLockAction = action; }
    // The panel title and the rename item in the current language.
    void ResetStringResource();

    // ---- Rows.
    TOutlineTreeRootItem& RootItem() { return *FRootItem; }
    // The rows shown, top to bottom.
    const std::vector<TOutlineTreeItem*>& ShownRows();
    // The row of a component anywhere in the tree, or null.
    TOutlineTreeItem* RowOf(const TVellComponent* com) const;
    // The row under a point of the rows' area (content coordinates), or null.
    TOutlineTreeItem* ItemByPoint(const QPointF& contentPoint);
    const QList<TOutlineTreeItem*>& MultiSelectedItems() const { return FMultiSelectedItems; }
    TOutlineTreeItem* Selected() const { return FSelected; }
    int SelCount() const;
    TOutlineTreeItem* HoverdItem() const { return FHoverdItem; }
    // The row whose component may be an interaction target under a screen
    // point, or null.
    TOutlineTreeItem* FindInteractiveTargetItemByAbsolutePoint(const QPoint& globalPoint);
    // The screen rectangle of a row's text area.
    QRect TitleAbsoluteRect(const TOutlineTreeItem& row);

    // ---- What the user does to rows (the mouse and the menu call these).
    void SelectItem(TOutlineTreeItem* row, Qt::KeyboardModifiers shift);
    void ToggleVisible(TOutlineTreeItem* row);
    void UnlockItem(TOutlineTreeItem* row);
    void DoExpandedChanged(TOutlineTreeItem* row);
    void ItemDblClick(TOutlineTreeItem* row);
    void SetHoverdItem(TOutlineTreeItem* row);
    // A press on the outline's background.
    void BackgroundPressed();
    void BackgroundDoubleClicked();
    // Drops a dragged row onto a target row, above or below it: the
    // component takes its new place in its group's stacking order as one
    // undo step. False when nothing changed.
    bool DropItem(TOutlineTreeItem* dragged, TOutlineTreeItem* target, bool upperHalf);
    // The row a dragged row let go at a content point lands on: the row
    // under the point, or for a row of the page itself the top row from
    // above all rows and the bottom row from below them. Null for none.
    TOutlineTreeItem* DropTargetAt(const TOutlineTreeItem* dragged, const QPointF& contentPoint);
    // A drag takes its row alone: the row becomes the only one selected.
    void SelectOnly(TOutlineTreeItem* row);
    // Whether a drag may start from the row, and a drop land on the target.
    bool CanDragItem(const TOutlineTreeItem* row) const;
    bool CanDropOn(const TOutlineTreeItem* dragged, const TOutlineTreeItem* target) const;
    // The row menu at a screen point; false when the row has none.
    bool PopupMenuFor(TOutlineTreeItem* row, const QPoint& globalPoint, bool exec = true);
    QMenu* ItemPopupMenu() const { return FItemPopupMenu; }
    void CloneSelection();
    void MoveSelection(bool forward);

    // ---- Renaming.
    bool StartEditSelectedName();
    void ShowNameEditor(TOutlineTreeItem* row);
    // Opens the editor on the row after the slow-click delay, unless another
    // double click or the row's removal comes first.
    void DelayShowNameEditor(TOutlineTreeItem* row);
    // Commits an open editor.
    void EndNameEdit();
    bool IsEditing() const { return FIsEditing; }
    QLineEdit* NameEditor() const { return FEdit; }
    // A counted click on a row's title towards the slow double click.
    void CountLongDblClick(TOutlineTreeItem* row, bool counts);

    // ---- Called by rows.
    // The row is going: nothing may keep pointing at it.
    void ItemRemoving(TOutlineTreeItem* row);
    void LayoutChanged();
    // The group's selection changed: mark the rows of its selected children.
    void ShowGroupSelection(TOutlineTreeItem& groupRow, const QList<TOutlineTreeItem*>& rows);
    void UnselectRows();
    void ScrollItemsIntoView(const QList<TOutlineTreeItem*>& rows);
    Rtl::TFreeNotifier& Life() { return FLife; }

    // ---- Painting and the scroll box.
    TOutlineTreeScrollBox* ScrollBox() const { return FScrollBox; }
    // Content y of the first row (the toolbar is not part of the content).
    qreal ContentWidth();
    qreal ContentHeight();
    void PaintRows(QPainter& painter, const QRectF& contentRect);
    // The drop marker point in content coordinates; null point for none.
    void SetDropMarker(const QPointF& point);
    QPointF DropMarker() const { return FDropPoint; }
    // Row parts in content coordinates.
    QRectF VisibleRectOf(const TOutlineTreeItem& row) const;
    QRectF ExpandRectOf(const TOutlineTreeItem& row) const;
    QRectF HighlightRectOf(const TOutlineTreeItem& row) const;
    QRectF LockRectOf(const TOutlineTreeItem& row) const;

    // The title row's height: all a minimised outline shows.
    int HeaderHeight() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A click on the title row minimises the outline, or restores it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar();
    void ToggleMinimised();
    void BuildMenu();
    void DoLoad(TVellGroup* rootGroup);
    void DetachPageWorker();
    void DoUpdateItemSelected();
    void ItemExpandeChange(TOutlineTreeItem* row);
    void ToggleGroupEdit(TVellGroup* group);
    TVellGroup* ActiveGroup() const;
    bool IsChildOfActiveGroup(const TVellComponent* com) const;
    void CommitName();
    void HideEditor();
    void Relayout();
    void CollectShownRows(TOutlineTreeItem& row);
    void OnPageLocked(bool canEdit);
    void FollowPageLock(const TVellPage& page);
    void DoDelayScroll(int amount);

    Rtl::TFreeNotifier FLife;
    std::unique_ptr<TOutlineTreeRootItem> FRootItem;
    TVellPageWorker* FPageWorker = nullptr;
    std::weak_ptr<const void> FPageWorkerLife;
    TEvent<TVellPage*>::TSubscription FPageLoaded;
    int FClearSubscription = 0;
    TOutlineState FOutlineState = TOutlineState::otsWorking;
    TOutlineTreeState FTreeState = TOutlineTreeState::tsNormal;
    TLibsExpandState FExpandState = TLibsExpandState::esNormal;
    quint64 FLoadGeneration = 0;
    bool FStopCreate = false;
    bool FStopAutoScroll = false;
    bool FIsMultiSelect = true;
    bool FAllowDrag = true;
    bool FDelayLoad = true;
    bool FAutoExpand = true;
    bool FShowLeaveLine = false;
    bool FShowVisibleIcon = false;
    bool FIsLocked = false;
    bool FIsEditing = false;
    int FItemHeight = 24;
    TOutlineTreeItem* FSelected = nullptr;
    TOutlineTreeItem* FHoverdItem = nullptr;
    QList<TOutlineTreeItem*> FMultiSelectedItems;
    // Rows in display order, rebuilt when the tree changed.
    std::vector<TOutlineTreeItem*> FShownRows;
    bool FLayoutDirty = true;
    qreal FContentWidth = 0;
    QPointF FDropPoint;
    // The pending rename and the row it waits for.
    TOutlineTreeItem* FRenameMaster = nullptr;
    Rtl::TScheduler::TCallId FRenameCall = 0;
    Rtl::TScheduler::TCallId FScrollCall = 0;
    TVellComponent* FEditCom = nullptr;
    std::weak_ptr<const void> FEditComLife;
    int FPageLockSubscription = 0;

    QLabel* Lab_Title = nullptr;
    QToolButton* Rect_Layout = nullptr;
    QWidget* FHeader = nullptr;
    TOutlineTreeScrollBox* FScrollBox = nullptr;
    QLineEdit* FEdit = nullptr;
    QMenu* FItemPopupMenu = nullptr;
    QAction* Mn_Rename = nullptr;
    QAction* MenuItemClone = nullptr;
    QAction* MenuItemForward = nullptr;
    QAction* MenuItemBackward = nullptr;
    QList<QAction*> FBoundItems;
    QPointer<QAction> FUnLockAction;
};
