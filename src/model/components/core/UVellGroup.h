#pragma once
// Containers on a page. A group owns its children (through the control
// tree), keeps their stacking order and the selection among them, tells its
// listeners about changes, switches between being edited and closed, answers
// lookups and geometry questions, builds children from component XML and
// writes them into its own element as "groupChildrenDescriptors".
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellCopyPasteIntf.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/core/UVellMethodEvent.h"
#include "model/components/core/UVellPageWorkerLayer.h"

#include "platform/fmx/TControlTypes.h"
#include "platform/rtl/TMessage.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TVellGroup;
class TVellRootGroup;
class TVellRepeaterItem;
struct TVellComKindEntry;

namespace UVellGroup {
Q_NAMESPACE
enum class TGroupChildCoordinateMode { cmAbsolute, cmRelative };
Q_ENUM_NS(TGroupChildCoordinateMode)
enum class TComSelectionMode { CsNone, CsSameType, CsMultiType };
Q_ENUM_NS(TComSelectionMode)
enum class TComsAlignment { CaLeft, CaCenter, CaRight, CaTop, CaMiddle, CaBottom, CaEqualSpaceHori, CaEqualSpaceVert };
Q_ENUM_NS(TComsAlignment)
enum class TComsSizeMode {
    CsShrikToSmallestHori, CsGrowToLargestHori, CsByValueHori,
    CsShrikToSmallestVert, CsGrowToLargestVert, CsByValueVert
};
Q_ENUM_NS(TComsSizeMode)
} // namespace UVellGroup

using UVellGroup::TComSelectionMode;
using UVellGroup::TComsAlignment;
using UVellGroup::TComsSizeMode;
using UVellGroup::TGroupChildCoordinateMode;

using TVellGroupAddChildEvent = TMethodEvent<TVellGroup*, const QList<TVellComponent*>&>;
using TVellGroupRemoveChildEvent = TMethodEvent<TVellGroup*, const QList<TVellComponent*>&>;
using TVellGroupChildZOrderChangedEvent = TMethodEvent<TVellGroup*>;
using TVellGroupSelectedsChangedEvent = TMethodEvent<>;
using TVellGroupEditChangedEvent = TMethodEvent<>;
using TVellOnComCreated =
    std::function<void(TVellGroup* group, TVellComponent* newCom, bool isSetComEventsIncludeChildren)>;
using TVellBeforeDeleteCom = std::function<void(TVellComponent* com, bool isUpdateInteraction)>;
using TVellBeforeDeleteSelComs = std::function<void(const QList<TVellComponent*>& coms)>;
using TVellGroupEditingStateChange = std::function<void(TVellGroup* sender, bool isEditState)>;

// The clip-children state a group had before editing began.
struct TVellGroupClipChilrenRecord {
    TVellComponent* Group;
    bool ClipChilrenValue;
};

// Sent through the default message manager, with the group as sender (as a
// TVellComponent), once a group that builds its children later has built
// them.
class TScrollAreaThreadLoadedMessage : public Rtl::TMessage {
public:
    explicit TScrollAreaThreadLoadedMessage(TVellGroup* group) : FGroup(group) {}
    TVellGroup* Group() const { return FGroup; }

private:
    TVellGroup* FGroup;
};

// Components whose freeing is postponed are told so that they stop working.
class IComponentDelayReleaseNotify {
public:
    virtual ~IComponentDelayReleaseNotify() = default;
    virtual void DelayReleaseNotify() = 0;
};

// The common ancestor by which a component is known to be a container.
class TVellGroupBase : public TVellComponent, public IVellGroup {
public:
    using TVellComponent::TVellComponent;
    TVellComponent& GroupCom() override { return *this; }
    const TVellComponent& GroupCom() const override { return *this; }
};

class TVellGroup : public TVellGroupBase, public IVellPasteGroup {
public:
    TVellGroup(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    ~TVellGroup() override;

    // The component's element as one line of XML text.
    static QString ElementText(TVellComponent* com);

    // ---- Children (IVellGroup).
    const QList<TVellComponent*>& Items() const override { return FItems; }
    const QList<TVellComponent*>& SelItems() const override { return FSelItems; }
    TVellComponent& InsertItem(int index, std::unique_ptr<TVellComponent> com) override;
    void MoveItem(int fromIndex, int toIndex) override;
    void ResetComsZOrder() override;
    // Takes a child out of the group with its ownership (null for a stranger).
    std::unique_ptr<TVellComponent> ExtractItem(TVellComponent* com);
    // Removals between these renumber the items once, when the last hold
    // ends: taking thousands of children out one by one renumbered all the
    // others each time.
    void HoldRenumbering() { ++FRenumberHolds; }
    void ResumeRenumbering();
    // Invisible interactive children go back above all others.
    void BringInvisualInteractiveComsToTop();
    bool IsRootGroup() const override { return false; }
    bool IsPopupContainer() const override { return false; }
    TModeGroupEditMode EditMode() const override { return FEditMode; }
    void SetEditMode(TModeGroupEditMode mode) override { FEditMode = mode; }
    bool IsForceCreateChild() const override { return FIsForceCreateChild; }
    void SetIsForceCreateChild(bool value) override { FIsForceCreateChild = value; }

    // ---- Listeners; each is kept once and told newest first.
    void AddComsAddNotify(const TVellGroupAddChildEvent& event);
    void RemoveComsAddNotify(const TVellGroupAddChildEvent& event);
    void AddComsRemoveNotify(const TVellGroupRemoveChildEvent& event);
    void RemoveComsRemoveNotify(const TVellGroupRemoveChildEvent& event);
    void AddComsZOrderChangedNotify(const TVellGroupChildZOrderChangedEvent& event);
    void RemoveComsZOrderChangedNotify(const TVellGroupChildZOrderChangedEvent& event);
    void AddComsSelectedChangedNotify(const TVellGroupSelectedsChangedEvent& event);
    void RemoveComsSelectedChangedNotify(const TVellGroupSelectedsChangedEvent& event);
    void AddGroupEditChangedNotify(const TVellGroupEditChangedEvent& event);
    void RemoveGroupEditChangedNotify(const TVellGroupEditChangedEvent& event);
    void NotificationComsAdd(const QList<TVellComponent*>& coms) override;
    void NotificationComsRemove(const QList<TVellComponent*>& coms);
    void NotificationComsZOrderChanged();
    void NotificationComsSelecteChanged();
    void NotificationGroupEditChanged();

    // ---- Selection.
    void SelNone(bool isUpdateSelection) override;
    void SelOneItem(TVellComponent* com) override;
    void AddToSelection(TVellComponent* com) override;
    void SelAll();
    void SelCurrentItems() override;
    void AddComToSelItems(TVellComponent* com) override;
    void RemoveComToSelItems(TVellComponent* com);
    TVellComponent* GetSelOneItem() const;
    TComSelectionMode GetComSelecionMode() const;
    QRectF GetSelComsRect() const { return GetAvailableComsRect(FSelItems); }

    // ---- Virtual operations of groups.
    virtual void LayoutChildren();
    virtual void RefreshMasterVisibility();
    virtual void CreateDefaultChildren() {}
    virtual void doAfterNewComCreated();
    virtual bool IsActiveGroup() const;
    virtual void OffsetSelection(float dx, float dy, bool isChanged);
    virtual void RefreshSelectFrame();
    virtual TVellGroup* ContentPanel() { return this; }
    virtual IVellGroup* OwnerPanel() const { return ParentGroup(); }
    virtual TVellComponent* CreateNewCom(const QString& typeID, const QPointF& pos, bool isAddUndo,
                                         const QString& alias);
    TVellComponent* CreateNewCom(const QString& typeID, const QPointF& pos, const QString& alias) override
    {
        return CreateNewCom(typeID, pos, false, alias);
    }
    virtual TVellComponent* DoFindTopInteractiveTargetCom(TVellComponent* selCom, const QPointF& absolutePos);
    virtual void FindTopInteractiveTargetCom(const QPointF& absolutePos, TVellComponent*& resultCom);
    virtual QRectF GetAvailableComsRect(const QList<TVellComponent*>& coms) const;
    TVellComponent* GetComByAlias(const QString& alias) const override;
    virtual void AdjustChildRect() {}
    virtual void doChildComMoved(TVellComponent*) {}
    virtual void doChildComSized(TVellComponent*) {}
    virtual QRectF GetEditingRect() const;
    virtual QRectF GetContentAbsoluteBounds() const;
    virtual TVellGroup* GetChildGroupIfIgnoreSelfEdit() const;

    // ---- Lookups and geometry.
    TVellComponent* GetComByID(const QString& id, bool useRecursion) const override;
    TVellComponent* GetTopZOrderCom(const QPointF& absolutePos, bool isIgnoreLockedCom) const;
    TVellComponent* FindLockedComByPoint(const QPointF& localPoint) const;
    void GetAllChildComs(QList<TVellComponent*>& list) const;
    int GetComCount() const;
    int GetAllChildComCount() const { return GetComCount(); }
    int GetTotalComsCount() const { return GetComCount(); }
    // Raises EPlainError when the group hangs below no root group.
    TVellRootGroup* RootGroup();
    // The group path that names this group's children: its own group path,
    // "," and its ID; empty for the root group.
    QString ChildGroupPath() const;
    static QRectF GetRotationRect(const TVellComponent* com) { return com->BoundsRect(); }
    void ConfirmSizeModeAndMinSize();

    // ---- Creating children.
    void CreateComItemsByXMLStr(const QString& xml, QList<TVellComponent*>& result, const QPointF& offsetPos,
                                TCreateComFromXMLZOrderMode zOrderMode, bool isForceAsRepeater) override;
    void CreateComItemsByXMLNode(pugi::xml_node comItemsNode, QList<TVellComponent*>* result,
                                 const QPointF& offsetPos, TCreateComFromXMLZOrderMode zOrderMode,
                                 bool isForceAsRepeater);
    // A page's stored components, with their stored ids and stacking order,
    // whose group levels below comItemsNode were counted already (by the
    // survey that also checks the stored stacking orders).
    void CreateCountedItemsByXMLNode(pugi::xml_node comItemsNode, int groupLevels);
    void CreateChildrenFromXml(TVellGroup* topGroup, TCreateComFromXMLZOrderMode zOrderMode, bool isForceAsRepeater,
                               const QPointF& offsetPos, QList<TVellComponent*>* result, pugi::xml_node node);
    void ResolveChildNodes();
    // Writes each child, in stacking order, as a "control" element below
    // parent: a page's "controls" element or a "groupChildrenDescriptors".
    void WriteChildrenXml(pugi::xml_node parent);
    // Whether the group's first link leads somewhere other than a page, which
    // writes the group without its children.
    bool LinksToOtherThanAPage() const;
    // In a repeater's cell, a sheet holding a kind a cell cannot take is
    // refused with an EPlainError and nothing changes.
    void ImportCom(const QString& xmlDataStr, QList<TVellComponent*>& list, const QPointF& pos);
    void CloneCom(const QPointF& offset);
    bool ImmediatelyResolveChildNodes() const { return FImmediatelyResolveChildNodes; }
    void SetImmediatelyResolveChildNodes(bool value) { FImmediatelyResolveChildNodes = value; }

    // ---- Arranging the selection.
    void ChangeComsAlignment(TComsAlignment mode);
    // Raises EPlainError "Invalid params." for a mode that is no spacing.
    void SetComsEqualSpace(TComsAlignment mode);
    void ChangeComsSize(TComsSizeMode mode, float value);
    void ChangeComsZOrder(TComsZOrderMode mode);
    void MoveComToZOrder(TVellComponent* com, int toZOrder);
    void SetInvisualComsBringtoFront() { BringInvisualInteractiveComsToTop(); }

    // ---- Deleting and locking.
    bool CanDeleteChildCom() const;
    void BeforeDelComs(const QList<TVellComponent*>* coms);
    void DeleteSelComs(bool isAddUndo);
    void DeleteCom2(TVellComponent* com, bool isAddUndo, bool autoUnGroup, bool isUpdateInteraction);
    void RemoveChildCom(TVellComponent* com, bool isAddUndo, bool autoUnGroup);
    void DeleteAllComs(bool delayFreeCom, bool isAddUndo);
    void DestroyDelayedFreeComs() { FDelayFreeItems.clear(); }
    int DelayFreeCount() const { return int(FDelayFreeItems.size()); }
    void LockComs();
    void UnLockCom(TVellComponent* com, bool isAddUndo);
    void UnLockComSize(TVellComponent* com, bool isAddUndo);
    void LockComsSizeSwitch();

    // ---- Data sheets and pictures.
    // The selected children in one picture over the union of their bounds
    // (a null image when nothing is selected); clears the selection so that
    // no selection marks are painted.
    QImage MakeScreenShotForSelComs();

    // ---- Edit state and input.
    void OnSelfDblClick();
    Fmx::TAlignLayout ChildrenLayoutMode() const { return FChildrenLayoutMode; }
    void SetChildrenLayoutMode(Fmx::TAlignLayout value) { FChildrenLayoutMode = value; }

    // ---- Leaving a page in run mode.
    // Whether the page may be left: every child is asked in order, the first
    // that refuses ends the walk; a child group answers for its children.
    bool doBeforeSkipPage() override;

    // ---- IVellPasteGroup.
    IVellGroup& Group() override { return *this; }
    bool IsRepeaterItem() const override { return TypeID() == QLatin1String("RepeaterItem"); }
    void SetIsStopZOrderChangedNotify(bool value) override { FIsStopZOrderChangedNotify = value; }
    bool IsStopZOrderChangedNotify() const { return FIsStopZOrderChangedNotify; }

    // ---- Plain properties.
    bool IsStopEditChangedNotify() const { return FIsStopEditChangedNotify; }
    void SetIsStopEditChangedNotify(bool value) { FIsStopEditChangedNotify = value; }
    bool IsAllowChildChangeByResize() const { return FIsAllowChildChangeByResize; }
    void SetIsAllowChildChangeByResize(bool value) { FIsAllowChildChangeByResize = value; }
    bool IsChildrenLayoutAutoSize() const { return FIsChildrenLayoutAutoSize; }
    void SetIsChildrenLayoutAutoSize(bool value) { FIsChildrenLayoutAutoSize = value; }
    TGroupChildCoordinateMode ChildrenCoordinateMode() const { return FChildrenCoordinateMode; }
    void SetChildrenCoordinateMode(TGroupChildCoordinateMode value) { FChildrenCoordinateMode = value; }
    bool IsAllowEmpty() const { return FIsAllowEmpty; }
    void SetIsAllowEmpty(bool value) { FIsAllowEmpty = value; }
    QSizeF EmptySize() const { return FEmptySize; }
    void SetEmptySize(const QSizeF& value) { FEmptySize = value; }
    QPointF EmptyPos() const { return FEmptyPos; }
    void SetEmptyPos(const QPointF& value) { FEmptyPos = value; }
    bool IsIgnoreParentGroupEdit() const { return FIsIgnoreParentGroupEdit; }
    void SetIsIgnoreParentGroupEdit(bool value) { FIsIgnoreParentGroupEdit = value; }
    // The master page a master instance shows; empty for other groups.
    const QString& MasterID() const { return FMasterID; }
    void SetMasterID(const QString& value) { FMasterID = value; }
    QPointF PosOffset() const { return FPosOffSet; }
    void SetPosOffset(const QPointF& value) { FPosOffSet = value; }
    QPointF MousePoint() const { return FMousePoint; }
    // Kept by the page worker while the group is edited, to place it again
    // when editing ends.
    QRectF OldBoundBeforeEdit() const { return FOldBoundBeforeEdit; }
    void SetOldBoundBeforeEdit(const QRectF& value) { FOldBoundBeforeEdit = value; }
    QPointF ItemsOldAvailablePosBeforeEdit() const { return FItemsOldAvailablePosBeforeEdit; }
    void SetItemsOldAvailablePosBeforeEdit(const QPointF& value) { FItemsOldAvailablePosBeforeEdit = value; }

    TVellOnComCreated OnComCreated;
    TVellBeforeDeleteCom OnBeforeDeleteCom;
    TVellBeforeDeleteSelComs OnBeforeDeleteSelComs;
    TVellGroupEditingStateChange OnEditingStateChange;
    std::function<void(TVellGroup* sender)> OnSelectedItemChange;

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    // Apply to the whole subtree.
    void SetIsShowLinkAreaWhenHover(bool value);

    // The worker services when the group lives on a page worker, else null.
    IVellGroupPageWorker* GroupWorker() const;

protected:
    void AfterConstruction() override;
    // Reading moves the children out of the element (and a master instance
    // takes its master's size into it): a group reads a copy.
    bool ReadsElementInPlace() const override { return false; }
    void ChildRemoving(Fmx::TControl* child) override;
    // A component put into a repeater's cell at any depth (an undone
    // deletion, a paste, a copy made for another cell) is mirrored like the
    // cell's others.
    void ChildAdded(Fmx::TControl* child) override;
    void Resize() override;
    void doSetIsEditing(bool value) override;
    void DoSetIsShowInParent(bool value) override;
    void DoPreviewChanged(bool value) override;
    void DoLinkAreaOpacityChanged() override;
    void DrawSelectionState(Fmx::TCanvas& canvas) override;
    // Outlines a group while its children are edited.
    void AfterPaint(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    QString GetDisplayName() const override;

    // The children that have not been built yet ("groupChildrenDescriptors").
    pugi::xml_node PendingChildrenNode() const;
    // Drops the children built so far; those of the document's first
    // element (a "groupChildrenDescriptors"; none without a document) are
    // built instead when the group is next resolved. For content the group
    // shows but nobody edits: nothing is recorded or announced.
    void ReplaceChildrenUnbuilt(std::unique_ptr<pugi::xml_document> descriptors);

private:
    void AddToCells(TVellRepeaterItem& cell, const QString& sheet, QList<TVellComponent*>& list,
                    const QPointF& offset, TCreateComFromXMLZOrderMode mode);
    void GroupMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y);
    void SyncChildControlOrder();
    // The place of an item, looked for from the end, where removals in a
    // row take them from (-1 for a stranger).
    qsizetype ItemIndex(const TVellComponent* com) const;
    void ApplySelectedFlags();
    void SaveAndDisableClipping();
    void RestoreClipping();
    bool IsPreviewing() const;
    bool MayCreateChild(const QString& typeID) const;
    void PlaceOnPage(TVellComponent* com);
    TVellComponent* CreateChildFromElement(pugi::xml_node element, const TVellComKindEntry* kind,
                                           const QString& typeID, int n, TCreateComFromXMLZOrderMode zOrderMode);
    std::unique_ptr<TVellComponent> CreateKindOrStandIn(const TVellComKindEntry* kind, const QString& typeID,
                                                        int index);
    TVellComponent* ReadElementOrStandIn(TVellComponent* com, pugi::xml_node element);
    void BuildNestedChildren(TVellGroup* group, pugi::xml_node element, TVellGroup* topGroup,
                             TCreateComFromXMLZOrderMode zOrderMode, const QPointF& offsetPos,
                             QList<TVellComponent*>* result);
    void BuildMasterChildren(TVellGroup* master, pugi::xml_node element);
    void DeleteSelection(bool isAddUndo);
    void DeleteAllSelectedInGroup(bool isAddUndo);
    void DeleteLeavingOneChild(bool isAddUndo);
    bool DissolvesAfterRemoval(bool autoUnGroup) const;
    // Ends the group's editing when it is the active group, then dissolves
    // it; steps as for DissolveIntoParent. Frees the group.
    void DissolveAfterRemoval(std::vector<TGroupUndoCommand>* steps);
    // Dissolves the group, left with one child, into its parent. With
    // steps, appends what that really did (the group as it is now deleted,
    // its child added in the parent), so that taking it back puts the group
    // back exactly where and as large as it was. Frees the group.
    void DissolveIntoParent(std::vector<TGroupUndoCommand>* steps);
    // Fills in the record's group path when it has none.
    void RecordUndo(TGroupUndoCommand command);
    void RecordAddUndo(const QList<TVellComponent*>& coms);
    bool ZOrderCommandChangesNothing(TComsZOrderMode mode) const;
    int ZOrderStep(bool forward) const;
    void FinishArrange(const TGroupUndoCommand& command);
    static void AnnounceDelayRelease(TVellComponent* com);

    bool FIsStopZOrderChangedNotify = false;
    int FRenumberHolds = 0;
    bool FRenumberPending = false;
    std::vector<TVellGroupAddChildEvent> FAddChildEvents;
    std::vector<TVellGroupRemoveChildEvent> FRemoveChildEvents;
    std::vector<TVellGroupChildZOrderChangedEvent> FChangeChildZOrderEvents;
    std::vector<TVellGroupSelectedsChangedEvent> FSelChangedEvents;
    std::vector<TVellGroupEditChangedEvent> FEditChangedEvents;
    QList<TVellComponent*> FItems;
    QList<TVellComponent*> FSelItems;
    std::vector<std::unique_ptr<TVellComponent>> FDelayFreeItems;
    QPointF FMousePoint;
    QRectF FOldBoundBeforeEdit;
    QPointF FItemsOldAvailablePosBeforeEdit;
    bool FIsChildrenLayoutAutoSize = true;
    TModeGroupEditMode FEditMode = TModeGroupEditMode::emNormal;
    bool FIsAllowEmpty = false;
    TGroupChildCoordinateMode FChildrenCoordinateMode = TGroupChildCoordinateMode::cmAbsolute;
    QPointF FPosOffSet;
    bool FIsIgnoreParentGroupEdit = false;
    QPointF FEmptyPos;
    QSizeF FEmptySize{50, 50};
    bool FIsForceCreateChild = false;
    bool FIsAllowChildChangeByResize = true;
    std::vector<TVellGroupClipChilrenRecord> FGroupClipchildrenRecordList;
    bool FImmediatelyResolveChildNodes = true;
    bool FIsStopEditChangedNotify = false;
    std::unique_ptr<pugi::xml_document> FPendingChildren;
    // The shown state the children were last told; unset once a child is added.
    std::optional<bool> FChildrenShownFor;
    QString FMasterID;
    Fmx::TAlignLayout FChildrenLayoutMode = Fmx::TAlignLayout::None;
    Fmx::TStrokeBrush FEditStroke{Fmx::TBrushKind::Solid, 0xD0808080};
};

// The group a component stands for, or null.
inline TVellGroup* AsVellGroup(TVellComponent* com)
{
    return dynamic_cast<TVellGroup*>(com);
}

class TVellComKindRegistry;
// Registers the kinds of this unit with the component factory.
void RegisterGroupKinds(TVellComKindRegistry& registry);
