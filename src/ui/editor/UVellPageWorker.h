#pragma once
// The editing canvas of one page: the page's components live in its root
// group on the page surface, every edit of them goes through it, and it
// writes them back into the page document. A plain control tree, shown in a
// window by the work area's control host or painted into an image.
#include "base/core/Error.h"
#include "base/core/Types.h"
#include "base/utils/USysUtils.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControl.h"
#include "platform/rtl/TMessage.h"
#include "model/components/core/UVellComEditorWorkerIntf.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellPageWorkerMessages.h"
#include "model/components/core/UVellTypes.h"
#include "model/components/core/UWorkerTypes.h"
#include "model/history/TEditRefusal.h"
#include "ui/editor/TPageEvents.h"
#include "model/history/TUndoManager.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/TUndoRecorder.h"
#include "ui/editor/UIncludedPages.h"
#include "ui/editor/UPageSelection.h"
#include "ui/editor/UPageSession.h"
#include "ui/editor/UAssistToolbarIntf.h"
#include "model/history/UUndoWorkerIntf.h"
#include "ui/editor/UVellSnapAlign.h"
#include "ui/editor/UVellTextInputerIntf.h"
#include "ui/editor/UVellWorkerParams.h"
#include "ui/editor/UVellWorkerSnapping.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPair>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace UVellTextComponent {
enum class TFontStyle;
}
class TEditRefusalWatch;
class TVellComState;
class TVellPage;
class TVellAbstractPage;
class TVellAbstractDocument;
class TVellPageDocument;
class TVellPageWorkerContent;
class TVellShellFrame;
class TVellSelectFrame;
class TVellSnapAlignLine;
class TPropertyCmd;
class IIconAssetData;
class ISvgAssetData;
class TVellTopLayer;
class TCurvedLineAdujster;
class TVellEditGroupMaskLayer;
class TPageWorkerSizer;
class TPageRotateButton;
class TVellLinkDragButtonBar;
class TVellLinkTargetPageThumbPanel;
class TPageLinkBars;
class TCanvasClipboard;
class TPageKeyEdits;
class TPageAssist;
class TPagePanning;
class TPageComponentEdits;
class TPageScrollViewEditing;
class TCanvasSnapshot;
class TVellUserLibAsset;
class TScrollViewController;
class TVellPageRunMode;
class TPageComponentRelay;

enum class TPageWorkerStatus {
    WsInitialling,
    WsNormal,
    WsLoadingPage,
    WsClearingPage,
    WsPreview,
    WsDestroy,
    WsChangePage
};


// What the worker asks of the scroll area it is shown in.
class IPageWorkScrollView {
public:
    virtual ~IPageWorkScrollView() = default;
    virtual QPointF ScrollValue() const = 0;
    virtual void SetScrollValue(const QPointF& value) = 0;
    // The visible part, in the scroll area's pixels.
    virtual QSizeF ViewportSize() const = 0;
    // The worker's size or content changed: lay it out again.
    virtual void WorkerLayoutChanged() = 0;
    // A dragged selection nears the view's edge (framePoint in the selection
    // frame's coordinates): true when the view starts scrolling by itself.
    virtual bool AutoScrollByDrag(const QPointF& framePoint, float offsetX, float offsetY)
    {
        Q_UNUSED(framePoint);
        Q_UNUSED(offsetX);
        Q_UNUSED(offsetY);
        return false;
    }
    // The drag ended: scrolling by itself stops.
    virtual void StopAutoScroll() {}
    // Brings the selection frame into view when it is not wholly shown.
    virtual void ScrollToSelFrame() {}
};

class TVellPageWorker : public Fmx::TControl,
                        public IPageWorkerLayer,
                        public IWorkerEditor,
                        public IVellPageWorker,
                        public IVellPageDocument,
                        public IVellGroupPageWorker,
                        public IVellComEditorWorker,
                        public IUndoPageWorker,
                        private IPageWorkerParams {
public:
    using TErrorEvent = std::function<void(TVellPageWorker* sender, const QString& errorMsg)>;
    using TNotifyEvent = std::function<void(TVellPageWorker* sender)>;

    explicit TVellPageWorker(const TVellProjectParams& projectParams);
    ~TVellPageWorker() override;

    // ---- Loading, saving and clearing the page shown (UPageSession).
    TPageSession& Session() { return *FSession; }
    void ResetProjectParams(const TVellProjectParams& params) { FProjectParams = params; }

    // ---- State.
    TVellPage* CurrentPage() const { return FCurrentPage; }
    TPageWorkerStatus Status() const { return FWorkerStatus; }
    TVellRootGroup* RootGroup() const { return FRootGroup; }
    TVellPageWorkerContent* Content() const { return FContent; }
    TVellShellFrame* ShellFrame() const { return FShellFrame; }
    TVellSelectFrame* SelectionFrame() const { return FSelectFrame; }
    const TVellProjectParams& ProjectParams() const { return FProjectParams; }
    bool IsLoaded() const { return FIsLoaded; }
    bool IsValueFromInspectorFlag() const { return FIsValueFromInspector; }
    void SetScrollView(IPageWorkScrollView* view) { FScrollView = view; }
    IPageWorkScrollView* ScrollView() const { return FScrollView; }
    void ScrollToSelFrame()
    {
        if (FScrollView)
            FScrollView->ScrollToSelFrame();
    }
    // The zoom factor and the control scale together; the work area's zoom
    // decides the value and keeps the view in place.
    void SetZoomFactor(float value);
    TVellWorkerParams& WorkerParams() { return FWorkerParams; }
    // The part of the content visible in the scroll area, in content
    // coordinates; the whole content without a scroll area.
    QRectF GetActualVisualWorkContentRect() const;

    // ---- Groups and masters.
    // Groups the components, all children of one group, into a new group at
    // the place of the topmost of them; null for an empty list.
    TVellGroup* GroupItem(QList<TVellComponent*> items, bool isAddUndo, const QString& newGroupID) override;
    // Leaves every group being edited; the steps are recorded while the
    // worker edits a page normally (not while it changes or clears pages).
    void EndEditAllGroup();
    // The groups entered and what is selected in the edited one
    // (UPageSelection).
    TPageSelection& Selection() { return FSelection; }
    // Null until a group was first edited.
    TVellEditGroupMaskLayer* EditGroupMaskLayer() const { return FEditGroupMaskLayer; }
    // Editing a scroll view's content (UPageScrollViewEditing).
    TPageScrollViewEditing& ScrollViewEditing() { return *FScrollViewEditing; }

    // ---- Clipboard, format painter, library icons and user libraries
    // (UCanvasClipboard).
    TCanvasClipboard& Clipboard() { return *FClipboard; }
    // The texts of the page's text components, depth first in stacking
    // order, joined by line breaks: hidden ones only with
    // isIncludeHideCom, and unless isWhole only those whose absolute
    // rectangle meets absoluteRect.
    QString GetComsText(bool isWhole, bool isIncludeHideCom, const QRectF& absoluteRect) const;

    // ---- Snapping (UVellWorkerSnapping.h); the area components stay in
    // (UVellPageWorkerSnap.cpp).
    TVellWorkerSnapping& Snapping() const { return *FSnapping; }
    // The active group's origin in content coordinates.
    QPointF GroupOffset() const;
    // Where components may be placed, in content coordinates: the whole
    // canvas around the page.
    QRectF ComsAvailableArea() const;
    // A top-left (content coordinates) kept inside that area; the right and
    // the top edge win for what is larger than the area.
    QPointF ClampIntoArea(const QPointF& pos, const QSizeF& size) const;
    bool IsAllowOverContentBounds() const { return FIsAllowOverContentBounds; }

    // ---- Keyboard editing and the in-place text editor (UPageKeyEdits).
    void KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift) override;
    TPageKeyEdits& KeyEdits() { return *FKeyEdits; }
    // A page the user may not edit refuses every editing gesture: each asks
    // this before it changes anything, and the edit entry asks it again.
    TEditRefusal EditRefusal() const override;
    bool IsEditLocked() const { return EditRefusal() != TEditRefusal::None; }
    // Asks EditRefusal again and raises Events().EditRefusalChanged when its
    // answer changed; the canvas runs it itself whenever what the answer
    // reads changes.
    void FollowEditRefusal();

    // ---- What the editing tools over the canvas ask of it
    // (UVellPageWorkerEditingTools.cpp).
    // The component under a point of the page content: the topmost child of
    // the root group whose bounds hold it, followed down into groups to the
    // deepest one hit; the group itself when none of its children is hit, so
    // the root group on an empty spot. Each flag skips children whose hit
    // testing is off, that are hidden, or that their parent does not show.
    TVellComponent* GetTopMostCom(const QPointF& contentPoint, bool isIgnoreHitTest, bool isIgnoreVisible,
                                  bool isIgnoreIShow) const;
    // ---- The assist toolbar's quick actions and the text-size keys
    // (UPageAssist).
    TPageAssist& Assist() { return *FAssist; }
    // The selection frame and the bar follow the component, and the page
    // counts as changed.
    void updateAssistToolbar() override;

    // ---- Events.
    // What happens to the page on the canvas, for any number of listeners.
    TPageEvents& Events() { return FEvents; }
    TErrorEvent OnError;

    // ---- Edits of components: properties, states, text style, pop-up
    // containers and the interactions aimed at them (UPageComponentEdits).
    TPageComponentEdits& ComEdits() { return *FComEdits; }
    // TPageComponentEdits::AssignComPropValue, which many parts call.
    bool AssignComPropValue(const QList<TVellComponent*>& comList, const QString& propName, const QVariant& value,
                            IUndoValue* undoValue = nullptr, bool isUpdateComSelection = true);

    // ---- Page size, device shell and orientation (UVellPageWorkerPageSize.cpp).
    // The page takes this size (both sides 0: the shell's own); raises
    // "Invalid page size." when exactly one side is 0. While loading, the
    // size stored in the page wins.
    void SetContentSize(const QSizeF& value, bool isLoading);
    QSizeF GetContentSize() const;
    // The shell takes this size and the page what is left inside it; a
    // phone or tablet page never gets shorter than its device's screen.
    void RefreshSize(const QSizeF& shellSize);
    TVellScreenOrientation ScreenOrientation() const;
    // Turns a phone or tablet page: one undo step; refused on a page the
    // user may not edit.
    void SetScreenOrientation(TVellScreenOrientation value);
    static QSize ConvertMobilePageSizeByOrientation(TVellScreenOrientation orientation, const QSize& size);
    TPageWorkerSizer* PageSizer() const { return FPageWorkerSizer; }
    TPageRotateButton* RotateButton() const { return FRotateButton; }
    // True when the page may not be edited now; a locked team page tells
    // the user why (run mode and exports need no words).
    bool RefuseLockedPageEdit();
    // The part of the worker in view, in its own coordinates.
    QRectF VisibleWorkerRect() const;
    TVellPageDocument* CurrentPageDocument() const;
    // The project document of the page on the canvas; null without a page.
    TVellAbstractDocument* CurrentProjectDocument() const;
    std::function<void(TVellPageWorker* sender, TVellScreenOrientation orientation)> OnOrientationChanged;
    // The rotate button's click; without a handler the page is turned.
    TNotifyEvent OnRotateScreen;

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void DoMouseLeave() override;

    // ---- IPageWorkerLayer.
    IWorkerEditor* GetWorkerEditor() override { return this; }
    float GetScaleValue() const override { return FScaleValue; }
    TVellPlatform GetPageDocumentPlatform() const override { return FProjectParams.VellPlatform; }
    bool GetIsPreview() const override;
    IVellPageWorker* GetPageWorker() override { return this; }
    // ---- IWorkerEditor.
    std::function<void(TVellPageWorker* sender, const QString& propName, bool visible, bool isUpdateAtOnce)>
        OnComVisibleChangeFromInspector;
    std::function<void(TVellPageWorker* sender, const QString& propName, bool enabled)> OnComEnableChangeFromInspector;
    // Passed on to Events().PropertiesChanged. A lock or auto-size set from the panel
    // also says whether the single selected component's sides may be sized.
    void NotifyPropertiesChange(TVellComponent* com, const QStringList& propNames) override;
    std::function<void(TVellPageWorker* sender, TLibType libType)> OnLibraryChange;

    // ---- Hand panning (UPagePanning).
    TPagePanning& Panning() { return *FPanning; }

    // A Ctrl- or Shift-press on a selected component's link flag: the window
    // opens the link's page (comID is the component whose link it is).
    void SkipToTargetPage(const QString& comID, const QString& targetPageID);
    std::function<void(TVellPageWorker* sender, const QString& comID, const QString& targetPageID)>
        OnSkipToTargetPage;
    // ---- IVellGroupPageWorker.
    TVellGroup* ActiveGroup() override { return FSelection.ActiveGroup(); }
    void UpdateSelection() override;
    void RefreshSelectFrame() override;
    void EndEditGroup(TVellGroup* group, bool isAddUndo, bool unGroup) override;
    void UnGroup(bool isAddUndo, bool isSelComsAfterUnGroup, QList<TVellComponent*>* resultComList) override;
    void UnGroupItem(TVellGroup* group, bool isAddUndo, bool isSelComsAfterUnGroup,
                     QList<TVellComponent*>* resultComList) override;
    QRectF GetComsAvailablePositionArea() const override;
    QPointF VerifyComPos(float x, float y, float w, float h) const override;
    const QList<TVellComponent*>& AllMasterChildItems() const { return FAllMasterChildItems; }
    void ContentChanged(TPageContentChangedType type) override;
    void AddUndoCommand(const TGroupUndoCommand& command) override { FRecorder.AddGroupUndoCommand(command); }
    // ---- IVellComEditorWorker.
    // The rubber-band layer (UVellTopLayer.cpp), made on first use.
    Fmx::TControl* TopLayer() override;
    void HideTopLayer();
    TCurvedLineAdujster* CurveAdjuster();
    // The canvas's component and page context menus, which a right press on
    // or beside a connector under the curve adjuster opens (through
    // ShowPopupMenu). Kept for an adjuster made later.
    void SetCurveAdjusterMenus(const TVellMenuModelPtr& comMenu, const TVellMenuModelPtr& pageMenu);
    // The window turns a described menu into a real one.
    void ShowPopupMenu(const TVellMenuModelPtr& menu, const QPointF& screenPoint) override
    {
        if (OnShowPopupMenu)
            OnShowPopupMenu(menu, screenPoint);
    }
    std::function<void(const TVellMenuModelPtr& menu, const QPointF& screenPoint)> OnShowPopupMenu;

    // ---- IUndoPageWorker.
    TVellRootGroup* UndoRootGroup() override { return FCurrentPage ? FRootGroup : nullptr; }
    TVellGroup* UndoActiveGroup() override { return FCurrentPage ? FSelection.ActiveGroup() : nullptr; }
    // ---- The gate every edit passes (UVellPageWorker.cpp). It asks
    // EditRefusal first: a refused edit changes nothing, records nothing and
    // gives false. Otherwise the edit is made, recorded, the page's mark
    // follows the history and change, when given, is raised.
    // An edit not yet made: the gate makes it by running the command
    // forward (UnExecute).
    bool ApplyEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType> change) override;
    // An edit a live gesture has already made (a drag, a typed value): the
    // same gate records it as it is. replacing: the step just recorded,
    // which command replaces so that a run of small edits stays one step;
    // false (command dropped) when that step cannot be replaced.
    bool RecordEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType> change,
                    const TCommandBase* replacing = nullptr) override;
    void NoteUnrecordedChange() override;
    // Showing the page in run mode (UVellPageRunMode); made on first use.
    TVellPageRunMode& RunModeState();
    // In run mode the worker refuses every edit, and its editing tools on
    // the shell (the rotate button) are out of sight.
    bool IsRunMode() const { return FIsRunMode; }
    void SetRunMode(bool value);
    TUndoManager* UndoManager() override { return &FUndoManager; }
    TVellGroup* Group(bool isAddUndo, const QString& newGroupID) override;
    TVellGroup* Master(bool isAddUndo, const QString& newID) override;
    void UnMaster(bool isAddUndo, bool isSelComsAfterUnMaster, QList<TVellComponent*>* resultComList) override;
    void EditGroup(TVellGroup* group, bool isAddUndo, TVellGroup* chainStart) override;
    // Runs the page's on-load interactions (run mode and the preview).
    void StartOnLoadInteraction(TVellGroup* group) override;

    // ---- Pictures of the page (UCanvasSnapshot).
    TCanvasSnapshot& Snapshot() { return *FSnapshot; }

    // ---- The link-drag bars and the link target thumbnail (UPageLinkBars).
    TPageLinkBars& LinkBars() { return *FLinkBars; }

private:
    // ---- Reached through the interfaces the worker implements, and by its
    // own parts.
    // A picture of the group; the group ends up selected alone.
    QImage CaptureGroupAndSelectIt(TVellGroup* group);
    // The dimming around the edited group: shown while a group is edited,
    // hidden at the root group. isUpdateOnly leaves a hidden mask hidden.
    void RefreshEditGroupMaskLayer(bool isUpdateOnly);
    // The opacity of components outside the edited group, per the canvas
    // setting; ownOpacity is the component's own.
    float FrozenOpacity(float ownOpacity) const;
    bool FindMasterInfo(const QString& masterID, TVellMasterInfo& info) override;
    // A master instance whose master page no longer exists: asks the user
    // and, when agreed, makes a new master page from the instance's own
    // content and points the instance at it. Entering such an instance asks
    // by itself (UVellPageWorkerMasters.cpp). True when a master was made.
    bool OfferToRecreateLostMaster(TVellGroup& group);
    float SnapAlignMargin() const override;
    // Reaches the window through OnError; notices of a page being loaded are
    // told together, naming the page, once it is open.
    void NoticeUser(const QString& text) override;
    QSizeF ProjectScreenSize() const override { return QSizeF(ProjectDefaultPageSize(FProjectParams)); }
    std::optional<QPointF> ClipAreaScrollOf(const TVellComponent* com) const override;
    bool PageSizerMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y);
    // ---- The page sizer's hooks (TPageWorkerSizer) and the page size step
    // (TPageSizeCmd).
    friend class TPageWorkerSizer;
    friend class TPageSizeCmd;
    // Mouse hooks: a press on the shell's sizing strip starts the page
    // sizer (true: the press is taken); a move without a button sets the
    // sizing cursor over the strip.
    void UpdatePageSizeHotSpots(const QPointF& workerPoint);
    // The page sizer's drag: its start and end bound one undo step.
    void BeginPageResize();
    void EndPageResize();
    // Puts the page back as it was at the start and records nothing.
    void CancelPageResize();
    // The page's frame attributes were put back by undo or redo.
    void PageFrameRestored();
    IVellPageDocument* GetPageDocument() override;

    // A kind's rule about which of its rows apply, passed on to the panel
    // (OnComVisibleChangeFromInspector, OnComEnableChangeFromInspector);
    // only while the page is edited, not while it loads or plays.
    void DisplayPropertiesInInspector(const QString& propName, bool visible, bool isUpdateAtOnce) override;
    void EnabledPropertiesInInspector(const QString& propName, bool enabled) override;
    // Passed on to OnLibraryChange (the window shows that library).
    void DispatchLibraryChange(TLibType libType) override;

    bool IsLoadingContentPanelData() const override { return FWorkerStatus == TPageWorkerStatus::WsLoadingPage; }
    bool IsValueFromInspector() const override { return FIsValueFromInspector; }
    void SetIsValueFromInspector(bool value) override { FIsValueFromInspector = value; }
    IComUndoRecorder* UndoRecorder() override { return &FRecorder; }

    TVellScreenOrientation GetScreenOrientation() const override;

    bool HasCurrentPage() const override { return FCurrentPage; }
    bool IsClearingPage() const override;
    TVellRootGroup* WorkerRootGroup() override { return FRootGroup; }
    void OffsetSelection(float, float, bool) override {}
    // A plain press beside the components starts a rubber band.
    void WorkerMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF&) override;
    void RecordComLayoutRatios(TVellComponent* com, TVellGroup* group) override;
    void AdjustComBound(TVellComponent* com, float offsetX, float offsetY, TVellGroup* group) override;
    void ClearInvalidInteractiveTarget(const QList<TVellComponent*>& coms) override;
    // Kept only while a page is read; at the end of the read they go to
    // ClearInvalidInteractiveTarget and the list is emptied
    // (UVellPageWorkerMasters.cpp).
    void CacheAllMasterChildItems(const QList<TVellComponent*>& items) override;
    QString MasterChildrenXml(const QString& masterID) override;
    bool IncludePageContent(const QString& pageID, pugi::xml_node control) override;
    // The curve adjuster (UVellPageWorkerCurveAdjuster.cpp), made on first
    // use: open for the connector given, closed otherwise.
    void AttachCurveAdjuster(TVellComponent* line) override;
    void CloseCurvedLineAdjuster() override;
    // Cancels the open text editor and lets go of its component: the group
    // holding it is being emptied (UVellPageWorkerEditingTools.cpp).
    void ClearInPlaceTextEditor() override;

    // No top layer or curve adjuster yet, so a press beside the components
    // selects nothing new.
    Fmx::TControl* SelectFrame() override;
    bool SelectFrameHitAvailable(Fmx::TShiftState) const override { return true; }
    void SelectFrameMouseDownFromCom(Fmx::TMouseButton button, Fmx::TShiftState shift,
                                     const QPointF& framePoint) override;
    void ShowTopLayer() override;
    bool CurveAdjusterNotSelfAreaMouseDown(TVellComponent*, Fmx::TMouseButton, Fmx::TShiftState,
                                           const QPointF&) override
    {
        return false;
    }
    bool HasUndoPage() const override { return FCurrentPage; }
    void FollowHistory() override;
    void LinkTriggered(TVellComponent* com, int linkIndex) override;
    void SetStopScrollWhenDrag(bool value) override;
    void HookWindowPointer(const void* owner, std::function<void(const QPointF& screen)> onPress,
                           std::function<void()> onWheel) override;
    void UnhookWindowPointer(const void* owner) override;
    void UpdateInteractiveFaceData() override {}
    // A page on the canvas edited normally: not loading, previewing, frozen
    // or running. Only then does anything mark it.
    bool EditsPage() const;
    bool PassGate(std::unique_ptr<TCommandBase> command, bool applied, std::optional<TPageContentChangedType> change,
                  const TCommandBase* replacing);
    // Places the device shell and the page inside it from the shell's
    // geometry, and sizes the worker around them.
    void LayoutFromShell();
    // Grouping helpers (UVellPageWorkerGroups.cpp).
    TVellGroup* NewGroupAround(TVellGroup& parent, QList<TVellComponent*>& items, const QString& typeID,
                               const QString& newID);
    void DissolveInto(TVellGroup& parent, TVellGroup& group, bool isSel, QList<TVellComponent*>* moved);
    void MakeMasterPage(TVellGroup& master, const QString& newID);
    void SetEditChildrenHitTest(TVellGroup& group, bool editing);
    TVellGroup* OuterLeftWith(TVellGroup* group) const;
    // The Width and Height rows enabled as the component may be sized.
    void SizeRowsFollowSizeModes(const TVellComponent& com);
    // Entering a group makes everything around it inert and dimmed, level by
    // level; leaving it gives its siblings back.
    void FreezeAround(TVellGroup& group);
    void UnfreezeSiblings(TVellGroup& group);
    QList<TVellComponent*> FrozenComponents() const;
    TVellEditGroupMaskLayer* FEditGroupMaskLayer = nullptr;
    // Closes the curve adjuster and opens it again for the one selected
    // component when that is a connector.
    void SyncCurveAdjuster();
    // IPageWorkerParams: the canvas settings changed.
    void ApplyParamChange() override;
    void ApplySnapAlignLinesColor() override;
    void ApplyFreezeState() override;
    // The run mode's state applies what reaches the components.
    void ApplyIsDispalyLinkArea() override;
    void ApplyIsDisplayLinkAreaWhenHover() override;
    void ApplyIsDisplayCommentComs() override;
    // Records an icon assignment as one step (UVellPageWorkerIcons.cpp).

    // Page size, device shell and orientation.
    void CreatePageSizeControls();
    void SizeFromPageDocument();
    void PlaceRotateButton();
    void RotateScreenClicked();
    // The page's frame attributes, before a step; the step records them
    // with the ones after it when they differ.
    QList<QPair<QByteArray, QByteArray>> FrameAttributes() const;
    void RecordFrameStep(const QList<QPair<QByteArray, QByteArray>>& before);
    TPageWorkerSizer* FPageWorkerSizer = nullptr;
    TPageRotateButton* FRotateButton = nullptr;
    bool FPageResizing = false;
    QList<QPair<QByteArray, QByteArray>> FPageResizeBefore;

    TVellProjectParams FProjectParams;
    TVellPage* FCurrentPage = nullptr;
    TPageWorkerStatus FWorkerStatus = TPageWorkerStatus::WsInitialling;
    bool FIsLoaded = false;
    bool FIsValueFromInspector = false;
    float FScaleValue = 1;
    float FAreaHoriMargin = 10;
    TVellShellFrame* FShellFrame = nullptr;
    TVellPageWorkerContent* FContent = nullptr;
    TVellSelectFrame* FSelectFrame = nullptr;
    TVellRootGroup* FRootGroup = nullptr;
    IPageWorkScrollView* FScrollView = nullptr;
    std::unique_ptr<TVellWorkerSnapping> FSnapping;
    bool FIsAllowOverContentBounds = true;
    bool FIsRunMode = false;
    TVellWorkerParams FWorkerParams{nullptr};
    std::unique_ptr<TVellPageRunMode> FRunModeState;
    QList<TVellComponent*> FAllMasterChildItems;
    TVellMenuModelPtr FAdjusterComMenu;
    TVellMenuModelPtr FAdjusterPageMenu;
    TVellTopLayer* FTopLayer = nullptr;
    TCurvedLineAdujster* FCurveAdjuster = nullptr;
    TPageEvents FEvents;
    TPageSelection FSelection{FEvents};
    friend class TPageSession;
    std::unique_ptr<TPageSession> FSession;
    // The components' own handlers raise FEvents (UPageComponentRelay).
    std::unique_ptr<TPageComponentRelay> FComRelay;
    TUndoManager FUndoManager;
    TUndoRecorder FRecorder;
    TIncludedPages FIncludedPages;
    friend class TCanvasClipboard;
    std::unique_ptr<TCanvasClipboard> FClipboard;
    friend class TPageKeyEdits;
    std::unique_ptr<TPageKeyEdits> FKeyEdits;
    friend class TPageAssist;
    std::unique_ptr<TPageAssist> FAssist;
    friend class TPagePanning;
    std::unique_ptr<TPagePanning> FPanning;
    friend class TPageComponentEdits;
    std::unique_ptr<TPageComponentEdits> FComEdits;
    friend class TPageScrollViewEditing;
    std::unique_ptr<TPageScrollViewEditing> FScrollViewEditing;
    friend class TCanvasSnapshot;
    std::unique_ptr<TCanvasSnapshot> FSnapshot;
    // Masters on the canvas (UVellPageWorkerMasters.cpp).
    // False when the user declines to edit a master other pages use.
    bool ConfirmEditMaster(TVellGroup& group);
    // Writes an edited master instance back into its master page; true when
    // the master page took the content.
    bool WriteBackMaster(TVellGroup& group);
    // After a master was written back from the instance of that ID on that
    // page: the page is read again, so that its other instances show the new
    // content, and the instance is selected again.
    void ShowWrittenMaster(const TVellPage* page, const QString& instanceID);
    bool FDissolvingMaster = false;
    // The master page each master instance dissolved or made here showed, by
    // instance ID, so that undo and redo bring back the same master page
    // instead of adding one more to the project each time.
    QHash<QString, QString> FMasterPageOfInstance;


    friend class TPageLinkBars;
    std::unique_ptr<TPageLinkBars> FLinkBars;
    std::unique_ptr<TEditRefusalWatch> FRefusalWatch;
};
