#include "ui/editor/UVellPageWorker.h"

#include "base/core/Logger.h"
#include "base/utils/UAlertService.h"
#include "base/options/UAppRuntimeOptions.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/history/TPageHistories.h"
#include "model/document/UVellMasterDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellRootGroupPageComponents.h"
#include "platform/widgethost/THostUpdateHold.h"
#include "platform/rtl/TMessageManager.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellPageWorkerCopyHelper.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UPageAssist.h"
#include "ui/editor/UCanvasClipboard.h"
#include "ui/editor/UPageComponentEdits.h"
#include "ui/editor/UPageKeyEdits.h"
#include "ui/editor/UPagePanning.h"
#include "ui/editor/UPageScrollViewEditing.h"
#include "ui/editor/UCanvasSnapshot.h"
#include "ui/editor/UPageLinkBars.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellShellFrame.h"
#include "ui/editor/UVellStoredControls.h"
#include "ui/editor/UVellTopLayer.h"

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

bool HasUnreadStates(const TVellComponent& com)
{
    if (com.HasUnreadStates())
        return true;
    // A group's members are among its child controls. Most components have
    // none, and asking those whether they are a group costs more than the
    // rest of the walk.
    if (com.ChildrenCount() == 0)
        return false;
    if (const auto* group = dynamic_cast<const TVellGroup*>(&com))
        for (const TVellComponent* child : group->Items())
            if (HasUnreadStates(*child))
                return true;
    return false;
}

QString NodeText(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

} // namespace

TVellPageWorker::TVellPageWorker(const TVellProjectParams& projectParams)
    : FProjectParams(projectParams), FUndoManager(this), FRecorder(*this)
{
    SetName(QStringLiteral("PageWorker"));
    FLinkBars = std::make_unique<TPageLinkBars>(*this);
    FClipboard = std::make_unique<TCanvasClipboard>(*this);
    FKeyEdits = std::make_unique<TPageKeyEdits>(*this);
    FAssist = std::make_unique<TPageAssist>(*this);
    FPanning = std::make_unique<TPagePanning>(*this);
    FComEdits = std::make_unique<TPageComponentEdits>(*this);
    FScrollViewEditing = std::make_unique<TPageScrollViewEditing>(*this);
    FSnapshot = std::make_unique<TCanvasSnapshot>(*this);
    FUndoManager.OnUndoHappened = [this](TUndoManager*) { ContentChanged(TPageContentChangedType::CcUndo); };
    FShellFrame = &Add<TVellShellFrame>();
    FShellFrame->SetProjectPlatform(FProjectParams.VellPlatform);
    FShellFrame->OnShellChange = [this](TVellShellFrame*) { LayoutFromShell(); };
    FContent = &Add<TVellPageWorkerContent>();
    FRootGroup = &TVellRootGroup::CreateRootIn(*FContent, this);
    FSelectFrame = &FContent->Add<TVellSelectFrame>();
    FSelectFrame->SetWorker(this);
    FSnapping = std::make_unique<TVellWorkerSnapping>(*this);
    FWorkerParams.SetParams(this);
    FActiveGroup = FRootGroup;
    QSize size = ProjectDefaultPageSize(FProjectParams);
    FShellFrame->SetContentSize(size.isEmpty() ? QSizeF(1024, 768) : QSizeF(size));
    LayoutFromShell();
    CreatePageSizeControls();
    FWorkerStatus = TPageWorkerStatus::WsNormal;
}

void TVellPageWorker::updateAssistToolbar()
{
    RefreshSelectFrame();
    RefreshEditGroupMaskLayer(true);
}

bool TVellPageWorker::AssignComPropValue(const QList<TVellComponent*>& comList, const QString& propName,
                                         const QVariant& value, IUndoValue* undoValue, bool isUpdateComSelection)
{
    return FComEdits->AssignComPropValue(comList, propName, value, undoValue, isUpdateComSelection);
}

// Only a page shown in run mode follows links; the editor never fires them.
void TVellPageWorker::LinkTriggered(TVellComponent* com, int linkIndex)
{
    if (com && GetIsPreview())
        FEvents.LinkTriggered.Raise(com, linkIndex);
}

void TVellPageWorker::SetZoomFactor(float value)
{
    FScaleValue = value;
    SetScale(QPointF(value, value));
    LayoutFromShell();
    FLinkBars->ShowLinkDragButtonbars();
}

TVellPageWorker::~TVellPageWorker()
{
    FWorkerStatus = TPageWorkerStatus::WsDestroy;
    FAssist->SetAssistToolbar(nullptr);
    // What the canvas holds goes back into its page, so that freeing the
    // canvas never loses an edit the page has not heard of.
    try {
        Clear(false, true);
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("TVellPageWorker.Destroy"), QString::fromUtf8(error.what()));
    }
    SetCurrentPage(nullptr);
    // The root group goes while the worker it asks on its way out is whole.
    RemoveObject(FContent).reset();
}

// ---- Loading.

bool TVellPageWorker::LoadPage(TVellPage* page, bool delayFreeCom, bool needSave)
{
    try {
        DoLoad(page, delayFreeCom, needSave);
    } catch (const std::exception&) {
        if (OnError)
            OnError(this, QStringLiteral("ErrLoadPage"));
        return false;
    }
    return page;
}

void TVellPageWorker::DoLoad(TVellPage* page, bool delayFreeCom, bool needSave)
{
    // The canvas shows the page once it is built, with one update.
    Fmx::THostUpdateHold held(*this);
    if (FCurrentPage && FScrollView)
        FCurrentPage->SetLastPagePosition(FScrollView->ScrollValue());
    FEvents.BeforePageLoad.Raise(page);
    FWorkerStatus = TPageWorkerStatus::WsChangePage;
    EndEditAllGroup();
    FWorkerStatus = TPageWorkerStatus::WsNormal;
    Clear(delayFreeCom, needSave);
    if (!page) {
        FUndoManager.UseHistories(nullptr);
        return;
    }

    FWorkerStatus = TPageWorkerStatus::WsLoadingPage;
    FIncludedPages.BeginLoad();
    try {
        // Loads the content first: a page in the worker is kept loaded.
        TVellPageDocument* document = page->PageDocument();
        SetCurrentPage(page);
        FIsLoaded = true;
        if (!document)
            throw EKarvexError(QStringLiteral("The page has no content document."));
        FShellFrame->DefaultScreenOrientation = FProjectParams.ScreenOrientation;
        FShellFrame->ProjectDefaultPageSize = ProjectDefaultPageSize(FProjectParams);
        FShellFrame->SetCurrentPage(page);
        SizeFromPageDocument();
        BuildComponents(*document);
        FillMissingPageValues(*document);
        // Members copied from masters may point at components of the
        // master page that this page does not have.
        const QList<TVellComponent*> members = std::exchange(FAllMasterChildItems, {});
        if (!members.isEmpty())
            ClearInvalidInteractiveTarget(members);
    } catch (const std::exception& error) {
        FAllMasterChildItems.clear();
        FailLoad(QString::fromUtf8(error.what()));
    }
    // A notice waits for the user: the page shows behind it.
    held.Release();
    TellUnreadStates(*page);
    TellHeldNotices(*page);
    // What the page's handlers place shows with one more update.
    const Fmx::THostUpdateHold placing(*this);
    if (auto* project = dynamic_cast<TVellAbstractDocument*>(page->Document()))
        FUndoManager.UseHistories(&TPageHistories::Of(*project));
    FUndoManager.SetPageID(page->ID());
    FEvents.PageLoaded.Raise(page);
    RestoreScrollPosition();
    SetVisible(true);
    FWorkerStatus = TPageWorkerStatus::WsNormal;
}

void TVellPageWorker::FailLoad(const QString& reason)
{
    SetVisible(false);
    FHeldNotices.clear();
    ReportError(QStringLiteral("TVellPageWorker.Load"), reason);
    FWorkerStatus = TPageWorkerStatus::WsNormal;
    // What was built so far goes; the page document keeps what it stored.
    Clear(false, false);
    SetCurrentPage(nullptr);
    throw EWorkerLoadPageException(QStringLiteral("Parse page XML data error!"));
}

void TVellPageWorker::BuildComponents(TVellPageDocument& document)
{
    pugi::xml_node controls = document.ControlsData();
    if (!controls)
        return;
    TVellStoredControls stored(controls);
    TVellRootGroupPageComponents(*FRootGroup).CreateComsFromCountedControls(stored.BuildFrom(), stored.GroupLevels());
    stored.KeepRenumbering();
}

// Once per page: each later open would say the same again.
void TVellPageWorker::TellUnreadStates(const TVellPage& page)
{
    if (FToldUnreadStatePages.contains(page.ID()) ||
        std::none_of(FRootGroup->Items().begin(), FRootGroup->Items().end(),
                     [](const TVellComponent* com) { return HasUnreadStates(*com); }))
        return;
    FToldUnreadStatePages.insert(page.ID());
    TAlertMessageRequest request;
    request.Buttons = TDialogButtonTypes{TDialogButtonType::BtOk};
    request.Text = QString(MessageText(TVellMessageID::msgPageUnreadStatesKept)).replace(QStringLiteral("%s"), page.Title());
    AlertService().ShowMessage(request);
}

void TVellPageWorker::NoticeUser(const QString& text)
{
    if (FWorkerStatus == TPageWorkerStatus::WsLoadingPage) {
        FHeldNotices.append(text);
        return;
    }
    if (OnError)
        OnError(this, text);
}

void TVellPageWorker::TellHeldNotices(const TVellPage& page)
{
    const QStringList notices = std::exchange(FHeldNotices, {});
    if (notices.isEmpty() || !OnError)
        return;
    OnError(this, QStringLiteral("Page \"%1\": %2").arg(page.Title(), notices.join(QLatin1Char('\n'))));
}

void TVellPageWorker::FillMissingPageValues(TVellPageDocument& document)
{
    if (document.DefaultPageSize().isEmpty())
        document.SetDefaultPageSize(ProjectDefaultPageSize(FProjectParams));
    if (document.PageSize().isEmpty())
        document.SetPageSize(FContent->Size().toSize());
    if (document.MobilePageRatio() == 0)
        document.SetMobilePageRatio(FProjectParams.PageRatio);
}

void TVellPageWorker::LayoutFromShell()
{
    const QSizeF shell = FShellFrame->ShellSize();
    const QSizeF size = FShellFrame->ContentSize();
    const QSizeF old = FContent->Size();
    FShellFrame->SetBounds(ContentMargin, ContentMargin, shell.width(), shell.height());
    FContent->SetBounds(ContentMargin + FShellFrame->LeftMargin(), ContentMargin + FShellFrame->TopMargin(),
                        size.width(), size.height());
    FRootGroup->SetBounds(0, 0, size.width(), size.height());
    SetSize(QSizeF(shell.width() + 2 * ContentMargin, shell.height() + 2 * ContentMargin));
    PlaceRotateButton();
    RefreshEditGroupMaskLayer(true);
    if (FScrollView)
        FScrollView->WorkerLayoutChanged();
    if (old != size)
        FEvents.ContentSizeChanged.Raise();
}

void TVellPageWorker::RestoreScrollPosition()
{
    if (!FScrollView || !FCurrentPage)
        return;
    FScrollView->WorkerLayoutChanged();
    const QPointF stored = FCurrentPage->LastPagePosition();
    if (FScrollView->ScrollValue() == stored)
        return;
    FScrollView->SetScrollValue(stored);
    FEvents.ContentSizeChanged.Raise();
}

void TVellPageWorker::SetCurrentPage(TVellPage* page)
{
    if (FCurrentPage == page)
        return;
    if (FCurrentPage) {
        FCurrentPage->Observable().UnRegObserver(this);
        if (FCurrentPage->IsLoaded())
            FCurrentPage->SetIsLoadToWorker(false);
    }
    FCurrentPage = page;
    if (FCurrentPage) {
        FCurrentPage->Observable().RegObserver(this);
        if (FCurrentPage->IsLoaded())
            FCurrentPage->SetIsLoadToWorker(true);
    }
}

void TVellPageWorker::DoObserverNotify(Rtl::TMessage& message)
{
    auto* release = dynamic_cast<TVellNodeReleaseMessage*>(&message);
    if (!release || !FCurrentPage || release->Node() != FCurrentPage)
        return;
    // The page is dying: its components must not be written into it, and
    // nothing may escape into the page's destructor.
    FCurrentPage = nullptr;
    try {
        ClearComponents(false, false);
    } catch (const std::exception&) {
        // Reported by ClearComponents.
    }
}

// ---- Clearing and saving.

void TVellPageWorker::Clear(bool delayFreeCom, bool needSave)
{
    if (!FCurrentPage)
        return;
    ClearComponents(delayFreeCom, needSave);
    SetCurrentPage(nullptr);
}

void TVellPageWorker::ClearComponents(bool delayFreeCom, bool needSave)
{
    const TPageWorkerStatus before = FWorkerStatus;
    FWorkerStatus = TPageWorkerStatus::WsClearingPage;
    try {
        Rtl::TMessageManager::DefaultManager().SendMessage(this, TClearPageWorkerMessage());
        if (needSave)
            SavePageComsData(true);
        FSelectFrame->Reset();
        FLinkBars->RemoveLinkDragButtonbars();
        // Nothing may point into the components while they go.
        FGroupChainItems.clear();
        FAllMasterChildItems.clear();
        FActiveGroup = FRootGroup;
        RefreshEditGroupMaskLayer(false);
        FRootGroup->DestroyDelayedFreeComs();
        FRootGroup->DeleteAllComs(delayFreeCom, false);
        CopyHelper().ResetCounter();
        FShellFrame->SetCurrentPage(nullptr);
    } catch (const std::exception& error) {
        FWorkerStatus = before == TPageWorkerStatus::WsDestroy ? before : TPageWorkerStatus::WsNormal;
        ReportError(QStringLiteral("TVellPageWorker.Clear"), QString::fromUtf8(error.what()));
        throw;
    }
    FWorkerStatus = before == TPageWorkerStatus::WsDestroy ? before : TPageWorkerStatus::WsNormal;
}

void TVellPageWorker::SavePageComsData(bool endGroupEdit)
{
    if (!FCurrentPage)
        return;
    if (endGroupEdit)
        EndEditAllGroup();
    TVellPageDocument* document = FCurrentPage->PageDocument();
    FCurrentPage->BeforeUpdateData();
    try {
        // The document swaps its components in only once all wrote
        // themselves, so a failing component leaves the stored page whole.
        document->WriteComponents(TVellRootGroupPageComponents(*FRootGroup));
    } catch (...) {
        FCurrentPage->AfterUpdateData();
        throw;
    }
    FCurrentPage->AfterUpdateData();
}

// ---- Components by group ID path.

TVellComponent* TVellPageWorker::GetComByGroupIDPath(const QString& groupIDPath, const QString& comID,
                                                     bool createIfNotExist)
{
    if (groupIDPath.isEmpty() && comID.isEmpty())
        return FRootGroup;
    if (groupIDPath.isEmpty())
        return FRootGroup->GetComByID(comID, true);
    TVellComponent* found = FRootGroup;
    for (const QString& id : groupIDPath.split(',', Qt::SkipEmptyParts)) {
        auto* group = AsVellGroup(found);
        found = group ? group->GetComByID(id, false) : nullptr;
        if (!found)
            break;
    }
    if (!found && createIfNotExist) {
        std::unique_ptr<TVellComponent> made = ComFactory().CreateComponent(
            QStringLiteral("__group__"), FActiveGroup, FActiveGroup->PageLayer(), FActiveGroup->Items().size());
        found = made.get();
        FActiveGroup->InsertItem(FActiveGroup->Items().size(), std::move(made));
    }
    if (found && !comID.isEmpty()) {
        auto* group = AsVellGroup(found);
        return group ? group->GetComByID(comID, false) : nullptr;
    }
    return found;
}

void TVellPageWorker::CreateComInSpecifiedGroup(const QString& groupIDPath, const QString& comXml,
                                                QList<TVellComponent*>* comList)
{
    if (comXml.isEmpty())
        return;
    auto* group = AsVellGroup(GetComByGroupIDPath(groupIDPath, QString(), true));
    if (!group)
        return;
    QList<TVellComponent*> made;
    group->CreateComItemsByXMLStr(comXml, made, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    if (comList)
        comList->append(made);
}

void TVellPageWorker::SelComsInSpecifiedGroup(const QString& groupIDPath, const QString& comIDs)
{
    auto* group = AsVellGroup(GetComByGroupIDPath(groupIDPath, QString(), false));
    if (!group)
        return;
    if (group != FRootGroup && !group->IsEditing())
        EditGroup(group, true, nullptr);
    QList<TVellComponent*> found;
    for (const QString& id : comIDs.split(',', Qt::SkipEmptyParts))
        if (TVellComponent* com = group->GetComByID(id, false))
            found << com;
    if (found.isEmpty())
        return;
    group->SelNone(false);
    for (TVellComponent* com : found)
        group->AddComToSelItems(com);
    group->SelCurrentItems();
    UpdateSelection();
    group->NotificationComsSelecteChanged();
    Repaint();
}

void TVellPageWorker::SelNoneInSpecifiedGroup(const QString& groupIDPath)
{
    if (auto* group = AsVellGroup(GetComByGroupIDPath(groupIDPath, QString(), false)))
        group->SelNone(true);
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
    return FCurrentPage ? this : nullptr;
}

TVellScreenOrientation TVellPageWorker::GetScreenOrientation() const
{
    if (FCurrentPage)
        if (TVellPageDocument* document = FCurrentPage->PageDocument())
            return document->ScreenOrientation();
    return FProjectParams.ScreenOrientation;
}

void TVellPageWorker::NotifyPropertiesChange(TVellComponent* com, const QStringList& propNames)
{
    Q_UNUSED(com);
    if (FWorkerStatus != TPageWorkerStatus::WsNormal && FWorkerStatus != TPageWorkerStatus::WsPreview)
        return;
    FEvents.PropertiesChanged.Raise(propNames);
    if (FIsValueFromInspector && FActiveGroup && FActiveGroup->SelItems().size() == 1 &&
        (propNames.contains(QLatin1String("IsAutoSize")) || propNames.contains(QLatin1String("SizeLocked"))))
        SizeRowsFollowSizeModes(*FActiveGroup->SelItems().first());
}

bool TVellPageWorker::IsClearingPage() const
{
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
    const Fmx::TShiftState modifiers = shift & ~Fmx::TShiftState(F::Left | F::Right | F::Middle);
    if (button != Fmx::TMouseButton::Left || modifiers != Fmx::TShiftState() || !FActiveGroup ||
        FSelectFrame->IsDragging())
        return;
    auto* layer = static_cast<TVellTopLayer*>(TopLayer());
    layer->SetIsCanEndEditGroupWhenMouseUp(FActiveGroup->SelItems().isEmpty());
    FActiveGroup->SelNone(true);
    if (GetIsPreview())
        return;
    ShowTopLayer();
    const QPointF point = layer->AbsoluteToLocal(absolute);
    layer->MouseDown(button, shift, point.x(), point.y());
}

void TVellPageWorker::RefreshSelectFrame()
{
    if (FSelectFrame)
        FSelectFrame->Refresh();
    FAssist->RefreshAssistToolbar();
}

void TVellPageWorker::UpdateSelection()
{
    RefreshSelectFrame();
    RefreshEditGroupMaskLayer(true);
    SyncCurveAdjuster();
    FLinkBars->CreateLinkDragButtonbars();
    if (FWorkerStatus != TPageWorkerStatus::WsNormal)
        return;
    const QList<TVellComponent*>& selection = FActiveGroup->SelItems();
    FEvents.SelectionChanged.Raise(selection.isEmpty() ? nullptr : &selection);
}

QString TVellPageWorker::MasterChildrenXml(const QString& masterID)
{
    auto* document = FCurrentPage ? dynamic_cast<TVellAbstractDocument*>(FCurrentPage->Document()) : nullptr;
    TVellMasterPage* master = document ? document->FindMasterByID(masterID) : nullptr;
    TVellMasterDocument* content = master ? master->MasterDocument() : nullptr;
    if (!content)
        return QString();
    pugi::xml_node children = content->ControlsData().child("control").child("groupChildrenDescriptors");
    return children ? NodeText(children) : QString();
}

bool TVellPageWorker::IncludePageContent(const QString& pageID, pugi::xml_node control)
{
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
    return PassGate(std::move(command), false, change, nullptr);
}

bool TVellPageWorker::RecordEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType> change,
                                 const TCommandBase* replacing)
{
    return PassGate(std::move(command), true, change, replacing);
}

bool TVellPageWorker::PassGate(std::unique_ptr<TCommandBase> command, bool applied,
                               std::optional<TPageContentChangedType> change, const TCommandBase* replacing)
{
    // Asked before anything changes. A gesture that made its edit live
    // asked before it began; asked again here, its step is dropped rather
    // than recorded.
    if (!command || IsEditLocked() || (!applied && !FCurrentPage))
        return false;
    if (!applied) {
        command->BindWorker(this);
        command->UnExecute();
    }
    if (replacing) {
        if (!ReplaceStep(FUndoManager, replacing, command))
            return false;
    } else {
        AddStep(FUndoManager, command);
    }
    FollowHistory();
    if (change)
        ContentChanged(*change);
    return true;
}

bool TVellPageWorker::EditsPage() const
{
    return FCurrentPage && !FIsRunMode && FWorkerStatus == TPageWorkerStatus::WsNormal && !GetIsPreview() &&
           !TAppRuntimeOptions::IsTrue(RuntimeOptionFreezedWorker);
}

void TVellPageWorker::NoteUnrecordedChange()
{
    if (EditsPage())
        TVellAbstractDocument::KeepEditWithoutStep(FCurrentPage);
}

void TVellPageWorker::FollowHistory()
{
    const TUndoPage* history = FUndoManager.CurrentPage();
    if (EditsPage() && history)
        TVellAbstractDocument::FollowHistory(FCurrentPage, history->IsAtSavedState());
}
