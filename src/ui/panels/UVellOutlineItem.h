#pragma once
// One row of the component outline: the component it shows, its child rows
// (the children of a group, kept in ascending z-order), and the listeners
// that keep it in step with the component and, for a group, with the
// group's children. Rows hold their component weakly: the component's death
// marks the row released, and a released row is never dereferenced again.
// Rows are plain objects; the outline lays them out and paints them.
#include "platform/rtl/TFreeNotifier.h"

#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class TOutlineTreeView;
class TVellComponent;
class TVellCustomMessage;
class TVellGroup;

class TOutlineTreeItem {
public:
    TOutlineTreeItem(TOutlineTreeView& view, TOutlineTreeItem* parent);
    virtual ~TOutlineTreeItem();
    TOutlineTreeItem(const TOutlineTreeItem&) = delete;
    TOutlineTreeItem& operator=(const TOutlineTreeItem&) = delete;

    // ---- The component.
    // Binds the row and registers its listeners (twice has no effect).
    void Bind(TVellComponent* com);
    // Drops every listener; the row keeps no reference to the component.
    void Unbind();
    // Null once the component is gone.
    TVellComponent* ComData() const;
    // The component when it is a group.
    TVellGroup* Group() const;
    bool IsReleased() const { return FComDataIsReleased; }
    // The caption, or the display name when it is empty; both when they
    // differ.
    QString DisplayText() const;

    // ---- The row tree (children in ascending z-order).
    TOutlineTreeItem* ParentNode() const { return FParentNode; }
    int Count() const { return int(FChildrenNodes.size()); }
    // Null when out of range.
    TOutlineTreeItem* ItemByIndex(int index) const;
    int Leave() const { return FLeave; }
    // Creates the rows of a group's children that have none; only once,
    // unless the group is being edited and has gained or lost children.
    void Load();
    // Frees every child row.
    void Clear();
    bool IsLoaded() const { return FIsLoaded; }

    // ---- State shown by the row.
    bool IsExpanded() const { return FIsExpanded; }
    // A leaf never expands; expanding a row expands its ancestors too.
    void SetExpanded(bool value);
    bool IsLeafItem() const { return FIsLeafItem; }
    bool IsLocked() const { return FIsLocked; }
    bool IsSelected() const { return FIsSelected; }
    void SetSelected(bool value);
    bool IsHoverd() const { return FIsHoverd; }
    void SetHoverd(bool value) { FIsHoverd = value; }
    // The component's parent group is being edited.
    bool IsEditingParent() const;
    // The padlock shows for a locked component the user may edit.
    bool ShowLockButton() const { return FShowLockButton; }
    // Unselects this row and every row below it.
    void UnselectAll();

    // ---- Geometry, in outline content coordinates (set by the layout).
    QRectF TitleRect() const { return FTitleRectInContent; }
    void SetTitleRect(const QRectF& rect) { FTitleRectInContent = rect; }
    // The width this row's title needs.
    qreal OrignalWidth() const { return FOrignalWidth; }
    void UpdateOrignalWidth();

    // ---- The slow double click that starts renaming.
    qint64 LongDblClickStart() const { return FLongDblClickInterval; }
    int ClickCount() const { return FClickCount; }
    void SetClickState(qint64 start, int count)
    {
        FLongDblClickInterval = start;
        FClickCount = count;
    }
    bool IsDoubleClicking = false;

    // ---- Listeners (also called by tests through the group's notifications).
    void OnAddCom(TVellGroup* group, const QList<TVellComponent*>& coms);
    void OnRemoveCom(TVellGroup* group, const QList<TVellComponent*>& coms);
    void OnComZOrderChanged(TVellGroup* group);
    void OnComSelChanged();
    void OnGroupEditChanged();

protected:
    TOutlineTreeView& FTreeView;

private:
    void OnComMessage(TVellCustomMessage& message);
    void OnComPropertyChanged(const QString& propName, const QVariant& value);
    void Released();
    TOutlineTreeItem& AddItemFor(TVellComponent* com);
    void SortChildren();
    void RegisterListeners(TVellComponent* com);
    void UnregisterListeners();

    // Deferred steps of this row test it before they run.
    std::shared_ptr<const void> FRowLife = std::make_shared<int>(0);
    TOutlineTreeItem* FParentNode = nullptr;
    std::vector<std::unique_ptr<TOutlineTreeItem>> FChildrenNodes;
    TVellComponent* FComData = nullptr;
    std::weak_ptr<const void> FComLife;
    Rtl::TFreeNotifier::TNotifyId FFreeNotifyId = 0;
    bool FListening = false;
    QString FCaption;
    int FLeave = -1;
    bool FIsExpanded = false;
    bool FIsLoaded = false;
    bool FIsLeafItem = true;
    bool FIsSelected = false;
    bool FIsLocked = false;
    bool FIsHoverd = false;
    bool FShowLockButton = false;
    bool FComDataIsReleased = false;
    qint64 FLongDblClickInterval = 0;
    int FClickCount = 0;
    qreal FOrignalWidth = 0;
    QRectF FTitleRectInContent;
};

// The invisible row standing for the page's root group: no line of its own,
// always expanded, alive as long as the outline.
class TOutlineTreeRootItem : public TOutlineTreeItem {
public:
    explicit TOutlineTreeRootItem(TOutlineTreeView& view);
};
