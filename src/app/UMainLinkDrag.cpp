/*
 * Ties the link drag manager to the canvas, project tree, outline and property panel, and carries
 * out what a drag ends in. AttachWorker creates the manager on first use and subscribes to the
 * worker's events; the two hook methods give it the handles where drags start, and AttachPanels
 * renews the places where they may end. The manager answers through callbacks: link edits are
 * recorded by the worker, while a component target goes through a settings dialog. Worker, project
 * and panels are asked from the host at each use instead of being remembered.
 */
#include "app/UMainLinkDrag.h"
#include "ui/editor/UPageLinkBars.h"

#include "base/texts/UMessageID.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "ui/editor/UContentPanelLink.h"
#include "ui/editor/FormSetLinkPrompt.h"
#include "ui/editor/UVellLinkDragManager.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellLinksData.h"
#include "ui/panels/UVellOutlineLinkDrag.h"
#include "ui/panels/UVellOutlineView.h"
#include "ui/panels/UVellProjectTree.h"
#include "ui/panels/UVellProjectTreeLinkDrag.h"
#include "ui/props/FrameInteractivePanel.h"
#include "ui/props/UInteractiveTargetComSelector.h"
#include "ui/props/ULinkListDragButton.h"
#include "ui/props/UPageLinkPanel.h"
#include "ui/props/UVellPropPanelContainer.h"

TMainLinkDrag::TMainLinkDrag(TMainLinkDragHost host) : FHost(std::move(host)) {}

// Defined here, where the classes held by unique_ptr are complete; their deletion needs that.
TMainLinkDrag::~TMainLinkDrag() = default;

void TMainLinkDrag::AttachWorker(TVellPageWorker& worker)
{
    // The manager outlasts a change of worker: a later call keeps it with its callbacks and only
    // gives it the new worker and new subscriptions.
    if (!FManager)
        CreateManager();
    FManager->SetPageWorker(&worker);
    worker.LinkBars().OnLinkDragButtonbarsCreated = [this](TVellPageWorker*) { HookLinkDragButtons(); };
    // Arrows into a page that is going away would point at nothing.
    FBeforePageLoad = worker.Events().BeforePageLoad.Subscribe([this](TVellPage*) {
        if (FManager)
            FManager->HideLinkTargetIndicator();
    });
    FLinkHoverEnter = worker.Events().LinkHoverEnter.Subscribe(
        [this](TVellComponent* com, const TTriggerRecord& trigger) { LinkHoverEnter(com, trigger); });
    FLinkHoverLeave = worker.Events().LinkHoverLeave.Subscribe([this](TVellComponent*) {
        if (FManager)
            FManager->HideLinkTargetIndicator();
    });
}

void TMainLinkDrag::LinkHoverEnter(TVellComponent* com, const TTriggerRecord& trigger)
{
    // In run mode a link is followed, not pointed at or dragged.
    TVellPageWorker* worker = FHost.Worker();
    // A hover can arrive when the host has no worker, so this is checked before the manager is
    // given anything.
    if (!FManager || !worker || worker->GetIsPreview())
        return;
    // Worker and project are renewed before arrows are shown, because either may have changed
    // since the last hover.
    FManager->SetPageWorker(worker);
    FManager->SetProjectManager(FHost.ProjectManager());
    // The arrows start at the project tree and end on the canvas: both have
    // to be on screen.
    if (FHost.ProjectTreeShown && FHost.ProjectTreeShown())
        FManager->ShowLinkTargetIndicator(com, trigger, true, true);
}

void TMainLinkDrag::CreateManager()
{
    // The callbacks below capture this, which holds because the manager is owned by this object.
    // They look up the worker when called, so they stay valid after it changes.
    FManager = std::make_unique<TVellLinkDragManager>(FHost.Window);
    FManager->OnLinkPropertyChange = [this](const QList<TVellComponent*>& coms, const QString& propName,
                                            const QVariant& value, int, bool, TVellComState*, IUndoValue* undoValue,
                                            bool isUpdateSelection) {
        TVellPageWorker* worker = FHost.Worker();
        if (!worker)
            return;
        // A page dropped on a content panel goes on into its shown layer.
        auto* panel = coms.size() == 1 ? dynamic_cast<TVellContentPanel*>(coms.first()) : nullptr;
        // Only a single content panel takes this path; with two components selected, panel is
        // null. Apply is given the link text from the undo value, and when it returns true the
        // edit is done and the general path below must not run as well.
        if (panel && undoValue && !undoValue->GetValues().isEmpty() && !worker->IsEditLocked() &&
            TContentPanelLink::Apply(*worker, *panel, undoValue->GetValues().first().toString())) {
            if (TVellPropPanelContainer* props = FHost.PropWindow())
                props->SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
            FHost.OnChanged();
            return;
        }
        // The drag already changed the live links; a refused edit (a
        // locked page) puts them back, so nothing changes unrecorded.
        if (!worker->AssignComPropValue(coms, propName, value, undoValue, isUpdateSelection)) {
            // Old texts match the components by position and the loop stops at the shorter list:
            // with three components and two texts, the first two are put back. Without an undo
            // value there is nothing to put back.
            for (int i = 0; undoValue && i < coms.size() && i < undoValue->GetValues().size(); ++i)
                coms.at(i)->SetLinkContent(undoValue->GetValues().at(i).toString());
            return;
        }
        // Reached only after a recorded edit. A missing property panel skips the switch, but the
        // host still hears of the change.
        if (TVellPropPanelContainer* props = FHost.PropWindow())
            props->SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
        FHost.OnChanged();
    };
    // The result of CompleteInteractiveTarget is dropped, as this callback returns nothing.
    FManager->OnInteractiveTargetSelect = [this](TVellLinkDragManager*, TVellComponent* source,
                                                 TInteractiveEntry* entry, const QString& targetID,
                                                 const QString& paramName, const QVariant& value) {
        CompleteInteractiveTarget(source, entry, targetID, paramName, value);
    };
    FManager->OnShowNoTargetPrompt = [this](TVellLinkDragManager*, TVellLinkDragType type) {
        ShowNoTargetPrompt(int(type));
    };
    FManager->OnShowTargetPageThumb = [this](TVellLink* link, const QPointF& workerPos, qreal anchorWidth, bool show) {
        ShowTargetPageThumb(link, workerPos, anchorWidth, show);
    };
    // A drag leaves no card behind to cover its target.
    FManager->OnLinkDragManagerStart = [this](TVellLinkDragManager*) {
        if (TVellPageWorker* worker = FHost.Worker())
            worker->LinkBars().HideLinkTargetPagePanel();
    };
}

void TMainLinkDrag::ShowTargetPageThumb(TVellLink* link, const QPointF& workerPos, qreal anchorWidth, bool show)
{
    TVellPageWorker* worker = FHost.Worker();
    if (!worker)
        return;
    // Hiding comes before the link and page are looked at, so it works without them: the leave
    // handler passes null and zeros.
    if (!show) {
        worker->LinkBars().HideLinkTargetPagePanelSoon();
        return;
    }
    TProjectManager* project = FHost.ProjectManager();
    TVellAbstractDocument* document = project ? project->Document() : nullptr;
    // A null or invalid link, a missing document and a page that no longer exists all give null
    // here, and then no card is shown.
    TVellPage* page = link && link->IsValidLink() && document ? document->FindPageByID(link->TargetPageID()) : nullptr;
    // Run mode stops a card from being shown, but not from being hidden, which was dealt with
    // above.
    if (!page || worker->GetIsPreview())
        return;
    worker->LinkBars().ShowLinkTargetPageThumbPanel(page, workerPos, anchorWidth);
}

void TMainLinkDrag::HookLinkDragButtons()
{
    // Buttons are hooked for a single selected component only; with none or several the host gives
    // null.
    TVellComponent* com = FHost.SingleSelectedCom();
    TVellPageWorker* worker = FHost.Worker();
    if (!FManager || !com || !worker)
        return;
    // The drop targets are renewed before the buttons are hooked, so a drag begun from them meets
    // the current panels.
    AttachPanels();
    FManager->HookButtonBar(com, worker->LinkBars().LinkDragButtonbarList());
}

// The project, canvas and panels a drag may end on, as they are now.
void TMainLinkDrag::AttachPanels()
{
    // FManager is used unchecked from here on, so each caller has to test it first.
    TProjectManager* project = FHost.ProjectManager();
    FManager->SetProjectManager(project);
    FManager->SetPageWorker(FHost.Worker());
    auto* tree = project ? dynamic_cast<TVellProjectTree*>(project->Display()) : nullptr;
    // The wrapper serves one tree control: it is kept while that stays the same, rebuilt for
    // another, and dropped when the project has no tree.
    if (!tree)
        FTree.reset();
    else if (!FTree || FTree->TreeControl() != tree)
        FTree = std::make_unique<TVellProjectTreeLinkDrag>(tree);
    // The manager gets a plain pointer to an object owned here, so a change of FTree has to be
    // followed by this call before the manager is used again.
    FManager->SetPageTree(FTree.get());
    TOutlineTreeView* outline = FHost.Outline();
    if (outline && (!FOutline || FOutline->OutlineControl() != outline))
        FOutline = std::make_unique<TVellOutlineLinkDrag>(outline);
    FManager->SetOutline(FOutline.get());
    FManager->SetProjectPanelVisible(AppOption()->IsLeftPanelVisible);
}

// The list is filled anew with each selection, so its handles are hooked
// after every load. A handle finds its component and link at the press:
// the one the list shows then, never one remembered from an older fill.
void TMainLinkDrag::HookLinkListDragButtons()
{
    TVellPropPanelContainer* props = FHost.PropWindow();
    if (!FManager || !props)
        return;
    // The handler calls this same method after each load. Without the test, every load would
    // subscribe once more.
    if (!FPropertiesShown.Active())
        FPropertiesShown = props->SelectionShown.Subscribe([this] { HookLinkListDragButtons(); });
    auto linkOf = [this](const TLinkListDragButton& handle, TVellComponent*& com, TVellLink*& link,
                         TInteractiveEntry*& entry) {
        TVellPropPanelContainer* shown = FHost.PropWindow();
        com = shown ? shown->PageLinkPanel()->CurrentCom() : nullptr;
        // A missing panel, component or list gives null at each step instead of failing, so
        // callers test only what they need.
        auto* links = com ? dynamic_cast<TVellLinks*>(com->Links()) : nullptr;
        auto* entries = com ? dynamic_cast<TInteractiveEntries*>(com->InteractiveEntries()) : nullptr;
        // Link and entry share the handle's index: 0 stands for the first link and the first
        // entry. Either may be null when its list has nothing there.
        link = links ? links->Link(handle.LinkIndex()) : nullptr;
        entry = entries ? entries->Entry(handle.LinkIndex()) : nullptr;
    };
    for (TLinkListDragButton* handle : props->LinkDragBtnItems()) {
        // Assigning replaces an earlier handler, so hooking the same handle again after a reload
        // does not make it act twice.
        handle->OnDragMouseDown = [this, linkOf](TLinkListDragButton* sender, Qt::MouseButton mouseButton,
                                                 Qt::KeyboardModifiers, QPoint) {
            TVellComponent* com = nullptr;
            TVellLink* link = nullptr;
            TInteractiveEntry* entry = nullptr;
            linkOf(*sender, com, link, entry);
            // Only the component is required; link and entry go on to the manager even when null.
            // False says that no drag was started.
            if (!FManager || !FHost.Worker() || !com || mouseButton != Qt::LeftButton)
                return false;
            // Renewed at the press, since tree, outline or worker may have changed since the
            // handles were hooked.
            AttachPanels();
            return FManager->StartDragFromWidget(sender, com, link, entry, sender->IsDragToPageAllowed(),
                                                 sender->IsDragToComAllowed(), mouseButton);
        };
        handle->OnDragMouseEnter = [this, linkOf](TLinkListDragButton* sender) {
            TVellComponent* com = nullptr;
            TVellLink* link = nullptr;
            TInteractiveEntry* entry = nullptr;
            linkOf(*sender, com, link, entry);
            if (!FManager || !FHost.Worker() || !com)
                return;
            AttachPanels();
            // The same two permissions as in a drag are passed, so the targets pointed out match
            // those the handle may be dragged to.
            FManager->PointOutTargets(com, link, entry, sender->IsDragToPageAllowed(), sender->IsDragToComAllowed());
            // The card of the target page shows beside the component on the
            // canvas, where a click on it opens the page.
            if (TVellPageWorker* worker = FHost.Worker(); worker && !FManager->IsDragging()) {
                // Both points lie 6 outside the component and are converted to the worker's
                // coordinates, so the card's anchor covers both gaps. With no scaling between the
                // two, a component 100 wide gives 106 and -6, an anchor width of 112.
                const QPointF right = worker->AbsoluteToLocal(com->LocalToAbsolute(QPointF(com->Width() + 6, 0)));
                const QPointF left = worker->AbsoluteToLocal(com->LocalToAbsolute(QPointF(-6, 0)));
                ShowTargetPageThumb(link, right, right.x() - left.x(), true);
            }
        };
        handle->OnDragMouseLeave = [this](TLinkListDragButton*) {
            // The overlay covering the handle at a drag's start is no leave.
            if (FManager && !FManager->IsDragging()) {
                // Undoes both things the enter handler did: the arrows and the card.
                FManager->HideLinkTargetIndicator();
                ShowTargetPageThumb(nullptr, QPointF(), 0, false);
            }
        };
    }
}

void TMainLinkDrag::DetachProject()
{
    if (!FManager)
        return;
    // The arrows go first, while the project and tree they refer to are still set.
    FManager->HideLinkTargetIndicator();
    FManager->SetProjectManager(nullptr);
    // Cleared before the reset below, or the manager would be left with a pointer to a deleted
    // wrapper. AttachPanels builds a new one when a project is there again.
    FManager->SetPageTree(nullptr);
    FTree.reset();
}

// The settings dialog chooses the event and the command; the selector
// records the whole change as one step.
bool TMainLinkDrag::CompleteInteractiveTarget(TVellComponent* source, TInteractiveEntry* entry,
                                              const QString& targetID, const QString& paramName,
                                              const QVariant& value)
{
    TVellPageWorker* worker = FHost.Worker();
    if (!worker)
        return false;
    TInteractiveTargetComSelector selector(worker);
    // The selector lives only for this call, and its dialog and messages go through the host like
    // the others here.
    selector.RunDialog = [this](QDialog& dialog) { return FHost.RunDialog(dialog); };
    selector.ShowRefusal = [this](const QString& text) { FHost.Alert(text); };
    TInteractiveRecord record;
    // On false nothing below runs: the panel stays as it is, and the host is told of no change.
    if (!selector.Done(source, entry, record, value, paramName, targetID))
        return false;
    if (TVellPropPanelContainer* props = FHost.PropWindow()) {
        // The panel is switched to the interactions first and then given the record that went
        // through the selector.
        props->SwitchComPropChildPanel(TVellComPropPanelType::PtInteraction);
        props->InteractivePanel()->Update(source, record, true);
    }
    source->Repaint();
    FHost.OnChanged();
    return true;
}

void TMainLinkDrag::ShowNoTargetPrompt(int dragType)
{
    TFrmSetLinkPrompt prompt(MessageText(TVellMessageID::msgLinkNoTargetSelected), FHost.Window);
    // The number is turned back into the type CreateManager's callback converted, and is set
    // before the dialog runs, so the prompt opens for the right kind of drag.
    prompt.SetLinkDragType(TVellLinkDragType(dragType));
    FHost.RunDialog(prompt);
}
