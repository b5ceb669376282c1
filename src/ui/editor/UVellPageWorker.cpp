/*
 * Holds the editing canvas for one page: the shell frame, the content with the root group and
 * selection frame, and a set of helpers for session, keys, panning, clipboard and the like, to
 * which many methods hand their work. Layout flows outward from the shell frame: its size sets the
 * bounds of the content, root group and worker, and then the scroll view is told. Edits go through
 * PassGate, which refuses them while editing is locked, puts them in the undo history and then
 * raises the change event. FWorkerStatus is the shared switch that keeps announcements and page
 * marking quiet while a page loads or is cleared.
 */
#include "ui/editor/UVellPageWorker.h"

#include "base/core/Logger.h"
#include "base/options/UAppRuntimeOptions.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellMasterDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellRootGroupPageComponents.h"
#include "platform/widgethost/THostUpdateHold.h"
#include "ui/controls/URootUI.h"
#include "ui/editor/UVellWindowPointerHooks.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UPageAssist.h"
#include "ui/editor/UCanvasClipboard.h"
#include "ui/editor/UEditRefusalWatch.h"
#include "ui/editor/UPageComponentEdits.h"
#include "ui/editor/UPageComponentRelay.h"
#include "ui/editor/UPageKeyEdits.h"
#include "ui/editor/UPagePanning.h"
#include "ui/editor/UPageScrollViewEditing.h"
#include "ui/editor/UPageSession.h"
#include "ui/editor/UCanvasSnapshot.h"
#include "ui/editor/UPageLinkBars.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellShellFrame.h"
#include "ui/editor/UVellTopLayer.h"

#include <QWidget>
#include <sstream>
#include <utility>

namespace {

// Where the page surface sits inside the worker, so that the page's edge
// and what sticks out of it stay reachable.
constexpr float ContentMargin = 20;

void ReportError(const QString& where, const QString& text)
{
    TLogger::GetInstance()->Error(where + ": " + text);
}

// Raw format adds no indentation or line breaks, so the text carries just the node. Serves
// MasterChildrenXml.
QString NodeText(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

} // namespace

// The order matters: the shell frame, content and root group must exist before LayoutFromShell,
// which sizes them. The frame, content and selection frame belong to the control tree; the
// pointers kept here only refer to them.
TVellPageWorker::TVellPageWorker(const TVellProjectParams& projectParams)
    : FProjectParams(projectParams), FUndoManager(this), FRecorder(*this)
{
    SetName(QStringLiteral("PageWorker"));
    FSession = std::make_unique<TPageSession>(*this);
    FLinkBars = std::make_unique<TPageLinkBars>(*this);
    FClipboard = std::make_unique<TCanvasClipboard>(*this);
    FKeyEdits = std::make_unique<TPageKeyEdits>(*this);
    FAssist = std::make_unique<TPageAssist>(*this);
    FPanning = std::make_unique<TPagePanning>(*this);
    FComEdits = std::make_unique<TPageComponentEdits>(*this);
    FScrollViewEditing = std::make_unique<TPageScrollViewEditing>(*this);
    FSnapshot = std::make_unique<TCanvasSnapshot>(*this);
    // An undo changes the page without passing PassGate, so its change event is raised from here.
    FUndoManager.OnUndoHappened = [this](TUndoManager*) { ContentChanged(TPageContentChangedType::CcUndo); };
    FShellFrame = &Add<TVellShellFrame>();
    FShellFrame->SetProjectPlatform(FProjectParams.VellPlatform);
    FShellFrame->OnShellChange = [this](TVellShellFrame*) { LayoutFromShell(); };
    FContent = &Add<TVellPageWorkerContent>();
    FRootGroup = &TVellRootGroup::CreateRootIn(*FContent, this);
    (FComRelay = std::make_unique<TPageComponentRelay>(FEvents))->BindRoot(*FRootGroup);
    FSelectFrame = &FContent->Add<TVellSelectFrame>();
    FSelectFrame->SetWorker(this);
    FSnapping = std::make_unique<TVellWorkerSnapping>(*this);
    FWorkerParams.SetParams(this);
    FShellFrame->ApplyWorkerParams(FWorkerParams);
    FSelection.Reset(FRootGroup);
    // A project without a usable default size, with either side zero or less, starts at 1024 by
    // 768.
    QSize size = ProjectDefaultPageSize(FProjectParams);
    FShellFrame->SetContentSize(size.isEmpty() ? QSizeF(1024, 768) : QSizeF(size));
    LayoutFromShell();
    CreatePageSizeControls();
    // Set once the canvas is built. UpdateSelection announces and EditsPage marks the page only in
    // this state.
    FWorkerStatus = TPageWorkerStatus::WsNormal;
    // A drag or sizing under way asked before it began; refused since, it
    // ends at once rather than make a change no history records.
    FRefusalWatch = std::make_unique<TEditRefusalWatch>([this] { return EditRefusal(); }, FEvents.EditRefusalChanged,
                                                        [this] { FSelectFrame->CancelGesture(); });
}

void TVellPageWorker::updateAssistToolbar()
{
    // Refreshes the assist toolbar as well, since RefreshSelectFrame ends with it.
    RefreshSelectFrame();
    RefreshEditGroupMaskLayer(true);
}

bool TVellPageWorker::AssignComPropValue(const QList<TVellComponent*>& comList, const QString& propName,
                                         const QVariant& value, IUndoValue* undoValue, bool isUpdateComSelection)
{
    // Passed on unchanged; the undo value and selection handling are up to the component edits.
    return FComEdits->AssignComPropValue(comList, propName, value, undoValue, isUpdateComSelection);
}

// Only a page shown in run mode follows links; the editor never fires them.
void TVellPageWorker::LinkTriggered(TVellComponent* com, int linkIndex)
{
    if (com && GetIsPreview())
        FEvents.LinkTriggered.Raise(com, linkIndex);
}

// The run's scroll layers read the window-wide flag as the pointer moves.
void TVellPageWorker::SetStopScrollWhenDrag(bool value)
{
    GetRootUI().Manager().SetStopScrollWhenDrag(value);
}

// The owner is the key of the hook: UnhookWindowPointer must be given the same pointer to remove
// it.
void TVellPageWorker::HookWindowPointer(const void* owner, std::function<void(const QPointF& screen)> onPress,
                                        std::function<void()> onWheel)
{
    TVellWindowPointerHooks::Hook(dynamic_cast<QWidget*>(Host()), owner, std::move(onPress), std::move(onWheel));
}

void TVellPageWorker::UnhookWindowPointer(const void* owner)
{
    TVellWindowPointerHooks::Unhook(owner);
}

void TVellPageWorker::SetZoomFactor(float value)
{
    // Stored before LayoutFromShell runs, because the scroll view sizes its host from the scale
    // during that call. The value is taken as it is; the scroll area clamps it before calling.
    FScaleValue = value;
    SetScale(QPointF(value, value));
    // The frame's outlines and grid lines stay one screen pixel thick.
    FShellFrame->SetPageworkerScale(value);
    LayoutFromShell();
    FLinkBars->ShowLinkDragButtonbars();
}

TVellPageWorker::~TVellPageWorker()
{
    // Set first, so that IsClearingPage answers true to whatever asks during the teardown.
    FWorkerStatus = TPageWorkerStatus::WsDestroy;
    FAssist->SetAssistToolbar(nullptr);
    // What the canvas holds goes back into its page, so that freeing the
    // canvas never loses an edit the page has not heard of.
    try {
        // An exception leaving a destructor would end the program, so it is logged instead and the
        // teardown goes on. The page stays current until this has run.
        FSession->Clear(false, true);
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("TVellPageWorker.Destroy"), QString::fromUtf8(error.what()));
    }
    FSession->SetCurrentPage(nullptr);
    // The root group goes while the worker it asks on its way out is whole.
    RemoveObject(FContent).reset();
}

// ---- The page shown (UPageSession).

void TVellPageWorker::NoticeUser(const QString& text)
{
    FSession->NoticeUser(text);
}

std::optional<QPointF> TVellPageWorker::ClipAreaScrollOf(const TVellComponent* com) const
{
    // Only a component inside the clip area of a running preview has such a scroll; for others the
    // empty result differs from a scroll of zero.
    if (!FRunModeState || !FRunModeState->IsPreview() || !FRunModeState->ComInClipAreaInPreview(com))
        return std::nullopt;
    return FRunModeState->ClipAreaScrollValue();
}

// Sizes here are unscaled. A shell of 1024 by 768 sits at 20, 20 and makes the worker 1064 by 808,
// with the margin on both sides. The content lies inside the shell by its left and top margins.
void TVellPageWorker::LayoutFromShell()
{
    const QSizeF shell = FShellFrame->ShellSize();
    const QSizeF size = FShellFrame->ContentSize();
    // Read before SetBounds replaces it, for the comparison at the end.
    const QSizeF old = FContent->Size();
    FShellFrame->SetBounds(ContentMargin, ContentMargin, shell.width(), shell.height());
    FContent->SetBounds(ContentMargin + FShellFrame->LeftMargin(), ContentMargin + FShellFrame->TopMargin(),
                        size.width(), size.height());
    FRootGroup->SetBounds(0, 0, size.width(), size.height());
    SetSize(QSizeF(shell.width() + 2 * ContentMargin, shell.height() + 2 * ContentMargin));
    PlaceRotateButton();
    RefreshEditGroupMaskLayer(true);
    // Told after the worker has its new size, since the view reads width and height to resize its
    // host.
    if (FScrollView)
        FScrollView->WorkerLayoutChanged();
    // Raised last, so listeners find the layout finished. A zoom alone does not raise it, because
    // the content's unscaled size stays the same.
    if (old != size)
        FEvents.ContentSizeChanged.Raise();
}

// ---- Interfaces.

QRectF TVellPageWorker::GetActualVisualWorkContentRect() const
{
    if (!FScrollView)
        return FContent->LocalRect();
    const QPointF origin = (FScrollView->ScrollValue() - QPointF(ContentMargin, ContentMargin)) / FScaleValue;
    const QSizeF size = FScrollView->ViewportSize() / FScaleValue;
    return QRectF(origin, size);
}

IVellPageDocument* TVellPageWorker::GetPageDocument()
{
    // The worker itself plays the page document, but only while a page is shown; callers must
    // expect null.
    return FCurrentPage ? this : nullptr;
}

TVellScreenOrientation TVellPageWorker::GetScreenOrientation() const
{
    // The page's own document decides; the project's orientation serves when there is no page or
    // it has no document.
    if (FCurrentPage)
        if (TVellPageDocument* document = FCurrentPage->PageDocument())
            return document->ScreenOrientation();
    return FProjectParams.ScreenOrientation;
}

void TVellPageWorker::NotifyPropertiesChange(TVellComponent* com, const QStringList& propNames)
{
    Q_UNUSED(com);
    // Property changes made while a page loads or is cleared are not the user's and are not
    // reported.
    if (FWorkerStatus != TPageWorkerStatus::WsNormal && FWorkerStatus != TPageWorkerStatus::WsPreview)
        return;
    FEvents.PropertiesChanged.Raise(propNames);
    // Limited to a value that came from the inspector with one component selected, as the size
    // rows can follow the modes of a single component only.
    if (FIsValueFromInspector && FSelection.ActiveGroup() && FSelection.ActiveGroup()->SelItems().size() == 1 &&
        (propNames.contains(QLatin1String("IsAutoSize")) || propNames.contains(QLatin1String("SizeLocked"))))
        SizeRowsFollowSizeModes(*FSelection.ActiveGroup()->SelItems().first());
}

bool TVellPageWorker::IsClearingPage() const
{
    // Destroying counts as clearing, so callers need just one test for both.
    return FWorkerStatus == TPageWorkerStatus::WsClearingPage || FWorkerStatus == TPageWorkerStatus::WsDestroy;
}

Fmx::TControl* TVellPageWorker::SelectFrame()
{
    return FSelectFrame;
}

void TVellPageWorker::SelectFrameMouseDownFromCom(Fmx::TMouseButton button, Fmx::TShiftState shift,
                                                  const QPointF& framePoint)
{
    FSelectFrame->MouseDownFromCom(button, shift, framePoint.x(), framePoint.y());
}

// A group that is not being edited passes on the very press that selected
// it; the frame has taken that press already and keeps the selection.
// A plain press on an empty spot starts a rubber band. The band's layer
// learns whether nothing was selected before: a click there, outside an
// edited group, then leaves the group's editing on release.
void TVellPageWorker::WorkerMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF& absolute)
{
    using F = Fmx::TShiftStateFlag;
    // The button flags are removed, leaving keys such as Ctrl or Shift. Anything left means it is
    // no plain press, and the selection is kept.
    const Fmx::TShiftState modifiers = shift & ~Fmx::TShiftState(F::Left | F::Right | F::Middle);
    if (button != Fmx::TMouseButton::Left || modifiers != Fmx::TShiftState() || !FSelection.ActiveGroup() ||
        FSelectFrame->IsDragging())
        return;
    auto* layer = static_cast<TVellTopLayer*>(TopLayer());
    // Must be asked before SelNone, which empties the selection and would make the answer true for
    // any press.
    layer->SetIsCanEndEditGroupWhenMouseUp(FSelection.ActiveGroup()->SelItems().isEmpty());
    FSelection.ActiveGroup()->SelNone(true);
    // In preview the press still deselects, but no rubber band begins.
    if (GetIsPreview())
        return;
    // The layer's visibility is also how the scroll area learns that a band has begun after a
    // press on its grey margin.
    ShowTopLayer();
    const QPointF point = layer->AbsoluteToLocal(absolute);
    layer->MouseDown(button, shift, point.x(), point.y());
}

void TVellPageWorker::RefreshSelectFrame()
{
    // The root group is made before the selection frame, so a call during construction may find no
    // frame yet.
    if (FSelectFrame)
        FSelectFrame->Refresh();
    FAssist->RefreshAssistToolbar();
}

// The canvas's own marks are brought up to date before the selection is announced, so listeners
// see them in step with it. Outside the normal state nothing is announced, which keeps loading and
// preview silent.
void TVellPageWorker::UpdateSelection()
{
    RefreshSelectFrame();
    RefreshEditGroupMaskLayer(true);
    SyncCurveAdjuster();
    FLinkBars->HideLinkTargetPagePanel();
    FLinkBars->CreateLinkDragButtonbars();
    if (FWorkerStatus == TPageWorkerStatus::WsNormal)
        FSelection.Announce();
}

QString TVellPageWorker::MasterChildrenXml(const QString& masterID)
{
    // Each step may come out null: no page, another kind of document, an unknown master or a
    // master without content. Any of them ends in an empty string.
    auto* document = FCurrentPage ? dynamic_cast<TVellAbstractDocument*>(FCurrentPage->Document()) : nullptr;
    TVellMasterPage* master = document ? document->FindMasterByID(masterID) : nullptr;
    TVellMasterDocument* content = master ? master->MasterDocument() : nullptr;
    if (!content)
        return QString();
    // Asking a missing node for a child gives another empty node, so the chain needs a single test
    // at its end.
    pugi::xml_node children = content->ControlsData().child("control").child("groupChildrenDescriptors");
    return children ? NodeText(children) : QString();
}

bool TVellPageWorker::IncludePageContent(const QString& pageID, pugi::xml_node control)
{
    // The included page is told whether the current page is still loading, as opposed to being
    // edited.
    return FIncludedPages.Include(FCurrentPage, FWorkerStatus == TPageWorkerStatus::WsLoadingPage, pageID, control);
}

// Only raises the change: what marks the page is its history (RecordEdit)
// and the changes no history takes back (NoteUnrecordedChange).
void TVellPageWorker::ContentChanged(TPageContentChangedType type)
{
    FEvents.ContentChanged.Raise(type);
}

// ---- The one edit entry.

bool TVellPageWorker::ApplyEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType> change)
{
    // For an edit not yet made: PassGate carries it out and needs a current page for that.
    return PassGate(std::move(command), false, change, nullptr);
}

bool TVellPageWorker::RecordEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType> change,
                                 const TCommandBase* replacing)
{
    // For an edit already visible on the canvas, such as a finished drag: it is put in the history
    // without being run again. A refusal therefore drops the step but does not take the change
    // back.
    return PassGate(std::move(command), true, change, replacing);
}

// The shared path of ApplyEdit and RecordEdit. It returns true only once the history holds the
// step; on false no change event is raised.
bool TVellPageWorker::PassGate(std::unique_ptr<TCommandBase> command, bool applied,
                               std::optional<TPageContentChangedType> change, const TCommandBase* replacing)
{
    // Asked before anything changes. A gesture that made its edit live
    // asked before it began; asked again here, its step is dropped rather
    // than recorded.
    if (!command || IsEditLocked() || (!applied && !FCurrentPage))
        return false;
    if (!applied) {
        // Bound first, since running the command needs the worker it acts on.
        command->BindWorker(this);
        command->UnExecute();
    }
    if (replacing) {
        // Swaps an earlier step for this one, so that both are undone together. If that fails the
        // method stops before the page is marked or anyone is told.
        if (!ReplaceStep(FUndoManager, replacing, command))
            return false;
    } else {
        AddStep(FUndoManager, command);
    }
    // Comes after the step is in, because it reads whether the history stands at its saved state,
    // and before ContentChanged, so listeners find the page's mark up to date.
    FollowHistory();
    // Without a change type the step is recorded silently, for callers that raise the event
    // themselves or need none.
    if (change)
        ContentChanged(*change);
    return true;
}

bool TVellPageWorker::EditsPage() const
{
    // Run mode, preview, loading, clearing and the freeze option each rule out marking the page as
    // edited. This guards the mark alone; PassGate asks IsEditLocked for permission.
    return FCurrentPage && !FIsRunMode && FWorkerStatus == TPageWorkerStatus::WsNormal && !GetIsPreview() &&
           !TAppRuntimeOptions::IsTrue(RuntimeOptionFreezedWorker);
}

// For changes that no undo step covers: the history cannot tell that the page differs from its
// saved state, so the document is told directly.
void TVellPageWorker::NoteUnrecordedChange()
{
    if (EditsPage())
        TVellAbstractDocument::KeepEditWithoutStep(FCurrentPage);
}

void TVellPageWorker::FollowHistory()
{
    const TUndoPage* history = FUndoManager.CurrentPage();
    // Passes on whether the history is at its saved state rather than just marking an edit, so a
    // page undone back to that point can count as unchanged again. Without a history for the page
    // nothing happens.
    if (EditsPage() && history)
        TVellAbstractDocument::FollowHistory(FCurrentPage, history->IsAtSavedState());
}
