#pragma once
// The page worker's run mode: the page is shown, not edited. Entering it
// closes every editing tool and hands the run-mode state to every component;
// leaving it ends the running interactions and puts back everything they
// changed, so that the page is exactly as it was. Pages change through
// LoadPageInPreviewState, which waits for running interactions to end.
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>

class IVellGroup;
class TVellComponent;
class TVellGroup;
class TVellPage;
class TVellPageWorker;
class TVellRootGroup;
class TVellRunScrollLayers;

class TVellPageRunMode {
public:
    explicit TVellPageRunMode(TVellPageWorker& worker);
    ~TVellPageRunMode();

    bool IsPreview() const { return FIsPreview; }
    void SetIsPreview(bool value);
    // The page shown when run mode was entered.
    TVellPage* OldPageBeforePreview() const { return FOldPageBeforePreview; }

    // Raises EKarvexError outside run mode. When interactions run, they are
    // terminated and the page loads once they have ended; a newer load
    // asked for meanwhile replaces this one. After loading, the page's
    // "atLoad" interactions start and afterProc runs afterProcDelay ms later.
    // The old page's components are freed before the new page is built,
    // unless delayFreeCom asks to keep them (the caller runs inside one of
    // them) or the load waited for ending interactions: then they are freed
    // DelayedFreeMs later.
    void LoadPageInPreviewState(TVellPage* page, std::function<void()> afterProc, int afterProcDelay,
                                bool delayFreeCom, bool needSave);

    // Runs the page the editor shows as it stands, without building it
    // again: its components are already what the editor holds. Raises
    // EKarvexError outside run mode; afterProc runs afterProcDelay ms later.
    void RunShownPage(std::function<void()> afterProc, int afterProcDelay);

    // Whether a page loaded in run mode starts its "atLoad" interactions
    // itself; a caller that plays a transition first starts them later.
    // Back on for every new run.
    bool AutoStartOnLoad() const { return FAutoStartOnLoad; }
    void SetAutoStartOnLoad(bool value) { FAutoStartOnLoad = value; }

    // Every component of the group (the root group for null), at any depth,
    // that can be a source and has an entry starts its "atLoad" interaction.
    void StartOnLoadInteraction(TVellGroup* group);
    static void RestoreComsState(IVellGroup& group);
    static void RestoreComsPropsForInteraction(IVellGroup& group);
    // Removes from the components (and those inside them) every interaction
    // target that is not a component of the page.
    static void ClearInvalidInteractiveTarget(TVellRootGroup& root, const QList<TVellComponent*>& coms);

    // Whether the component lies inside the page's scrolling clip area.
    bool ComInClipAreaInPreview(const TVellComponent* com) const;
    // How far the clip area's content is scrolled; nothing without one.
    QPointF ClipAreaScrollValue() const;
    static inline const QString ClipAreaAlias =
            QStringLiteral("__________________________ClidArea_______________________0000000000000000000000");

    // The canvas settings that reach the page: link areas are shown to the
    // user in run mode only; comment components follow their switch.
    void ApplyLinkAreaDisplay();
    void ApplyLinkAreaDisplayWhenHover();
    void ApplyCommentComsDisplay();
    // The link, remark and interaction flags of every component.
    bool IsShowComLinkFlag() const { return FIsShowComLinkFlag; }
    void SetIsShowComLinkFlag(bool value);
    std::function<void()> OnComLinkFlagVisibleChanged;

    static constexpr int ThumbSide = 160;
    static constexpr int DelayedFreeMs = 10;
    // The scroll bars of the page's scrolling components while it runs.
    TVellRunScrollLayers& ScrollLayers();

private:
    void Enter();
    void Leave();
    void PassPreviewToComponents(bool value);
    void ScheduleDelayedFree();
    void LoadNow(TVellPage* page, const std::function<void()>& afterProc, int afterProcDelay, bool delayFreeCom,
                 bool needSave);

    TVellPageWorker& FWorker;
    bool FIsPreview = false;
    TVellPage* FOldPageBeforePreview = nullptr;
    bool FSelectFrameWasVisible = false;
    bool FAutoStartOnLoad = true;
    bool FIsShowComLinkFlag = true;
    std::unique_ptr<TVellRunScrollLayers> FScrollLayers;
};
