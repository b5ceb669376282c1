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
class TVellUserLibAsset;
class TScrollViewController;
class TVellPageRunMode;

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
};

class TVellPageWorker : public Fmx::TControl,
                        public IPageWorkerLayer,
                        public IWorkerEditor,
                        public IVellPageWorker,
                        public IVellPageDocument,
                        public IVellGroupPageWorker,
                        public IVellComEditorWorker,
                        public IUndoPageWorker,
                        private IPageWorkerParams,
                        private IObserver {
public:
    using TErrorEvent = std::function<void(TVellPageWorker* sender, const QString& errorMsg)>;
    using TNotifyEvent = std::function<void(TVellPageWorker* sender)>;

    explicit TVellPageWorker(const TVellProjectParams& projectParams);
    ~TVellPageWorker() override;

    // ---- Loading and saving.
    // True when page was given and loaded. On failure OnError is told
    // "ErrLoadPage" and false is returned.
    bool LoadPage(TVellPage* page, bool delayFreeCom, bool needSave);
    bool Reload() { return LoadPage(FCurrentPage, true, false); }
    void Clear(bool delayFreeCom, bool needSave);
    void SavePageComsData(bool endGroupEdit);
    void ResetProjectParams(const TVellProjectParams& params) { FProjectParams = params; }

    // ---- Components by group ID path.
    TVellComponent* GetComByGroupIDPath(const QString& groupIDPath, const QString& comID, bool createIfNotExist);
    void CreateComInSpecifiedGroup(const QString& groupIDPath, const QString& comXml, QList<TVellComponent*>* comList);
    void SelComsInSpecifiedGroup(const QString& groupIDPath, const QString& comIDs);
    void SelNoneInSpecifiedGroup(const QString& groupIDPath);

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
    // The zoom factor and the control scale together; the work area's zoom
    // decides the value and keeps the view in place.
    void SetZoomFactor(float value)
    {
        FScaleValue = value;
        SetScale(QPointF(value, value));
        LayoutFromShell();
        ShowLinkDragButtonbars();
    }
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
    bool ActiveGroupIsInEdit() const;
    // A picture of the group; the group ends up selected alone.
    QImage CaptureGroupAndSelectIt(TVellGroup* group);
    // The dimming around the edited group: shown while a group is edited,
    // hidden at the root group. isUpdateOnly leaves a hidden mask hidden.
    void RefreshEditGroupMaskLayer(bool isUpdateOnly);
    // Null until a group was first edited.
    TVellEditGroupMaskLayer* EditGroupMaskLayer() const { return FEditGroupMaskLayer; }
    // Scroll bars over a scroll view's content while that content is the
    // edited group and lets itself be scrolled; hidden otherwise
    // (UVellPageWorkerScrollView.cpp).
    void RefreshScrollViewController();
    // Null until such content was first edited.
    TScrollViewController* ScrollViewController() const { return FScrolViewController; }
    bool IsEditingScrollBox() const { return FIsEditingScrollBox; }
    // The scroll values when the last gesture on the bars started.
    QPointF ScrollViewControllerBeforeValue() const { return FScrollViewControllerBeforeValue; }
    // The opacity of components outside the edited group, per the canvas
    // setting; ownOpacity is the component's own.
    float FrozenOpacity(float ownOpacity) const;
    // Whether the component is made inert by the group editing.
    bool IsFrozen(const TVellComponent* com) const;

    // ---- Clipboard and format painter (UVellPageWorkerClipboard.cpp).
    // Puts the selection on the clipboard as a sheet that also carries the
    // masters and images it uses, so that another project can take it; a
    // single selected component becomes the format painter's source. False
    // without a page or a selection.
    bool CopyComToClipboard();
    // Copy, then the selection is deleted as one step.
    bool CutComToClipboard();
    // Pastes the clipboard's sheet into the active group as one step and
    // selects what came; list (may be null) receives it. Anything but a
    // well-formed sheet changes nothing.
    void PasteComFromClipboard(QList<TVellComponent*>* list, bool isAutoLocalPoint, const QPointF& offsetPos);
    void PasteComSheet(const QString& sheet, QList<TVellComponent*>* list, bool isAutoLocalPoint,
                       const QPointF& offsetPos);
    // The shown selected components as one picture at scale 1; null when
    // none is shown.
    QImage SelectionPicture();
    // SelectionPicture onto the clipboard; false when there was none.
    bool CopyComBitmapToClipoard(bool isCopyContent);
    // Gives the style properties of the source to the targets as one step
    // (the source itself and unchanged values left out); a source freed in
    // the meantime does nothing.
    void CopyComStyle(TVellComponent* sourceCom, const QList<TVellComponent*>& destComList,
                      bool isNotifyPropertiesChange);
    void PasteComStyleFromCurrent();
    // The format painter's source; null when none or freed.
    TVellComponent* CurrentSourceStyleCom() const;
    bool FindMasterInfo(const QString& masterID, TVellMasterInfo& info) override;
    // Gives the listed components that carry icons a library icon as one
    // step: a bitmap icon (icon) or a font glyph (svg); exactly one is
    // given. Older icon kinds take no glyph: the user is told and they stay
    // as they were. onApplied (the library's recent list) runs when some
    // component took the icon.
    void SetComsIconAsset(const IIconAssetData* icon, const ISvgAssetData* svg, const QList<TVellComponent*>& coms,
                          const std::function<void()>& onApplied);
    // Bold, italic, underline or strike-out on or off for the selected text
    // components of one kind, as one step: off for all when the first one
    // has it, on for all otherwise. False, changing nothing, when the
    // selection is empty, mixes kinds or holds something other than text
    // (UVellPageWorkerTextStyle.cpp).
    bool SetSelectedTextComponentFontStyle(UVellTextComponent::TFontStyle fontStyle);
    // A master instance whose master page no longer exists: asks the user
    // and, when agreed, makes a new master page from the instance's own
    // content and points the instance at it. Entering such an instance asks
    // by itself (UVellPageWorkerMasters.cpp). True when a master was made.
    bool OfferToRecreateLostMaster(TVellGroup& group);
    // The texts of the page's text components, depth first in stacking
    // order, joined by line breaks: hidden ones only with
    // isIncludeHideCom, and unless isWhole only those whose absolute
    // rectangle meets absoluteRect.
    QString GetComsText(bool isWhole, bool isIncludeHideCom, const QRectF& absoluteRect) const;

    // ---- User libraries (UVellPageWorkerUserLib.cpp). Each adds one entry
    // (name, library data, thumbnail within 100 by 100) and leaves the page
    // as it was; a failure is told to the user, never raised, and gives false.
    // The selected components, with the masters and images they use.
    bool AddComToUserLib(TVellUserLibAsset& assetComLib, const QString& comName);
    // A picture file as one picture component named after the file.
    bool AddImageToUserLib(TVellUserLibAsset& assetComLib, const QString& fileName);

    // ---- Snapping (UVellWorkerSnapping.h); the area components stay in
    // (UVellPageWorkerSnap.cpp).
    TVellWorkerSnapping& Snapping() const { return *FSnapping; }
    float SnapAlignMargin() const override;
    // The active group's origin in content coordinates.
    QPointF GroupOffset() const;
    // Where components may be placed, in content coordinates: the whole
    // canvas around the page.
    QRectF ComsAvailableArea() const;
    // A top-left (content coordinates) kept inside that area; the right and
    // the top edge win for what is larger than the area.
    QPointF ClampIntoArea(const QPointF& pos, const QSizeF& size) const;
    bool IsAllowOverContentBounds() const { return FIsAllowOverContentBounds; }

    // ---- Keyboard editing (UVellPageWorkerKeys.cpp).
    // Moves the selection by one step (the grid size when isSnapGridStep);
    // repeated steps on the same selection are one undo step.
    void MoveCom(TPosDirection direction, bool isSnapGridStep);
    void SizeComByOnePixel(TPosDirection direction);
    // Arrows move, Shift+arrows move by the grid, Ctrl+arrows size, Escape
    // drops a gesture; true when the key was taken.
    bool HandleEditKey(int key, Fmx::TShiftState shift);
    void KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift) override;
    // The in-place text editor; not owned, may be null.
    void SetTextInputer(IVellTextInputer* inputer) { FTextInputer = inputer; }
    IVellTextInputer* TextInputer() const { return FTextInputer; }
    // Opens the editor on the one selected component when it takes typing.
    void ShowTextInputer();
    void HideTextInputer(int closeResult);
    // Return: the text editor of the one selected component, or the editing
    // of the selected group. F2: the text editor.
    void ExecuteReturnKey();
    void ExecuteF2Key();
    // A double click on the selected component at a point of it: its text
    // editor when the point lies in its text, else the group's editing.
    void OpenSelectedAt(TVellComponent& com, const QPointF& localPoint);
    // A page the user may not edit refuses every editing gesture: each asks
    // this before it changes anything, and the edit entry asks it again.
    TEditRefusal EditRefusal() const;
    bool IsEditLocked() const { return EditRefusal() != TEditRefusal::None; }
    void SetIsEditLocked(bool value);

    // ---- What the editing tools over the canvas ask of it
    // (UVellPageWorkerEditingTools.cpp).
    // The component under a point of the page content: the topmost child of
    // the root group whose bounds hold it, followed down into groups to the
    // deepest one hit; the group itself when none of its children is hit, so
    // the root group on an empty spot. Each flag skips children whose hit
    // testing is off, that are hidden, or that their parent does not show.
    TVellComponent* GetTopMostCom(const QPointF& contentPoint, bool isIgnoreHitTest, bool isIgnoreVisible,
                                  bool isIgnoreIShow) const;
    // ---- Assist toolbar and text-size keys (UVellPageWorkerAssist.cpp).
    // The floating bar of quick actions; not owned, may be null (the view
    // that shows the worker gives it).
    void SetAssistToolbar(IVellAssistToolbar* bar) { FAssistToolbar = bar; }
    IVellAssistToolbar* AssistToolbar() const { return FAssistToolbar; }
    // Follows the selection; hidden while the selection frame is dragged.
    void RefreshAssistToolbar();
    void HideAssistToolbar()
    {
        if (FAssistToolbar)
            FAssistToolbar->HideSelf();
    }
    // Runs a quick action on com as one undo step, then tells
    // OnAssistActionExecute. Nothing for a component without quick actions;
    // a page the user may not edit refuses it.
    void ExecuteAssistAction(TVellComponent* com, TVellComAssistActionKind kind, const QVariant& value);
    // The selection frame and the bar follow the component, and the page
    // counts as changed.
    void updateAssistToolbar() override;
    // Reaches the window through OnError; notices of a page being loaded are
    // told together, naming the page, once it is open.
    void NoticeUser(const QString& text) override;
    std::function<void(TVellPageWorker* sender, TVellComponent* com, TVellComAssistActionKind kind)>
        OnAssistActionExecute;
    // One point larger or smaller for every selected unlocked text
    // component, within 8 to 72. Presses in quick succession on the same
    // selection are one undo step.
    void SetComPropSizeIncrease() { StepTextSize(1); }
    void SetComPropSizeDecrease() { StepTextSize(-1); }
    // Whether the keys would change something now.
    bool CanStepTextSize() const;

    // ---- Auto-scroll while the selection frame is dragged (the scroll
    // area's; nothing without one).
    bool AutoScrollByDrag(const QPointF& framePoint, float offsetX, float offsetY)
    {
        return FScrollView && FScrollView->AutoScrollByDrag(framePoint, offsetX, offsetY);
    }
    void StopAutoScroll()
    {
        if (FScrollView)
            FScrollView->StopAutoScroll();
    }

    // ---- Events.
    // What happens to the page on the canvas, for any number of listeners.
    TPageEvents& Events() { return FEvents; }
    TErrorEvent OnError;

    // ---- Property assignment (UVellPageWorkerProps.cpp).
    // Gives every listed component the value as one undo step. A value one of
    // them cannot take leaves all of them as they were, records nothing, is
    // reported through OnError and gives false. Bound values ("X", "Y",
    // "Width", "Height") are kept inside the available area; a colour is
    // recorded only with an undo value naming it (the colour editor records
    // its own changes). undoValue, when it names a property, holds the old
    // values, one per component.
    bool AssignComPropValue(const QList<TVellComponent*>& comList, const QString& propName, const QVariant& value,
                            IUndoValue* undoValue = nullptr, bool isUpdateComSelection = true);
    // Gives the value to one state of every listed component (the property
    // itself stays as it is), as one undo step. A component that has no such
    // property leaves all of them as they were and is reported like above
    // (UVellPageWorkerStates.cpp).
    bool AssignComPropValue(const QList<TVellComponent*>& comList, const QString& propName, const QVariant& value,
                            const TVellComState& state);
    // "Width" or "Height" to the value with each component's proportion kept
    // (the other side follows; in whole-selection mode the block's), inside
    // the available area, as one undo step (UVellPageWorkerProportion.cpp).
    // Any other property goes to AssignComPropValue.
    bool AssignComSizeKeepRatio(const QList<TVellComponent*>& comList, const QString& propName, const QVariant& value);
    // A bound value kept inside the available area for a component at rect;
    // left as it is inside a scroll view's content.
    QVariant ClampBoundValue(const QString& propName, const QVariant& value, const QRectF& rect) const;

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
    QSizeF ViewAreaSize() const { return FViewAreaSize; }
    void SetViewAreaSize(const QSizeF& value);
    TPageWorkerSizer* PageSizer() const { return FPageWorkerSizer; }
    TPageRotateButton* RotateButton() const { return FRotateButton; }
    bool RotateButtonEnabled() const;
    void SetRotateButtonEnabled(bool value);
    // True when the page may not be edited now; a locked team page tells
    // the user why (run mode and exports need no words).
    bool RefuseLockedPageEdit();
    // Around the page's top-level components; empty without any.
    QRectF GetComsValidBound() const;
    // The part of the worker in view, in its own coordinates.
    QRectF VisibleWorkerRect() const;
    TVellPageDocument* CurrentPageDocument() const;
    // The project document of the page on the canvas; null without a page.
    TVellAbstractDocument* CurrentProjectDocument() const;
    // Mouse hooks: a press on the shell's sizing strip starts the page
    // sizer (true: the press is taken); a move without a button sets the
    // sizing cursor over the strip.
    bool PageSizerMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y);
    void UpdatePageSizeHotSpots(const QPointF& workerPoint);
    // The page sizer's drag: its start and end bound one undo step.
    void BeginPageResize();
    void EndPageResize();
    // Puts the page back as it was at the start and records nothing.
    void CancelPageResize();
    // The page's frame attributes were put back by undo or redo.
    void PageFrameRestored();
    std::function<void(TVellPageWorker* sender, TVellScreenOrientation orientation)> OnOrientationChanged;
    // The rotate button's click; without a handler the page is turned.
    TNotifyEvent OnRotateScreen;

    // ---- Snapshots (UVellPageWorkerSnapshot.cpp).
    // Paints the device shell as the canvas shows it, without the grid or
    // the sizing mark, with its top-left at topLeft (image pixels).
    void PaintShellFrame(QImage& image, const QPointF& topLeft, float scale);
    // A picture of the page, or of another page loaded for the moment (the
    // page on the canvas comes back afterwards); null on failure, which is
    // logged.
    QImage CreateScreenShotByScale(float scale, TVellPage* page, bool onlyContent, bool isBgTransparent,
                                   bool isAddBorder, bool isIncludeOutComs, bool isIncludeCommentComs,
                                   bool isIncludeOutCommentComs);

    // ---- Pop-up containers (UVellPageWorkerPopups.cpp).
    // A new pop-up container of the kind on the page, near the top left of
    // the part in view, as one undo step, selected; null, after telling the
    // user why, when the page cannot hold it.
    TVellComponent* PlacePopupContainer(const QString& typeID);
    // Opens the closed container over the page for editing its content;
    // false for anything else.
    bool OpenPopupContainer(TVellComponent* com);

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;

    // ---- IPageWorkerLayer.
    IWorkerEditor* GetWorkerEditor() override { return this; }
    IVellPageDocument* GetPageDocument() override;
    float GetScaleValue() const override { return FScaleValue; }
    TVellPlatform GetPageDocumentPlatform() const override { return FProjectParams.VellPlatform; }
    bool GetIsPreview() const override;
    IVellPageWorker* GetPageWorker() override { return this; }

    // ---- IWorkerEditor.
    // A kind's rule about which of its rows apply, passed on to the panel
    // (OnComVisibleChangeFromInspector, OnComEnableChangeFromInspector);
    // only while the page is edited, not while it loads or plays.
    void DisplayPropertiesInInspector(const QString& propName, bool visible, bool isUpdateAtOnce) override;
    void EnabledPropertiesInInspector(const QString& propName, bool enabled) override;
    std::function<void(TVellPageWorker* sender, const QString& propName, bool visible, bool isUpdateAtOnce)>
        OnComVisibleChangeFromInspector;
    std::function<void(TVellPageWorker* sender, const QString& propName, bool enabled)> OnComEnableChangeFromInspector;
    // Passed on to Events().PropertiesChanged. A lock or auto-size set from the panel
    // also says whether the single selected component's sides may be sized.
    void NotifyPropertiesChange(TVellComponent* com, const QStringList& propNames) override;
    // Passed on to OnLibraryChange (the window shows that library).
    void DispatchLibraryChange(TLibType libType) override;
    std::function<void(TVellPageWorker* sender, TLibType libType)> OnLibraryChange;

    // ---- Icons (UVellPageWorkerIcons.cpp).
    // The picked library icon goes to every selected component that carries
    // an icon, as one undo step; false when none of them took it.

    // ---- Hand panning (UVellPageWorkerPanning.cpp). While on, nothing on
    // the page can be hit: a drag with the left button moves the view.
    bool IsDragging() const { return FIsDragging; }
    void SetIsDragging(bool value);
    // A drag of the view from a point on the screen; the scroll area's
    // middle-button drag and the content's left-button drag both end here.
    void PanBegin(const QPointF& screenPos);
    void PanMoveTo(const QPointF& screenPos);
    void PanEnd(const QPointF& screenPos);
    bool IsPanPressed() const { return FPanPressed; }

    // A Ctrl- or Shift-press on a selected component's link flag: the window
    // opens the link's page (comID is the component whose link it is).
    void SkipToTargetPage(const QString& comID, const QString& targetPageID);
    std::function<void(TVellPageWorker* sender, const QString& comID, const QString& targetPageID)>
        OnSkipToTargetPage;

    // ---- IVellPageWorker.
    bool IsLoadingContentPanelData() const override { return FWorkerStatus == TPageWorkerStatus::WsLoadingPage; }
    bool IsValueFromInspector() const override { return FIsValueFromInspector; }
    void SetIsValueFromInspector(bool value) override { FIsValueFromInspector = value; }
    IComUndoRecorder* UndoRecorder() override { return &FRecorder; }

    // ---- IVellPageDocument.
    TVellScreenOrientation GetScreenOrientation() const override;

    // ---- IVellGroupPageWorker.
    bool HasCurrentPage() const override { return FCurrentPage; }
    bool IsClearingPage() const override;
    TVellGroup* ActiveGroup() override { return FActiveGroup; }
    TVellRootGroup* WorkerRootGroup() override { return FRootGroup; }
    void UpdateSelection() override;
    void RefreshSelectFrame() override;
    void OffsetSelection(float, float, bool) override {}
    // A plain press beside the components starts a rubber band.
    void WorkerMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF&) override;
    void EndEditGroup(TVellGroup* group, bool isAddUndo, bool unGroup) override;
    void UnGroup(bool isAddUndo, bool isSelComsAfterUnGroup, QList<TVellComponent*>* resultComList) override;
    void UnGroupItem(TVellGroup* group, bool isAddUndo, bool isSelComsAfterUnGroup,
                     QList<TVellComponent*>* resultComList) override;
    QRectF GetComsAvailablePositionArea() const override;
    QPointF VerifyComPos(float x, float y, float w, float h) const override;
    void RecordComLayoutRatios(TVellComponent* com, TVellGroup* group) override;
    void AdjustComBound(TVellComponent* com, float offsetX, float offsetY, TVellGroup* group) override;
    void ClearInvalidInteractiveTarget(const QList<TVellComponent*>& coms) override;
    // Kept only while a page is read; at the end of the read they go to
    // ClearInvalidInteractiveTarget and the list is emptied
    // (UVellPageWorkerMasters.cpp).
    void CacheAllMasterChildItems(const QList<TVellComponent*>& items) override;
    const QList<TVellComponent*>& AllMasterChildItems() const { return FAllMasterChildItems; }
    void StartOnLoadInteraction(TVellGroup* group) override;
    QString MasterChildrenXml(const QString& masterID) override;
    bool IncludePageContent(const QString& pageID, pugi::xml_node control) override;
    // The curve adjuster (UVellPageWorkerCurveAdjuster.cpp), made on first
    // use: open for the connector given, closed otherwise.
    void AttachCurveAdjuster(TVellComponent* line) override;
    void CloseCurvedLineAdjuster() override;
    // Cancels the open text editor and lets go of its component: the group
    // holding it is being emptied (UVellPageWorkerEditingTools.cpp).
    void ClearInPlaceTextEditor() override;
    void ContentChanged(TPageContentChangedType type) override;
    void AddUndoCommand(const TGroupUndoCommand& command) override { FRecorder.AddGroupUndoCommand(command); }

    // ---- IVellComEditorWorker: no top layer or curve adjuster yet, so a
    // press beside the components selects nothing new.
    Fmx::TControl* SelectFrame() override;
    bool SelectFrameHitAvailable(Fmx::TShiftState) const override { return true; }
    void SelectFrameMouseDownFromCom(Fmx::TMouseButton button, Fmx::TShiftState shift,
                                     const QPointF& framePoint) override;
    // The rubber-band layer (UVellTopLayer.cpp), made on first use.
    Fmx::TControl* TopLayer() override;
    void ShowTopLayer() override;
    void HideTopLayer();
    TCurvedLineAdujster* CurveAdjuster();
    // The canvas's component and page context menus, which a right press on
    // or beside a connector under the curve adjuster opens (through
    // ShowPopupMenu). Kept for an adjuster made later.
    void SetCurveAdjusterMenus(const TVellMenuModelPtr& comMenu, const TVellMenuModelPtr& pageMenu);
    bool CurveAdjusterNotSelfAreaMouseDown(TVellComponent*, Fmx::TMouseButton, Fmx::TShiftState,
                                           const QPointF&) override
    {
        return false;
    }
    // The window turns a described menu into a real one.
    void ShowPopupMenu(const TVellMenuModelPtr& menu, const QPointF& screenPoint) override
    {
        if (OnShowPopupMenu)
            OnShowPopupMenu(menu, screenPoint);
    }
    std::function<void(const TVellMenuModelPtr& menu, const QPointF& screenPoint)> OnShowPopupMenu;

    // ---- IUndoPageWorker.
    TVellRootGroup* UndoRootGroup() override { return FCurrentPage ? FRootGroup : nullptr; }
    TVellGroup* UndoActiveGroup() override { return FCurrentPage ? FActiveGroup : nullptr; }
    bool HasUndoPage() const override { return FCurrentPage; }
    // The one edit entry (UVellPageWorker.cpp). replacing: the step just
    // recorded, which command replaces so that a run of small edits stays
    // one step; false (command dropped) when that step cannot be replaced.
    bool RecordEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType> change,
                    const TCommandBase* replacing = nullptr) override;
    void NoteUnrecordedChange() override;
    void FollowHistory() override;
    // Showing the page in run mode (UVellPageRunMode); made on first use.
    TVellPageRunMode& RunModeState();
    // In run mode the worker refuses every edit, and its editing tools on
    // the shell (the rotate button) are out of sight.
    bool IsRunMode() const { return FIsRunMode; }
    void SetRunMode(bool value)
    {
        FIsRunMode = value;
        PlaceRotateButton();
    }
    TUndoManager* UndoManager() override { return &FUndoManager; }
    TVellGroup* Group(bool isAddUndo, const QString& newGroupID) override;
    TVellGroup* Master(bool isAddUndo, const QString& newID) override;
    void UnMaster(bool isAddUndo, bool isSelComsAfterUnMaster, QList<TVellComponent*>* resultComList) override;
    void EditGroup(TVellGroup* group, bool isAddUndo, TVellGroup* chainStart) override;
    void UpdateInteractiveFaceData() override {}

    // ---- Interactions aimed at a component (UVellPageWorkerInteractiveParams.cpp).
    // A component changed a parameter of a command it runs as a target: every
    // interaction of the page aimed at it (the first behaviour of each event)
    // takes the new value, so what runs matches what the component shows.
    void UpdateComInteractiveCmdParam(TVellComponent* targetCom, const QString& cmdName, const QString& paramName,
                                      const QVariant& value);
    // The component and everything inside it leave the page: no interaction
    // may aim at them any more.
    void RemoveComInteractive(TVellComponent* com);

    // ---- Link-drag button bars and the link target thumbnail
    // (UVellPageWorkerLinkDrag.cpp). One bar per link of the one selected
    // component, beside the link's hot spot, at screen size.
    // Works out the side-by-side layout and places the bars, at once or a
    // moment later.
    void ResetLinkDragButtonbars(bool isNeedDelay);
    void HideLinkDragButtonbars();
    // Releases every bar; done on a selection change and when the page goes.
    void RemoveLinkDragButtonbars();
    // Places the bars and shows those that have room, an enabled link and
    // do not sit on a master instance.
    void ShowLinkDragButtonbars();
    const QList<TVellLinkDragButtonBar*>& LinkDragButtonbarList() const { return FLinkDragButtonbarList; }
    bool IsAllLinkItemsHoriLayout() const { return FIsAllLinkItemsHoriLayout; }
    // The thumbnail of a link's target page at pos (worker coordinates);
    // nothing for a null page.
    void ShowLinkTargetPageThumbPanel(TVellPage* targetPage, const QPointF& pos);
    void HideLinkTargetPagePanel();
    TVellLinkTargetPageThumbPanel* LinkTargetPageThumbPanel() const { return FLinkTargetPagethumbPanel; }
    // Told whenever new bars were made, so that the link-drag manager can
    // hook their buttons.
    TNotifyEvent OnLinkDragButtonbarsCreated;

private:
    // A page on the canvas edited normally: not loading, previewing, frozen
    // or running. Only then does anything mark it.
    bool EditsPage() const;
    void RecordAssistStep();
    void DoLoad(TVellPage* page, bool delayFreeCom, bool needSave);
    void BuildComponents(TVellPageDocument& document);
    void FillMissingPageValues(TVellPageDocument& document);
    // Tells the user that components of the page hold states that could not
    // be read (they are kept and saved unchanged).
    void TellUnreadStates(const TVellPage& page);
    void TellHeldNotices(const TVellPage& page);
    // Places the device shell and the page inside it from the shell's
    // geometry, and sizes the worker around them.
    void LayoutFromShell();
    void ClearComponents(bool delayFreeCom, bool needSave);
    void FailLoad(const QString& reason);
    void SetCurrentPage(TVellPage* page);
    void RestoreScrollPosition();
    void DoObserverNotify(Rtl::TMessage& message) override;
    // Grouping helpers (UVellPageWorkerGroups.cpp).
    TVellGroup* NewGroupAround(TVellGroup& parent, QList<TVellComponent*>& items, const QString& typeID,
                               const QString& newID);
    void DissolveInto(TVellGroup& parent, TVellGroup& group, bool isSel, QList<TVellComponent*>* moved);
    void MakeMasterPage(TVellGroup& master, const QString& newID);
    void SetEditChildrenHitTest(TVellGroup& group, bool editing);
    // Property assignment helpers: the values before a change, to record and
    // to put back when a later component refuses the value.
    struct TNotedPropValues {
        TVellComponent* Com = nullptr;
        QList<std::pair<QString, QVariant>> Values;
    };
    bool AssignOneProp(TVellComponent& com, const QString& propName, const QVariant& value);
    bool IsInScrollViewContent() const;
    // The Width and Height rows enabled as the component may be sized.
    void SizeRowsFollowSizeModes(const TVellComponent& com);
    void RestoreNotedValues(const QList<TNotedPropValues>& noted, int count);
    void ReportUnappliedValue(const TVellComponent& com, const QString& propName, const QVariant& value);
    // Moves or sizes the listed components as one block to the value; false
    // for a value that is no number. clamped tells whether the value had to
    // be kept inside the area.
    bool AssignBoundToWhole(const QList<TVellComponent*>& comList, const QString& propName, const QVariant& value,
                            bool& clamped);
    // Entering a group makes everything around it inert and dimmed, level by
    // level; leaving it gives its siblings back.
    void FreezeAround(TVellGroup& group);
    void UnfreezeSiblings(TVellGroup& group);
    QList<TVellComponent*> FrozenComponents() const;
    TVellEditGroupMaskLayer* FEditGroupMaskLayer = nullptr;
    TScrollViewController* FScrolViewController = nullptr;
    bool FIsEditingScrollBox = false;
    QPointF FScrollViewControllerBeforeValue;
    void ScrollViewContentScrolled(float h, float v);
    void ScrollViewContentSized(const QSizeF& size);
    // One grip drag is one step: each size replaces the step of its drag.
    void RecordScrollContentSize();
    const TCommandBase* FScrollContentSizeCommand = nullptr;
    QRectF FScrollContentSizeStart;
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
    // Keyboard helpers (UVellPageWorkerKeys.cpp).
    // The bounds of the selection; a keyboard edit records from the bounds
    // its run started with.
    struct TKeyEditStart {
        QRectF Rect;
        TSizeBoundValues SizeBound;
    };
    QList<TKeyEditStart> SelectionBounds() const;
    void RecordKeyEdit(const QList<TKeyEditStart>& before);
    // Records an icon assignment as one step (UVellPageWorkerIcons.cpp).
    // Assist toolbar and text size (UVellPageWorkerAssist.cpp).
    void StepTextSize(int delta);
    void RecordTextSizeStep(const QList<TVellComponent*>& coms, const QList<int>& before);
    IVellAssistToolbar* FAssistToolbar = nullptr;
    const TCommandBase* FTextSizeCommand = nullptr;
    QList<TVellComponent*> FTextSizeComs;
    QList<int> FTextSizeStart;
    qint64 FTextSizeTime = 0;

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
    QSizeF FViewAreaSize;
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
    TVellGroup* FActiveGroup = nullptr;
    // The groups entered for editing, outermost first.
    QList<TVellGroup*> FGroupChainItems;
    IPageWorkScrollView* FScrollView = nullptr;
    std::unique_ptr<TVellWorkerSnapping> FSnapping;
    bool FIsAllowOverContentBounds = true;
    bool FIsEditLocked = false;
    bool FIsRunMode = false;
    IVellTextInputer* FTextInputer = nullptr;
    // The last keyboard move, kept while further moves of the same
    // selection join it (not owned: the history holds it).
    const TCommandBase* FNudgeCommand = nullptr;
    QList<TVellComponent*> FNudgeSelection;
    QList<TKeyEditStart> FNudgeStart;
    qint64 FNudgeTime = 0;
    TVellWorkerParams FWorkerParams{nullptr};
    std::unique_ptr<TVellPageRunMode> FRunModeState;
    QList<TVellComponent*> FAllMasterChildItems;
    TVellMenuModelPtr FAdjusterComMenu;
    TVellMenuModelPtr FAdjusterPageMenu;
    TVellTopLayer* FTopLayer = nullptr;
    TCurvedLineAdujster* FCurveAdjuster = nullptr;
    QSet<QString> FToldUnreadStatePages;
    QStringList FHeldNotices;
    TPageEvents FEvents;
    TUndoManager FUndoManager;
    TUndoRecorder FRecorder;
    TIncludedPages FIncludedPages;
    // Clipboard helpers (UVellPageWorkerClipboard.cpp).
    QString WithCarriedData(const QString& sheet);
    QString TakeInCarriedData(const QString& sheet);
    void RecordPasted(const QList<TVellComponent*>& coms);
    TVellComponent* FStyleSource = nullptr;
    std::weak_ptr<const void> FStyleSourceLife;
    // Masters made here from pasted sheets, by source project and master ID,
    // so that pasting the same master again reuses the first copy.
    QHash<QString, QString> FCarriedMasters;
    // Masters on the canvas (UVellPageWorkerMasters.cpp).
    // False when the user declines to edit a master other pages use.
    bool ConfirmEditMaster(TVellGroup& group);
    // Writes an edited master instance back into its master page.
    void WriteBackMaster(TVellGroup& group);
    bool FDissolvingMaster = false;
    // The master page each master instance dissolved or made here showed, by
    // instance ID, so that undo and redo bring back the same master page
    // instead of adding one more to the project each time.
    QHash<QString, QString> FMasterPageOfInstance;

    bool CanStartPanning() const;
    void ApplyPanningHitTests(bool panning);
    bool FIsDragging = false;
    bool FPanPressed = false;
    QPointF FPanStartScreen;
    QPointF FPanStartScroll;

    // Link-drag bars (UVellPageWorkerLinkDrag.cpp).
    void CreateLinkDragButtonbars();
    void PlaceLinkDragButtonbars();
    TVellComponent* LinkDragSelCom() const;
    QList<TVellLinkDragButtonBar*> FLinkDragButtonbarList;
    TVellComponent* FSelComForCreateLinkDragButtonbars = nullptr;
    bool FIsDelayDisplayLinkDragBtn = false;
    bool FIsAllLinkItemsHoriLayout = false;
    TVellLinkTargetPageThumbPanel* FLinkTargetPagethumbPanel = nullptr;
};
