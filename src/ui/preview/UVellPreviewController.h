#pragma once
// One run of the prototype in the main window's page area. The controller
// puts the page worker into run mode, keeps the history of the pages seen,
// follows page links with their transitions and starts each page's "atLoad"
// interactions; when the run ends it gives the editor back exactly as it
// was. It never changes the project: pages load without being written, and
// a link to a page that is gone is reported, never removed.
//
// Every deferred step (the delayed start, a page-load completion, the end of
// a transition) checks that the controller and its run still live.
#include "base/core/TEvent.h"
#include "base/utils/UGlobalTypes.h"
#include "base/options/UPlotvaneOptionsTypes.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/preview/UPreviewOverlays.h"
#include "ui/preview/UVellPreviewHistory.h"
#include "ui/preview/UVellPreviewPanels.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TPageView;
class TPopupClickWatch;
class TPreviewData;
class TVellAbstractDocument;
class TVellComponent;
class TVellPage;
class TVellPageWorkContainer;
class TVellPageWorker;

// The parts of a page link that run mode reads.
struct TPreviewLink {
    QString TargetPageID;
    TVellLinkAnimateType Animate = TVellLinkAnimateType::AmNone;
    int AnimateDuration = 500;
    int AnimateAutoDelay = 0;

    // The link of the component at that index; empty when there is none.
    static std::optional<TPreviewLink> OfComponent(const TVellComponent& com, int linkIndex);
    static inline const QString BackCommand = QStringLiteral("command:back");
};

class TVellPreviewController : public Rtl::TFreeNotifier {
public:
    using TNotifyEvent = std::function<void(TVellPreviewController* sender)>;
    using TMessage = std::function<void(const QString& text)>;

    explicit TVellPreviewController(const TPreviewData& options);
    ~TVellPreviewController() override;

    // In this order, before Start. None is owned.
    void SetPageworkeContainer(TVellPageWorkContainer* container) { FPageworkContainer = container; }
    void SetPageWorker(TVellPageWorker* worker);
    void SetDocument(TVellAbstractDocument* document) { FDocument = document; }
    // The panels of run mode; the stand-in serves without them.
    void SetControlPanel(IPreviewControlPanel* panel) { FLeftPanel = panel; }
    void SetNavigateBar(IPreviewNavigateBar* bar) { FNavigateBar = bar; }
    void SetPageRemark(IPreviewPageRemark* pane) { FPageRemark = pane; }

    // Enters run mode; the page's "atLoad" interactions start delayMs later.
    void Start(int delayMs);
    // The controller takes input from here on.
    void ReadyContinue() { FIsReady = true; }
    // Leaves run mode and gives the editor back; OnEndPreviewAfter follows.
    void Stop();
    bool IsStarted() const { return FIsStarted; }
    bool IsReady() const { return FIsReady; }
    // A page change is under way (loading, or its transition playing):
    // links and history steps are refused until it ends.
    bool IsChangingPage() const;

    // History steps (Home, Back, Forward, Playback).
    void doNavigate(TNavigateType type);
    void GoBack() { doNavigate(TNavigateType::stBack); }
    // A page link fired by a component: "command:back" goes back, a missing
    // page is reported, anything else is followed with its transition.
    void TriggerLink(const TPreviewLink& link);
    void SkipPage(const TPreviewLink& link);
    void SkipPage(TVellPage* page);
    // A page chosen in the page tree: no link, so no transition.
    void OpenPage(TVellPage* page)
    {
        FCurrentSkipLink.reset();
        SkipPage(page);
    }
    // Home, Left, Right and Enter move through the history, C copies the
    // page's text, the arrows up and down and the page keys scroll a tall
    // page inside its screen; true when the key was one of them.
    bool KeyDown(int key);
    // The navigation bar's copy buttons: all the page's text, or the text
    // inside a box the user draws next.
    void CopyAllText() { FOverlays.CopyAllText(); }
    void BeginCopySelectedText() { FOverlays.BeginCopySelectedText(); }
    TPreviewOverlays& Overlays() { return FOverlays; }
    void SetIsFullScreen(bool value);

    // The control panel's choices changed: they reach the page at once.
    void ApplyRunConfig();
    // The zoom box chose a zoom.
    void ApplyPanelZoom(float scale);
    // Centres the page in the room the panels leave free (after a panel
    // moved, the page changed or the window was resized).
    void LayoutPage();

    const TVellPreviewHistory& History() const { return FHistory; }
    TPageView* PageView() const { return FPageView; }
    TVellPage* OldPage() const { return FOldPage; }
    // Would a link play its transition from the current page?
    bool CanPlayTransition(const TPreviewLink* link, TVellPage* target) const;
    // A still of the page shown now, at scale 1, only its content.
    QImage CurrentPageSnapshot() const;

    TNotifyEvent OnStartPreviewvBefore;
    TNotifyEvent OnEndPreviewAfter;
    std::function<void(bool)> OnFullScreenChange;
    // The messages run mode shows (replaced in tests).
    TMessage ShowToast;
    TMessage ShowAlert;
    // Replaces the page still when set (tests, benchmarks).
    std::function<QImage()> SnapCurrentPage;

private:
    // Wraps a late callback so that it does nothing once this is gone.
    std::function<void()> Guarded(std::function<void()> fn);
    TVellPage* CurrentPage() const;
    void HookZoomChange();
    void RefreshPageRemark(bool initial);
    void StoreShellChoice();
    void LoadTarget(TVellPage* target, std::function<void()> completion);
    void DoSkipPage();
    void PrepareTransition();
    void AfterStart();
    void AfterPageLoaded();
    void AfterLinkPageLoaded();
    void TransitionFinished();
    void StartOnLoadInteractions();
    void FinishStop();

    const TPreviewData& FOptions;
    TPreviewPanelStandIn FStandIn;
    TPreviewOverlays FOverlays;
    IPreviewControlPanel* FLeftPanel = nullptr;
    IPreviewNavigateBar* FNavigateBar = nullptr;
    IPreviewPageRemark* FPageRemark = nullptr;
    TVellPageWorker* FPageWorker = nullptr;
    // The page's fired links, followed for as long as this run lasts.
    TEvent<TVellComponent*, int>::TSubscription FLinkTriggered;
    TVellAbstractDocument* FDocument = nullptr;
    TVellPageWorkContainer* FPageworkContainer = nullptr;
    float FOldPageWorkerScale = 1;
    // The part of the page the editor showed, in page units.
    QPointF FOldScrollValue;
    std::function<void(float, float)> FOldPageworkerZoomChange;
    bool FZoomHooked = false;
    UPlotvaneOptionsTypes::TShellOS FOldMobilePreviewShellOS = UPlotvaneOptionsTypes::TShellOS::SoIOS;
    UPlotvaneOptionsTypes::TShellOS FOldShellOS = UPlotvaneOptionsTypes::TShellOS::SoIOS;
    UPlotvaneOptionsTypes::TShellDrawMode FOldShellDrawMode = UPlotvaneOptionsTypes::TShellDrawMode::SmNormal;
    bool FOldDisplayLinkArea = false;
    bool FOldDisplayLinkAreaWhenHover = false;
    TVellPreviewHistory FHistory;
    TVellPage* FOldPage = nullptr;
    std::optional<TPreviewLink> FCurrentSkipLink;
    TPageView* FPageView = nullptr; // a child of the page worker while the run lasts
    // Closes shown pop-ups by click; while the run lasts, over a page area.
    std::unique_ptr<TPopupClickWatch> FPopupClicks;
    TVellPage* FTargetPage = nullptr;
    bool FIsDelayStartLoadInteractive = false;
    bool FIsTerminate = false;
    bool FIsStarted = false;
    bool FIsReady = false;
    bool FIsLoading = false;
};
