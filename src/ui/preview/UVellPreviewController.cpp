#include "ui/preview/UVellPreviewController.h"

#include "ui/controls/UToast.h"
#include "base/options/UOptionSectionsEditor.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellShellFrame.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "model/interactions/UVellLinksData.h"
#include "ui/preview/UPageView.h"
#include "ui/preview/UPopupClickWatch.h"

#include <QColor>
#include <QPainter>

#include <utility>

std::optional<TPreviewLink> TPreviewLink::OfComponent(const TVellComponent& com, int linkIndex)
{
    const auto* links = dynamic_cast<const TVellLinks*>(com.Links());
    const TVellLink* link = links ? links->Link(linkIndex) : nullptr;
    if (!link)
        return std::nullopt;
    // The transition is the set's: every link of a component plays the same.
    return TPreviewLink{link->TargetPageID(), links->Animate(), links->AnimateDuration(), links->AnimateAutoDelay()};
}

TVellPreviewController::TVellPreviewController(const TPreviewData& options)
    : FOptions(options), FStandIn(options), FOverlays(options),
      FHistory([](const TVellPage* page) { return page ? page->ID() : QString(); })
{
    FOverlays.IsSuspended = [this] { return IsChangingPage(); };
    ShowToast = [](const QString& text) { TToast::ShowToast(text); };
    ShowAlert = [](const QString& text) { TAlert::Ok(text); };
}

TVellPreviewController::~TVellPreviewController()
{
    // A run cut short (the window closes) still gives the page back.
    if (FIsStarted)
        FinishStop();
}

std::function<void()> TVellPreviewController::Guarded(std::function<void()> fn)
{
    return [life = LifeToken(), fn = std::move(fn)] {
        if (!life.expired())
            fn();
    };
}

void TVellPreviewController::SetPageWorker(TVellPageWorker* worker)
{
    FPageWorker = worker;
    FLinkTriggered.Reset();
    if (!worker)
        return;
    FLinkTriggered = worker->Events().LinkTriggered.Subscribe([this](TVellComponent* com, int linkIndex) {
        if (const auto link = TPreviewLink::OfComponent(*com, linkIndex))
            TriggerLink(*link);
    });
    FOldPage = worker->CurrentPage();
    FOldPageWorkerScale = FPageworkContainer ? FPageworkContainer->ScrollArea()->ScaleValue() : worker->GetScaleValue();
    FOldScrollValue = FPageworkContainer ? FPageworkContainer->ScrollArea()->ScrollValue() : QPointF();
    if (TVellShellFrame* shell = worker->ShellFrame()) {
        FOldShellOS = shell->ShellOS();
        FOldShellDrawMode = shell->ShellDrawModel();
    }
    FOldDisplayLinkArea = worker->WorkerParams().IsDisplayLinkArea();
    FOldDisplayLinkAreaWhenHover = worker->WorkerParams().IsDisplayLinkAreaWhenHover();
}

TVellPage* TVellPreviewController::CurrentPage() const
{
    return FPageWorker ? FPageWorker->CurrentPage() : nullptr;
}

bool TVellPreviewController::IsChangingPage() const
{
    return FIsLoading || (FPageView && FPageView->Visible());
}

void TVellPreviewController::Start(int delayMs)
{
    if (FIsStarted || !FPageWorker || !CurrentPage())
        return;
    if (OnStartPreviewvBefore)
        OnStartPreviewvBefore(this);
    FIsTerminate = false;
    // What the editor holds goes into the page first: pages the run comes
    // back to, and the editor's page after the run, are loaded from their
    // documents, and run mode never writes them.
    FPageWorker->Session().SavePageComsData(true);
    if (FDocument)
        FOldMobilePreviewShellOS = FDocument->PreviewParam().ShellOS();
    HookZoomChange();
    TVellPageRunMode& runMode = FPageWorker->RunModeState();
    runMode.SetIsPreview(true);
    runMode.SetAutoStartOnLoad(false);
    FIsStarted = true;
    FIsLoading = true;
    FOverlays.Attach(FPageWorker, FPageworkContainer ? FPageworkContainer->ScrollArea() : nullptr);
    if (FPageworkContainer)
        FPopupClicks = std::make_unique<TPopupClickWatch>(*FPageWorker, *FPageworkContainer);
    // The page on the canvas is the editor's own: it runs as it stands.
    runMode.RunShownPage(Guarded([this] { AfterStart(); }), delayMs);
    FOverlays.PageShown();
    ApplyRunConfig();
    IPreviewControlPanel& panel = FLeftPanel ? *FLeftPanel : FStandIn;
    panel.SelectPage(CurrentPage());
    RefreshPageRemark(true);
}

void TVellPreviewController::AfterStart()
{
    if (!FIsStarted || FIsTerminate)
        return;
    FIsLoading = false;
    StartOnLoadInteractions();
}

void TVellPreviewController::ApplyRunConfig()
{
    if (!FPageWorker)
        return;
    const IPreviewControlPanel& panel = FLeftPanel ? *FLeftPanel : FStandIn;
    FPageWorker->WorkerParams().SetIsDisplayLinkArea(panel.IsShowLinkHotArea());
    FPageWorker->WorkerParams().SetIsDisplayLinkAreaWhenHover(panel.IsShowLinkHotAreaWihthHover());
    // Every component of the page lights its link area under the mouse or not.
    if (TVellRootGroup* root = FPageWorker->RootGroup())
        root->SetIsShowLinkAreaWhenHover(panel.IsShowLinkHotAreaWihthHover());
    FPageWorker->WorkerParams().SetIsDisplayCommentComs(panel.IsShowCommentComs());
    FOverlays.ApplyOptions();
    const TVellPlatform platform = FPageWorker->ProjectParams().VellPlatform;
    if (TVellShellFrame* shell = FPageWorker->ShellFrame()) {
        if (platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad)
            shell->SetShellOS(panel.ShellOS());
        shell->SetShellDrawModel(panel.ShellDrawMode());
    }
    if (FPageworkContainer) {
        FPageworkContainer->SetViewBackground(QColor::fromRgba(FOptions.PreviewBackgroundColor));
        FPageworkContainer->ScrollArea()->SetScaleValue(panel.ZoomScale());
    } else {
        FPageWorker->SetZoomFactor(panel.ZoomScale());
    }
    LayoutPage();
}

void TVellPreviewController::ApplyPanelZoom(float scale)
{
    if (!FIsStarted || FIsTerminate || !FPageWorker || scale <= 0)
        return;
    if (FPageworkContainer)
        FPageworkContainer->ScrollArea()->SetScaleValue(scale);
    else
        FPageWorker->SetZoomFactor(scale);
    LayoutPage();
}

void TVellPreviewController::LayoutPage()
{
    if (!FIsStarted || FIsTerminate || !FPageworkContainer)
        return;
    // The scroll area centres the page in what is left of it.
    const int left = FLeftPanel ? FLeftPanel->CoveredLeft() : 0;
    const int right = FPageRemark ? FPageRemark->CoveredRight() : 0;
    FPageworkContainer->SetViewPadding(left, right);
}

// The wheel may zoom the page while it runs: the panel's zoom box follows
// and the page is centred again. The editor's own handler (its zoom box)
// hears nothing of the run's zoom.
void TVellPreviewController::HookZoomChange()
{
    if (!FPageworkContainer || FZoomHooked)
        return;
    TVellPageWorkScrollArea* area = FPageworkContainer->ScrollArea();
    FOldPageworkerZoomChange = area->OnZoomChange;
    FZoomHooked = true;
    area->OnZoomChange = [this](float oldScale, float newScale) {
        if (oldScale == newScale)
            return;
        LayoutPage();
        IPreviewControlPanel& panel = FLeftPanel ? *FLeftPanel : FStandIn;
        panel.SetZoomValue(newScale);
    };
}

void TVellPreviewController::RefreshPageRemark(bool initial)
{
    TVellPage* page = CurrentPage();
    if (!FPageRemark || !page || !page->PageDocument())
        return;
    FPageRemark->PageChanged(page->PageDocument()->Remark(), initial);
    LayoutPage();
}

// The device chosen in the panel of a phone or tablet project is the
// project's choice from now on, as the panel showed it at the start.
void TVellPreviewController::StoreShellChoice()
{
    if (!FLeftPanel || !FDocument || !FPageWorker)
        return;
    const TVellPlatform platform = FPageWorker->ProjectParams().VellPlatform;
    if (platform != TVellPlatform::MtMobile && platform != TVellPlatform::MtPad)
        return;
    if (FLeftPanel->ShellOS() != FOldMobilePreviewShellOS)
        FDocument->PreviewParam().SetShellOS(FLeftPanel->ShellOS());
}

void TVellPreviewController::StartOnLoadInteractions()
{
    if (FPageWorker && !FIsTerminate)
        FPageWorker->StartOnLoadInteraction(nullptr);
}

bool TVellPreviewController::KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Home: doNavigate(TNavigateType::stHome); return true;
    case Qt::Key_Left: doNavigate(TNavigateType::stBack); return true;
    case Qt::Key_Right: doNavigate(TNavigateType::stForward); return true;
    case Qt::Key_Return: case Qt::Key_Enter: doNavigate(TNavigateType::stPlayback); return true;
    case Qt::Key_C: CopyAllText(); return true;
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
        return FOverlays.ScrollClipAreaByKey(key);
    default: return false;
    }
}

void TVellPreviewController::SetIsFullScreen(bool value)
{
    if (FNavigateBar)
        FNavigateBar->SetIsFullScreen(value);
    else
        FStandIn.SetIsFullScreen(value);
}

void TVellPreviewController::doNavigate(TNavigateType type)
{
    // Refused before the lists change, so that a dropped step leaves no trace.
    if (!FIsStarted || FIsTerminate || IsChangingPage() || !FDocument || FOverlays.IsSelecting())
        return;
    const TVellPreviewHistory::TStep step = FHistory.Navigate(type, CurrentPage(), FDocument->GetFirstPage());
    switch (step.Outcome) {
    case TVellPreviewHistory::TOutcome::NoPrevious:
        ShowToast(MessageText(TVellMessageID::msgPreviewNoPreviousStep));
        return;
    case TVellPreviewHistory::TOutcome::NoNext:
        ShowToast(MessageText(TVellMessageID::msgPreviewNoNextStep));
        return;
    case TVellPreviewHistory::TOutcome::Load:
        break;
    default:
        return;
    }
    FCurrentSkipLink.reset();
    LoadTarget(step.Target, [this] {
        AfterPageLoaded();
        StartOnLoadInteractions();
    });
}

void TVellPreviewController::TriggerLink(const TPreviewLink& link)
{
    if (!FIsStarted || FIsTerminate || !FPageWorker || !FPageWorker->GetIsPreview())
        return;
    if (link.TargetPageID == TPreviewLink::BackCommand) {
        GoBack();
        return;
    }
    SkipPage(link);
}

void TVellPreviewController::SkipPage(const TPreviewLink& link)
{
    if (!FIsStarted || FIsTerminate || IsChangingPage() || !FDocument)
        return;
    FCurrentSkipLink = link;
    SkipPage(FDocument->FindPageByID(link.TargetPageID));
}

void TVellPreviewController::SkipPage(TVellPage* page)
{
    if (!FIsStarted || FIsTerminate || IsChangingPage())
        return;
    FTargetPage = page;
    if (!page) {
        // The link stays as the user made it: run mode edits nothing.
        FCurrentSkipLink.reset();
        ShowAlert(MessageText(TVellMessageID::msgPreviewPageNotExist));
        return;
    }
    FHistory.FollowLink(CurrentPage(), page);
    DoSkipPage();
}

bool TVellPreviewController::CanPlayTransition(const TPreviewLink* link, TVellPage* target) const
{
    if (!link || !FPageWorker || !target || !CurrentPage())
        return false;
    const TVellPlatform platform = FPageWorker->ProjectParams().VellPlatform;
    if (platform != TVellPlatform::MtMobile && platform != TVellPlatform::MtPad)
        return false;
    const TVellPageDocument* from = CurrentPage()->PageDocument();
    const TVellPageDocument* to = target->PageDocument();
    if (!from || !to || from->ScreenOrientation() != to->ScreenOrientation())
        return false;
    return link->Animate != TVellLinkAnimateType::AmNone && link->Animate != TVellLinkAnimateType::AmIris;
}

void TVellPreviewController::DoSkipPage()
{
    if (FIsTerminate || !FTargetPage)
        return;
    FIsDelayStartLoadInteractive =
            CanPlayTransition(FCurrentSkipLink ? &*FCurrentSkipLink : nullptr, FTargetPage);
    if (FIsDelayStartLoadInteractive)
        PrepareTransition();
    LoadTarget(FTargetPage, [this] { AfterLinkPageLoaded(); });
}

void TVellPreviewController::LoadTarget(TVellPage* target, std::function<void()> completion)
{
    FHistory.PageChanged(CurrentPage());
    FIsLoading = true;
    FOverlays.PageLeaving();
    // The old page is freed before the new one is built, so that its memory
    // serves the new page: a component whose link led here is not touched
    // again once it has asked, and the transition has its picture already.
    FPageWorker->RunModeState().LoadPageInPreviewState(target, Guarded([this, completion] {
        if (FIsTerminate)
            return;
        FIsLoading = false;
        FOverlays.PageShown();
        completion();
    }), 0, false, false);
}

QImage TVellPreviewController::CurrentPageSnapshot() const
{
    if (SnapCurrentPage)
        return SnapCurrentPage();
    TVellRootGroup* root = FPageWorker ? FPageWorker->RootGroup() : nullptr;
    if (!root || root->Width() < 1 || root->Height() < 1)
        return {};
    QImage image(root->Size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    root->PaintTo(image);
    return image;
}

void TVellPreviewController::PrepareTransition()
{
    TVellRootGroup* root = FPageWorker->RootGroup();
    if (!root)
        return;
    if (!FPageView) {
        FPageView = &FPageWorker->Add<TPageView>();
        FPageView->OnPageSkiped = [this](TPageView*) { TransitionFinished(); };
    }
    FPageView->Stop();
    FPageView->Clear();
    FPageView->SetBoundsRect(FPageWorker->AbsoluteToLocal(root->AbsoluteRect()));
    FPageView->BringToFront();
    FPageView->SetVisible(true);
    FPageView->SetCurrentPageBmp(CurrentPageSnapshot());
}

void TVellPreviewController::AfterPageLoaded()
{
    if (FPageWorker && FPageWorker->ScrollView())
        FPageWorker->ScrollView()->SetScrollValue(QPointF(0, 0));
    ApplyRunConfig();
    IPreviewControlPanel& panel = FLeftPanel ? *FLeftPanel : FStandIn;
    panel.SelectPage(CurrentPage());
    RefreshPageRemark(false);
}

void TVellPreviewController::AfterLinkPageLoaded()
{
    AfterPageLoaded();
    if (!FIsDelayStartLoadInteractive || !FPageView) {
        FCurrentSkipLink.reset();
        StartOnLoadInteractions();
        return;
    }
    // The page under the view is already the new one; the view plays the
    // change between the two stills.
    FPageView->BringToFront();
    FPageView->SetNextPageBmp(CurrentPageSnapshot());
    const TPreviewLink link = FCurrentSkipLink.value_or(TPreviewLink());
    FPageView->Skip(link.Animate, link.AnimateDuration, link.AnimateAutoDelay);
}

void TVellPreviewController::TransitionFinished()
{
    // Within Skip for the types that do not move: the view is still in use
    // by its caller, so it is only hidden here.
    FPageView->HideSelf();
    FPageView->Clear();
    FCurrentSkipLink.reset();
    if (FIsDelayStartLoadInteractive && !FIsTerminate) {
        FIsDelayStartLoadInteractive = false;
        StartOnLoadInteractions();
    }
}

void TVellPreviewController::Stop()
{
    if (!FIsStarted || FIsTerminate || FOverlays.IsSelecting())
        return;
    if (FNavigateBar)
        FNavigateBar->SetVisible(false);
    StoreShellChoice();
    FinishStop();
    if (OnEndPreviewAfter)
        OnEndPreviewAfter(this);
}

void TVellPreviewController::FinishStop()
{
    FIsTerminate = true;
    FIsStarted = false;
    FIsReady = false;
    FIsLoading = false;
    FPopupClicks.reset();
    if (FPageView) {
        FPageView->Stop();
        if (FPageWorker)
            FPageWorker->RemoveObject(FPageView); // freed here
        FPageView = nullptr;
    }
    // Typing ends and the markup is back in the page before it is put back.
    FOverlays.Detach();
    if (!FPageWorker)
        return;
    TVellPageRunMode& runMode = FPageWorker->RunModeState();
    if (TVellRootGroup* root = FPageWorker->RootGroup()) {
        TVellPageRunMode::RestoreComsPropsForInteraction(*root);
        TVellPageRunMode::RestoreComsState(*root);
        root->SetIsShowLinkAreaWhenHover(false);
    }
    runMode.SetIsPreview(false);
    FPageWorker->WorkerParams().SetIsDisplayLinkArea(FOldDisplayLinkArea);
    FPageWorker->WorkerParams().SetIsDisplayLinkAreaWhenHover(FOldDisplayLinkAreaWhenHover);
    if (TVellShellFrame* shell = FPageWorker->ShellFrame()) {
        shell->SetShellOS(FOldShellOS);
        shell->SetShellDrawModel(FOldShellDrawMode);
    }
    // The editor shows the page it showed before the run, as its document
    // holds it: nothing of the run is written.
    FPageWorker->Session().LoadPage(FOldPage, false, false);
    if (FPageworkContainer) {
        TVellPageWorkScrollArea* area = FPageworkContainer->ScrollArea();
        // The editor's handler first, so that its zoom box hears the way back.
        if (std::exchange(FZoomHooked, false))
            area->OnZoomChange = std::move(FOldPageworkerZoomChange);
        FPageworkContainer->SetViewPadding(0, 0);
        FPageworkContainer->SetViewBackground(std::nullopt);
        area->SetScaleValue(FOldPageWorkerScale);
        // The run scrolls and zooms the same view; a zoom keeps the view's
        // centre, so the editor would come back elsewhere on the page.
        area->SetScrollValue(FOldScrollValue);
    } else
        FPageWorker->SetZoomFactor(FOldPageWorkerScale);
}
