/*
 * Switches the page worker between editing and running a page, and changes pages during a run.
 * Enter closes the editing tools and passes run mode to the components, but starts no interaction;
 * that is left to LoadPageInPreviewState, RunShownPage or a direct call of StartOnLoadInteraction.
 * Both ways of running a page reset the shared interaction manager first, then start the "atLoad"
 * interactions unless FAutoStartOnLoad is off, and schedule afterProc last. Components built by a
 * load know nothing of the run, so PassPreviewToComponents has to follow each successful load.
 */
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UPageScrollViewEditing.h"
#include "ui/editor/UPageAssist.h"
#include "ui/editor/UPageKeyEdits.h"

#include "base/core/Error.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/document/UVellPageDocument.h"
#include "ui/editor/UPageSession.h"
#include "ui/editor/UAssistToolbarIntf.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UScrollViewController.h"
#include "ui/editor/UVellEditGroupMaskLayer.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellRunScrollLayers.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellShellFrame.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellInteractiveManager.h"

#include <QPainter>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The component and everything inside it, parents first.
void ForEachCom(TVellComponent* com, const std::function<void(TVellComponent*)>& visit)
{
    visit(com);
    if (TVellGroup* group = AsVellGroup(com))
        for (TVellComponent* child : group->Items())
            ForEachCom(child, visit);
}

// Unlike ForEachCom this does not visit the group itself, only what lies inside it.
void ForEachChild(IVellGroup& group, const std::function<void(TVellComponent*)>& visit)
{
    // Held as a list of its own, so a visit that changes the group's direct children does not
    // disturb this loop.
    const QList<TVellComponent*> items = group.Items();
    for (TVellComponent* child : items)
        ForEachCom(child, visit);
}

// Collects the IDs through entries, events, behaviours and targets. The result is a separate list,
// duplicates included, so ClearInvalidInteractiveTarget can remove targets while it walks the IDs.
QStringList TargetIDsOf(const TVellComponent& com)
{
    QStringList ids;
    // Entries not made yet have no targets.
    if (!com.HasLinks())
        return ids;
    const auto* entries = dynamic_cast<const TInteractiveEntries*>(com.InteractiveEntries());
    if (!entries)
        return ids;
    for (const auto& entry : entries->Items.Items)
        for (const auto& event : entry->Data->EventItems.Items)
            for (const auto& behaviour : event->BehaviourItems.Items)
                for (const auto& target : behaviour->TargetItems.Items)
                    ids << target->TargetID;
    return ids;
}

} // namespace

TVellPageRunMode::TVellPageRunMode(TVellPageWorker& worker) : FWorker(worker) {}

TVellPageRunMode::~TVellPageRunMode() = default;

void TVellPageRunMode::SetIsPreview(bool value)
{
    if (FIsPreview == value)
        return;
    if (value)
        Enter();
    else
        Leave();
}

void TVellPageRunMode::Enter()
{
    // Taken before anything else changes; later loads in the run do not touch it, so it still
    // names the page the run began from.
    FOldPageBeforePreview = FWorker.CurrentPage();
    // Text input and group editing are ended while FIsPreview is still false, because edits are
    // refused once it is set.
    FWorker.KeyEdits().HideTextInputer(1);
    FWorker.EndEditAllGroup();
    if (TVellGroup* active = FWorker.ActiveGroup())
        active->SelNone(true);
    // From here the worker refuses edits and the components see run mode.
    FIsPreview = true;
    FWorker.SetRunMode(true);
    if (TVellSelectFrame* frame = FWorker.SelectionFrame()) {
        // Remembered because Leave must put back the frame as it was, not simply show it.
        FSelectFrameWasVisible = frame->Visible();
        frame->SetVisible(false);
    }
    if (TVellShellFrame* shell = FWorker.ShellFrame())
        shell->SetIsPreview(true);
    if (TScrollViewController* controller = FWorker.ScrollViewEditing().ScrollViewController())
        controller->SetVisible(false);
    if (TVellEditGroupMaskLayer* mask = FWorker.EditGroupMaskLayer())
        mask->SetVisible(false);
    FWorker.Assist().HideAssistToolbar();
    PassPreviewToComponents(true);
}

void TVellPageRunMode::Leave()
{
    // Nothing of a run may outlive it: pending starts are dropped too.
    TInteractiveManager& manager = GetInteractiveManager();
    // Running interactions are ended before the reset and before the components leave run mode,
    // since they act on those components.
    manager.TerminateAll();
    manager.Reset();
    // Done while FIsPreview is still true, the reverse of Enter, where the components are told
    // last.
    PassPreviewToComponents(false);
    FIsPreview = false;
    FAutoStartOnLoad = true;
    if (TVellSelectFrame* frame = FWorker.SelectionFrame())
        frame->SetVisible(FSelectFrameWasVisible);
    if (TVellShellFrame* shell = FWorker.ShellFrame())
        shell->SetIsPreview(false);
    // Comment components may have been switched off during the run; editing starts again with the
    // switch on.
    FWorker.WorkerParams().SetIsDisplayCommentComs(true);
    FWorker.SetRunMode(false);
    FWorker.Repaint();
}

void TVellPageRunMode::PassPreviewToComponents(bool value)
{
    // The layers go before the components leave run mode, which puts their
    // content back.
    if (!value)
        ScrollLayers().Detach();
    TVellRootGroup* root = FWorker.RootGroup();
    if (!root)
        return;
    // The root itself is told as well, hence ForEachCom. When entering, the layers are attached
    // only after this pass, the mirror image of leaving.
    ForEachCom(root, [value](TVellComponent* com) { com->SetIsPreview(value); });
    if (value)
        ScrollLayers().Attach(*root, FWorker.GetPageDocumentPlatform());
}

TVellRunScrollLayers& TVellPageRunMode::ScrollLayers()
{
    // Made on first use and then kept for later runs; Detach may therefore be called on an object
    // that was never attached.
    if (!FScrollLayers)
        FScrollLayers = std::make_unique<TVellRunScrollLayers>();
    return *FScrollLayers;
}

void TVellPageRunMode::LoadPageInPreviewState(TVellPage* page, std::function<void()> afterProc, int afterProcDelay,
                                              bool delayFreeCom, bool needSave)
{
    if (!FIsPreview)
        throw EKarvexError(QStringLiteral("Can not use this method in no-preview state."));
    // A null page is ignored before the manager is touched, so running interactions go on.
    if (!page)
        return;
    TInteractiveManager& manager = GetInteractiveManager();
    if (manager.State() == TInteractiveWorkStateType::wsRunning) {
        // The load then runs inside the last report of the ending
        // interactions, whose nodes still act on their components as they
        // return: those components must outlive the load.
        manager.SetTerminateFinishProc([this, page, afterProc, afterProcDelay, needSave] {
            // Everything is captured by value because this may run after the method has returned.
            // The caller's delayFreeCom is overridden with true here.
            LoadNow(page, afterProc, afterProcDelay, true, needSave);
        });
        // The finish procedure has to be set before this call, as the interactions may end while
        // it runs.
        manager.TerminateAll();
        // The page may not be loaded yet on return; a caller that needs the new page must use
        // afterProc.
        return;
    }
    LoadNow(page, afterProc, afterProcDelay, delayFreeCom, needSave);
}

// Does the load in a fixed order: restore the old page, ask it for leave, reset the manager, load,
// pass on run mode, start "atLoad", schedule afterProc. If the old page refuses or the load fails,
// the method returns early and afterProc never runs.
void TVellPageRunMode::LoadNow(TVellPage* page, const std::function<void()>& afterProc, int afterProcDelay,
                               bool delayFreeCom, bool needSave)
{
    TVellRootGroup* root = FWorker.RootGroup();
    if (root) {
        // The page keeps nothing of the run, should it be written on leaving.
        RestoreComsPropsForInteraction(*root);
        RestoreComsState(*root);
        // The old page can refuse to be left. It then stays shown, but its components have already
        // been restored.
        if (!root->doBeforeSkipPage())
            return;
    }
    // Reset while the old components still exist, before LoadPage replaces them.
    GetInteractiveManager().Reset();
    if (!FWorker.Session().LoadPage(page, delayFreeCom, needSave))
        return;
    if (delayFreeCom)
        ScheduleDelayedFree();
    // Enter reached only the components of the page shown at that time; the ones just built need
    // run mode and scroll layers of their own.
    PassPreviewToComponents(true);
    if (FAutoStartOnLoad)
        StartOnLoadInteraction(nullptr);
    if (afterProc)
        Rtl::TScheduler::Instance().CallLater(std::max(afterProcDelay, 0), afterProc, &FWorker);
}

// Components kept past a load go once whatever asked for it has returned,
// rather than with the next load: until then a page of them would stay in
// memory beside the one shown.
void TVellPageRunMode::ScheduleDelayedFree()
{
    Rtl::TScheduler::Instance().CallLater(
        DelayedFreeMs,
        [this] {
            // The root is looked up when the timer fires rather than captured, since another load
            // may have replaced it within the delay.
            if (TVellRootGroup* root = FWorker.RootGroup())
                root->DestroyDelayedFreeComs();
        },
        &FWorker);
}

void TVellPageRunMode::RunShownPage(std::function<void()> afterProc, int afterProcDelay)
{
    if (!FIsPreview)
        throw EKarvexError(QStringLiteral("Can not use this method in no-preview state."));
    GetInteractiveManager().Reset();
    // A tall page is built again as its screen shows it. The editor wrote
    // its components into the page before the run began.
    TVellPageDocument* document = FWorker.CurrentPageDocument();
    // The rebuild happens only if the session has not built the page for the screen already and
    // the page has a scrolling clip area in the project's orientation. Otherwise the components
    // keep the run mode that Enter gave them.
    if (document && !FWorker.Session().IsBuiltForScreen() &&
        HasScrollingClipArea(document->RootNode(), FWorker.ProjectParams().ScreenOrientation)) {
        // Nothing is saved and the old components are not kept: the page already holds the edits.
        // A failed load drops afterProc too.
        if (!FWorker.Session().LoadPage(FWorker.CurrentPage(), false, false))
            return;
        PassPreviewToComponents(true);
    }
    if (FAutoStartOnLoad)
        StartOnLoadInteraction(nullptr);
    if (afterProc)
        Rtl::TScheduler::Instance().CallLater(std::max(afterProcDelay, 0), std::move(afterProc), &FWorker);
}

void TVellPageRunMode::StartOnLoadInteraction(TVellGroup* group)
{
    // A given group is only the starting point: its contents start their interactions, the group
    // itself does not.
    IVellGroup* from = group ? static_cast<IVellGroup*>(group) : FWorker.RootGroup();
    if (!from)
        return;
    // Entries not made yet have no events, so nothing of theirs runs on
    // load: the pass makes no links.
    ForEachChild(*from, [](TVellComponent* com) {
        if (com->HasLinks() && com->IsSupportSetAsSource() && com->EntryCount() > 0)
            com->StartInteraction(QStringLiteral("atLoad"), 0, nullptr);
    });
}

void TVellPageRunMode::RestoreComsState(IVellGroup& group)
{
    ForEachChild(group, [](TVellComponent* com) { com->RestoreAllStates(); });
}

void TVellPageRunMode::RestoreComsPropsForInteraction(IVellGroup& group)
{
    ForEachChild(group, [](TVellComponent* com) { com->RestorePropsForInteraction(); });
}

void TVellPageRunMode::ClearInvalidInteractiveTarget(TVellRootGroup& root, const QList<TVellComponent*>& coms)
{
    if (coms.isEmpty())
        return;
    QSet<QString> pageIDs;
    // The IDs come from the page tree alone, so the given components must already be in it;
    // otherwise links among them would count as invalid. The root's own ID is not in the set. If
    // the page holds A and B and A targets B and X, only X is removed.
    ForEachChild(root, [&](TVellComponent* com) { pageIDs.insert(com->ID()); });
    for (TVellComponent* com : coms)
        ForEachCom(com, [&](TVellComponent* each) {
            for (const QString& id : TargetIDsOf(*each))
                if (!pageIDs.contains(id))
                    each->RemoveInteractiveTargetByID(id);
        });
}

bool TVellPageRunMode::ComInClipAreaInPreview(const TVellComponent* com) const
{
    TVellRootGroup* root = FWorker.RootGroup();
    if (!com || !root)
        return false;
    TVellComponent* area = root->GetComByAlias(ClipAreaAlias);
    TVellGroup* group = area ? AsVellGroup(area) : nullptr;
    if (!group)
        return false;
    QList<TVellComponent*> inside;
    group->GetAllChildComs(inside);
    // The cast only matches the list's element type; pointers are compared and the component is
    // not changed.
    return inside.contains(const_cast<TVellComponent*>(com));
}

QPointF TVellPageRunMode::ClipAreaScrollValue() const
{
    TVellRootGroup* root = FWorker.RootGroup();
    const auto* view = root ? dynamic_cast<TVellScrollView*>(root->GetComByAlias(ClipAreaAlias)) : nullptr;
    // No page, no clip area, one that is not a scroll view or one without a content panel all give
    // (0, 0).
    return view && view->ContentPanel() ? view->ContentPanel()->ScrollPosition() : QPointF();
}

void TVellPageRunMode::ApplyLinkAreaDisplay()
{
    TVellRootGroup* root = FWorker.RootGroup();
    if (!root)
        return;
    if (FIsPreview)
        ForEachCom(root, [](TVellComponent* com) { com->Repaint(); });
    // The opacity is set in both modes, while the repaint above is for run mode only.
    root->SetLinkAreaOpacity(FWorker.WorkerParams().IsDisplayLinkArea() ? 0.3f : 0.0f);
}

// Repaints only; the opacity set by ApplyLinkAreaDisplay stays as it is.
void TVellPageRunMode::ApplyLinkAreaDisplayWhenHover()
{
    if (TVellRootGroup* root = FWorker.RootGroup(); root && FIsPreview)
        ForEachCom(root, [](TVellComponent* com) { com->Repaint(); });
}

void TVellPageRunMode::ApplyCommentComsDisplay()
{
    TVellRootGroup* root = FWorker.RootGroup();
    if (!root)
        return;
    const bool shown = FWorker.WorkerParams().IsDisplayCommentComs();
    // Only the root's direct children are examined; a comment component nested in a group keeps
    // its visibility.
    for (TVellComponent* com : root->Items())
        if (com->IsCommentCom())
            com->SetVisible(shown);
    FWorker.Repaint();
}

// There is no early return for an unchanged value, so a repeated call applies the flags to
// components added since. The callback runs even without a page.
void TVellPageRunMode::SetIsShowComLinkFlag(bool value)
{
    FIsShowComLinkFlag = value;
    if (TVellRootGroup* root = FWorker.RootGroup())
        ForEachChild(*root, [value](TVellComponent* com) {
            com->SetLinkFlagVisible(value);
            com->SetRemarkTextFlagVisible(value);
            com->SetInteractiveFlagVisible(value);
        });
    if (OnComLinkFlagVisibleChanged)
        OnComLinkFlagVisibleChanged();
}
